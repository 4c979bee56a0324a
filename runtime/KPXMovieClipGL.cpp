/*
 * Supplies the shader program and the index buffer with which clips are drawn as batches of quads.
 * The program is built once and kept, while the index buffer is remembered together with its
 * context and started afresh when another one is current. Its contents depend only on the quad
 * count, so one buffer serves every batch. Both entry points need a current context on the calling
 * thread.
 */
#include "runtime/KPXMovieClipGL.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "engine/render/GLProgram.h"

namespace {

// Low precision is enough for the colours, but texture coordinates need the finer mediump steps.
constexpr const char* kVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_mcolor;
attribute vec2 a_texCoord;
attribute vec4 a_acolor;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_mcolor;
varying lowp vec4 v_acolor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_mcolor;
varying vec4 v_acolor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_mcolor = a_mcolor;
    v_acolor = a_acolor;
    v_texCoord = a_texCoord;
}
)";

// Multiplying and added colour, then the colour is premultiplied by its own alpha (alpha included,
// which the stage's blend expects), then the optional grey conversion.
constexpr const char* kFragmentShader = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_mcolor;
varying vec4 v_acolor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec3 u_grey_factor;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_mcolor + v_acolor;
    c = c * c.a;
    if (u_grey_factor.r + u_grey_factor.g + u_grey_factor.b > 0.0) {
        float g = dot(c.rgb, u_grey_factor);
        gl_FragColor = vec4(g, g, g, c.a);
    } else {
        gl_FragColor = c;
    }
}
)";

// Capacity counts quads; -1 means no storage yet, so even a first request for 0 quads goes on to
// glBufferData.
struct SharedIndexBuffer {
    EGLContext context = EGL_NO_CONTEXT;
    unsigned name = 0;
    int capacity = -1;
};

SharedIndexBuffer& shared() {
    static SharedIndexBuffer buffer;
    return buffer;
}

}  // namespace

engine::GLProgram* KPXMovieClipGL::program() {
    static engine::GLProgram* program = [] {
        engine::GLProgram* p = engine::GLProgram::createWithSources(kVertexShader, kFragmentShader);
        p->retain();  // lives as long as the process
        // Attribute locations take effect only when a program is linked, so they are bound before
        // its first use.
        p->bindAttribLocation(engine::GLProgram::kAttributePosition, kAttribPosition);
        p->bindAttribLocation(kAttributeMColor, kAttribMColor);
        p->bindAttribLocation(engine::GLProgram::kAttributeTexCoord, kAttribTexCoord);
        p->bindAttribLocation(kAttributeAColor, kAttribAColor);
        return p;
    }();
    return program;
}

void* KPXMovieClipGL::currentContext() {
    return eglGetCurrentContext();
}

void KPXMovieClipGL::bindIndexBuffer(int quadCount) {
    SharedIndexBuffer& buffer = shared();
    EGLContext current = eglGetCurrentContext();
    // The old name is dropped without deleting it: in the new context the same number could belong
    // to another buffer.
    if (buffer.context != current)
        buffer = SharedIndexBuffer{current, 0, -1};
    if (buffer.name == 0) {
        glGenBuffers(1, &buffer.name);
    }
    // Binding comes before the capacity test because the caller's draw needs the buffer bound even
    // when it is large enough.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.name);
    if (quadCount <= buffer.capacity)
        return;
    // Grows only: stages with fewer quads use its beginning.
    std::vector<std::uint16_t> indices(static_cast<std::size_t>(quadCount) * 6);
    for (int i = 0; i < quadCount; ++i) {
        auto base = static_cast<std::uint16_t>(4 * i);
        std::uint16_t* out = &indices[static_cast<std::size_t>(i) * 6];
        // Two triangles share the edge between corners 1 and 2: quad 1 has base 4 and gives 4, 5,
        // 6 and 7, 6, 5. The last of 16384 quads has base 65532 and ends at 65535, the 16-bit
        // limit.
        out[0] = base, out[1] = base + 1, out[2] = base + 2;
        out[3] = base + 3, out[4] = base + 2, out[5] = base + 1;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof indices[0]),
                 indices.data(), GL_STATIC_DRAW);
    buffer.capacity = quadCount;
}

int KPXMovieClipGL::getIndexCapacity() {
    const SharedIndexBuffer& buffer = shared();
    return buffer.context == eglGetCurrentContext() ? buffer.capacity : -1;
}
