#pragma once

namespace engine {
class GLProgram;
}

// GL resources every stage shares within one context: the shader program and the index buffer.
class KPXMovieClipGL {
public:
    static constexpr const char* kAttributeMColor = "a_mcolor";
    static constexpr const char* kAttributeAColor = "a_acolor";
    static constexpr const char* kUniformGreyFactor = "u_grey_factor";
    static constexpr int kAttribPosition = 0;
    static constexpr int kAttribMColor = 1;
    static constexpr int kAttribTexCoord = 2;
    static constexpr int kAttribAColor = 3;
    // 16-bit indices address 65536 vertices: four per quad.
    static constexpr int kMaxQuads = 16384;

    // The program (links on first use with a context).
    static engine::GLProgram* program();
    // Binds the shared index buffer, first growing it to hold at least that many quads.
    static void bindIndexBuffer(int quadCount);
    static int getIndexCapacity();
    // The current GL context: buffer names are valid only in the context that made them.
    static void* currentContext();
};
