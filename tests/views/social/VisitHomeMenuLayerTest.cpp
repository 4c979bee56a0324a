// The visit HUD over the rich sample farm's friends: who it shows beside the visited farm (first,
// middle, last friend, the only friend, a farm outside the list, a neighbour without a summary), the
// NPC farm's missing buttons, the head picture, the tutorial's hold, and its buttons through real taps.
#include "views/social/VisitHomeMenuLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/SystemConfig.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "tests/support/SampleContent.h"
#include "tests/views/social/FriendsFixture.h"
#include "ui/VisitViewTypes.h"
#include "views/social/PlayerDetailDialog.h"

namespace {

using namespace visit_view;

// Adds nothing to its base; a test sets subStage on it, where a value other than 0 means that a
// tutorial is running.
class HoldingTutorial : public TutoLayerSeam {};

// Most tests visit a farm through visit() and then read the labels and buttons by tag. Commands
// are held, so a test can compare what was queued, and no reply changes the farm in between.
class VisitHomeMenuLayerTest : public friends_test::FriendsFixture {
protected:
    void SetUp() override {
        FriendsFixture::SetUp();
        // The pointer is kept beside the installed implementation so that a test can change the
        // stage while the panel is in use.
        tutorial_ = new HoldingTutorial();
        TutoLayerSeam::replaceImplementation(tutorial_);
        holdCommands();
    }

    VisitHomeMenuLayer* hud() const { return home_->getVisitLayer(); }
    // The farm of the sample player, visited as a reply would leave it.
    mox::Player* visit(const std::string& name) {
        // The record is read into a new player each time, so changes made to a farm in one visit
        // do not show in the next.
        mox::Player* farm =
            mox::Player::generateByAmf(testsupport::sampleRecord(name), mox::Player::create());
        GameData::getInstance()->setVisitedPlayer(farm);
        // The panel fills itself when this is posted, so the visited player has to be set before
        // it. The returned farm is the very object on show, and tests compare the labels with its
        // fields.
        engine::NotificationCenter::getInstance()->postNotification("VISIT_OTHER_CITY_SUCC");
        return farm;
    }
    // Levels and names may be drawn by different label classes, so both are tried. A missing label
    // or one of another class gives a text that no case expects, and the comparison fails instead
    // of crashing.
    std::string text(int tag) const {
        engine::Node* label = hud()->getLabel(tag);
        if (auto* digits = dynamic_cast<engine::LabelAtlas*>(label))
            return digits->getString();
        auto* ttf = dynamic_cast<engine::LabelTTF*>(label);
        return ttf ? ttf->getString() : "<none>";
    }
    bool enabled(int tag) const { return hud()->getButton(tag)->isEnabled(); }
    bool visible(int tag) const { return hud()->getButton(tag)->isVisible(); }
    // A finger on the button's middle, through the touch dispatcher.
    void press(int tag) {
        // The middle is worked out in the button's own coordinates and then turned into a screen
        // point. The frame afterwards lets the tap take effect before the test looks.
        engine::Node* button = hud()->getButton(tag);
        const engine::Size size = button->getContentSize();
        tap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
        frames(1);
    }
    // Replaces the list of the current host, so it has to come after sampleHost() and before the
    // visit that reads it.
    static void setFriends(const std::vector<std::string>& names) {
        engine::Array* list = engine::Array::create();
        for (const std::string& name : names)
            list->addObject(engine::String::create(name));
        GameData::getInstance()->getPlayer()->friendInfo->friendList = list;
    }

    HoldingTutorial* tutorial_ = nullptr;
};

TEST_F(VisitHomeMenuLayerTest, TheNeighboursAreTheVisitedFriendsPlacesInTheHostsList) {
    struct Case {
        const char* visited;
        std::vector<std::string> friends;  // empty: rich's own (friend-a, friend-b, SystemNPC)
        const char* previous;
        const char* next;
        const char* previousName;
        const char* previousLevel;
        const char* nextName;
        const char* nextLevel;
    };
    // The first friend has no previous neighbour and the last no next one; the list does not go
    // round.
    const Case cases[] = {
        {"friend-a", {}, "", "friend-b", "", "", "Bee Farm", "20"},
        {"friend-b", {}, "friend-a", "SystemNPC", "Apple Farm", "12", "Sunny Valley", "30"},
        {"SystemNPC", {}, "friend-b", "", "Bee Farm", "20", "", ""},
        {"friend-a", {"friend-a"}, "", "", "", "", "", ""},
        // A farm outside the host's list has no neighbours.
        {"stranger-d", {}, "", "", "", "", "", ""},
        // stranger-d's summary is not kept: asked for, shown from the next farm switch on.
        {"friend-a", {"friend-a", "stranger-d"}, "", "stranger-d", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.visited) + " of " + std::to_string(c.friends.size()));
        // A fresh host for each case, as an earlier one may have replaced its friend list.
        sampleHost("rich");
        if (!c.friends.empty())
            setFriends(c.friends);
        mox::Player* farm = visit(c.visited);
        ASSERT_TRUE(hud()->isVisible());
        EXPECT_EQ(text(kName), farm->showName);
        EXPECT_EQ(text(kLevel), std::to_string(farm->level));
        EXPECT_EQ(hud()->getPreviousFriend(), c.previous);
        EXPECT_EQ(hud()->getNextFriend(), c.next);
        EXPECT_EQ(text(kPreviousName), c.previousName);
        EXPECT_EQ(text(kPreviousLevel), c.previousLevel);
        EXPECT_EQ(text(kNextName), c.nextName);
        EXPECT_EQ(text(kNextLevel), c.nextLevel);
        // The arrows and heads depend on the neighbour's name alone. In the last case stranger-d
        // is the next friend with a blank name and level, and its button works all the same.
        for (int tag : {kPreviousButton, kPreviousHead})
            EXPECT_EQ(enabled(tag), *c.previous != '\0') << tag;
        for (int tag : {kNextButton, kNextHead})
            EXPECT_EQ(enabled(tag), *c.next != '\0') << tag;
    }
    const std::vector<std::string>& pending = friends()->getPendingInfoNames();
    // Exactly one entry: the missing summary is asked for, and not twice.
    EXPECT_EQ(std::count(pending.begin(), pending.end(), "stranger-d"), 1);
}

TEST_F(VisitHomeMenuLayerTest, LikeAddFriendAndGuildFollowTheHostsMarksAndTheNpcFarmHasNone) {
    struct Case {
        const char* visited;
        bool likeShown, likeEnabled, addShown, addEnabled;
    };
    // Shown and enabled are separate. SystemNPC's like button is hidden yet enabled, because the
    // host has not liked that farm; its add button is both hidden and disabled, since it is a
    // friend already.
    const Case cases[] = {
        {"friend-a", true, false, true, false},    // liked before, a friend
        {"stranger-c", true, true, true, false},   // its request waits for the host
        {"stranger-d", true, true, true, true},    // a stranger
        {"SystemNPC", false, true, false, false},  // the game's own farm, a friend
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visited);
        visit(c.visited);
        EXPECT_EQ(visible(kLikeButton), c.likeShown);
        EXPECT_EQ(enabled(kLikeButton), c.likeEnabled);
        EXPECT_EQ(visible(kAddFriendButton), c.addShown);
        EXPECT_EQ(enabled(kAddFriendButton), c.addEnabled);
        // The guild button is hidden on ordinary farms too, not only on the game's own.
        EXPECT_FALSE(visible(kGuildButton));
        EXPECT_FALSE(visible(kUnusedButton));
        EXPECT_TRUE(visible(kHeadButton));
    }
}

TEST_F(VisitHomeMenuLayerTest, TheHeadShowsOnlyAPictureThatExists) {
    struct Case {
        int imageId;
        bool shown;
    };
    // The existing picture comes first, so the cases after it also prove that a head already on
    // show is hidden again. They cover zero, a negative id and one beyond the pictures there are.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{-3, false}, Case{500, false}}) {
        SCOPED_TRACE(c.imageId);
        mox::Player* farm =
            mox::Player::generateByAmf(testsupport::sampleRecord("friend-b"), mox::Player::create());
        farm->imageId = c.imageId;
        GameData::getInstance()->setVisitedPlayer(farm);
        // Called directly, without the notification of a visit: the farm is already set and only
        // the panel's refresh is under test.
        hud()->visitPlayerInfoChange();
        EXPECT_EQ(hud()->getHead()->isVisible(), c.shown);
    }
}

TEST_F(VisitHomeMenuLayerTest, AtHomeAndWhileATutorialRunsThePanelIsHidden) {
    EXPECT_FALSE(hud()->isVisible());  // made at home
    // The stage is set before the visit because the panel decides on its visibility when the visit
    // is announced.
    tutorial_->subStage = 1;
    visit("friend-a");
    EXPECT_FALSE(hud()->isVisible());
    // The end of the tutorial is followed by another visit, and it is after this one that the
    // panel is expected.
    tutorial_->subStage = 0;
    visit("friend-b");
    EXPECT_TRUE(hud()->isVisible());
    // The visited farm is cleared before the notification, so that the panel finds the host at
    // home when it reacts.
    GameData::getInstance()->setVisitedPlayer(nullptr);
    engine::NotificationCenter::getInstance()->postNotification("BACK_TO_HOME_SUCC");
    EXPECT_FALSE(hud()->isVisible());
}

TEST_F(VisitHomeMenuLayerTest, TheLikeCountsOnceAndTheRequestDisablesItsButtonOnlyWhenSent) {
    mox::Player* farm = visit("stranger-d");
    // Read before the first press, since the like is counted on the farm object at once, without
    // waiting for a reply.
    const int likes = farm->benZanNum;
    press(kLikeButton);
    press(kLikeButton);  // disabled now
    EXPECT_EQ(farm->benZanNum, likes + 1);
    EXPECT_FALSE(enabled(kLikeButton));
    // The friend manager remembers the like too, besides the farm's count and the button.
    EXPECT_TRUE(friends()->checkIsCongBai("stranger-d"));
    press(kAddFriendButton);
    EXPECT_FALSE(enabled(kAddFriendButton));
    // The second press on the like button added nothing: one like and one request, in the order
    // pressed.
    EXPECT_EQ(queued(), (std::vector<std::string>{"80011|stranger-d", "80001|stranger-d"}));

    // A refused request (the list is full at the highest limit) keeps the button.
    GameData::getSystemConfig()->friendLimit = 3;
    // The host has three friends, the limit is three, and three is also the most the limit can
    // become, so there is no room to make.
    rich_->friendInfo->maxFriend = 3;
    // Visiting again sets the buttons anew: the add button, disabled by the sent request, can be
    // pressed once more.
    visit("stranger-d");
    press(kAddFriendButton);
    EXPECT_TRUE(enabled(kAddFriendButton));
    // Still the two commands from before; the refused request queued nothing.
    EXPECT_EQ(queued().size(), 2u);
}

TEST_F(VisitHomeMenuLayerTest, TheArrowsWalkOnToTheNeighboursRoadsideShopAndTheHeadOpensTheDetails) {
    struct Case {
        int button;
        int showPlayerDetail;
        std::vector<std::string> sent;
        bool detailOpen;
    };
    // The host's list starts with friend-a, followed by friend-b. So next leads to friend-b and
    // previous to nobody, from the arrow and from the head alike.
    const Case cases[] = {
        {kNextButton, 1, {"80007|friend-b"}, false},
        {kNextHead, 1, {"80007|friend-b"}, false},
        {kPreviousButton, 1, {}, false},  // friend-a is the first friend
        {kPreviousHead, 1, {}, false},
        {kHeadButton, 1, {}, true},  // the farm on screen shows at once
        {kHeadButton, 0, {}, false},
        {kGuildButton, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Starts the case with an empty queue, or the 80007 of an earlier one would be counted
        // again.
        holdCommands();
        // The replies are held back, so a farm switch begun by an earlier case does not finish by
        // itself; the mark is cleared by hand.
        GameData::getInstance()->isSwitchingFarms = false;
        // Takes away a detail dialog left by an earlier case, which the search below would find.
        windowLayer_->removeAllChildren();
        GameData::getSystemConfig()->showPlayerDetail = c.showPlayerDetail;
        // Starts from another source than the expected one, so that the check below proves the
        // button has set it.
        friends()->visitSource = FriendManager::kToAchievementBoard;
        visit("friend-a");
        // Goes past the touch handling on purpose: the previous button is disabled and the guild
        // button hidden here, so a tap would not show that the callback itself does nothing for
        // them.
        hud()->menuCallback(hud()->getButton(c.button));
        EXPECT_EQ(queued(), c.sent);
        if (!c.sent.empty()) {
            EXPECT_EQ(friends()->visitSource, FriendManager::kToRoadsideShop);
        }
        PlayerDetailDialog* detail = nullptr;
        for (engine::Node* child : windowLayer_->getChildren())
            detail = detail ? detail : dynamic_cast<PlayerDetailDialog*>(child);
        EXPECT_EQ(detail != nullptr, c.detailOpen);
        if (detail) {
            // No command was queued for this, so the dialog took the farm on screen.
            EXPECT_EQ(detail->getShownPlayer()->name, "friend-a");
        }
    }
}

}  // namespace
