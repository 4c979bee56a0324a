// The replies and pushed events of the friends, the visits, the tree help and the social binding, as
// the dispatcher applies them to the rich sample farm (friends friend-a, friend-b and SystemNPC, a request
// of stranger-c, a limit of 50).
#include "state/FriendReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/core/NotificationCenter.h"
#include "model/Building.h"
#include "model/NameList.h"
#include "model/PlayerFriendInfo.h"
#include "model/SimplePlayerInfo.h"
#include "state/CommandManager.h"
#include "state/DataManager.h"
#include "tests/model/ActionFixture.h"

namespace {

using devserver::GameChannel;
using mox::MoxASObject;

class RecordingFriends : public FriendManagerSeam {
public:
    std::vector<std::string> steps;
    engine::RefPtr<engine::Array> recommended;
    bool checkIsFriend(const std::string& name) override {
        PlayerFriendInfo* info = GameData::getInstance()->getPlayer()->friendInfo.get();
        return info->checkIsFriend(name);
    }
    bool checkIsReqFriend(const std::string& name) override {
        PlayerFriendInfo* info = GameData::getInstance()->getPlayer()->friendInfo.get();
        return info->checkIsReqFriend(name);
    }
    void setRecommendPlayers(engine::Array* players) override { recommended = players; }
    void backToHomeSucc(int succ) override { steps.push_back("home " + std::to_string(succ)); }
    void visitOtherPlayerResult(int succ) override { steps.push_back("visit " + std::to_string(succ)); }
};

class FriendRepliesTest : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        friends_ = new RecordingFriends();
        FriendManagerSeam::replaceImplementation(friends_);
        rich_ = host("rich");
        for (int type : {2003, 51004, 80005, 80009, 81002, 81004}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this,
                [this, type](engine::Ref* object) {
                    posts_.push_back(std::to_string(type));
                    objects_.push_back(object);
                },
                CommandManager::getCommandTypeListner(type), nullptr);
        }
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        ActionFixture::TearDown();
    }

    void reply(int type, MoxASObject* payload) {
        commands()->handleSocketReply(GameChannel::envelope(type, payload, 1, kNow));
    }
    static MoxASObject* summary(const std::string& name, int level = 1) {
        MoxASObject* node = GameChannel::object(3);
        GameChannel::add(node, "name", MoxASObject::objectWithString(name.c_str()));
        GameChannel::add(node, "level", MoxASObject::objectWithInt(level));
        GameChannel::add(node, "showName", MoxASObject::objectWithString((name + " farm").c_str()));
        return node;
    }
    static MoxASObject* list(const std::vector<MoxASObject*>& items) {
        MoxASObject* array = MoxASObject::objectArrayWithCapacity(items.size());
        for (MoxASObject* item : items)
            array->getChildren()->addObject(item);
        return array;
    }
    static MoxASObject* with(std::vector<std::pair<const char*, MoxASObject*>> members) {
        MoxASObject* node = GameChannel::object(members.size());
        for (auto [name, value] : members)
            GameChannel::add(node, name, value);
        return node;
    }
    static MoxASObject* number(int n) { return MoxASObject::objectWithInt(n); }
    static MoxASObject* text(const char* t) { return MoxASObject::objectWithString(t); }
    std::vector<std::string> friendNames() const { return names(rich_->friendInfo->friendList.get()); }
    std::vector<std::string> requestNames() const { return names(rich_->friendInfo->reqFriendList.get()); }
    static std::vector<std::string> names(engine::Array* list) {
        std::vector<std::string> out;
        for (std::size_t i = 0; list && i < list->count(); ++i)
            out.push_back(NameList::at(list, i));
        return out;
    }

    RecordingFriends* friends_ = nullptr;
    mox::Player* rich_ = nullptr;
    std::vector<std::string> posts_;
    std::vector<engine::Ref*> objects_;
};

TEST_F(FriendRepliesTest, TheFriendStateReplacesListsAndSummariesWhenItHasThem) {
    MoxASObject* info = with({{"friendList", list({text("friend-b")})}, {"maxFriend", number(60)}});
    reply(80000,
          with({{"friendInfo", info}, {"simpleFriendMap", with({{"friend-b", summary("friend-b", 20)}})}}));
    EXPECT_EQ(friendNames(), std::vector<std::string>{"friend-b"});
    EXPECT_EQ(rich_->friendInfo->maxFriend, 60);
    ASSERT_EQ(rich_->simpleFriendMap->count(), 1u);
    EXPECT_EQ(rich_->getSimpleFriendInfo("friend-b")->level, 20);
    // An empty map keeps the summaries.
    reply(80000, with({{"friendInfo", info}, {"simpleFriendMap", GameChannel::object(0)}}));
    EXPECT_NE(rich_->getSimpleFriendInfo("friend-b"), nullptr);
    EXPECT_TRUE(posts_.empty());
}

TEST_F(FriendRepliesTest, AnAgreementAnswerMakesAFriendOrReturnsTheRequest) {
    struct Case {
        int succ;
        const char* tip;
        bool friendAfter;
        bool requestAfter;
    };
    const Case cases[] = {
        {0, "添加好友成功", true, false},
        {1, "好友数量已经达到上限", false, true},
        {2, "对方的好友数量已经达到上限", false, true},
        {3, "已经是好友", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.succ);
        rich_ = host("rich");
        rich_->friendInfo->removeReqFriend("stranger-c");  // as the agreement left it
        tips_->tips.clear();
        reply(80002, with({{"succ", number(c.succ)}, {"name", text("stranger-c")}}));
        EXPECT_EQ(tips_->tips, std::vector<std::string>{c.tip});
        EXPECT_EQ(rich_->friendInfo->checkIsFriend("stranger-c"), c.friendAfter);
        EXPECT_EQ(rich_->friendInfo->checkIsReqFriend("stranger-c"), c.requestAfter);
    }
}

TEST_F(FriendRepliesTest, SearchesSummariesAndRecommendationsAreStoredAndPosted) {
    reply(80005, with({{"friendInfo", summary("stranger-d")}}));
    reply(80005, GameChannel::object(0));
    ASSERT_EQ(posts_, (std::vector<std::string>{"80005", "80005"}));
    ASSERT_NE(dynamic_cast<SimplePlayerInfo*>(objects_[0]), nullptr);
    EXPECT_EQ(objects_[1], nullptr);

    SimplePlayerInfo* known = rich_->getSimpleFriendInfo("friend-a");
    ASSERT_NE(known, nullptr);
    reply(80008, with({{"simplePlayerInfoList", list({summary("friend-a", 13), summary("stranger-d", 4)})}}));
    EXPECT_EQ(rich_->getSimpleFriendInfo("friend-a"), known);  // the same summary, updated
    EXPECT_EQ(known->level, 13);
    EXPECT_EQ(rich_->getSimpleFriendInfo("stranger-d")->level, 4);

    posts_.clear();
    reply(80009, with({{"pList", list({summary("farmer-rich"), summary("friend-a"), summary("stranger-c"),
                                       summary("stranger-e"), summary("stranger-f")})}}));
    ASSERT_TRUE(friends_->recommended);
    std::vector<std::string> recommended;
    for (engine::Ref* info : friends_->recommended->snapshot())
        recommended.push_back(static_cast<SimplePlayerInfo*>(info)->name);
    EXPECT_EQ(recommended, (std::vector<std::string>{"stranger-e", "stranger-f"}));
    EXPECT_EQ(rich_->getSimpleFriendInfo("farmer-rich"), nullptr);
    EXPECT_NE(rich_->getSimpleFriendInfo("stranger-f"), nullptr);
    EXPECT_EQ(posts_, std::vector<std::string>{"80009"});
    // Without a list nothing changes.
    engine::Array* kept = friends_->recommended.get();
    reply(80009, GameChannel::object(0));
    EXPECT_EQ(friends_->recommended.get(), kept);
}

TEST_F(FriendRepliesTest, PushedRequestsAcceptancesAndRemovalsChangeTheLists) {
    reply(81001, summary("stranger-d"));
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"stranger-c", "stranger-d"}));
    EXPECT_NE(rich_->getSimpleFriendInfo("stranger-d"), nullptr);

    // An acceptance stands past the local limit: the server made the friendship.
    rich_->friendInfo->maxFriend = 3;
    reply(81002, summary("stranger-c"));
    EXPECT_EQ(friendNames(), (std::vector<std::string>{"friend-a", "friend-b", "SystemNPC", "stranger-c"}));
    EXPECT_EQ(requestNames(), std::vector<std::string>{"stranger-d"});

    reply(81004, text("friend-a"));
    EXPECT_EQ(friendNames(), (std::vector<std::string>{"friend-b", "SystemNPC", "stranger-c"}));
    reply(81005, GameChannel::object(0));
    reply(81006, list({summary("stranger-g", 9)}));
    EXPECT_EQ(rich_->getSimpleFriendInfo("stranger-g")->level, 9);
    EXPECT_EQ(posts_, (std::vector<std::string>{"81002", "81004"}));
}

TEST_F(FriendRepliesTest, TheTreeHelpFliesOneExperienceOrTipsThatOthersWereFirst) {
    RecordingFlyIns* flyIns = recordFlyIns();
    Building* tree = static_cast<Building*>(rich_->buildList->objectAtIndex(0));
    const int exp = rich_->exp;
    reply(50004, with({{"helpSucc", number(1)}, {"bid", number(tree->gid)}}));
    ASSERT_EQ(flyIns->gains.size(), 1u);
    EXPECT_EQ(flyIns->gains[0].item, 3);
    EXPECT_EQ(flyIns->gains[0].count, 1);
    EXPECT_EQ(rich_->exp, exp + 1);
    reply(50004, with({{"helpSucc", number(0)}, {"bid", number(tree->gid)}}));
    EXPECT_EQ(tips_->tips, std::vector<std::string>{"已经被别人抢先了"});
    EXPECT_EQ(rich_->exp, exp + 1);

    reply(51004, with({{"bid", number(tree->gid)},
                       {"helperName", text("friend-a")},
                       {"helpTime", MoxASObject::objectWithInt(1700000500)}}));
    EXPECT_EQ(tree->status, Building::kHelped);
    EXPECT_EQ(tree->helperName, "friend-a");
    EXPECT_EQ(tree->helpTime, 1700000500);
    EXPECT_EQ(posts_, std::vector<std::string>{"51004"});
}

TEST_F(FriendRepliesTest, TheBindingAnswerBindsTheHostAndAddsItsMoney) {
    const int money = rich_->money;
    reply(2003, with({{"succ", number(0)}}));
    EXPECT_EQ(tips_->tips, std::vector<std::string>{"绑定失败！"});
    EXPECT_TRUE(rich_->thirdPartID.empty());
    reply(2003, with({{"succ", number(1)},
                      {"thirdPartID", text("fb-1")},
                      {"thirdPartType", number(1)},
                      {"thirdPartName", text("Name")},
                      {"getMoney", number(10)}}));
    EXPECT_EQ(tips_->tips.back(), "绑定成功！");
    EXPECT_EQ(rich_->thirdPartID, "fb-1");
    EXPECT_EQ(rich_->thirdPartType, 1);
    EXPECT_EQ(rich_->thirdPartName, "Name");
    EXPECT_EQ(rich_->money, money + 10);
    EXPECT_EQ(posts_, (std::vector<std::string>{"2003", "2003"}));
}

TEST_F(FriendRepliesTest, SwitchRepliesCallTheirStepsWithWhetherTheRecordWasRead) {
    reply(80007, GameChannel::object(0));
    MoxASObject* target = testsupport::sampleRecord("rich");
    reply(80007, with({{"target", target}}));
    EXPECT_NE(GameData::getInstance()->getCurShowPlayer(), rich_);
    EXPECT_EQ(GameData::getInstance()->getPlayer(), rich_);
    reply(2004, GameChannel::object(0));
    EXPECT_FALSE(GameData::getInstance()->isInVisit());
    EXPECT_EQ(friends_->steps, (std::vector<std::string>{"visit 0", "visit 1", "home 0"}));
}

}  // namespace
