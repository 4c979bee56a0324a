// The tutorial's dialogs, guide and movies as the player sees them, checked at chosen points.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "onboarding/TutoLayer.h"
#include "tests/onboarding/TutoFixture.h"
#include "tests/world/ScreenshotFixture.h"

namespace tuto_test {
namespace {

class TutoLayerScreenshotTest : public world_test::ScreenshotFixture<TutoFixture> {
protected:
    // The colour of a served picture at a point of its own (lower-left origin), 0xRRGGBBFF.
    static std::uint32_t pictureAt(const std::string& file, engine::Point p) {
        engine::Image image;
        EXPECT_TRUE(image.initWithFile(engine::FileUtils::getInstance()->fullPathForFilename(file)));
        return image.pixelAt(static_cast<int>(p.x), image.getHeight() - 1 - static_cast<int>(p.y)) | 0xFF;
    }
    // Each channel within the tolerance (the JPEG background is lossy, blending rounds).
    static bool near(std::uint32_t a, std::uint32_t b, int tolerance = 10) {
        for (int shift : {24, 16, 8}) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
                tolerance)
                return false;
        }
        return true;
    }
    static std::uint32_t halfDark(std::uint32_t c) {
        auto half = [&](int shift) { return ((c >> shift) & 0xFF) * 127 / 255; };
        return (half(24) << 24) | (half(16) << 16) | (half(8) << 8) | 0xFF;
    }
};

TEST_F(TutoLayerScreenshotTest, DialogKindsAndSpeakers) {
    loadFarm("new");
    const engine::Image bare = frame();
    const engine::Point sky(900, 600);                 // no bubble, no picture there
    const engine::Point inPicture(55, 20);             // lower part of a speaker's picture at (0, 0)
    const engine::Point inBubble(390 + 40, 280 + 60);  // the bubble at (390, 280), inside its image
    const std::uint32_t background = pictureAt("ui/tuto/tutoBG.jpg", {900 + 88, 600});  // 1136 wide, centred
    const std::uint32_t white = 0xFFFFFFFF;
    struct Case {
        int kind;
        int npc;
        std::uint32_t skyColour;
        const char* picture;  // expected at (0, 0), or null: what lies below shows
    };
    const Case cases[] = {
        {0, 0, background, nullptr},
        {1, 1, 0x000000FF, "var/npc/1001.png"},
        {2, 3, halfDark(background), "var/npc/1000.png"},
        {3, 2, halfDark(at(bare, sky)), nullptr},
        {4, 1, at(bare, sky), "var/npc/1001.png"},  // kind 4: no background
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " speaker " + std::to_string(c.npc));
        tuto_->showCommondDialog("Lena says hello", c.kind, c.npc);
        const engine::Image shot = shoot("tuto-dialog-" + std::to_string(c.kind) + ".png");
        EXPECT_TRUE(near(at(shot, sky), c.skyColour)) << std::hex << at(shot, sky) << " " << c.skyColour;
        if (c.picture) {
            EXPECT_TRUE(near(at(shot, inPicture), pictureAt(c.picture, inPicture)));
        }
        if (c.npc == 1 || c.npc == 3) {
            EXPECT_TRUE(near(at(shot, inBubble), white)) << std::hex << at(shot, inBubble);
        }
    }

    // Kind 5 opens black out of the loading picture and shows its background after the fade.
    tuto_->subStage = 1;
    tuto_->showCommondDialog("Long ago", 5, 0);
    EXPECT_FALSE(near(at(frame(), sky), background));
    stepSeconds(2.1);
    const engine::Image story = shoot("tuto-dialog-5.png");
    EXPECT_TRUE(near(at(story, sky), background)) << std::hex << at(story, sky);
}

TEST_F(TutoLayerScreenshotTest, TheGuideAndHerBubbleStandOnTheMap) {
    loadFarm("new");
    centreOn(60, 56);
    tuto_->createNpcMovieWithDialog(1, 60, 56, "Tap the field");
    const engine::Point bubble = tuto_->npcNode->convertToWorldSpace({110 + 60, 180 + 100});
    const engine::Image shot = shoot("tuto-guide.png");
    EXPECT_TRUE(near(at(shot, bubble), 0xFFFFFFFF)) << std::hex << at(shot, bubble);
}

TEST_F(TutoLayerScreenshotTest, TheMoviesOkButtonShowsAfterTheFirstPass) {
    loadFarm("new");
    tuto_->showCommondDialog("", 3, -1);
    engine::Node* movie = tuto_->createShowMovieClipDialog(3);
    movie->setPosition(screenCentre());
    tuto_->dialogNode->addChild(movie);
    engine::MenuItem* ok = tuto_->movieOkButton.get();
    const engine::Point okCentre = ok->getParent()->convertToWorldSpace(ok->getPosition());
    const engine::Image before = shoot("tuto-movie-before.png");
    stepSeconds(3);
    ASSERT_TRUE(ok->isVisible());
    const engine::Image after = shoot("tuto-movie-after.png");
    EXPECT_FALSE(near(at(before, okCentre), at(after, okCentre)));
    const engine::Size size = ok->getContentSize();
    EXPECT_TRUE(near(at(after, okCentre + engine::Point(0, -size.height / 4)),
                     pictureAt("ui/dialog/003007.png", {size.width / 2, size.height / 4})));
}

}  // namespace
}  // namespace tuto_test
