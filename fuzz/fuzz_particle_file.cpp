// Particle files come with downloaded content (alone or inside movie clips): any bytes must be refused
// or read without a fault, and a file that loads must play (every emitter, its name's suffix read as
// the particle node reads it) and draw through a device without a fault.
#include <cstddef>
#include <cstdint>

#include "content/particles/HeadlessDevice.h"
#include "particles/PyroParticles.h"
#include "runtime/PPMemPyroFileIO.h"
#include "runtime/PPNode.h"

namespace {

constexpr float kStep = 0.05f;
constexpr int kSteps = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ppf::HeadlessDevice device;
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
