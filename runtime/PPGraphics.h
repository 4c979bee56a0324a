#pragma once

#include <array>
#include <memory>

#include "particles/PyroGraphics.h"

namespace PPLib {

class PPIndexBuffer;

// The particle library's device on GLES2: vertices and indices in client memory, textures as engine
// textures, blending through the engine's state cache. The particle node sets the program and the
// transform before the library draws.
class PPGraphics : public PyroParticles::PyroGraphics::IDevice {
public:
    // Attribute locations of the particle program.
    static constexpr int kAttribPosition = 0;
    static constexpr int kAttribColor = 1;
    static constexpr int kAttribTexCoord = 2;
    static constexpr int kStages = 8;

    PPGraphics();
    ~PPGraphics() override;

    int SetRenderState(int state, int value) override;
    int SetBlendFunc(int source, int destination) override;
    int CreateVertexBuffer2(PyroParticles::PyroGraphics::IVertexBuffer2** out, int vertexCount,
                            int vertexSize, unsigned format, unsigned usage) override;
    int CreateIndexBuffer(PyroParticles::PyroGraphics::IIndexBuffer** out, int format, int indexCount,
                          unsigned usage) override;
    // Refuses a bitmap that is not RGBA, or has no pixels.
    int CreateTexture(PyroParticles::PyroGraphics::ITexture** out,
                      const PyroParticles::PyroGraphics::CBitmap* bitmap, unsigned flags) override;
    int CreateBitmap(PyroParticles::PyroGraphics::CBitmap** out, const void* pixels, int width, int height,
                     int format) override;
    int SetWorldMatrix(const float*) override { return 0; }
    int SetTexture(int stage, PyroParticles::PyroGraphics::ITexture* texture) override;
    // Refuses a range beyond the quad index buffer or the vertex buffer.
    int RenderQuads2(PyroParticles::PyroGraphics::IVertexBuffer2* buffer, int firstQuad, int quadCount,
                     unsigned flags) override;
    bool IsRGBA() const override { return true; }

    // The shared index buffer for n quads: quad i is the triangles (4i, 4i+2, 4i+3), (4i, 4i+1, 4i+2).
    void CreateQuadIndexBuffer(int quads);
    const PPIndexBuffer* getQuadIndexBuffer() const { return quadIndices_.get(); }
    bool isTextureOff(int stage) const { return stage >= 0 && stage < kStages && textureOff_[stage]; }

    // The GL blend factor of a library factor, or 0 outside 0 to 8 (then nothing changes).
    static unsigned blendFactor(int factor);

private:
    std::array<bool, kStages> textureOff_{};
    std::unique_ptr<PPIndexBuffer> quadIndices_;
};

}  // namespace PPLib
