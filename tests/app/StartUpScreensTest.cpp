// The start-up screens drawn offscreen against the loopback servers, checked at chosen points and
// written to the build folder (startup-*.png) for a person to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/GameLoadingLayer.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "onboarding/ChooseLoginView.h"
#include "onboarding/LoadingView.h"
#include "onboarding/ServerSelectViewController.h"
#include "platform/HelperFunctions.h"
#include "tests/app/StartUpFixture.h"
#include "ui/MenuItemImageLabel.h"

namespace {

class StartUpScreensTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        FARM_REQUIRE_GL();
        ASSERT_TRUE(drawOffscreen());
    }
    static std::uint32_t pixel(int x, int y) { return engine::Renderer::getInstance().readPixel(x, y); }
    static void save(const std::string& name) {
        EXPECT_TRUE(engine::Renderer::getInstance().captureScreen().saveToFile(std::string(FARM_BINARY_DIR) +
                                                                               "/" + name));
    }
    // Art colours (content/recipes/startup.json) as 0xRRGGBBAA.
    static constexpr std::uint32_t kMeadow = 0x8BC34AFF;
    static constexpr std::uint32_t kLogo = 0xFFCA28FF;
    static constexpr std::uint32_t kBarFrame = 0x4E342EFF;
    static constexpr std::uint32_t kBarFill = 0xFFEB3BFF;
    // A row's picture (#3c78b4) as drawn, and tinted grey (166 of 255).
    static constexpr std::uint32_t kWhiteRow = 0x3C78B4FF;
    static constexpr std::uint32_t kGreyRow = 0x274E75FF;
    static constexpr std::uint32_t kButton = 0x1565C0FF;
};

TEST_F(StartUpScreensTest, TheLoadingScreenAtTheVersionCheckShowsThreeStepsOfFive) {
    server_->game().setVersionHandler([](const devserver::GameServer::VersionCheck&) {
        return devserver::Reply::text(200, "{}", "application/json");  // the screen stays at the check
    });
    launch();
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitServerChoice));
    tapNode(childOfLoading<ServerSelectViewController>()->getOkButton());
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitVersion));
    save("startup-loading.png");
    EXPECT_TRUE(engine::test::colorNear(pixel(30, 300), kMeadow));
    EXPECT_TRUE(engine::test::colorNear(pixel(350, 422), kLogo));
    // The bar: frame 600 wide from x 180, its fill 574 wide from x 193 at 3 of 5.
    EXPECT_TRUE(engine::test::colorNear(pixel(193 + 330, 97), kBarFill));
    EXPECT_TRUE(engine::test::colorNear(pixel(193 + 360, 97), kBarFrame));
    EXPECT_EQ(loading()->getLoadingView()->getCurStep(), GameLoadingLayer::kStepConfig);
}

TEST_F(StartUpScreensTest, TheServerListTintsTheChosenRowWhiteAndTheOthersGrey) {
    launch();
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitServerChoice));
    stepFrames(1);
    // Rows of 90 from the top of the 420-high list at (270, 130).
    const int rowY[] = {505, 415, 325};
    EXPECT_TRUE(engine::test::colorNear(pixel(275, rowY[0]), kWhiteRow));
    EXPECT_TRUE(engine::test::colorNear(pixel(275, rowY[1]), kGreyRow));
    EXPECT_TRUE(engine::test::colorNear(pixel(275, rowY[2]), kGreyRow));
    tapNode(childOfLoading<ServerSelectViewController>()->getTableView()->cellAtIndex(1));
    stepFrames(1);
    save("startup-servers.png");
    EXPECT_TRUE(engine::test::colorNear(pixel(275, rowY[0]), kGreyRow));
    EXPECT_TRUE(engine::test::colorNear(pixel(275, rowY[1]), kWhiteRow));
}

TEST_F(StartUpScreensTest, TheLogInChoiceStacksFourButtonsFromTheTop) {
    launch();
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitServerChoice));
    auto* servers = childOfLoading<ServerSelectViewController>();
    tapNode(servers->getTableView()->cellAtIndex(1));
    tapNode(servers->getOkButton());
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitChoice));
    stepFrames(1);
    save("startup-choice.png");
    for (float top : ChooseLoginView::kButtonTops) {
        EXPECT_TRUE(engine::test::colorNear(pixel(330, static_cast<int>(top) - 40), kButton)) << top;
        EXPECT_TRUE(engine::test::colorNear(pixel(330, static_cast<int>(top) - 88), kMeadow)) << top;
    }
}

// The served "ui/home.png" differs from the packaged one the root layer loads the HUD's atlas from at
// launch (its red and blue swapped): the start-up downloads it into the save folder, and the HUD the
// game enters with draws every button from that copy.
TEST_F(StartUpScreensTest, TheHudOfAFirstLaunchShowsItsButtonsFromTheDownloadedSheet) {
    const std::string served = std::string(FARM_BINARY_DIR) + "/content/served/";
    engine::Image sheet;
    ASSERT_TRUE(sheet.initWithFile(served + "ui/home.png"));
    std::vector<std::uint8_t>& rgba = sheet.data();
    for (std::size_t at = 0; at + 3 < rgba.size(); at += 4)
        std::swap(rgba[at], rgba[at + 2]);
    const std::vector<std::uint8_t> png = sheet.encode(engine::Image::Format::Png);
    const std::string bytes(png.begin(), png.end());
    server_->content().setGeneratedFile("ui/home.png", bytes);
    std::ifstream in(served + "md5_en.txt");
    std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string entry = "ui/home.png " + file_md5(served + "ui/home.png");
    ASSERT_NE(list.find(entry), std::string::npos);
    list.replace(list.find(entry), entry.size(), "ui/home.png " + stringFromMD5(bytes));
    server_->content().setGeneratedFile("md5_en.txt", list);

    launch();
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitServerChoice));
    tapNode(childOfLoading<ServerSelectViewController>()->getOkButton());
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitChoice));
    tapNode(childOfLoading<ChooseLoginView>()->getButton(ChooseLoginView::kNewUserTag));
    ASSERT_TRUE(runUntilInGamePastTheTutorial());
    stepFrames(2);
    save("startup-home.png");
    // Button colours (content/recipes/home.json) with red and blue swapped, away from their labels:
    // the shop at the lower-left corner, the screenshot at the lower right.
    struct Point {
        const char* button;
        int x, y;
        std::uint32_t colour;
    };
    const Point points[] = {{"shop", 12, 84, 0x5053EFFF}, {"screenshot", 924, 64, 0x9C9078FF}};
    for (const Point& point : points)
        EXPECT_TRUE(engine::test::colorNear(pixel(point.x, point.y), point.colour)) << point.button;
}

}  // namespace
