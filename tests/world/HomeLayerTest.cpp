/*
 * Drives the home screen HUD the way the game does, by changing the player model, posting
 * notifications and sending touches at piece positions, and then reads the result back from the
 * pieces by tag. A typical test creates a host player, calls makeHome, edits the player and posts
 * PLAYER_INFO_CHANGE, since the labels and bars are checked after that post and not after the
 * edit. Window openings land in a recorder as strings, so a tap is judged by what it asked for.
 * Player, settings, shop focus and visit state sit in the shared GameData, and time is moved by
 * hand through advance and the frame steppers.
 */
#include "world/HomeLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/world/HomeFixture.h"
#include "ui/HomeViewTypes.h"
#include "ui/NumNotifySprite.h"
#include "views/economy/ProductSelectView.h"
#include "views/economy/ShopView.h"
#include "views/social/ChatLayer.h"
#include "views/social/VisitHomeMenuLayer.h"
#include "world/HomeContentLayer.h"
#include "world/ShowGetItemInfo.h"

using namespace home_view;

namespace {

class HomeLayerTest : public HomeFixture {
protected:
    std::string text(int tag) const {
        engine::Node* node = piece(tag);
        if (auto* digits = dynamic_cast<engine::LabelAtlas*>(node))
            return digits->getString();
        if (auto* ttf = dynamic_cast<engine::LabelTTF*>(node))
            return ttf->getString();
        return "<none>";
    }
    void postInfoChange() {
        engine::NotificationCenter::getInstance()->postNotification("PLAYER_INFO_CHANGE");
    }
    // The visited player is set or cleared before the post, so a handler run by the notification
    // already finds the matching state. Callers check positions right after this returns, without
    // stepping a frame.
    void visit(bool visiting) {
        GameData::getInstance()->setVisitedPlayer(visiting ? mox::Player::create() : nullptr);
        engine::NotificationCenter::getInstance()->postNotification(visiting ? "VISIT_OTHER_CITY_SUCC"
                                                                             : "BACK_TO_HOME_SUCC");
    }
};

// Level 3 needs 270 experience, so 135 fills the bar to exactly 0.5 and the cap's place can be
// worked out by hand below. A one-digit level is padded to two digits.
TEST_F(HomeLayerTest, CountersShowThePlayerAfterItChanges) {
    mox::Player* player = host("new");
    makeHome();
    player->level = 3;
    player->exp = 135;
    player->gold = 1234;
    player->money = 56;
    postInfoChange();

    EXPECT_EQ(text(kLevelLabel), "03");
    EXPECT_EQ(text(kExpLabel), "135/270");
    EXPECT_EQ(text(kGoldLabel), "1234");
    EXPECT_EQ(text(kMoneyLabel), "56");
    EXPECT_EQ(text(kGranaryLabel), "4/50");    // four wheat in a level-1 granary
    EXPECT_EQ(text(kWarehouseLabel), "3/50");  // three chicken feed in a level-1 warehouse
    EXPECT_FLOAT_EQ(piece(kExpBar)->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(piece(kGranaryBar)->getScaleX(), 4.0f / 50);
    // The cap rides the bar's end.
    engine::Node* bar = piece(kExpBar);
    engine::Node* cap = piece(kExpBarCap);
    // The content size does not include the bar's scale, so the 0.5 fill is multiplied in here.
    // Taking off half the cap's width keeps the cap inside the filled end.
    EXPECT_FLOAT_EQ(cap->getPositionX(), bar->getPositionX() + bar->getContentSize().width * 0.5f -
                                             cap->getContentSize().width * 0.5f);
    EXPECT_FLOAT_EQ(cap->getPositionY(), bar->getPositionY() + 5);
    // "1004/50": seven glyphs of 16 are wider than the 100 points a store label may take.
    player->addFoods(101, 1000);
    postInfoChange();
    EXPECT_FLOAT_EQ(piece(kGranaryLabel)->getScale(), 100.0f / (7 * 16));
    // Shrinking is decided per label: "3/50" is 4 glyphs of 16, or 64 points, which fits in 100,
    // so it keeps scale 1 while the granary label beside it shrinks to about 0.89.
    EXPECT_FLOAT_EQ(piece(kWarehouseLabel)->getScale(), 1);
}

// One HUD serves all the rows while the host is replaced for each, so this also covers the HUD
// reading the current player on every info change instead of holding on to the first one.
TEST_F(HomeLayerTest, BarsOfZeroCapacityShowEmptyAndOverfullOnesFull) {
    // extraFoods and goods are added to what the new player already owns: 60 foods on top of four
    // wheat read "64/50", and 20 goods on top of three feed give 23/50. Fills are expected within
    // 0 to 1, with a capacity or requirement of 0 giving 0.
    struct Case {
        const char* name;
        int level, exp, extraFoods, goods;
        bool granary;
        float expFill, granaryFill, warehouseFill;
        const char* expText;
        const char* granaryText;
        // The experience label keeps to its own width (glyphs of 16).
        float expScale;
    };
    // The new player's three chicken feed in a level-1 warehouse.
    constexpr float kFeed = 3.0f / 50;
    // The last two rows bracket the experience label's limit. "1234/140" is 8 glyphs, 128 points,
    // and stays at scale 1 although a store label would shrink beyond 100; "123456789/50" is 12
    // glyphs, 192 points, and is scaled down to kExpLabelWidth.
    const Case cases[] = {
        {"next level needs nothing", 99, 40, 0, 0, true, 0, 4.0f / 50, kFeed, "40/0", "4/50", 1},
        {"experience past the next level", 1, 80, 0, 0, true, 1, 4.0f / 50, kFeed, "80/50", "4/50", 1},
        {"overfull granary", 1, 0, 60, 0, true, 0, 1, kFeed, "0/50", "64/50", 1},
        {"granary of capacity 0", 1, 0, 0, 0, false, 0, 0, kFeed, "0/50", "4/0", 1},
        {"goods in the warehouse", 1, 0, 0, 20, true, 0, 4.0f / 50, 23.0f / 50, "0/50", "4/50", 1},
        {"a wide experience label", 1, 123456789, 0, 0, true, 1, 4.0f / 50, kFeed, "123456789/50", "4/50",
         kExpLabelWidth / (12 * 16)},
        {"an experience label wider than a store's", 2, 1234, 0, 0, true, 1, 4.0f / 50, kFeed, "1234/140",
         "4/50", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host per row keeps the stock from adding up; otherwise the 60 foods of the
        // overfull row would show again in the row after it.
        mox::Player* player = host("new");
        // Capacity comes from the building itself, so taking 1001 off the build list leaves the
        // granary at 0 while its four wheat remain, hence "4/0". It has to go before the info
        // change is posted.
        if (!c.granary)
            player->buildList->removeObject(player->getBuildByCid(1001));
        if (!home_)
            makeHome();
        player->level = c.level;
        player->exp = c.exp;
        player->addFoods(101, c.extraFoods);
        player->addGoods(301, c.goods);
        postInfoChange();
        EXPECT_FLOAT_EQ(piece(kExpBar)->getScaleX(), c.expFill);
        EXPECT_FLOAT_EQ(piece(kGranaryBar)->getScaleX(), c.granaryFill);
        EXPECT_FLOAT_EQ(piece(kWarehouseBar)->getScaleX(), c.warehouseFill);
        EXPECT_EQ(text(kExpLabel), c.expText);
        EXPECT_EQ(text(kGranaryLabel), c.granaryText);
        EXPECT_FLOAT_EQ(piece(kExpLabel)->getScale(), c.expScale);
    }
}

TEST_F(HomeLayerTest, FriendsAndNewspaperButtonsOpenWithTheLevel) {
    mox::Player* player = host("new");
    makeHome();
    struct Case {
        int level;
        bool friends, paper;
    };
    // Level 5 opens the friends button and level 7 finds the newspaper open too. The one HUD is
    // kept across the levels, so the buttons must appear through the info change and not just at
    // creation.
    for (const Case& c : {Case{4, false, false}, Case{5, true, false}, Case{7, true, true}}) {
        player->level = c.level;
        postInfoChange();
        EXPECT_EQ(piece(kFriendsButton)->isVisible(), c.friends) << c.level;
        EXPECT_EQ(piece(kPaperButton)->isVisible(), c.paper) << c.level;
    }
}

TEST_F(HomeLayerTest, HeadImageShowsThePlayersHeadAndHidesWithout) {
    mox::Player* player = host("new");
    makeHome();
    EXPECT_FALSE(piece(kHeadImage)->isVisible());  // image 0: no head picture
    player->imageId = 1;                           // var/npc/head/1000.png
    postInfoChange();
    EXPECT_TRUE(piece(kHeadImage)->isVisible());
    // The bounding box includes the node's scale, so this checks the width on screen whatever size
    // the picture file has.
    EXPECT_FLOAT_EQ(piece(kHeadImage)->boundingBox().size.width, 58);
}

// The HUD must be able to exist before its player does, and then fill in on the first info change
// after the player arrives.
TEST_F(HomeLayerTest, WithoutHostPlayerTheCountersAndHeadShowNothing) {
    makeHome();
    for (int tag : {kLevelLabel, kExpLabel, kGoldLabel, kMoneyLabel, kGranaryLabel, kWarehouseLabel})
        EXPECT_EQ(text(tag), "") << tag;
    EXPECT_FALSE(piece(kHeadImage)->isVisible());
    EXPECT_FLOAT_EQ(piece(kExpBar)->getScaleX(), 0);
    EXPECT_FLOAT_EQ(piece(kGranaryBar)->getScaleX(), 0);
    // The player arrives: the counters and bars show.
    host("new")->exp = 25;
    // Level 1 needs 50 experience, so 25 is half a bar.
    postInfoChange();
    EXPECT_EQ(text(kExpLabel), "25/50");
    EXPECT_FLOAT_EQ(piece(kExpBar)->getScaleX(), 0.5f);
    EXPECT_TRUE(piece(kExpBarCap)->isVisible());
}

// Level 10 is above the levels at which the friends and newspaper buttons appear, so each button
// in the table is there to be tapped.
TEST_F(HomeLayerTest, EveryButtonTapOpensItsWindowOrAction) {
    host("new")->level = 10;
    makeHome();
    postInfoChange();
    struct Case {
        int tag;
        const char* opened;
    };
    const Case cases[] = {
        {kHeadFrame, "detail farmer-new"}, {kGranaryButton, "capacity 1"}, {kWarehouseButton, "capacity 2"},
        {kSettingsButton, "settings 1"},   {kPaperButton, "paper"},        {kFriendsButton, "friends"},
        {kBuyGoldButton, "buy gold"},      {kBuyMoneyButton, "buy money"}, {kVoucherButton, "vouchers"},
        {kAdvertButton, "advert"},
    };
    for (const Case& c : cases) {
        // Emptied before each tap so that a size of exactly 1 shows this tap opened one window and
        // no second one.
        windows_->opened.clear();
        tap(centreOf(c.tag));
        ASSERT_EQ(windows_->opened.size(), 1u) << c.tag;
        EXPECT_EQ(windows_->opened[0], c.opened);
    }
    stepFrames(12);
    const std::vector<std::string> effects = effectsPlayed();
    // One tap sound per row of the table, so adding or removing a row changes this number. The
    // count is taken before the shop is tapped, which keeps that tap out of it.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "Menu_Tap.wav"), 10);

    // The shop button opens the shop and forgets the pen an animal was to go to.
    GameData::getInstance()->animalBuildTileX = 60;
    // Both tiles start non-zero so that the zeros checked after the tap prove a reset.
    GameData::getInstance()->animalBuildTileY = 50;
    tap(centreOf(kShopButton));
    ASSERT_NE(home_->getShopView(), nullptr);
    EXPECT_EQ(GameData::getInstance()->animalBuildTileX, 0);
    EXPECT_EQ(GameData::getInstance()->animalBuildTileY, 0);
    // The chat button shows and opens the chat window (a tap on it is the chat suite's).
    EXPECT_TRUE(piece(kChatButton)->isVisible());
    // Calls the button's action directly, without going through touch handling.
    home_->btnSelect(kChatButton);
    ASSERT_NE(home_->getChatLayer(), nullptr);
    // Lower priorities are asked for touches first, so the chat at -301500 comes after the shop
    // and the production strip, both at -302000.
    EXPECT_EQ(home_->getChatLayer()->getTouchPriority(), -301500);
}

// The setting changes while the same HUD stays up, so it has to be read at the time of the tap.
// With 1 the frame opens one window, with 0 none.
TEST_F(HomeLayerTest, HeadFrameOpensTheDetailOnlyWhenTheSettingAllowsIt) {
    host("new");
    makeHome();
    for (int setting : {1, 0}) {
        GameData::getSystemConfig()->showPlayerDetail = setting;
        windows_->opened.clear();
        tap(centreOf(kHeadFrame));
        EXPECT_EQ(windows_->opened.size(), setting > 0 ? 1u : 0u) << setting;
    }
}

// A running sub-stage blocks the button's action and its sound alike. The two frames give a late
// window or sound the chance to show up before the checks.
TEST_F(HomeLayerTest, TapDuringATutorialSubStageDoesNothing) {
    host("new");
    makeHome();
    tuto_->subStage = 101;
    tap(centreOf(kBuyGoldButton));
    stepFrames(2);
    EXPECT_TRUE(windows_->opened.empty());
    EXPECT_FALSE(played("Menu_Tap.wav"));
}

TEST_F(HomeLayerTest, TouchThatMovesToAnotherButtonActsOnTheOneWhereItEnds) {
    host("new");
    makeHome();
    touchBegan(centreOf(kGranaryButton));
    // The press is animated, so some frames must pass before the scale differs from 1. The same
    // wait after the move lets the first button return to full size.
    stepFrames(4);
    EXPECT_LT(piece(kGranaryButton)->getScale(), 1);  // pressed
    touchMoved(centreOf(kWarehouseButton));
    stepFrames(4);
    EXPECT_FLOAT_EQ(piece(kGranaryButton)->getScale(), 1);
    EXPECT_LT(piece(kWarehouseButton)->getScale(), 1);
    touchEnded(centreOf(kWarehouseButton));
    // Comparing the whole list also proves that the granary, where the touch began, did not add
    // "capacity 1".
    EXPECT_EQ(windows_->opened, std::vector<std::string>{"capacity 2"});
}

// A cancel over a button still runs that button's action, so code that cancels touches on the HUD
// must expect a window to open.
TEST_F(HomeLayerTest, CancelledTouchActsAsEnded) {
    host("new");
    makeHome();
    touchBegan(centreOf(kBuyMoneyButton));
    touchCancelled(centreOf(kBuyMoneyButton));
    EXPECT_EQ(windows_->opened, std::vector<std::string>{"buy money"});
}

TEST_F(HomeLayerTest, TouchesOffTheButtonsGoOnToTheMap) {
    host("new");
    makeHome();
    // A layer below the HUD's handler sees the touch the HUD did not claim.
    struct Below : engine::Layer {
        int began = 0;
        // Counts the touch and claims it: the counter is raised before the comparison, so the
        // result is true from the first touch on.
        bool touchBegan(engine::Touch*, engine::Event*) override { return ++began > 0; }
        void registerTouch() override {
            // Priority -1 comes after the HUD's handler, so this layer is offered just the touches
            // the HUD let pass.
            engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -1, true);
        }
    };
    // The scene's reference keeps the layer alive once it is added; autorelease gives up the one
    // from new.
    auto* below = new Below();
    below->init();
    below->autorelease();
    below->setTouchEnabled(true);
    scene()->addChild(below);
    // The middle of the 960 by 640 screen, where no button lies. The tap on the gold button
    // afterwards must leave the count at 1.
    tap({480, 320});
    EXPECT_EQ(below->began, 1);
    tap(centreOf(kBuyGoldButton));
    EXPECT_EQ(below->began, 1);
}

// Three ways to choose the opening page: an id in the notification, then GameData's shopFocus when
// the notification carries no object, and tab 1 when it carries 0.
TEST_F(HomeLayerTest, ShopOpensOnTheAskedIdOrTheLastPlacedOrTheFirstTab) {
    host("new");
    makeHome();
    auto* center = engine::NotificationCenter::getInstance();
    center->postNotification("SHOW_SHOP_VIEW", engine::Integer::create(10008));
    ShopView* first = home_->getShopView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFocusCid(), 10008);
    EXPECT_EQ(first->getTouchPriority(), -302000);
    EXPECT_EQ(first->getZOrder(), HomeLayer::kShopZ);

    GameData::getInstance()->shopFocus = 10001;
    center->postNotification("SHOW_SHOP_VIEW");
    ShopView* second = home_->getShopView();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getParent(), nullptr);  // replaced
    EXPECT_EQ(second->getFocusCid(), 10001);

    // An Integer of 0 is not the same as no object: it asks for the first tab with no focused
    // item.
    center->postNotification("SHOW_SHOP_VIEW", engine::Integer::create(0));
    EXPECT_EQ(home_->getShopView()->getCurTab(), 1);
    EXPECT_EQ(home_->getShopView()->getFocusCid(), 0);
}

// The strip shares the screen with the shop and the chat, so opening it must close both, and their
// getters must then return null.
TEST_F(HomeLayerTest, ProductionStripClosesTheOtherPanelsAndIsTicked) {
    host("new");
    makeHome();
    home_->showShopView(nullptr);
    home_->openChatLayer();
    home_->showProductView(nullptr);
    EXPECT_EQ(home_->getShopView(), nullptr);
    EXPECT_EQ(home_->getChatLayer(), nullptr);
    ASSERT_NE(home_->getProductView(), nullptr);
    EXPECT_EQ(home_->getProductView()->getTouchPriority(), -302000);
    // A panel that closes itself is no longer open.
    home_->getProductView()->removeFromParent();
    // The panel was removed from outside showProductView, so the HUD has to notice the removal
    // itself instead of returning a stale pointer.
    EXPECT_EQ(home_->getProductView(), nullptr);
    // Ticks the HUD with no strip open; the test passes here by getting through the call.
    home_->tick(1.0f / 30);
}

// Visiting lifts the store panels and the settings button by 75, hides the player's own pieces and
// turns the shop button into a way home. Each notification is sent twice to show that a repeat has
// no further effect.
TEST_F(HomeLayerTest, VisitMovesThePanelPiecesOnceAndBackHomeReturnsThem) {
    host("new")->level = 10;
    makeHome();
    postInfoChange();
    const int raised[] = {kGranaryPanel, kGranaryBar,     kGranaryLabel,    kGranaryButton, kWarehousePanel,
                          kWarehouseBar, kWarehouseLabel, kWarehouseButton, kSettingsButton};
    // Positions are kept from before the visit and every rise is measured against them, so a
    // second lift would show as 150 and a second return as -75 instead of passing unnoticed.
    std::vector<float> homeY;
    for (int tag : raised)
        homeY.push_back(piece(tag)->getPositionY());
    auto expectRaisedBy = [&](float rise) {
        for (std::size_t i = 0; i < homeY.size(); ++i)
            EXPECT_FLOAT_EQ(piece(raised[i])->getPositionY(), homeY[i] + rise) << raised[i];
    };
    const float untouchedY = piece(kBuyGoldButton)->getPositionY();
    // Puts an entry in the gain queue, one in the spend queue and a node in the top layer, so that
    // finding them empty after the visit starts proves they were cleared.
    home_->showGetItem(101, 1, {});
    home_->showItemDrop(101, 1, {});
    top_->addChild(engine::Node::create());

    visit(true);
    visit(true);  // a second success moves nothing further
    EXPECT_FLOAT_EQ(home_->getVisitOffset(), 75);
    expectRaisedBy(75);
    EXPECT_FLOAT_EQ(piece(kBuyGoldButton)->getPositionY(), untouchedY);
    for (int tag :
         {kExpBar, kExpBarCap, kPlayerPanel, kLevelLabel, kExpLabel, kHeadFrame, kHeadImage, kLevelBadge})
        EXPECT_FALSE(piece(tag)->isVisible()) << tag;
    auto* shop = static_cast<engine::Sprite*>(piece(kShopButton));
    EXPECT_TRUE(shop->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance().spriteFrameByName("ui/home/001032.png")));
    EXPECT_TRUE(home_->getGainQueue()->empty());
    EXPECT_TRUE(home_->getSpendQueue()->empty());
    EXPECT_EQ(top_->getChildrenCount(), 0u);
    EXPECT_TRUE(home_->getVisitLayer()->isVisible());
    // The badge is refreshed by a running frame, not by the notification, so one frame passes
    // before it is checked.
    stepFrames(1);
    EXPECT_FALSE(home_->getShopBadge()->isVisible());

    // While visiting the shop button goes home.
    tap(centreOf(kShopButton));
    // The tap just asks for the way home; the HUD stays in its visiting state until
    // BACK_TO_HOME_SUCC is posted below.
    EXPECT_EQ(friends_->backHome, 1);
    EXPECT_EQ(home_->getShopView(), nullptr);

    visit(false);
    visit(false);
    EXPECT_FLOAT_EQ(home_->getVisitOffset(), 0);
    expectRaisedBy(0);
    // kHeadImage is not in this list because the new player has image id 0, which shows no picture
    // at home either.
    for (int tag : {kExpBar, kPlayerPanel, kLevelLabel, kExpLabel, kHeadFrame, kLevelBadge})
        EXPECT_TRUE(piece(tag)->isVisible()) << tag;
    EXPECT_TRUE(shop->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance().spriteFrameByName("ui/home/no.060001.png")));
    EXPECT_FALSE(home_->getVisitLayer()->isVisible());
}

TEST_F(HomeLayerTest, IdleHudFadesOutAndTheNextTouchBringsItBack) {
    host("new");
    makeHome();
    // Starts the idle count, so it must come before the clock is moved. advance moves time without
    // drawing, and the frame after it is what lets the HUD compare the idle time with the setting.
    top_->startCalTime();
    advance(30);
    stepFrames(1);
    EXPECT_TRUE(home_->isShown());  // 30 idle seconds are not more than the setting
    advance(1);
    stepFrames(1);
    // isShown turns false as soon as the fade starts, while the opacity needs the following second
    // to reach 0.
    EXPECT_FALSE(home_->isShown());
    stepSeconds(1);
    EXPECT_EQ(home_->getContentLayer()->getDisplayedOpacity(), 0);
    EXPECT_EQ(piece(kBuyGoldButton)->getDisplayedOpacity(), 0);  // drawn through the batch
    EXPECT_EQ(piece(kGoldLabel)->getDisplayedOpacity(), 0);
    // A faded HUD still answers its buttons.
    tap(centreOf(kBuyGoldButton));
    EXPECT_EQ(windows_->opened, std::vector<std::string>{"buy gold"});
    // The tap resets the idle state, but the HUD comes back on the next frame, and its full
    // opacity of 255 follows after the fade in.
    stepFrames(1);
    EXPECT_TRUE(home_->isShown());
    stepSeconds(1);
    EXPECT_EQ(piece(kBuyGoldButton)->getDisplayedOpacity(), 255);
}

// The 100 idle seconds are far beyond the 30 that hide the HUD, so what keeps it up is first the
// tutorial and then the window, each tested alone.
TEST_F(HomeLayerTest, HudStaysWhileAWindowIsOpenOrATutorialRuns) {
    host("new");
    makeHome();
    top_->startCalTime();
    advance(100);
    tuto_->subStage = 5;
    stepFrames(2);
    EXPECT_TRUE(home_->isShown());
    // No frame runs between ending the sub-stage and adding the window, so the HUD is at no point
    // left without a reason to stay.
    tuto_->subStage = 0;
    GameView::getInstance()->getWindowLayer()->addChild(CustomerLayer::create(-801000));
    stepFrames(2);
    EXPECT_TRUE(home_->isShown());
}

TEST_F(HomeLayerTest, BadgesShowNewBuildingsAndFriendRequests) {
    mox::Player* player = host("new");
    makeHome();
    stepFrames(1);
    EXPECT_FALSE(home_->getShopBadge()->isVisible());
    EXPECT_FALSE(home_->getFriendBadge()->isVisible());
    // Two separate entries, of 2 and 1, so that the badge has to show their sum, 3, which is also
    // what asking for -1 returns.
    player->setHasNewBuilding(1, 2);
    player->setHasNewBuilding(2, 1);
    stepFrames(1);
    ASSERT_TRUE(home_->getShopBadge()->isVisible());
    EXPECT_EQ(home_->getShopBadge()->getNum(), player->getNewBuildCount(-1));
    EXPECT_EQ(home_->getShopBadge()->getNum(), 3);

    // Replaces the host without posting an info change: the badges follow the current player from
    // frame to frame.
    host("rich");  // one friend request waiting
    stepFrames(1);
    ASSERT_TRUE(home_->getFriendBadge()->isVisible());
    EXPECT_EQ(home_->getFriendBadge()->getNum(), 1);
}

TEST_F(HomeLayerTest, ScreenshotButtonSavesTheScreenUnderTheServerSecond) {
    FARM_REQUIRE_GL();
    // The renderer is shared, so it is attached for the frames that draw the picture and detached
    // again before the results are checked.
    engine::Renderer::getInstance().attachTo(director());
    GameData::getInstance()->initGameInfo();  // the save folder; it searches there first
    engine::FileUtils::getInstance()->addSearchPath(std::string(FARM_BINARY_DIR) + "/content/served/");
    host("new");
    makeHome();
    stepFrames(1);
    tap(centreOf(kScreenshotButton));
    // The picture is taken while frames run, so the file is looked for after these and not right
    // after the tap.
    stepFrames(3);
    engine::Renderer::getInstance().detachFrom(director());
    // The file name is worked out again after the frames, so the check relies on the save and this
    // line falling in the same second.
    const long long second = static_cast<long long>(GameData::getInstance()->secondNow());
    EXPECT_TRUE(std::filesystem::exists(GameData::getInstance()->getSavePath() + "/" +
                                        std::to_string(second) + ".jpg"));
    EXPECT_TRUE(played("Camera_Shot.mp3"));
}

// The HUD drawn offscreen at both widths (build/<preset>/home-<width>.png), checked at chosen points.
TEST_F(HomeLayerTest, ScreenshotsShowTheHudAtItsEdgesOnBothWidths) {
    FARM_REQUIRE_GL();
    for (int width : {960, 1136}) {
        SCOPED_TRACE(width);
        // On the second width the first HUD must leave the scene, or both would be drawn into one
        // picture.
        if (home_)
            home_->removeFromParent();
        // The screen size is set before makeHome because the HUD places its right-hand pieces by
        // the width it finds.
        director()->setFrameSize({static_cast<float>(width), 640});
        director()->setDesignResolutionSize({960, 640});
        mox::Player* player = host("new");
        player->level = 10;
        player->addFoods(101, 21);  // 25 of 50
        makeHome();
        postInfoChange();
        stepFrames(1);
        engine::RenderTexture* target = engine::RenderTexture::create(width, 640);
        target->beginWithClear(0.3f, 0.45f, 0.25f, 1);
        target->drawNode(scene());
        target->end();
        const engine::Image shot = target->newImage();
        // Stops here on a wrong size, before any pixel is read at points that depend on the width.
        ASSERT_EQ(shot.getWidth(), width);
        EXPECT_TRUE(
            shot.saveToFile(std::string(FARM_BINARY_DIR) + "/home-" + std::to_string(width) + ".png"));
        // Design points from the lower left; the image's rows run top-down.
        auto at = [&shot](int x, int y) { return shot.pixelAt(x, 639 - y); };
        // Extra width of the wide screen: 0 at 960 and 176 at 1136. Pieces on the right edge move
        // by it, so the gold button is looked for at 930 and then at 1106, while those on the left
        // stay put.
        const int right = width - 960;
        EXPECT_TRUE(engine::test::colorNear(at(930 + right, 612), 0x43A047FF, 8));  // buy gold
        EXPECT_TRUE(engine::test::colorNear(at(28, 392), 0x90A4AEFF, 8));           // settings
        EXPECT_TRUE(engine::test::colorNear(at(15, 15), 0xEF5350FF, 8));            // shop
        EXPECT_TRUE(engine::test::colorNear(at(910 + right, 25), 0x78909CFF, 8));   // screenshot
        // At 960 the old and new places are the same point, so this check makes sense just for the
        // wide screen.
        if (right > 0) {
            EXPECT_FALSE(engine::test::colorNear(at(930, 612), 0x43A047FF, 8));  // nothing left behind
        }
        // The granary bar is half full: lit up to its middle, the panel after it.
        EXPECT_TRUE(engine::test::colorNear(at(110, 530), 0xFDD835FF, 8));
        // The tolerance is 40 here, against 8 for a match, so the point must differ clearly from
        // the bar's colour and not by a shade.
        EXPECT_FALSE(engine::test::colorNear(at(130, 530), 0xFDD835FF, 40));
    }
}

}  // namespace
