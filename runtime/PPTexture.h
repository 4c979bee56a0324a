#pragma once

#include "particles/PyroGraphics.h"

namespace engine {
class Texture2D;
}

namespace PPLib {

// A particle texture: the engine texture keeps the pixels, so it uploads whenever a context is there
// (and again after a lost one).
class PPTexture : public PyroParticles::PyroGraphics::ITexture {
public:
    explicit PPTexture(engine::Texture2D* texture);  // retained
    ~PPTexture() override;
    PPTexture(const PPTexture&) = delete;
    PPTexture& operator=(const PPTexture&) = delete;

    // The GL name, or -1 without a context.
    int GetOGLTexture() const;
    // Binds to unit 0 with the particle filters (minification nearest, magnification linear, clamped).
    bool bind();
    engine::Texture2D* getTexture() const { return texture_; }

private:
    engine::Texture2D* texture_;
    unsigned filteredName_ = 0;  // the GL name whose filters are set
};

}  // namespace PPLib
