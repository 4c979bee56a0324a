#pragma once

// Offscreen screenshots (960 x 640) of the economy windows over the rich farm: the farm centred, a shot
// taken after the open animation and saved under build/<preset>/<prefix><name>.png, and points of nodes
// on screen to check the shot at.

#include <string>

#include "tests/views/economy/FarmWindowsFixture.h"
#include "tests/world/ScreenshotFixture.h"

namespace economy_test {

class EconomyShotFixture : public world_test::ScreenshotFixture<FarmWindowsFixture> {
protected:
    explicit EconomyShotFixture(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        ScreenshotFixture::SetUp();
        if (!attached_)
            return;
        loadFarm("rich");
        centreOn(66, 60);
        stepFrames(1);
    }
    // The shot after the open animation.
    engine::Image settled(const std::string& name) {
        stepSeconds(0.5);
        return shoot(prefix_ + name + ".png");
    }
    // A point of a node, by the fraction of its size, on screen.
    static engine::Point pointOf(const engine::Node* node, float fx, float fy) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width * fx, size.height * fy});
    }

private:
    std::string prefix_;
};

}  // namespace economy_test
