/*
 * Turns a pair of shader sources into a GL program the first time it is needed, and caches its
 * uniform locations. Lookups and use() all go through link(), which returns at once when a program
 * exists and gives up quietly while there is no context. A failed build is remembered, so a broken
 * shader is not recompiled on every draw. contextLost() resets that state, and the next use builds
 * again from the kept sources and attribute list. Binding goes through the Renderer, where each
 * program is also registered for its lifetime.
 */
#include "engine/render/GLProgram.h"

#include <GLES2/gl2.h>

#include "engine/render/Renderer.h"

namespace engine {

GLProgram* GLProgram::createWithSources(std::string vertexSource, std::string fragmentSource) {
    // The object comes from a bare new and is handed to the autorelease mechanism before
    // returning, so a caller who wants to keep it must retain it.
    auto* program = new GLProgram(std::move(vertexSource), std::move(fragmentSource));
    program->bindAttribLocation(kAttributePosition, kVertexAttribPosition);
    program->bindAttribLocation(kAttributeColor, kVertexAttribColor);
    program->bindAttribLocation(kAttributeTexCoord, kVertexAttribTexCoord);
    program->autorelease();
    return program;
}

GLProgram::GLProgram(std::string vertexSource, std::string fragmentSource)
    : vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)) {
    Renderer::getInstance().registerProgram(this);
}

GLProgram::~GLProgram() {
    Renderer& renderer = Renderer::getInstance();
    renderer.unregisterProgram(this);
    // Without a context there is no GL name left to delete. Otherwise the renderer is told first,
    // because GL may give a deleted name to the next program.
    if (program_ && renderer.hasContext()) {
        renderer.forgetProgram(program_);
        glDeleteProgram(program_);
    }
}

void GLProgram::bindAttribLocation(const std::string& name, int location) {
    // A name appears once in the list: binding it again replaces the location instead of adding a
    // second entry.
    for (auto& [attribute, at] : attributes_) {
        if (attribute == name) {
            at = location;
            return;
        }
    }
    attributes_.emplace_back(name, location);
    if (program_) {
        glBindAttribLocation(program_, static_cast<GLuint>(location), name.c_str());
    }
}

unsigned GLProgram::compile(unsigned type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    // GLSL ES gives fragment shaders no default float precision, so this line goes in front of
    // both sources, which then need not declare one.
    const char* prefix = "precision mediump float;\n";
    const char* sources[] = {prefix, source.c_str()};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        lastError_ = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GLProgram::link() {
    if (program_)
        return true;
    if (linkFailed_ || !Renderer::getInstance().hasContext())
        return false;
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource_);
    // The fragment shader is skipped when the vertex shader fails, so lastError_ keeps the vertex
    // log.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource_) : 0;
    if (!vertex || !fragment) {
        if (vertex)
            glDeleteShader(vertex);
        linkFailed_ = true;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect at link time, so they must be set before glLinkProgram.
    for (const auto& [name, location] : attributes_) {
        glBindAttribLocation(program, static_cast<GLuint>(location), name.c_str());
    }
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        lastError_ = log;
        glDeleteProgram(program);
        linkFailed_ = true;
        return false;
    }
    program_ = program;
    uniformCache_.clear();
    // Samplers read unit 0.
    GLint sampler = glGetUniformLocation(program_, kUniformSampler);
    if (sampler >= 0) {
        // glUniform1i writes to the current program, so this one has to be bound first. It stays
        // bound after link() returns.
        Renderer::getInstance().useProgramName(program_);
        glUniform1i(sampler, 0);
    }
    return true;
}

int GLProgram::getUniformLocation(const std::string& name) {
    if (!link())
        return -1;
    auto it = uniformCache_.find(name);
    if (it != uniformCache_.end())
        return it->second;
    int location = glGetUniformLocation(program_, name.c_str());
    // A result of -1 is cached too, so a uniform the shader lacks costs one GL query per link.
    uniformCache_.emplace(name, location);
    return location;
}

int GLProgram::getAttribLocation(const std::string& name) {
    if (!link())
        return -1;
    return glGetAttribLocation(program_, name.c_str());
}

bool GLProgram::use() {
    if (!link())
        return false;
    Renderer::getInstance().useProgramName(program_);
    return true;
}

// The value goes to whichever program is current, so call use() first; looking up the location may
// link this program but does not bind an already linked one.
void GLProgram::setUniformMVP(const Matrix4& mvp) {
    int location = getUniformLocation(kUniformMVPMatrix);
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, mvp.m.data());
}

void GLProgram::setUniform3f(int location, float x, float y, float z) {
    if (location >= 0 && program_)
        glUniform3f(location, x, y, z);
}

void GLProgram::setUniform1i(int location, int value) {
    if (location >= 0 && program_)
        glUniform1i(location, value);
}

// Makes no GL calls, since the old names no longer mean anything. Clearing linkFailed_ gives a
// program that failed before another try in the new context.
void GLProgram::contextLost() {
    program_ = 0;
    linkFailed_ = false;
    uniformCache_.clear();
}

}  // namespace engine
