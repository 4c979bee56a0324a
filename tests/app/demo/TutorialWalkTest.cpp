// The tutorial demo's tool: its command line and folder, and where its walk ends: the first visitor's
// order delivered with no level script running, or a failure at the frame cap with the steps so far.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/demo/TutorialDemoOptions.h"
#include "app/demo/TutorialWalk.h"
#include "model/Player.h"
#include "onboarding/TutoLayer.h"
#include "state/GameData.h"
#include "tests/support/ScratchFolder.h"
#include "ui/GameView.h"
#include "views/economy/SystemNpcOrderWindow.h"

namespace {

// The screenshot's name in the folder: "step-" and the step's id of three digits at least.
std::string shotName(int step) {
    char name[32];
    std::snprintf(name, sizeof name, "step-%03d.png", step);
    return name;
}

struct ArgumentsCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    bool accepted;
    std::string folder;
    int frameCap;
    bool help;
    std::string errorPart;  // a piece of the message when refused
};

class TutorialDemoOptionsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(TutorialDemoOptionsTest, ReadsTheFolderAndTheFrameCapAndRefusesTheRest) {
    const ArgumentsCase& c = GetParam();
    std::vector<const char*> argv = {"farm-tutorial-demo"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string error;
    const auto options = TutorialDemoOptions::parse(static_cast<int>(argv.size()), argv.data(), error);
    ASSERT_EQ(options.has_value(), c.accepted) << error;
    if (!c.accepted) {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        return;
    }
    EXPECT_EQ(options->folder, c.folder);
    EXPECT_EQ(options->frameCap, c.frameCap);
    EXPECT_EQ(options->help, c.help);
}

constexpr int kDefaultCap = TutorialDemoOptions::kDefaultFrameCap;
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialDemoOptionsTest,
    ::testing::Values(
        ArgumentsCase{"FolderAlone", {"shots"}, true, "shots", kDefaultCap, false, ""},
        ArgumentsCase{"CapBefore", {"--frame-cap", "600", "shots"}, true, "shots", 600, false, ""},
        ArgumentsCase{"CapAfter", {"shots", "--frame-cap", "600"}, true, "shots", 600, false, ""},
        ArgumentsCase{"Help", {"--help"}, true, "", kDefaultCap, true, ""},
        ArgumentsCase{"NoFolder", {}, false, "", 0, false, "folder"},
        ArgumentsCase{"CapZero", {"--frame-cap", "0", "shots"}, false, "", 0, false, "above 0"},
        ArgumentsCase{"CapNotANumber", {"--frame-cap", "12x", "shots"}, false, "", 0, false, "\"12x\""},
        ArgumentsCase{"CapWithoutValue", {"shots", "--frame-cap"}, false, "", 0, false, "above 0"},
        ArgumentsCase{
            "CapBeyondInt", {"--frame-cap", "99999999999", "shots"}, false, "", 0, false, "above 0"},
        ArgumentsCase{"UnknownOption", {"--frames", "9", "shots"}, false, "", 0, false, "\"--frames\""},
        ArgumentsCase{"TwoFolders", {"a", "b"}, false, "", 0, false, "one folder only"}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

TEST(TutorialDemoFolderTest, AFileOrAPathUnderAFileIsRefused) {
    testsupport::ScratchFolder scratch;
    const std::string file = scratch.file("taken");
    std::ofstream(file) << "not a folder";
    for (const std::string& folder : {file, file + "/shots"}) {
        std::string error;
        EXPECT_FALSE(TutorialDemoOptions::prepareFolder(folder, error)) << folder;
        EXPECT_NE(error.find(folder), std::string::npos) << error;
    }
}

TEST(TutorialDemoFolderTest, AMissingFolderIsMadeAndOnlyAnEarlierRunsScreenshotsLeave) {
    testsupport::ScratchFolder scratch;
    const std::string made = scratch.file("new/shots");
    std::string error;
    ASSERT_TRUE(TutorialDemoOptions::prepareFolder(made, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(made));

    for (const char* name : {"step-001.png", "step-108.png", "step-001.txt", "notes.png", "game.log"})
        std::ofstream(made + "/" + name) << "x";
    ASSERT_TRUE(TutorialDemoOptions::prepareFolder(made, error)) << error;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(made))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"game.log", "notes.png", "step-001.txt"}));
}

// The end condition's two halves, from the game as a new guest enters it (level 1's script running),
// and a stop asked for.
struct EndCase {
    const char* name;
    bool orderBit;   // the host's first-visitor bit set
    bool endScript;  // the running script ended
    bool stop;       // a stop asked for before the walk (as by Ctrl+C)
    bool delivered;
};

class TutorialWalkEndTest : public ::testing::TestWithParam<EndCase> {};

constexpr int kShortCap = 60;

TEST_P(TutorialWalkEndTest, EndsOnlyOnceTheOrderIsDeliveredWithNoScriptRunning) {
    const EndCase& c = GetParam();
    TutorialWalk walk;
    ASSERT_TRUE(walk.launch()) << TutorialWalk::whereItStands();
    TutoLayer* tuto = GameView::getInstance()->getTutoLayer();
    ASSERT_NE(tuto->levelScript, 0);
    EXPECT_FALSE(TutorialWalk::firstOrderDelivered());
    if (c.orderBit)
        GameData::getInstance()->getPlayer()->tutoStage |= SystemNpcOrderWindow::kTutorialBit;
    if (c.endScript) {
        tuto->removeChildByTag(TutoLayer::kFadePictureTag);
        tuto->removeChildByTag(TutoLayer::kFadeBlackTag);
        tuto->initTutoStatus();
    }
    if (c.stop)
        TutorialWalk::requestStop();
    const TutorialWalk::Outcome outcome = walk.walk(kShortCap);
    EXPECT_EQ(outcome.delivered, c.delivered);
    EXPECT_EQ(outcome.stopped, c.stop);
    EXPECT_EQ(outcome.frames, c.delivered || c.stop ? 0 : kShortCap);
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialWalkEndTest,
                         ::testing::Values(EndCase{"DeliveredAndNoScript", true, true, false, true},
                                           EndCase{"DeliveredWhileAScriptRuns", true, false, false, false},
                                           EndCase{"NoScriptButNotDelivered", false, true, false, false},
                                           EndCase{"Stopped", false, false, true, false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.name);
                         });

// A stop asked for before a walk was made belongs to the walk before it.
TEST(TutorialWalkTest, AStopAskedForBeforeTheWalkWasMadeIsNotItsOwn) {
    TutorialWalk::requestStop();
    TutorialWalk walk;
    EXPECT_TRUE(walk.launch()) << TutorialWalk::whereItStands();
}

// A walk cut short by its cap: not delivered, with the steps it met, each with its screen (drawn only
// for its shot) in the folder.
TEST(TutorialWalkTest, AWalkCutShortByItsCapKeepsItsStepsAndTheirScreens) {
    testsupport::ScratchFolder scratch;
    TutorialWalk walk(scratch.path());
    if (!walk.canDraw())
        GTEST_SKIP() << "no offscreen GL context";
    ASSERT_TRUE(walk.launch()) << TutorialWalk::whereItStands();
    std::vector<int> reported;
    const int cap = 3 * TutorialWalk::kSettleFrames;
    const TutorialWalk::Outcome outcome =
        walk.walk(cap, [&](const TutorialWalk::Step& step) { reported.push_back(step.id); });
    EXPECT_FALSE(outcome.delivered);
    ASSERT_GE(outcome.steps.size(), 2u);
    EXPECT_EQ(outcome.steps.front().id, 1);
    std::vector<int> ids;
    for (const TutorialWalk::Step& step : outcome.steps) {
        ids.push_back(step.id);
        EXPECT_EQ(step.screenshot, scratch.file(shotName(step.id)));
        EXPECT_GT(std::filesystem::file_size(step.screenshot), 1000u) << step.screenshot;
    }
    EXPECT_EQ(reported, ids);
    // The cap holds through a step's settling; the last step's shot was the walk's last progress.
    EXPECT_EQ(outcome.frames, cap);
    EXPECT_EQ(outcome.lastProgressFrame,
              std::min(outcome.steps.back().frame + TutorialWalk::kSettleFrames, cap));
}

}  // namespace
