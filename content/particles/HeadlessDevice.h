#pragma once

#include "particles/PyroGraphics.h"
#include "runtime/PPVertexBuffer.h"

namespace ppf {

// A particle device without GL, for benchmarks and fuzzing: vertex buffers in client memory as the
// game's device keeps them, textures that hold nothing, and draws that only count their quads.
class HeadlessDevice : public PyroParticles::PyroGraphics::IDevice {
public:
    int SetRenderState(int, int) override { return 0; }
    int SetBlendFunc(int, int) override { return 0; }
    int CreateVertexBuffer2(PyroParticles::PyroGraphics::IVertexBuffer2** out, int count, int size,
                            unsigned format, unsigned) override {
        *out = new PPLib::PPVertexBuffer(count, size, format);
        return 0;
    }
    int CreateIndexBuffer(PyroParticles::PyroGraphics::IIndexBuffer** out, int, int, unsigned) override {
        *out = nullptr;
        return -1;
    }
    int CreateTexture(PyroParticles::PyroGraphics::ITexture** out,
                      const PyroParticles::PyroGraphics::CBitmap*, unsigned) override {
        *out = new PyroParticles::PyroGraphics::ITexture();
        return 0;
    }
    int CreateBitmap(PyroParticles::PyroGraphics::CBitmap** out, const void* pixels, int w, int h,
                     int format) override {
        *out = new PyroParticles::PyroGraphics::CBitmap{pixels, w, h, format};
        return 0;
    }
    int SetWorldMatrix(const float*) override { return 0; }
    int SetTexture(int, PyroParticles::PyroGraphics::ITexture*) override { return 0; }
    int RenderQuads2(PyroParticles::PyroGraphics::IVertexBuffer2*, int, int count, unsigned) override {
        quads += count;
        return 0;
    }
    bool IsRGBA() const override { return true; }

    long long quads = 0;
};

}  // namespace ppf
