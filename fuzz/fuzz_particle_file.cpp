// Particle files come with downloaded content (alone or inside movie clips): any bytes must be refused
// or read without a fault, and a file that loads must play (every emitter, its name's suffix read as
// the particle node reads it) and draw through a device without a fault.
#include <cstddef>
#include <cstdint>

#include "particles/PyroParticles.h"
#include "runtime/PPMemPyroFileIO.h"
#include "runtime/PPNode.h"

namespace {

namespace G = PyroParticles::PyroGraphics;

// Takes every buffer and texture, draws nothing.
class NullDevice : public G::IDevice {
public:
    class Buffer : public G::IVertexBuffer2 {
    public:
        explicit Buffer(std::size_t bytes) : size(bytes) {}
        int CopyBufferSubData(const void*, int offset, int bytes, unsigned) override {
            return offset >= 0 && bytes >= 0 && static_cast<std::size_t>(offset) + bytes <= size ? 0 : -1;
        }
        std::size_t size;
    };
    int SetRenderState(int, int) override { return 0; }
    int SetBlendFunc(int, int) override { return 0; }
    int CreateVertexBuffer2(G::IVertexBuffer2** out, int count, int size, unsigned, unsigned) override {
        *out = new Buffer(static_cast<std::size_t>(count) * size);
        return 0;
    }
    int CreateIndexBuffer(G::IIndexBuffer** out, int, int, unsigned) override {
        *out = nullptr;
        return -1;
    }
    int CreateTexture(G::ITexture** out, const G::CBitmap*, unsigned) override {
        *out = new G::ITexture();
        return 0;
    }
    int CreateBitmap(G::CBitmap** out, const void* pixels, int w, int h, int format) override {
        *out = new G::CBitmap{pixels, w, h, format};
        return 0;
    }
    int SetWorldMatrix(const float*) override { return 0; }
    int SetTexture(int, G::ITexture*) override { return 0; }
    int RenderQuads2(G::IVertexBuffer2*, int, int, unsigned) override { return 0; }
    bool IsRGBA() const override { return true; }
};

constexpr float kStep = 0.05f;
constexpr int kSteps = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NullDevice device;
    static PyroParticles::IPyroParticleLibrary* library = [] {
        auto* made = CreateParticleLibrary(PyroParticles::PYRO_SDK_VERSION, 0);
        made->Init(&device, 0);
        return made;
    }();
    PPLib::PPMemPyroFileIO reader(data, static_cast<int>(size));
    PyroParticles::IPyroFile* file = library->LoadPyroFile(&reader);
    if (!file)
        return 0;
    file->CreateTextures();
    for (int i = 0; i < file->GetNumEmitters(); ++i) {
        PyroParticles::IPyroParticleEmitter* emitter = file->GetEmitter(i);
        std::optional<PPLib::PPNode::t_emitterProp> prop = PPLib::PPNode::getProp(emitter->GetName());
        for (int k = 0; k < kSteps; ++k) {
            const float t = static_cast<float>(k) * kStep;
            engine::Point at;
            if (prop && prop->path)
                at = prop->path(t);
            emitter->Move(t, kStep);
            emitter->Update(t, kStep, at.x, at.y, 0, 1);
        }
        emitter->Render();
        emitter->Render(3, PyroParticles::RENDER_NEWEST);
        emitter->Release();
    }
    file->DestroyTextures();
    file->Release();
    return 0;
}
