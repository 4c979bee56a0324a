#pragma once

// Offscreen screenshots over a world fixture: the renderer attached to the director while a GL context
// exists (skipped otherwise), the screen saved under build/<preset>/ and read back at screen points.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/GLTestContext.h"

namespace world_test {

template <class Fixture>
class ScreenshotFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        FARM_REQUIRE_GL();
        engine::Renderer::getInstance().attachTo(this->director());
        attached_ = true;
    }
    void TearDown() override {
        if (attached_)
            engine::Renderer::getInstance().detachFrom(this->director());
        engine::TextureCache::getInstance().removeAllTextures();
        Fixture::TearDown();
    }
    // The next frame, read back.
    engine::Image frame() {
        this->stepFrames(1);
        return engine::Renderer::getInstance().captureScreen();
    }
    // The next frame, saved as the file and returned.
    engine::Image shoot(const std::string& name) {
        engine::Image shot = frame();
        EXPECT_TRUE(shot.saveToFile(std::string(FARM_BINARY_DIR) + "/" + name));
        return shot;
    }
    // A pixel of the screenshot at a screen point (screen y grows upwards, image rows downwards), as
    // 0xRRGGBBFF: the frame's alpha is not looked at.
    static std::uint32_t at(const engine::Image& shot, engine::Point p) {
        return shot.pixelAt(static_cast<int>(p.x), shot.getHeight() - 1 - static_cast<int>(p.y)) | 0xFF;
    }

    bool attached_ = false;
};

}  // namespace world_test
