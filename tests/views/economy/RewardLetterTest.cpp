// The reward letters on the rich farm against the loopback game server with its account engine: the
// list reply puts the sample letters' gifts on the map, a letter opens with its clip and claims its
// reward, and a pushed letter whose key is held adds nothing.
#include "views/economy/RewardLetter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devserver/AccountRules.h"
#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "model/PlayerManager.h"
#include "model/Reward.h"
#include "state/DataManager.h"
#include "tests/ui/WindowsOnShow.h"
#include "tests/world/MoversFixture.h"
#include "world/LabelText.h"
#include "world/MoveAbleSprite.h"

namespace {

// Runs the reward letters on the client and the loopback server together. SetUp loads the rich
// farm, connects the server with the same sample and installs the account rules that answer its
// commands. Letters arrive either as the reply to a list request or through push(), and both ways
// end in GameData's reward list and as gift figures on the map, so the tests compare the two
// counts. A letter opened with open() is still unfolding, so a test steps some seconds before it
// reads the contents or claims.
class RewardLetterTest : public movers_test::MoversFixture {
protected:
    void SetUp() override {
        MoversFixture::SetUp();
        loadTicking("rich");
        connectServer("rich");
        rules_ = std::make_unique<devserver::AccountRules>(loopback_->channel,
                                                           testsupport::servedFolder() + "amf/1.amf");
        rules_->install();
    }
    void TearDown() override {
        // The rules were built on the loopback channel, so they go before the base fixture is torn
        // down; as a plain member they would outlive that step.
        rules_.reset();
        MoversFixture::TearDown();
    }
    static std::vector<MoveAbleSprite*> gifts() { return figures(MoveAbleSprite::kReward); }
    static engine::Array* letters() { return GameData::getInstance()->getRewardList(); }
    // The qualified call runs WindowManager's own code even where the object's class overrides it.
    // The result is null when no letter is on show after one frame.
    RewardLetter* open(Reward* reward) {
        windowsManager_->WindowManager::showRewardWindow(reward);
        stepFrames(1);
        return shown<RewardLetter>();
    }
    template <typename Window>
    Window* shown() const {
        return ui_test::firstShown<Window>(windowLayer_);
    }
    // Taps the node's middle, worked out in its own space and then converted: a node of 100 by 40
    // is touched at (50, 20). The extra frame lets the effects of the tap show.
    void tapOn(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        stepFrames(1);
    }
    // Title and message carry format marks on purpose: text passed through a formatter would no
    // longer equal what was sent.
    static mox::MoxASObject* letterRecord(const char* key, const char* items) {
        mox::MoxASObject* node = devserver::GameChannel::object();
        devserver::GameChannel::add(node, "title", mox::MoxASObject::objectWithString("no such %s key"));
        devserver::GameChannel::add(node, "message", mox::MoxASObject::objectWithString("%d%n%s"));
        devserver::GameChannel::add(node, "rewardKey", mox::MoxASObject::objectWithString(key));
        devserver::GameChannel::add(node, "rewardItems", mox::MoxASObject::objectWithString(items));
        devserver::GameChannel::add(node, "endTime", mox::MoxASObject::objectWithInt(1800000000));
        return node;
    }
    // Hands the payload straight to the command handler, past the server, so the tests can read
    // the list at once without settle().
    void push(std::initializer_list<mox::MoxASObject*> records) {
        mox::MoxASObject* payload = devserver::GameChannel::object();
        mox::MoxASObject* list = mox::MoxASObject::objectArrayWithCapacity(records.size());
        for (mox::MoxASObject* record : records)
            list->getChildren()->addObject(record);
        devserver::GameChannel::add(payload, "rewardList", list);
        commands()->handleResponseCommand(61003, payload);
    }
    std::unique_ptr<devserver::AccountRules> rules_;
};

TEST_F(RewardLetterTest, TheListPutsGiftsOnTheMapAndALetterClaimsOnlyOnceOpen) {
    PlayerManager::getInstance()->getRewardListAction();
    // The reply comes over the loopback channel, so the list is read only once this has succeeded.
    ASSERT_TRUE(settle());
    ASSERT_NE(letters(), nullptr);
    ASSERT_EQ(letters()->count(), 2u);
    EXPECT_EQ(gifts().size(), 2u);

    auto* money = static_cast<Reward*>(letters()->objectAtIndex(0));
    RewardLetter* letter = open(money);
    ASSERT_NE(letter, nullptr);
    EXPECT_FALSE(letter->getTextLayer()->isVisible());
    // Calling the callback directly tests the letter's own guard, whether or not a touch could
    // reach the button.
    letter->menuCallback(letter->getButton());  // still unfolding: nothing claimed
    EXPECT_EQ(shown<RewardLetter>(), letter);
    EXPECT_EQ(letters()->count(), 2u);

    stepSeconds(3);  // one pass of "open" and more
    EXPECT_TRUE(letter->getTextLayer()->isVisible());
    EXPECT_EQ(labelText(letter->getCount()), "x20");
    const int before = host_->money;
    flyIns_->gains.clear();
    tapOn(letter->getButton());
    // These checks come before settle(): the window, the money and the gift on the map change
    // without waiting for it.
    EXPECT_EQ(shown<RewardLetter>(), nullptr);
    EXPECT_EQ(host_->money, before + 20);
    EXPECT_EQ(flyIns_->gains, std::vector<std::string>{"2:20"});
    EXPECT_EQ(gifts().size(), 1u);
    ASSERT_TRUE(settle());
    const std::vector<std::string> texts = received();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "60022|welcome-gift"), texts.end());
    // The server keeps the claim: the list it sends now holds the other letter only.
    PlayerManager::getInstance()->getRewardListAction();
    ASSERT_TRUE(settle());
    ASSERT_EQ(letters()->count(), 1u);
    EXPECT_EQ(static_cast<Reward*>(letters()->objectAtIndex(0))->rewardKey, "harvest-gift");

    // Its first entry is no item: the second one shows.
    letter = open(static_cast<Reward*>(letters()->objectAtIndex(0)));
    stepSeconds(3);
    EXPECT_EQ(labelText(letter->getCount()), "x20");
    EXPECT_TRUE(letter->getIcon()->isVisible());
}

// Texts from the server are shown as they stand; a letter without an item still claims.
TEST_F(RewardLetterTest, ALetterWithoutAnItemShowsOkayAndTheKeysAsText) {
    push({letterRecord("k1", "5:0")});
    ASSERT_EQ(letters()->count(), 1u);
    RewardLetter* letter = open(static_cast<Reward*>(letters()->objectAtIndex(0)));
    stepSeconds(3);
    EXPECT_FALSE(letter->getIcon()->isVisible());
    EXPECT_FALSE(letter->getCount()->isVisible());
    EXPECT_EQ(labelText(letter->getTitle()), "no such %s key");
    EXPECT_EQ(labelText(letter->getMessage()), "%d%n%s");
    EXPECT_NE(letter->getButton(), nullptr);
}

TEST_F(RewardLetterTest, APushedLetterWhoseKeyIsHeldAddsNothing) {
    push({letterRecord("k1", "1:10"), letterRecord("k2", "1:10")});
    EXPECT_EQ(letters()->count(), 2u);
    EXPECT_EQ(gifts().size(), 2u);
    // k2 returns with different items, so the key alone decides that it is held. Only k3 joins, at
    // index 2, and the count goes from 2 to 3.
    push({letterRecord("k2", "1:99"), letterRecord("k3", "1:10")});
    ASSERT_EQ(letters()->count(), 3u);
    EXPECT_EQ(static_cast<Reward*>(letters()->objectAtIndex(2))->rewardKey, "k3");
    EXPECT_EQ(gifts().size(), 3u);
    // The whole list replaces them all; an empty one leaves none.
    mox::MoxASObject* empty = devserver::GameChannel::object();
    devserver::GameChannel::add(empty, "rewardList", mox::MoxASObject::objectArrayWithCapacity(0));
    // Unlike the pushed 61003, which adds to the list, 60021 replaces it.
    commands()->handleResponseCommand(60021, empty);
    // An emptied list reads as null, not as an array of count 0, so check letters() before calling
    // count().
    EXPECT_EQ(letters(), nullptr);
    EXPECT_TRUE(gifts().empty());
}

}  // namespace
