/*
 * Tests of the friend list and the daily counters, run against a headless host player named "me".
 * Each friend test decodes its list from a record built in place, drives it through the model's
 * own calls and checks the lists, flags or returned names. Refusals that speak to the player are
 * caught by a recorder at the tip seam, so their texts and order can be compared.
 */
#include "model/PlayerFriendInfo.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "model/PlayerDailyInfo.h"
#include "model/SystemConfig.h"
#include "tests/model/PlayerFixture.h"

using amftree::array;
using amftree::integer;
using amftree::object;
using amftree::text;

namespace {

class RecordingTips : public TipManagerSeam {
public:
    std::vector<std::string> tips;
    void showTipInfo(const std::string& tip) override { tips.push_back(tip); }
};

class PlayerFriendInfoTest : public PlayerFixture {
protected:
    void SetUp() override {
        // The base set-up goes first: it installs the current tables, from which the full-list
        // test later takes its SystemConfig row.
        PlayerFixture::SetUp();
        tips_ = new RecordingTips();
        TipManagerSeam::replaceImplementation(tips_);
        mox::Player* player = bareHost(10);
        player->name = "me";
    }

    // An empty name vector still gives the record a friendList member, unlike a record that leaves
    // the member out.
    static PlayerFriendInfo* friends(const std::vector<std::string>& names, int maxFriend) {
        std::vector<mox::MoxASObject*> list;
        for (const std::string& name : names)
            list.push_back(text(name));
        return PlayerFriendInfo::generateByAmf(
            object({{"friendList", array(list)}, {"maxFriend", integer(maxFriend)}}));
    }

    RecordingTips* tips_ = nullptr;
};

TEST_F(PlayerFriendInfoTest, NavigationBetweenFarms) {
    PlayerFriendInfo* info = friends({"anna", "bert", "carl"}, 10);
    struct Case {
        const char* from;
        const char* next;
        const char* last;
    };
    // The host stands before the first name and after the last: from "me" forward is anna,
    // backward is carl. Stepping off either end gives "". A name outside the list, zed, gets the
    // second name forward and the final name backward.
    for (Case c : {Case{"me", "anna", "carl"}, Case{"anna", "bert", ""}, Case{"bert", "carl", "anna"},
                   Case{"carl", "", "bert"}, Case{"zed", "bert", "carl"}}) {
        EXPECT_EQ(info->getNextFriend(c.from), c.next) << c.from;
        EXPECT_EQ(info->getLastFriend(c.from), c.last) << c.from;
    }
    EXPECT_EQ(friends({}, 10)->getNextFriend("me"), "");
}

TEST_F(PlayerFriendInfoTest, FullListIsRefusedBeforeTheDuplicateTest) {
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back("f" + std::to_string(i));
    PlayerFriendInfo* info = friends(ten, 10);
    // f3 is already a friend, yet the tip recorded is the one about capacity. The false in the
    // next call keeps that refusal silent, so three refusals leave two tips.
    EXPECT_FALSE(info->checkCanAddFriend("f3", true));
    EXPECT_FALSE(info->checkCanAddFriend("new", false));
    // With maxFriend level with the system's limit of 10, the refusal changes to the second text.
    GameConfig::getRow<SystemConfig>(SystemConfig::kRowId)->friendLimit = 10;
    EXPECT_FALSE(info->checkCanAddFriend("new", true));
    EXPECT_EQ(tips_->tips, (std::vector<std::string>{"请扩充好友数量", "好友数量已经达到上限"}));
    info->addToFriendListWithLimitCheck("eleventh");
    EXPECT_EQ(info->friendList->count(), 11u);
    EXPECT_FALSE(info->checkCanAddFriend("me", false));
}

TEST_F(PlayerFriendInfoTest, RequestsMoveToTheFriendList) {
    PlayerFriendInfo* info = PlayerFriendInfo::generateByAmf(object({{"maxFriend", integer(5)}}));
    info->addReqFriend("anna");
    info->addReqFriend("anna");
    EXPECT_EQ(info->reqFriendList->count(), 1u);
    // Accepting a request also takes the name out of the request list.
    info->addToFriendList("anna");
    EXPECT_FALSE(info->checkIsReqFriend("anna"));
    EXPECT_TRUE(info->checkIsFriend("anna"));
    info->addToFriendList("anna");  // already a friend: refused
    EXPECT_EQ(info->friendList->count(), 1u);
    info->removeFriend("anna");
    EXPECT_FALSE(info->checkIsFriend("anna"));
}

TEST_F(PlayerFriendInfoTest, FlagWords) {
    PlayerFriendInfo* info = friends({"anna"}, 5);
    // Asking about an unknown name returns false but leaves an entry for it in flags.
    EXPECT_FALSE(info->isInfoSet("bert", PlayerFriendInfo::kLikedMe));
    ASSERT_TRUE(info->flags);
    EXPECT_TRUE(info->flags->hasKey("bert"));
    info->setInfo("anna", PlayerFriendInfo::kLikedMe);
    info->setInfo("bert", PlayerFriendInfo::kLikedByMe);
    EXPECT_TRUE(info->isInfoSet("anna", PlayerFriendInfo::kLikedMe));
    // Only anna carries this flag; bert's entry holds the other one, so the count is 1.
    EXPECT_EQ(info->infoNum(PlayerFriendInfo::kLikedMe), 1);
    info->unSetInfo("anna", PlayerFriendInfo::kLikedMe);
    EXPECT_EQ(info->infoNum(PlayerFriendInfo::kLikedMe), 0);
}

TEST_F(PlayerFriendInfoTest, DailyFreeMoneyAndHelpers) {
    PlayerDailyInfo* daily = PlayerDailyInfo::generateByAmf(object({}));
    // Three claims of 2 are allowed and sum to 6; the fourth is refused.
    for (int claim = 0; claim < 3; ++claim) {
        EXPECT_TRUE(daily->checkCanGetFreeMoney());
        daily->addGetFreeMoney(2);
    }
    EXPECT_FALSE(daily->checkCanGetFreeMoney());
    EXPECT_EQ(daily->freeMoney, 6);
    daily->addExploreHelper("anna");
    daily->addExploreHelper("anna");
    EXPECT_TRUE(daily->checkFriendIsAlreadyHelper("anna"));
    // One cancel is enough after two adds of the same name.
    daily->cancelExploreHelper("anna");
    EXPECT_FALSE(daily->checkFriendIsAlreadyHelper("anna"));
}

}  // namespace
