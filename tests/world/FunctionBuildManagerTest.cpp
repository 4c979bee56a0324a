// The function buildings of the rich sample farm (every one of them, at level 18): taps by building,
// the notices, the order board's notes, the wheel car's trips and the tutorial buildings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "model/Building.h"
#include "model/MyTurntable.h"
#include "model/Player.h"
#include "model/PlayerExplore.h"
#include "model/PlayerOrder.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "platform/MoxWebview.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/world/MoversFixture.h"
#include "world/FunctionBuildLayer.h"
#include "world/FunctionBuildManager.h"
#include "world/ShowCreateTime.h"

namespace {

using movers_test::MoversFixture;

// Object ids of the rich farm's function buildings.
constexpr int kBoard = 101, kGranary = 102, kWarehouse = 103, kShop = 104, kFlag = 105, kEvents = 106,
              kWheel = 107, kPaper = 108, kMailbox = 109, kOrders = 110, kTavern = 111, kTrail = 112,
              kDock = 113, kMine = 114, kBrokenFlag = 117;

// Each test loads the farm, changes the player or building model directly, then either taps a
// layer or steps a frame. It compares the recorded window names, tips, sounds and queued requests
// with what it expects. Because the recorders keep collecting within a test, a test that taps
// again either clears them first or counts on the earlier entries still being there.
class FunctionBuildManagerTest : public MoversFixture {
protected:
    void SetUp() override {
        MoversFixture::SetUp();
        script(0, 100, {99, 99, 99, 99, 99});
    }
    // Null when the object under this id is missing or is a layer of another class, so tests
    // assert on it before relying on a building for the first time.
    FunctionBuildLayer* layer(int oid) const { return dynamic_cast<FunctionBuildLayer*>(layerOf(oid)); }
    // Goes straight to the layer's click handler with a zero point, so neither the camera position
    // nor hit testing decides which building is tapped. The id must belong to a function building,
    // as the result is dereferenced unchecked.
    void tapOn(int oid) { layer(oid)->onClick(engine::Point()); }
    // Game time in whole seconds. The model's time fields are ints, so tests narrow the value when
    // they store it.
    long long now() const { return static_cast<long long>(GameData::getInstance()->secondNow()); }
};

TEST_F(FunctionBuildManagerTest, TheKindsBuildingsAreFunctionLayers) {
    loadTicking("rich");
    for (int oid : {kBoard, kGranary, kShop, kWheel, kOrders, kMine, kBrokenFlag}) {
        // A fatal assertion, because the next line dereferences the layer.
        ASSERT_NE(layer(oid), nullptr) << oid;
        EXPECT_EQ(layer(oid)->getManager(), FunctionBuildManager::getInstance());
    }
}

TEST_F(FunctionBuildManagerTest, ATapOpensTheBuildingsFeature) {
    loadTicking("rich");
    // The trail explores (its countdown), the dock's exploration is idle without a level, the mine
    // has none.
    struct Case {
        int oid;
        std::string window;  // what opened, "" nothing
        std::string tip;
        std::string sound;
    };
    // An empty window or tip means that none may appear. The mine has both empty yet still expects
    // its sound, so the click is heard even where nothing opens.
    const Case cases[] = {
        {kBoard, "achievements", "", "AchievementList.mp3"},
        {kGranary, "capacity1", "", "Is_Building0"},
        {kWarehouse, "capacity2", "", "Is_Building0"},
        {kShop, "roadside", "", "roadside.mp3"},
        {kFlag, "", "Not open yet", "Is_Building0"},
        {kEvents, "activity", "", "Is_Building0"},
        {kPaper, "paper", "", "Is_Building0"},
        {kMailbox, "gifts", "", "Tap_MailBox.mp3"},
        {kOrders, "systemOrder", "", "Is_Building0"},
        {kTavern, "tavern", "", "Is_Building0"},
        {kDock, "exploreLevel", "", "Is_Building0"},
        {kMine, "", "", "Is_Building0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oid);
        // All three recorders are emptied for each case, so a window, tip or sound left from the
        // previous building cannot satisfy this one.
        windowsManager_->calls.clear();
        tips_->tips.clear();
        audio_->clearCalls();
        tapOn(c.oid);
        // The whole list is compared, so a second window opening on the same tap fails too. An
        // empty name has to become an empty list, not a list holding one empty string.
        EXPECT_EQ(windowsManager_->calls,
                  c.window.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.window});
        EXPECT_EQ(tips_->tips, c.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tip});
        EXPECT_TRUE(played(c.sound));
    }
    // Tapped outside the table because its result is a countdown view on the home scene, not a
    // recorded window name.
    tapOn(kTrail);
    EXPECT_NE(home_->getCreateTimeView(), nullptr);
    // An idle exploration with a level chosen opens its party.
    host_->myPlayerExploreByCid(1012)->exploreLevel = 2;
    stepSeconds(4);  // past the click-sound throttle
    windowsManager_->calls.clear();
    tapOn(kDock);
    // The chosen level is part of the recorded name: level 2 gives "exploreParty2".
    EXPECT_EQ(windowsManager_->calls, std::vector<std::string>{"exploreParty2"});
}

TEST_F(FunctionBuildManagerTest, BelowItsLevelABuildingTipsItsUnlockLevel) {
    loadTicking("rich");
    // One below the threshold, the nearest level that must still be refused. The refusal has its
    // own sound and opens no window.
    host_->level = 2;  // the roadside shop opens at 3
    tapOn(kShop);
    EXPECT_TRUE(windowsManager_->calls.empty());
    EXPECT_EQ(tips_->tips, std::vector<std::string>{"Unlocks at level 3"});
    EXPECT_TRUE(played("Menu_Tap.wav"));
    // A hidden one says nothing.
    tips_->tips.clear();
    layer(kShop)->setVisible(false);
    tapOn(kShop);
    EXPECT_TRUE(tips_->tips.empty());
}

TEST_F(FunctionBuildManagerTest, WhileVisitingOnlyTheShopAndTheNewspaperOpen) {
    loadTicking("rich");
    // The host doubles as the visited player, which is enough to switch the game to visiting. The
    // same object therefore supplies the level checked below, and the test cannot tell whose level
    // counts.
    GameData::getInstance()->setVisitedPlayer(host_);
    for (int oid : {kBoard, kGranary, kOrders, kShop, kPaper})
        tapOn(oid);
    // Five taps leave two entries, in tap order: the board, granary and order board add nothing.
    EXPECT_EQ(windowsManager_->calls, (std::vector<std::string>{"roadside", "paper"}));
    host_->level = 4;  // the newspaper opens at 5
    stepSeconds(4);
    tapOn(kPaper);
    EXPECT_EQ(tips_->tips, std::vector<std::string>{"Unlocks at level 5"});
}

TEST_F(FunctionBuildManagerTest, ByStatusATapShowsTheCountdownOpensTheBoxOrOffersTheRepair) {
    loadTicking("rich");
    Building* flag = layer(kFlag)->getBuilding();
    flag->status = Building::kUnderConstruction;
    flag->createTime = static_cast<int>(now());
    // With the creation time set to now, a build time of 600 leaves ten minutes to run, so the tap
    // finds the flag still under construction and shows the countdown.
    row(1004)->buildTime = 600;
    tapOn(kFlag);
    EXPECT_TRUE(played("Repairing.mp3"));
    EXPECT_NE(home_->getCreateTimeView(), nullptr);
    flag->status = Building::kBuilt;
    tapOn(kFlag);
    // Opening the finished building queues a request made of its code and the object id, here
    // "10007|105".
    EXPECT_EQ(queued().back(), "10007|" + std::to_string(kFlag));
    // The broken one: the repair window, from the row's level on.
    tapOn(kBrokenFlag);
    EXPECT_EQ(windowsManager_->calls, std::vector<std::string>{"repair"});
    host_->level = 0;
    tapOn(kBrokenFlag);
    // The recorder was not cleared, so a size still at 1 shows that the second tap opened nothing.
    // Level 0 is just under the required 1.
    EXPECT_EQ(windowsManager_->calls.size(), 1u);
    EXPECT_EQ(tips_->tips, std::vector<std::string>{"Unlocks at level 1"});
}

TEST_F(FunctionBuildManagerTest, NoticesShowTheBuildingsNews) {
    loadTicking("rich");
    // Notices are refreshed by the tick, so a frame has to pass before they can be read, here and
    // after each model change below.
    stepFrames(1);
    // A sold roadside slot, a running event, a thank-you card, an exploration over.
    EXPECT_TRUE(host_->checkHasOrderSelled());
    for (int oid : {kShop, kEvents, kMailbox}) {
        ASSERT_NE(layer(oid)->getNotice(), nullptr) << oid;
        EXPECT_TRUE(layer(oid)->getNotice()->isVisible()) << oid;
    }
    // A building without news may have no notice object at all or a hidden one; both count as no
    // notice.
    EXPECT_TRUE(layer(kTrail)->getNotice() == nullptr || !layer(kTrail)->getNotice()->isVisible());
    PlayerExplore* explore = host_->myPlayerExploreByCid(1011);
    // The test changes just the start time. The next tick finds the exploration over and moves its
    // status to finished, which is checked below along with the notice.
    explore->startTime = 0;  // long over
    host_->thanksCard = 0;
    for (engine::Ref* slot : *host_->playerOrderList)
        static_cast<PlayerOrder*>(slot)->status = 1;
    stepFrames(1);
    EXPECT_EQ(explore->status, PlayerExplore::kFinished);
    ASSERT_NE(layer(kTrail)->getNotice(), nullptr);
    EXPECT_TRUE(layer(kTrail)->getNotice()->isVisible());
    // Once the sold slots and the thank-you card are gone, the notice objects remain but are
    // hidden, so they can be dereferenced here.
    EXPECT_FALSE(layer(kShop)->getNotice()->isVisible());
    EXPECT_FALSE(layer(kMailbox)->getNotice()->isVisible());
    // The event's notice waits while a tutorial step runs.
    tuto_->subStage = 5;
    stepFrames(1);
    EXPECT_FALSE(layer(kEvents)->getNotice()->isVisible());
}

TEST_F(FunctionBuildManagerTest, TheOrderBoardShowsANoteForEachOrderOnOfferAndATickWhenItCanBeDelivered) {
    loadTicking("rich");
    FunctionBuildLayer* board = layer(kOrders);
    // There are nine note sprites whatever the number of orders; visibility tells which ones are
    // in use.
    ASSERT_EQ(board->getOrderNotes().size(), 9u);
    auto shown = [&](const std::vector<engine::RefPtr<engine::Sprite>>& sprites) {
        std::vector<bool> flags;
        for (const auto& sprite : sprites)
            flags.push_back(sprite->isVisible());
        return flags;
    };
    // Order 1 is on offer and its goods are in stock; order 2 cools down.
    const std::vector<bool> first = {true, false, false, false, false, false, false, false, false};
    EXPECT_EQ(shown(board->getOrderNotes()), first);
    EXPECT_EQ(shown(board->getOrderTicks()), first);
    // Adding the negative of the current stock brings it to exactly zero. The order stays on
    // offer, so its note must remain while its tick goes.
    host_->addGoods(301, -host_->getGoods(301));
    GameData::getInstance()->setHostPlayer(host_);  // PLAYER_INFO_CHANGE
    // No frame is stepped before this check: the board has to redraw on the player change notice
    // itself, not on its next tick.
    EXPECT_EQ(shown(board->getOrderNotes()), first);
    EXPECT_EQ(shown(board->getOrderTicks()), std::vector<bool>(9, false));
    // The board cancels its expired cart orders at home.
    auto* order = static_cast<SystemOrder*>(host_->sysOrderList->objectAtIndex(0));
    // One second in the past is enough for the order to count as expired on the next tick, which
    // queues the cancel request with the order's gid.
    order->leaveTime = static_cast<int>(now()) - 1;
    stepFrames(1);
    EXPECT_EQ(queued().back(), "60002|" + std::to_string(order->gid) + ",1");
}

TEST_F(FunctionBuildManagerTest, TheWheelCarDrivesInOncePerFreeSpinAndIsTheWheelOnlyWhenParked) {
    // The key holds the free spin time the car last drove in for, and it outlives a farm load.
    // Left over from an earlier run, it could make the car start parked instead of driving.
    engine::UserDefault::getInstance()->deleteValueForKey(FunctionBuildLayer::kLastCarKey);
    loadTicking("rich");
    FunctionBuildLayer* car = layer(kWheel);
    stepFrames(1);
    EXPECT_EQ(car->getCarState(), FunctionBuildLayer::kCarDriving);
    EXPECT_NE(car->getCarSoundId(), 0u);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(FunctionBuildLayer::kLastCarKey),
              host_->myTurntable->nextFreeTime);
    const engine::Point parked = GameMapUtil::getLeftBottomPoint(engine::Rect(74, 74, 3, 3));
    // The drive starts 26 tile columns from the parking place, tile 100 against 74. The tolerance
    // of 50 allows for the distance covered in the first frame.
    EXPECT_NEAR(car->getPosition().x, GameMapUtil::getLeftBottomPoint(engine::Rect(100, 74, 3, 3)).x, 50);
    // Driving it is no wheel.
    tapOn(kWheel);
    EXPECT_TRUE(windowsManager_->calls.empty());
    // Slightly more than the length of the drive, so the car has arrived, its loop has stopped and
    // its position is exactly the parking place.
    stepSeconds(10.1);
    EXPECT_EQ(car->getCarState(), FunctionBuildLayer::kCarParked);
    EXPECT_EQ(car->getCarSoundId(), 0u);
    EXPECT_EQ(car->getPosition(), parked);
    // Lets the click-sound throttle run out after the tap made while driving.
    stepSeconds(4);
    tapOn(kWheel);
    EXPECT_EQ(windowsManager_->calls, std::vector<std::string>{"wheel"});

    // A restart the same day: it stands parked at once.
    grid_->initBuildList(host_->buildList.get());
    // Loading proceeds in phases over several ticks. Zero-length ticks let no driving time pass,
    // so a parked car cannot be one that drove in meanwhile, and the bound of 64 keeps a stuck
    // load from hanging the test.
    for (int i = 0; i < 64 && grid_->getLoadingPhase() != 5; ++i)
        grid_->tick(0);
    // The build list was set up anew, so the layer must be looked up again instead of using the
    // earlier pointer.
    car = layer(kWheel);
    EXPECT_EQ(car->getCarState(), FunctionBuildLayer::kCarParked);
    EXPECT_EQ(car->getPosition(), parked);

    // The spin used, and the stay over: it drives off and is gone.
    host_->myTurntable->freeTime = 0;
    // Puts the last opening one second beyond the permitted stay: for a stay of 300 seconds it
    // would be 301 seconds ago. The free spin is cleared as well, so nothing keeps the car
    // waiting.
    host_->myTurntable->lastOpenTime = static_cast<int>(now()) - settings()->zpCarLevelTime - 1;
    stepFrames(1);
    // Leaving uses the same driving state as arriving; the state it ends in, hidden instead of
    // parked, tells the two trips apart.
    EXPECT_EQ(car->getCarState(), FunctionBuildLayer::kCarDriving);
    EXPECT_NE(car->getCarSoundId(), 0u);
    stepSeconds(10.1);
    EXPECT_EQ(car->getCarState(), FunctionBuildLayer::kCarHidden);
    EXPECT_FALSE(car->isVisible());
    EXPECT_EQ(car->getCarSoundId(), 0u);
}

TEST_F(FunctionBuildManagerTest, TheWheelCarsLoopStopsWhenItLeavesTheMap) {
    engine::UserDefault::getInstance()->deleteValueForKey(FunctionBuildLayer::kLastCarKey);
    loadTicking("rich");
    stepFrames(1);
    // A strong reference keeps the layer alive after the grid drops it, so its sound id can still
    // be read.
    engine::RefPtr<FunctionBuildLayer> car(layer(kWheel));
    // Saved now because removal resets the layer's id to 0, and the stop call is looked up by this
    // number.
    const unsigned loop = car->getCarSoundId();
    ASSERT_NE(loop, 0u);
    audio_->clearCalls();
    grid_->removeAllBuilding();
    EXPECT_EQ(car->getCarSoundId(), 0u);
    EXPECT_TRUE(heard("stopEffect " + std::to_string(loop)));
}

// The finished tavern closes every window (and the overlays of the Java side) from its tick before
// its tutorial starts.
TEST_F(FunctionBuildManagerTest, AFinishedTavernClosesEveryWindowForItsTutorial) {
    loadTicking("rich");
    WindowManager::getInstance()->showSecondOptWindow("a", "b", nullptr);
    ASSERT_EQ(WindowManager::getInstance()->getChildCount(), 1);
    MoxWebview::getInstance()->setVisible(true);
    // Showing the web view may itself reach the Java side; clearing here leaves just the calls
    // made by the tavern's tick to be counted.
    java_.clear();
    layer(kTavern)->getBuilding()->status = Building::kBuilt;
    // No tap is involved: the tick alone notices the built status, closes the windows and starts
    // the tutorial.
    stepFrames(1);
    EXPECT_EQ(WindowManager::getInstance()->getChildCount(), 0);
    EXPECT_TRUE(tuto_->called("showJiuGuanTuto"));
    ASSERT_EQ(java_.callsOf("thirdpartOpt").size(), 1u);
    EXPECT_EQ(java_.callsOf("thirdpartOpt")[0].code, 203);
    EXPECT_EQ(java_.callsOf("closeWeb").size(), 1u);
    // While its tutorial runs it points at the building, and a used tavern hides the arrow.
    stepFrames(1);
    ASSERT_NE(layer(kTavern)->getTutoArrow(), nullptr);
    EXPECT_TRUE(layer(kTavern)->getTutoArrow()->isVisible());
    layer(kTavern)->getBuilding()->status = Building::kIdle;
    stepFrames(1);
    // The arrow is removed outright, not merely hidden.
    EXPECT_EQ(layer(kTavern)->getTutoArrow(), nullptr);
    // The dock does the same for its own tutorial.
    tuto_->subStage = 0;
    // The tutorial stage was put back to 0 first, so the dock is not held up by the tavern's
    // tutorial.
    layer(kDock)->getBuilding()->status = Building::kBuilt;
    stepFrames(1);
    EXPECT_TRUE(tuto_->called("showMaTouTuto"));
}

TEST_F(FunctionBuildManagerTest, BrokenBuildingsShowTheirBrokenPictureAndNoBanner) {
    loadTicking("rich");
    FunctionBuildLayer* broken = layer(kBrokenFlag);
    FunctionBuildLayer* whole = layer(kFlag);
    EXPECT_EQ(broken->getBanner(), nullptr);
    ASSERT_NE(whole->getBanner(), nullptr);
    ASSERT_NE(broken->getImageSprite(), nullptr);
    // Textures are compared, not sprites, since each layer owns its own sprite. The intact flag
    // serves as the reference for the repaired one below.
    EXPECT_NE(broken->getImageSprite()->getTexture(), whole->getImageSprite()->getTexture());
    // Repaired and opened: the whole picture and the banner.
    broken->getBuilding()->status = Building::kIdle;
    // Called directly after the status change and with no frame in between, so this call must
    // itself swap the picture and add the banner.
    broken->buildCollectFinish();
    EXPECT_EQ(broken->getImageSprite()->getTexture(), whole->getImageSprite()->getTexture());
    EXPECT_NE(broken->getBanner(), nullptr);
}

TEST_F(FunctionBuildManagerTest, TheAchievementBoardShowsItsRewardClipWhileAnAchievementWaits) {
    loadTicking("rich");
    FunctionBuildLayer* board = layer(kBoard);
    // Taken from the player's data instead of being fixed, so the test holds whether or not the
    // sample farm has a reward to collect. An id above 0 means one is waiting.
    const bool waiting = host_->getCanRewardArchId() > 0;
    EXPECT_EQ(board->hasArchReward(), waiting);
    if (waiting) {
        ASSERT_NE(board->getArchRewardClip(), nullptr);
        EXPECT_TRUE(board->getArchRewardClip()->isVisible());
    }
    // Never while visiting.
    GameData::getInstance()->setVisitedPlayer(host_);
    // Called by hand with a null argument, so the handler must work from the game data and not
    // from what it is passed.
    board->playerInfoChange(nullptr);
    EXPECT_FALSE(board->hasArchReward());
    // The clip may never have been created if no reward was waiting; if it exists it must be
    // hidden.
    if (board->getArchRewardClip()) {
        EXPECT_FALSE(board->getArchRewardClip()->isVisible());
    }
}

}  // namespace
