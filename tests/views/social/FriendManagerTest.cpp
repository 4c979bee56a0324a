// The friend manager on the sample farm: each action's checks, local change and command text, the
// summary queue on the server clock, and the farm switch both ways through the reply dispatcher.
#include "views/social/FriendManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/core/NotificationCenter.h"
#include "model/Building.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemConfig.h"
#include "net/codec/MoxASObject.h"
#include "platform/I18nLocal.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "tests/support/SampleContent.h"
#include "tests/views/social/FriendsFixture.h"
#include "ui/WindowManager.h"

namespace {

using devserver::GameChannel;
using mox::MoxASObject;

// Records what the friend manager asks of the dialogs, while a second recorder counts tutorial
// steps; the fixture installs both before each test. A test holds the command queue, calls an
// action, then compares its return value, the local change and the queued text. For the farm
// switch it also feeds a reply envelope back through the same queue, which leads to the dispatcher
// that swaps the shown player and rebuilds the map. The players and settings live in GameData, so
// tables of cases reset the host, the tips or the windows on each pass.
class SwitchDialogs : public kinds_test::KindDialogs {
public:
    std::vector<int> restartSites;
    std::vector<std::string> messages;
    using DialogManagerSeam::showCommonMessage;
    // Keeps the site number only for errors that leave a restart as the one way on; other network
    // errors pass unrecorded.
    void showNetWorkError(bool restartOnly, int site) override {
        if (restartOnly)
            restartSites.push_back(site);
    }
    // The using declaration above keeps the other overloads visible, since overriding one name
    // would otherwise hide them all. Only texts passed through this overload are recorded.
    void showCommonMessage(const std::string& text) override { messages.push_back(text); }
};

class SwitchTutorial : public TutoLayerSeam {
public:
    int advanced = 0;
    // Counts the calls and does nothing else, so a test can tell one step from two.
    void next(bool) override { ++advanced; }
};

class FriendManagerTest : public friends_test::FriendsFixture {
protected:
    void SetUp() override {
        FriendsFixture::SetUp();
        // Installed after the base set-up so that these two are the implementations in force. The
        // raw pointers stay only for reading the records; nothing here deletes them.
        switchDialogs_ = new SwitchDialogs();
        DialogManagerSeam::replaceImplementation(switchDialogs_);
        switchTutorial_ = new SwitchTutorial();
        TutoLayerSeam::replaceImplementation(switchTutorial_);
    }

    // The commands queued since holdCommands.
    static std::vector<std::string> queued() { return queue()->getQueue(); }
    // Sends the payload down the path a real reply takes, so both the queue's handling and the
    // dispatch by type are exercised.
    void reply(int type, MoxASObject* payload) {
        queue()->handleSocketReply(GameChannel::envelope(type, payload, 1, kNow));
    }
    // The highest limit is a system-wide setting, unlike maxFriend, which belongs to each player.
    static void setFriendLimit(int limit) { GameData::getSystemConfig()->friendLimit = limit; }

    SwitchDialogs* switchDialogs_ = nullptr;
    SwitchTutorial* switchTutorial_ = nullptr;
};

// Every action's command text, whether it goes at once, and its result.
TEST_F(FriendManagerTest, EachActionQueuesItsCommandAtOnceOrBatched) {
    struct Case {
        const char* text;
        bool immediate;
        // A plain function pointer: the lambdas below capture nothing and reach the manager
        // through the static accessor.
        int (*act)();
    };
    const Case cases[] = {
        {"80000|", true, [] { return friends()->getFriendListAction(); }},
        {"80001|stranger-d", true, [] { return friends()->addFriendAction("stranger-d"); }},
        {"80002|stranger-c", true, [] { return friends()->agreeAddFriendAction("stranger-c"); }},
        {"80003|stranger-c", true, [] { return friends()->disAgreeAddFriendAction("stranger-c"); }},
        {"80004|friend-b", true, [] { return friends()->removeFriendAction("friend-b"); }},
        {"80005|D0D0D0", true, [] { return friends()->findFriendAction("D0D0D0"); }},
        {"80006|", true, [] { return friends()->extendFriendLimitAction(); }},
        {"80007|friend-a", true, [] { return friends()->visitOtherCityAction("friend-a", 1); }},
        {"80008|a,b,c", false, [] { return friends()->getFriendSimpleInfoAction("a,b,c"); }},
        {"80009|", true, [] { return friends()->getCanAddFriendListAction(); }},
        {"80010|friend-a", true, [] { return friends()->getFriendDetailAction("friend-a"); }},
        {"80011|friend-a", false, [] { return friends()->friendDianZanAction("friend-a"); }},
        {"2004|", true,
         [] {
             // The way home gives no result to compare, so the lambda returns 1 to meet the check
             // against kDone.
             friends()->backToHomeAction();
             return 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        holdCommands();
        // A new host for each case, because the actions change its friends and money and would
        // otherwise spoil later ones.
        GameData::getInstance()->setHostPlayer(mox::Player::generateByAmf(testsupport::sampleRecord("rich")));
        EXPECT_EQ(c.act(), FriendManager::kDone);
        EXPECT_EQ(queued(), std::vector<std::string>{c.text});
        // Without a batch in flight an immediate command leaves at once, a batched one waits.
        DataManager* free = DataManager::create();
        // The replacement has a queue of its own without a batch in flight, which is what the
        // second half needs; queue() finds it from here on.
        GameData::getInstance()->replaceDataManager(free);
        free->release();
        // The result is not checked this time, since the first call has already changed the host.
        // Only whether the command left matters.
        c.act();
        EXPECT_EQ(queue()->isAwaitingReply(), c.immediate);
        // No reply arrives here to end the switch begun by a visit or the way home, so the flag is
        // cleared by hand for the next case.
        GameData::getInstance()->isSwitchingFarms = false;
    }
}

TEST_F(FriendManagerTest, ListChangesTakeEffectLocallyAndRepublish) {
    holdCommands();
    PlayerFriendInfo* info = rich_->friendInfo.get();
    EXPECT_EQ(friends()->agreeAddFriendAction("stranger-c"), FriendManager::kDone);
    // Agreeing takes the request off the list at once, before any reply.
    EXPECT_FALSE(info->checkIsReqFriend("stranger-c"));
    EXPECT_FALSE(info->checkIsFriend("stranger-c"));  // only the reply makes a friend
    friends()->removeFriendAction("friend-b");
    EXPECT_FALSE(info->checkIsFriend("friend-b"));
    EXPECT_TRUE(friends()->checkIsFriend("friend-a"));
    EXPECT_FALSE(friends()->checkIsGuanZhu("friend-a"));
    EXPECT_FALSE(friends()->checkIsGuanZhuEd("friend-a"));
    // rich's flag words: friend-a 1 (liked by rich), friend-b 3 (both ways).
    EXPECT_TRUE(friends()->checkIsCongBai("friend-a"));
    // The flag word is a set of bits: 1 holds only the outgoing like, while friend-b's 3 is 1 + 2
    // and holds the incoming one too.
    EXPECT_FALSE(friends()->checkIsCongBaiEd("friend-a"));
    EXPECT_TRUE(friends()->checkIsCongBaiEd("friend-b"));
}

TEST_F(FriendManagerTest, AFriendRequestIsRefusedWithItsReasonAndSendsNothing) {
    struct Case {
        const char* name;
        int friends;  // friends before; -1 keeps rich's two
        // The player's own capacity; friendLimit is the ceiling it can be extended to. With 3
        // friends and a capacity of 3, a ceiling of 3 means full for good, while 10 still leaves
        // room to extend.
        int maxFriend;
        int friendLimit;
        // Null stands for a refusal that shows no tip.
        const char* tipKey;
        const char* tipFallback;
    };
    const Case cases[] = {
        {"friend-a", -1, 50, 100, "isAlreadyFrinds", "已经是好友"},
        {"farmer-rich", -1, 50, 100, "yourSelf", "你自己"},
        {"stranger-d", 3, 3, 3, "friendNumIsMax", "好友数量已经达到上限"},
        {"stranger-d", 3, 3, 10, "extendFriendNum", "请扩充好友数量"},
        {"stranger,d", -1, 50, 100, nullptr, nullptr},  // a received name that could add fields: a log only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdCommands();
        tips_->tips.clear();
        mox::Player* host = sampleHost("rich");
        if (c.friends >= 0) {
            host->friendInfo->friendList = engine::Array::create();
            // Fills the list with f0, f1 and f2. The case's own capacity is set only afterwards,
            // so that it does not interfere with the limit check while filling.
            for (int i = 0; i < c.friends; ++i) {
                std::string name = "f";
                name += std::to_string(i);
                host->friendInfo->addToFriendListWithLimitCheck(name);
            }
        }
        host->friendInfo->maxFriend = c.maxFriend;
        setFriendLimit(c.friendLimit);
        EXPECT_EQ(friends()->addFriendAction(c.name), FriendManager::kRefused);
        // The expected text goes through the same lookup as the manager's, so the check does not
        // depend on the language in use.
        EXPECT_EQ(tips_->tips, c.tipKey
                                   ? std::vector<std::string>{getLocalizedString(c.tipKey, c.tipFallback)}
                                   : std::vector<std::string>{});
        EXPECT_TRUE(queued().empty());
    }
}

TEST_F(FriendManagerTest, ASentRequestLeavesTheRecommendedPlayers) {
    holdCommands();
    engine::Array* recommended = engine::Array::create();
    // The name asked for stands in the list twice, with another between.
    for (const char* name : {"stranger-d", "stranger-e", "stranger-d"}) {
        MoxASObject* node = GameChannel::object(1);
        GameChannel::add(node, "name", MoxASObject::objectWithString(name));
        recommended->addObject(SimplePlayerInfo::generateByAmf(node));
    }
    friends()->setRecommendPlayers(recommended);
    EXPECT_EQ(friends()->addFriendAction("stranger-d"), FriendManager::kDone);
    EXPECT_EQ(tips_->tips, std::vector<std::string>{getLocalizedString("requestAddFriendSucc", "申请成功")});
    // Only the first match is removed: two of the three entries remain, and stranger-e has moved
    // up to index 0.
    ASSERT_EQ(friends()->getRecommendPlayers()->count(), 2u);
    EXPECT_EQ(static_cast<SimplePlayerInfo*>(friends()->getRecommendPlayers()->objectAtIndex(0))->name,
              "stranger-e");
}

TEST_F(FriendManagerTest, TheLimitIsExtendedOnlyWithTheMoneyAndBelowTheHighestLimit) {
    struct Case {
        int money;
        int maxFriend;
        int friendLimit;
        int result;
        int maxAfter;
        std::vector<std::string> windows;
        std::size_t messages;
    };
    const Case cases[] = {
        {5, 100, 100, FriendManager::kShort, 100, {"buyMoney"}, 0},  // short first, even at the limit
        {340, 100, 100, FriendManager::kShort, 100, {}, 1},
        {340, 50, 52, FriendManager::kDone, 55, {}, 0},
    };
    // Money is tested before the ceiling, so a player short of both gets the purchase window and
    // no message. Enough money at the ceiling gives one message but the same kShort result.
    for (const Case& c : cases) {
        holdCommands();
        windows_->calls.clear();
        switchDialogs_->messages.clear();
        mox::Player* host = sampleHost("rich");
        host->money = c.money;
        host->friendInfo->maxFriend = c.maxFriend;
        setFriendLimit(c.friendLimit);
        EXPECT_EQ(friends()->extendFriendLimitAction(), c.result);
        // An extension adds 5 in one step and is not cut at the ceiling: 50 with a ceiling of 52
        // becomes 55.
        EXPECT_EQ(host->friendInfo->maxFriend, c.maxAfter);
        EXPECT_EQ(windows_->calls, c.windows);
        EXPECT_EQ(switchDialogs_->messages.size(), c.messages);
        // Only a completed extension costs anything: 340 becomes 330, while both refusals leave
        // the money as it was.
        EXPECT_EQ(host->money, c.result == FriendManager::kDone ? c.money - 10 : c.money);
        EXPECT_EQ(queued().size(), c.result == FriendManager::kDone ? 1u : 0u);
    }
}

TEST_F(FriendManagerTest, ALikeOfTheOwnFarmIsMarkedAndNotSent) {
    holdCommands();
    // Reports kDone although nothing goes out, so the result alone does not tell a caller that a
    // command was queued.
    EXPECT_EQ(friends()->friendDianZanAction("farmer-rich"), FriendManager::kDone);
    EXPECT_TRUE(friends()->checkIsCongBai("farmer-rich"));
    EXPECT_TRUE(queued().empty());
}

TEST_F(FriendManagerTest, SummariesAreAskedOnceANameAtMostOncePerSecondOfServerTime) {
    holdCommands();
    FriendManager* manager = friends();
    // An empty check must not start the one-second wait, or the first real request would be held
    // back.
    manager->checkNeedReq();  // nothing queued: nothing sent, the time stays
    EXPECT_EQ(manager->getLastInfoRequestTime(), 0);
    // The empty name and the second "a" are dropped on entry, and the rest keep their order of
    // arrival.
    for (const char* name : {"a", "", "b", "a", "c"})
        manager->addNeedSimpleInfo(name);
    EXPECT_EQ(manager->getPendingInfoNames(), (std::vector<std::string>{"a", "b", "c"}));
    manager->checkNeedReq();
    EXPECT_EQ(queued(), std::vector<std::string>{"80008|a,b,c"});
    const int sentAt = manager->getLastInfoRequestTime();
    // The time is kept in whole seconds, with the fraction cut off, so the wait counts from the
    // start of that second.
    EXPECT_EQ(sentAt, static_cast<int>(GameData::getInstance()->secondNow()));

    manager->addNeedSimpleInfo("d");
    const double offset = GameData::getInstance()->serverTimeOffset;
    const double now = GameData::getInstance()->secondNow();
    // Moves the server clock to exactly one second after the recorded time. With sentAt 100 and
    // now 100.4 the shift is 0.6, which gives 101.0.
    GameData::getInstance()->serverTimeOffset = offset + (sentAt + 1.0 - now);
    manager->checkNeedReq();
    EXPECT_EQ(queued().size(), 1u);  // T + 1.0: not yet
    // Computed from the original offset, not the shifted one, so the steps do not add up. A
    // millisecond past the second is enough, which makes the comparison a strict one.
    GameData::getInstance()->serverTimeOffset = offset + (sentAt + 1.001 - now);
    manager->checkNeedReq();
    EXPECT_EQ(queued(), (std::vector<std::string>{"80008|a,b,c", "80008|d"}));
    // Names leave the queue once they are sent; otherwise the next check would ask for them again.
    EXPECT_TRUE(manager->getPendingInfoNames().empty());
}

// The visit empties the map behind a loading view; its reply shows a new player's farm, never the
// host overwritten, even when the record carries the host's uuid; the way home shows the host again.
TEST_F(FriendManagerTest, AVisitAndTheWayHomeSwitchTheMapThroughTheirReplies) {
    holdCommands();
    // Puts the host's buildings on the map first, so that there is something for the visit to
    // clear.
    grid_->initBuildList(rich_->buildList.get());
    loaded();
    // The way home reads the host's buildings anew: keep the tile, not the building.
    const Building* first = static_cast<Building*>(rich_->buildList->objectAtIndex(0));
    const engine::Point tile(static_cast<float>(first->tx), static_cast<float>(first->ty));
    first = nullptr;
    // Asks the grid anew at each call whether anything stands on the tile, so one lambda serves
    // before, during and after the visit.
    auto shown = [&] {
        return grid_->getEntity(static_cast<int>(tile.x), static_cast<int>(tile.y)) != nullptr;
    };
    ASSERT_TRUE(shown());
    const int gold = rich_->gold;
    const std::size_t buildings = rich_->buildList->count();

    EXPECT_EQ(friends()->visitOtherCityAction("friend-a", FriendManager::kToAchievementBoard), 1);
    EXPECT_EQ(queued(), std::vector<std::string>{"80007|friend-a"});
    EXPECT_TRUE(GameData::getInstance()->isSwitchingFarms);
    EXPECT_NE(WindowManager::getInstance()->getLoadingView(), nullptr);
    // The map is cleared as soon as the visit is asked for; the loading view covers the gap until
    // the reply.
    EXPECT_FALSE(shown());

    // If players were matched by uuid, this record would be written into the host. The differing
    // gold of 7 would give that away.
    MoxASObject* target = testsupport::sampleRecord("rich");  // the host's own uuid
    GameConfig::setMember(target, "name", MoxASObject::objectWithString("friend-a"));
    GameConfig::setMember(target, "gold", MoxASObject::objectWithInt(7));
    MoxASObject* payload = GameChannel::object(1);
    GameChannel::add(payload, "target", target);
    // A stage above zero marks a running tutorial, so the visit's reply has to advance it once.
    switchTutorial_->subStage = 3;
    reply(80007, payload);
    mox::Player* visited = GameData::getInstance()->getCurShowPlayer();
    ASSERT_NE(visited, nullptr);
    EXPECT_NE(visited, rich_);
    EXPECT_EQ(visited->gold, 7);
    EXPECT_EQ(rich_->gold, gold);
    // During a visit getPlayer still returns the host; the visited farm is reached only through
    // getCurShowPlayer.
    EXPECT_EQ(GameData::getInstance()->getPlayer(), rich_);
    EXPECT_FALSE(GameData::getInstance()->isSwitchingFarms);
    EXPECT_EQ(WindowManager::getInstance()->getLoadingView(), nullptr);
    EXPECT_EQ(posted_, std::vector<std::string>{"VISIT_OTHER_CITY_SUCC"});
    EXPECT_EQ(switchTutorial_->advanced, 1);
    loaded();
    EXPECT_TRUE(shown());

    switchTutorial_->subStage = 0;
    // Starts a fresh hold, so the check below sees only the command for the way home.
    holdCommands();
    friends()->backToHomeAction();
    // The place the visit came from outlives the way home, so it can still be read after the
    // return.
    EXPECT_EQ(friends()->visitSource, FriendManager::kToAchievementBoard);
    EXPECT_EQ(queued(), std::vector<std::string>{"2004|"});
    MoxASObject* home = GameChannel::object(1);
    GameChannel::add(home, "player", testsupport::sampleRecord("rich"));
    reply(2004, home);
    EXPECT_FALSE(GameData::getInstance()->isInVisit());
    // The home reply updates the existing host object in place, so pointers to it stay valid; its
    // buildings are read anew, though the count is the same.
    EXPECT_EQ(GameData::getInstance()->getPlayer(), rich_);
    EXPECT_EQ(rich_->buildList->count(), buildings);
    EXPECT_EQ(posted_, (std::vector<std::string>{"VISIT_OTHER_CITY_SUCC", "BACK_TO_HOME_SUCC"}));
    EXPECT_EQ(switchTutorial_->advanced, 1);  // only a visit advances the tutorial
    loaded();
    EXPECT_TRUE(shown());
}

TEST_F(FriendManagerTest, AnUnreadableSwitchReplyLeavesTheLoadingViewAndOffersARestart) {
    for (int type : {80007, 2004}) {
        SCOPED_TRACE(type);
        holdCommands();
        switchDialogs_->restartSites.clear();
        if (type == 80007)
            friends()->visitOtherCityAction("friend-a", 0);
        else
            friends()->backToHomeAction();
        // An empty payload has neither the "target" a visit needs nor the "player" the way home
        // needs.
        reply(type, GameChannel::object(0));
        EXPECT_EQ(switchDialogs_->restartSites, std::vector<int>{9});
        // The loading view stays because the map behind it is already empty. The switching flag is
        // cleared all the same, and no success notice is posted.
        EXPECT_NE(WindowManager::getInstance()->getLoadingView(), nullptr);
        EXPECT_FALSE(GameData::getInstance()->isSwitchingFarms);
        EXPECT_TRUE(posted_.empty());
        EXPECT_EQ(GameData::getInstance()->getPlayer(), rich_);
    }
}

TEST_F(FriendManagerTest, AVisitToNoOrTheOwnNameDoesNothing) {
    holdCommands();
    // An arbitrary mark: finding it unchanged below shows that the refusal comes before the source
    // is stored.
    friends()->visitSource = 7;
    // The bar parts the command number from its arguments, so a name holding one would alter the
    // command text.
    for (const char* name : {"", "farmer-rich", "friend|a"}) {
        EXPECT_EQ(friends()->visitOtherCityAction(name, 0), FriendManager::kRefused) << name;
    }
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(friends()->visitSource, 7);
    EXPECT_FALSE(GameData::getInstance()->isSwitchingFarms);
}

TEST_F(FriendManagerTest, ATypedSearchIdWithASeparatorIsRefusedAtInput) {
    holdCommands();
    // The comma separates names within a command, as in "80008|a,b,c", and the bar ends the
    // command number, so neither may appear in an id.
    for (const char* id : {"D0,D0", "D0|D0"})
        EXPECT_EQ(friends()->findFriendAction(id), FriendManager::kRefused);
    // Each typed id is answered with a tip, whereas a friend request to a received name with a
    // comma is refused without one.
    EXPECT_EQ(tips_->tips.size(), 2u);
    EXPECT_TRUE(queued().empty());
}

}  // namespace
