/*
 * Hands out playing emitters for a loaded file and builds the device textures they draw with. Each
 * emitter shares the file's data through a shared_ptr, so it may outlive the PyroFile it came
 * from. Textures sit in that shared data and are looked up at each render, so emitters handed out
 * before CreateTextures pick them up too.
 */
#include "particles/PyroFile.h"

#include <cmath>
#include <cstring>

#include "particles/PyroEmitter.h"

namespace PyroParticles {

namespace {

constexpr int kDotSide = 16;

// The built-in dot: white, opaque in the middle and fading to the rim.
engine::Image dotImage() {
    engine::Image dot(kDotSide, kDotSide);
    // The centre falls between pixels 7 and 8, at 7.5, with radius 8. Pixel (7, 7) has d of about
    // 0.09 and alpha 253; corner (0, 0) has d of about 1.33 and alpha 0.
    const float centre = (kDotSide - 1) * 0.5f, radius = kDotSide * 0.5f;
    for (int y = 0; y < kDotSide; ++y) {
        for (int x = 0; x < kDotSide; ++x) {
            float d = std::hypot(x - centre, y - centre) / radius;
            float a = d >= 1 ? 0 : 1 - d * d;
            dot.setPixel(x, y, 255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255)));
        }
    }
    return dot;
}

PyroGraphics::ITexture* textureOf(PyroGraphics::IDevice* device, const engine::Image& image) {
    PyroGraphics::CBitmap* bitmap = nullptr;
    PyroGraphics::ITexture* texture = nullptr;
    if (device->CreateBitmap(&bitmap, image.getData().data(), image.getWidth(), image.getHeight(),
                             PyroGraphics::PF_RGBA8) < 0 ||
        !bitmap) {
        return nullptr;
    }
    if (device->CreateTexture(&texture, bitmap, 0) < 0)
        texture = nullptr;
    delete bitmap;
    return texture;
}

}  // namespace

void PyroFileData::destroyTextures() {
    for (PyroGraphics::ITexture*& texture : textures) {
        // Several slots may hold the one dot, so it is skipped here and deleted once after the
        // loop. Nulling the pointers lets the destructor run this again after DestroyTextures.
        if (texture != dot)
            delete texture;
        texture = nullptr;
    }
    delete dot;
    dot = nullptr;
}

IPyroParticleEmitter* PyroFile::GetEmitter(int index) {
    if (index < 0 || index >= GetNumEmitters())
        return nullptr;
    return new PyroEmitter(data_, static_cast<std::size_t>(index));
}

IPyroParticleEmitter* PyroFile::FindEmitter(const char* name) {
    if (!name)
        return nullptr;
    for (std::size_t i = 0; i < data_->emitters.size(); ++i) {
        if (data_->emitters[i].name == name)
            return new PyroEmitter(data_, i);
    }
    return nullptr;
}

int PyroFile::CreateTextures() {
    data_->destroyTextures();
    PyroGraphics::IDevice* device = data_->device;
    if (!device)
        return -1;
    // An emitter whose texture the device refuses draws plain colour squares.
    data_->textures.assign(data_->emitters.size(), nullptr);
    for (std::size_t i = 0; i < data_->emitters.size(); ++i) {
        if (data_->emitters[i].texture == TextureKind::Png) {
            data_->textures[i] = textureOf(device, data_->images[i]);
        } else {
            // Made at first need; if the device refuses it, the next dot emitter tries again.
            if (!data_->dot)
                data_->dot = textureOf(device, dotImage());
            data_->textures[i] = data_->dot;
        }
    }
    return 0;
}

}  // namespace PyroParticles
