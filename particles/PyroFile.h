#pragma once

#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "particles/PyroFileFormat.h"
#include "particles/PyroParticles.h"

namespace PyroParticles {

// What a loaded file and every emitter played from it share: the emitters' descriptions, their
// decoded images and, once the file is set up, their textures on the device.
struct PyroFileData {
    std::vector<EmitterDef> emitters;
    std::vector<engine::Image> images;  // per emitter; empty for the built-in dot
    PyroGraphics::IDevice* device = nullptr;
    int maxRenderQuads = PYRO_MAX_RENDER_QUADS;
    PyroGraphics::ITexture* dot = nullptr;
    std::vector<PyroGraphics::ITexture*> textures;  // per emitter; null when it has none

    ~PyroFileData() { destroyTextures(); }
    PyroGraphics::ITexture* textureFor(std::size_t emitter) const {
        return emitter < textures.size() ? textures[emitter] : nullptr;
    }
    void destroyTextures();
};

class PyroFile final : public IPyroFile {
public:
    explicit PyroFile(std::shared_ptr<PyroFileData> data) : data_(std::move(data)) {}

    int GetNumEmitters() const override { return static_cast<int>(data_->emitters.size()); }
    IPyroParticleEmitter* GetEmitter(int index) override;
    IPyroParticleEmitter* FindEmitter(const char* name) override;
    int CreateTextures() override;
    void DestroyTextures() override { data_->destroyTextures(); }
    void Release() override { delete this; }

private:
    ~PyroFile() override = default;

    std::shared_ptr<PyroFileData> data_;
};

}  // namespace PyroParticles
