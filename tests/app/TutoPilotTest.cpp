// A new player's first game, end to end: a first launch on a fresh device against the loopback
// servers (the account engine applying every command), a server picked and a new guest, then only the
// gestures the pilot makes where the guide points, through the scripts of levels 1 to 3 up to the first
// visitor's order, delivered with the bread baked in level 2; and restarts at chosen points, which
// resume where the stored farm stands.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/TutoPilot.h"
#include "app/demo/TutorialWalk.h"
#include "engine/base/Array.h"
#include "engine/render/Renderer.h"
#include "model/Building.h"
#include "model/Player.h"
#include "onboarding/TutoLayer.h"
#include "state/DataManager.h"
#include "tests/app/StartUpFixture.h"
#include "tests/engine/render/GLTestContext.h"
#include "ui/WindowLayer.h"
#include "views/economy/LevelUpWindow.h"
#include "views/economy/SystemNpcOrderWindow.h"

namespace {

constexpr int kWalkFrames = 90000;  // 3000 s of game time
constexpr const char* kHeartbeat = "2|";
// A step's screen settles in this many frames: fades, the guide's clip, a window's opening.
constexpr int kSettleFrames = 90;

class TutoPilotTest : public StartUpFixture {
protected:
    // The loopback server's clock is the game's wall clock, which follows the virtual clock.
    void serverFollowsTheClock() {
        server_->channel().setServerTime(kWallStart + wallOffset_ + clock().now());
    }
    // The start-up's frames too: a log-in reply carries the server's clock.
    void beforeFrame() override { serverFollowsTheClock(); }
    static TutoLayer* tuto() { return GameView::getInstance()->getTutoLayer(); }
    static mox::Player* host() { return GameData::getInstance()->getPlayer(); }

    // A fresh device through the start-up screens as a new guest, into the game.
    void newGuest() {
        serverFollowsTheClock();
        freshToTheChoice();
        newGuestIntoTheGame();
    }
    // Frames with the pilot's gestures until the condition holds (bounded); true when it did. The steps
    // at which a level-up window opened are noted.
    bool walkUntil(TutoPilot& pilot, const std::function<bool()>& done) {
        for (int frame = 0; frame < kWalkFrames; ++frame) {
            if (done())
                return true;
            serverFollowsTheClock();
            pilot.tick();
            stepFrames(1);
            noteLevelUpWindow(pilot);
            TutorialWalk::answerWithinTheFrame();
        }
        return done();
    }
    // Level 2's script walked to its end.
    bool levelTwoDone(const TutoPilot& pilot) const {
        const auto& steps = pilot.steps();
        return !steps.empty() && steps.back() == 108 && tuto()->levelScript == 0;
    }
    // The first visitor's order delivered: its tutorial bit set and its window closed.
    static bool firstOrderDelivered() {
        return (host()->tutoStage & SystemNpcOrderWindow::kTutorialBit) != 0 &&
               !openWindow<SystemNpcOrderWindow>();
    }
    template <typename Window>
    static Window* openWindow() {
        for (engine::Node* window : GameView::getInstance()->getWindowLayer()->getChildren()) {
            if (auto* open = dynamic_cast<Window*>(window))
                return open;
        }
        return nullptr;
    }
    void noteLevelUpWindow(const TutoPilot& pilot) {
        // The player's level-up, not a building's new star (a bread baked brings the bakery's).
        const LevelUpWindow* window = openWindow<LevelUpWindow>();
        const bool open = window && window->getForm() == LevelUpWindow::kPlayerForm;
        if (open && !levelUpOpen_)
            levelUpAfterStep_.push_back(pilot.steps().empty() ? 0 : pilot.steps().back());
        levelUpOpen_ = open;
    }
    // Where a walk stopped: the step, the dialogs shown and the last gestures.
    std::string lastOf(const TutoPilot& pilot) const {
        std::string text = "step " + std::to_string(tuto()->stepId) + ", sub-stage " +
                           std::to_string(tuto()->subStage) + "; gestures:";
        for (const auto& dialog : nativeDialogs())
            text += " dialog \"" + dialog.message + "\"";
        const auto& gestures = pilot.gestures();
        for (std::size_t i = gestures.size() > 5 ? gestures.size() - 5 : 0; i < gestures.size(); ++i)
            text += " [" + gestures[i] + "]";
        return text;
    }

    // The commands received, one line a batch (the channel's keep-alive batches left out).
    std::vector<std::string> batchTexts() const {
        std::vector<std::string> lines;
        for (const auto& batch : server_->channel().batches()) {
            std::string line;
            // Appended piece by piece: gcc -O3 reports a false overlap in a chain of string sums here.
            for (const auto& command : batch.commands) {
                if (!line.empty())
                    line += ' ';
                line += std::to_string(command.type);
                line += '|';
                line += command.args;
            }
            if (line != kHeartbeat)
                lines.push_back(line);
        }
        return lines;
    }

    // Frames until every queued command was sent and answered.
    void flush() {
        DataManager* queue = GameData::getInstance()->getDataManager();
        for (int frame = 0; frame < kFrameCap && (!queue->getQueue().empty() || queue->isAwaitingReply());
             ++frame) {
            serverFollowsTheClock();
            stepFrames(1);
            TutorialWalk::answerWithinTheFrame();
        }
        ASSERT_TRUE(queue->getQueue().empty() && !queue->isAwaitingReply());
    }
    // Every queued command sent and answered, then the game ends and starts again on the same device
    // (the wall clock going on from where it was) into the game with the stored account.
    void restartIntoTheGame() {
        flush();
        wallOffset_ += clock().now();
        relaunch();
        serverFollowsTheClock();
        ASSERT_TRUE(runUntilInGame());
    }

    // What the farm shows of the player: level, experience, gold, premium money, object ids and every
    // building with its state (a growing crop's or product's follows the clock, and so does a finished
    // construction's).
    static std::string farmOf(mox::Player* player) {
        std::string text = std::to_string(player->level) + " " + std::to_string(player->exp) + " " +
                           std::to_string(player->gold) + " " + std::to_string(player->money) + " " +
                           std::to_string(player->curOid);
        for (engine::Ref* object : player->buildList->snapshot()) {
            auto* b = static_cast<Building*>(object);
            // " gid:cid@tx,ty", appended piece by piece as in batchTexts
            const std::pair<char, int> pieces[] = {{' ', b->gid}, {':', b->cid}, {'@', b->tx}, {',', b->ty}};
            for (const auto& [separator, value] : pieces) {
                text += separator;
                text += std::to_string(value);
            }
            // A construction whose time is up shows its gift box; the stored one stays building until
            // the box is opened.
            const int status = b->status == Building::kBuilt ? Building::kUnderConstruction : b->status;
            if (b->productCID == 0) {
                text += '/';
                text += std::to_string(status);
            }
        }
        return text;
    }
    std::string storedFarm() const {
        return farmOf(
            mox::Player::generateByAmf(server_->channel().playerRecordCopy(), mox::Player::create()));
    }

    bool levelUpOpen_ = false;
    std::vector<int> levelUpAfterStep_;
};

TEST_F(TutoPilotTest, ANewPlayerWalksTheScriptsOfLevelsOneToThreeToTheFirstVisitorsOrder) {
    newGuest();
    TutoPilot pilot;
    ASSERT_TRUE(walkUntil(pilot, firstOrderDelivered)) << lastOf(pilot);

    std::vector<int> steps;
    for (int step = 1; step <= 35; ++step)
        steps.push_back(step);
    for (int step = 101; step <= 108; ++step)
        steps.push_back(step);
    for (int step = 201; step <= 206; ++step)
        steps.push_back(step);
    EXPECT_EQ(pilot.steps(), steps);
    // Level 2 came with the coop's gift box, level 3 with the bakery's: each window waited for the end of
    // its level's script (36 and 109 end their scripts at once).
    EXPECT_EQ(levelUpAfterStep_, (std::vector<int>{35, 108}));
    EXPECT_EQ(host()->level, 3);

    const std::string guest = "1002|Guest," + deviceId();
    const std::vector<std::string> golden = {
        guest,
        "60021| 2008|34,1",
        "2008|34,4 2008|34,6 30001|10 30001|11 30001|12 30001|13 30001|14 30001|15",
        "2008|34,9 30000|10,101 30000|11,101 30000|12,101 30000|13,101 30000|14,101 30000|15,101 2008|34,10 "
        "60014|Meadow",
        "2008|34,12 10009|7",
        "10007|7 2008|34,15 10009|2",
        "10007|2 2008|34,20 10009|3",
        "10007|3 2008|34,25 10007|5",
        "20000|20000,5 20000|20000,5 2008|34,30 20000|20000,5 20001|24,5,0 20001|25,5,0 20001|26,5,0 "
        "2008|34,32 "
        "20002|24,5 20002|25,5",
        "20002|26,5 2008|34,34 20003|24,5 20003|25,5 20003|26,5",
        "2008|34,103 10000|10008,63,53,0 10005|27 2008|34,105 10007|27 2008|34,108 40000|27,401",
        "2008|34,203 10000|10009,57,52,0 2008|34,205 2008|34,206 10000|10000,60,53,0",
        // The bread collected, the visitor tapped and its order delivered within one commit time.
        "40001|27 60001|17 2007|1",
    };
    flush();
    EXPECT_EQ(batchTexts(), golden);
    // Every command was applied to the stored account: the farm the game shows is the stored one.
    EXPECT_EQ(storedFarm(), farmOf(host()));
}

// A restart at a chosen point resumes at the step the level's check gives for the stored farm, which is
// the farm the game had, and the walk finishes from there: level 2's script, or from level 3 on up to the
// first visitor's order delivered.
struct RestartPoint {
    const char* name;
    int afterStep;  // the restart follows the pilot's reaching this step
    int level, step;
};

class TutoPilotRestartTest : public TutoPilotTest, public ::testing::WithParamInterface<RestartPoint> {};

TEST_P(TutoPilotRestartTest, ResumesWhereTheStoredFarmStandsAndTheWalkFinishes) {
    const RestartPoint& point = GetParam();
    newGuest();
    TutoPilot before;
    ASSERT_TRUE(walkUntil(before, [&] {
        return !before.steps().empty() && before.steps().back() == point.afterStep;
    })) << lastOf(before);
    flush();
    const std::string farm = farmOf(host());
    restartIntoTheGame();
    // The second log-in shows the stored farm, which is the one the game had.
    EXPECT_EQ(farmOf(host()), farm);
    EXPECT_EQ(host()->level, point.level);
    EXPECT_EQ(tuto()->stepId, point.step);
    TutoPilot after;
    ASSERT_TRUE(walkUntil(after, [&] {
        return point.level < 3 ? levelTwoDone(after) : firstOrderDelivered();
    })) << lastOf(after);
    ASSERT_FALSE(after.steps().empty());
    EXPECT_EQ(after.steps().front(), point.step);
}

INSTANTIATE_TEST_SUITE_P(
    Points, TutoPilotRestartTest,
    ::testing::Values(
        // The castle renovating: on to the granary.
        RestartPoint{"AfterTheCastlesRepair", 13, 1, 15},
        // Level 2 came with the coop's gift box: its check; the rest of level 1 is not shown again.
        RestartPoint{"MidScriptAfterALevelUp", 26, 2, 101},
        // The bakery put down and building: its countdown.
        RestartPoint{"AfterTheBakery", 104, 2, 104},
        // The feed mill put down beside the six fields: on to the seventh; the bread baked on through the
        // restart and the visitor, sent again at the script's end, takes it.
        RestartPoint{"AfterTheFeedMill", 204, 3, 204}),
    [](const ::testing::TestParamInfo<RestartPoint>& info) { return std::string(info.param.name); });
// The screens of chosen steps as the pilot meets them, drawn offscreen: each step is left on screen
// until its fades and clips have played, then written to the build folder and checked at chosen points
// (of the screen's lower-left origin). Only those frames are drawn, so the walk keeps its pace.
TEST_F(TutoPilotTest, TheScreensOfTheStoryTheGuideTheFieldsTheNameTheShopAndTheFirstVisitorsOrder) {
    FARM_REQUIRE_GL();
    struct Point {
        int x, y;
        std::uint32_t colour;  // 0xRRGGBBAA
    };
    using Reached = std::function<bool(const TutoPilot&)>;
    struct Shot {
        const char* file;
        Reached reached;
        std::vector<Point> points;
    };
    const auto atStep = [](int step) -> Reached {
        return
            [step](const TutoPilot& pilot) { return !pilot.steps().empty() && pilot.steps().back() == step; };
    };
    const std::vector<Shot> shots = {
        // The story faded in: the background, and its dark strip of text.
        {"tuto-walk-step1.png", atStep(1), {{100, 540, 0x3E5F8AFF}, {20, 320, 0x1F2F45BF}}},
        // The guide walked in (her green figure), the arrow's rim over her.
        {"tuto-walk-step3.png", atStep(3), {{435, 360, 0x5CCC74FF}, {438, 488, 0x6C301DFF}}},
        // The guide's white bubble over the ripe fields, the arrow in it.
        {"tuto-walk-step6.png", atStep(6), {{600, 525, 0xFFFFFFFF}, {583, 483, 0xDDD4D1FF}}},
        // The farm name window: its white name box, its OK still grey.
        {"tuto-walk-step11.png", atStep(11), {{400, 374, 0xFFFFFFFF}, {600, 374, 0x4B4B4BFF}}},
        // The arrow over the red shop button.
        {"tuto-walk-step28.png", atStep(28), {{45, 120, 0x9E8278FF}, {40, 40, 0xEE5350FF}}},
        // The first visitor's order window, opened by the tap after the visitor's request: its white box,
        // the bread it asks for and the blue deliver button.
        {"tuto-walk-order-window.png",
         [](const TutoPilot&) { return openWindow<SystemNpcOrderWindow>() != nullptr; },
         {{540, 440, 0xFFFFFFFF}, {545, 375, 0xCCC55CFF}, {620, 250, 0x42A5F5FF}}},
    };
    newGuest();
    TutoPilot pilot;
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        ASSERT_TRUE(walkUntil(pilot, [&] { return shot.reached(pilot); })) << lastOf(pilot);
        engine::Renderer::getInstance().attachTo(director());
        for (int frame = 0; frame < kSettleFrames; ++frame) {
            serverFollowsTheClock();
            stepFrames(1);
            TutorialWalk::answerWithinTheFrame();
        }
        EXPECT_TRUE(engine::Renderer::getInstance().captureScreen().saveToFile(std::string(FARM_BINARY_DIR) +
                                                                               "/" + shot.file));
        for (const Point& point : shot.points) {
            const std::uint32_t drawn = engine::Renderer::getInstance().readPixel(point.x, point.y);
            EXPECT_TRUE(engine::test::colorNear(drawn, point.colour))
                << point.x << "," << point.y << " drew " << std::hex << drawn;
        }
        engine::Renderer::getInstance().detachFrom(director());
    }
}
}  // namespace
