/*
 * Sends the friend, visit, like and account-binding commands as one host player and checks what
 * they do to both sides. The host's farm is the record held by the channel, while the other
 * players' farms are stored bytes in the account store, so a friendship or like has to be written
 * in two places. The helpers parse a fresh player from either place on demand. To prepare a
 * special state, a test edits a parsed copy, writes it back into a record and hands that to the
 * channel.
 */
#include "devserver/FriendRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/AccountRules.h"
#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "model/GameConfig.h"
#include "model/NameList.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerManager.h"
#include "net/codec/MoxASObject.h"
#include "state/GameData.h"
#include "tests/devserver/RulesFixture.h"
#include "tests/support/SampleContent.h"

namespace devserver {
namespace {

using mox::MoxASObject;

// The fixture's clock stands at this time; no test here moves it.
constexpr double kNow = 1700000000;

// The rich sample farm as the host (friends friend-a, friend-b, SystemNPC; a request of stranger-c), with the
// other players as accounts of the store: farms of their own made from the same record.
class FriendRulesTest : public RulesFixture {
protected:
    FriendRulesTest() : RulesFixture(kNow) {}

    void SetUp() override {
        RulesFixture::SetUp();
        // The host exists only as the channel's record at first; the names below become accounts
        // in the store, which is where the rules look up other players.
        channel_.setPlayerRecord(testsupport::sampleRecord("rich"));
        for (const char* name : {"friend-a", "friend-b", "stranger-c", "stranger-d"})
            addPlayer(name);
    }

    // A farm of its own: another name, uuid and referral code, no friends.
    void addPlayer(const std::string& name, int maxFriend = 50) {
        // Starts from the host's own sample, so whatever is not overwritten below, such as the
        // likes and buildings, equals the host's.
        MoxASObject* farm = testsupport::sampleRecord("rich");
        GameConfig::setMember(farm, "name", MoxASObject::objectWithString(name.c_str()));
        GameConfig::setMember(farm, "uuid", MoxASObject::objectWithString(("uuid-" + name).c_str()));
        GameConfig::setMember(farm, "referralCode", MoxASObject::objectWithString(("CODE-" + name).c_str()));
        GameConfig::setMember(farm, "showName", MoxASObject::objectWithString((name + " farm").c_str()));
        // Replaces the whole friend section, not just the limit; otherwise the new farm would
        // inherit the host's friends and requests.
        MoxASObject* friends = GameChannel::object(2);
        GameChannel::add(friends, "maxFriend", MoxASObject::objectWithInt(maxFriend));
        GameConfig::setMember(farm, "friendInfo", friends);
        // The name and uuid given to the store match those inside the farm, because tests look an
        // account up by name and then compare the uuid in its record. A failed ASSERT leaves only
        // this helper, not the calling test.
        ASSERT_TRUE(store_.addSamplePlayer("uuid-" + name, name, GameChannel::recordBytes(farm)));
    }

    // Parses the stored record anew, so a result is a snapshot: call it again after a command to
    // see the effect. Changing the returned player does not change the host.
    mox::Player* host() {
        return mox::Player::generateByAmf(channel_.playerRecordCopy(), mox::Player::create());
    }
    // The name must belong to an account of the store, since the lookup result is used without a
    // check.
    mox::Player* farm(const std::string& name) {
        return mox::Player::generateByAmf(GameChannel::recordFromBytes(store_.findByName(name)->farm),
                                          mox::Player::create());
    }
    // A null list gives an empty vector, so a farm without the list compares equal to one with no
    // names.
    static std::vector<std::string> names(engine::Array* list) {
        std::vector<std::string> out;
        for (std::size_t i = 0; list && i < list->count(); ++i)
            out.push_back(NameList::at(list, i));
        return out;
    }
};

TEST_F(FriendRulesTest, TheFriendStateAnswersListsAndSummariesOfTheFarmsAsTheyAre) {
    MoxASObject* reply = send(80000, "");
    ASSERT_FALSE(refused(reply));
    PlayerFriendInfo* info = PlayerFriendInfo::generateByAmf(reply->valueForKey("friendInfo"));
    ASSERT_NE(info, nullptr);
    // The comparison is of whole vectors, so the order of the stored friend list has to survive
    // the answer as well.
    EXPECT_EQ(names(info->friendList.get()), (std::vector<std::string>{"friend-a", "friend-b", "SystemNPC"}));
    EXPECT_EQ(names(info->reqFriendList.get()), (std::vector<std::string>{"stranger-c"}));
    MoxASObject* map = reply->valueForKey("simpleFriendMap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getChildCount(), 4u);  // SystemNPC's from what the host keeps: it has no account here
    // This show name was given to the account by addPlayer, so finding it here shows that the
    // summary was read from the other player's own farm.
    EXPECT_EQ(GameConfig::textValue(map->valueForKey("stranger-c")->valueForKey("showName")),
              "stranger-c farm");
}

// A request joins the other's requests; agreeing makes both friends; a removal ends it on both sides.
TEST_F(FriendRulesTest, RequestsAcceptancesAndRemovalsEditBothFarms) {
    ASSERT_FALSE(refused(send(80001, "stranger-d")));
    // The request is filed with the player who was asked, under the host's name, and waits there
    // for an answer.
    EXPECT_EQ(names(farm("stranger-d")->friendInfo->reqFriendList.get()),
              (std::vector<std::string>{"farmer-rich"}));

    MoxASObject* agreed = send(80002, "stranger-c");
    ASSERT_FALSE(refused(agreed));
    // For an agreement 0 is the success code, unlike the binding command 2003 below, where success
    // is 1.
    EXPECT_EQ(GameConfig::intValue(agreed->valueForKey("succ")), 0);
    EXPECT_EQ(GameConfig::textValue(agreed->valueForKey("name")), "stranger-c");
    // An agreement has to move the name from the host's requests to its friends and add the host
    // to the other farm; checking one side alone would miss a half-made friendship.
    EXPECT_TRUE(host()->friendInfo->checkIsFriend("stranger-c"));
    EXPECT_FALSE(host()->friendInfo->checkIsReqFriend("stranger-c"));
    EXPECT_TRUE(farm("stranger-c")->friendInfo->checkIsFriend("farmer-rich"));

    ASSERT_FALSE(refused(send(80004, "stranger-c")));
    EXPECT_FALSE(host()->friendInfo->checkIsFriend("stranger-c"));
    EXPECT_FALSE(farm("stranger-c")->friendInfo->checkIsFriend("farmer-rich"));

    // Impossible: a friend asked again, an agreement or refusal without a request, an unknown player,
    // a removal of a non-friend, a name that could add fields.
    const std::string before = channel_.playerRecordBytes();
    // Agreeing with stranger-d is refused although a request between the two is open: it was sent
    // by the host, and only the player who received it can agree.
    for (auto [type, name] : std::vector<std::pair<int, std::string>>{{80001, "friend-a"},
                                                                      {80002, "stranger-d"},
                                                                      {80003, "stranger-d"},
                                                                      {80001, "nobody"},
                                                                      {80004, "stranger-d"},
                                                                      {80001, "stranger-d,x"}}) {
        EXPECT_TRUE(refused(send(type, name))) << type << " " << name;
    }
    // One comparison after the loop is enough: a change made to the host by one of the refused
    // commands would still show.
    EXPECT_EQ(channel_.playerRecordBytes(), before);
}

TEST_F(FriendRulesTest, AnAgreementPastEitherLimitKeepsTheRequest) {
    // With a limit of 0 this player has no room for a single friend, while the host, with three
    // friends and a limit of 50, does. The agreement below therefore fails on the other player's
    // limit.
    addPlayer("full", 0);
    ASSERT_FALSE(refused(send(80001, "full")));  // the host asks; now full asks the host
    MoxASObject* record = channel_.playerRecordCopy();
    mox::Player* player = mox::Player::generateByAmf(record, mox::Player::create());
    // Puts the request on the host's side directly, as if the other player had asked; without it
    // the agreement would be refused for lack of a request.
    player->friendInfo->addReqFriend("full");
    player->writeAmf(record);
    channel_.setPlayerRecord(record);
    MoxASObject* reply = send(80002, "full");
    // A full friend list is reported as result 2 in a normal reply, not as an error, and the
    // request stays so that it can be accepted later.
    EXPECT_EQ(GameConfig::intValue(reply->valueForKey("succ")), 2);
    EXPECT_TRUE(host()->friendInfo->checkIsReqFriend("full"));
    EXPECT_FALSE(host()->friendInfo->checkIsFriend("full"));
}

TEST_F(FriendRulesTest, FindingVisitingAndSummariesAnswerTheFarmsOfTheStore) {
    MoxASObject* found = send(80005, "CODE-stranger-d");
    ASSERT_NE(found->valueForKey("friendInfo"), nullptr);
    EXPECT_EQ(GameConfig::textValue(found->valueForKey("friendInfo")->valueForKey("name")), "stranger-d");
    // A code that finds nobody to add is still answered normally; the reply just lacks the
    // friendInfo member.
    EXPECT_EQ(send(80005, "RICH42")->valueForKey("friendInfo"), nullptr);  // the host's own code
    EXPECT_EQ(send(80005, "NONE")->valueForKey("friendInfo"), nullptr);

    // Visiting and the detail window answer another player's farm alike, so both run through the
    // same checks; they differ only for the host's own name.
    for (int type : {80007, 80010}) {
        MoxASObject* visit = send(type, "friend-a");
        ASSERT_NE(visit->valueForKey("target"), nullptr) << type;
        EXPECT_EQ(GameConfig::textValue(visit->valueForKey("target")->valueForKey("uuid")), "uuid-friend-a");
        EXPECT_TRUE(refused(send(type, "nobody")));
    }
    // One's own farm is no visit; its details are the host's own record (FriendRulesDetailTest).
    EXPECT_TRUE(refused(send(80007, "farmer-rich")));

    // Unknown names are skipped without failing the request, and the rest keep the order asked
    // for: three names give two entries, with stranger-c at index 1.
    MoxASObject* list = send(80008, "friend-b,nobody,stranger-c")->valueForKey("simplePlayerInfoList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getChildCount(), 2u);
    EXPECT_EQ(GameConfig::textValue(list->getChildAt(1)->valueForKey("name")), "stranger-c");

    MoxASObject* recommended = send(80009, "")->valueForKey("pList");
    ASSERT_NE(recommended, nullptr);
    // The four are friend-a, friend-b, stranger-c and stranger-d; the host itself is not among
    // them.
    EXPECT_EQ(recommended->getChildCount(), 4u);  // every other farm; the game leaves out friends
}

TEST_F(FriendRulesTest, ALikeCountsOncePerPlayerAndMarksBothFarms) {
    // Taken from the farm before liking, because the sample record brings its own number of likes.
    const int likes = farm("stranger-d")->benZanNum;
    ASSERT_FALSE(refused(send(80011, "stranger-d")));
    // The repeat is acknowledged like the first, but the count below must have grown by one, not
    // two.
    ASSERT_FALSE(refused(send(80011, "stranger-d")));
    EXPECT_TRUE(host()->friendInfo->isInfoSet("stranger-d", PlayerFriendInfo::kLikedByMe));
    mox::Player* liked = farm("stranger-d");
    EXPECT_EQ(liked->benZanNum, likes + 1);
    // The two farms keep different marks: the host notes whom it liked, and the liked farm notes
    // who liked it.
    EXPECT_TRUE(liked->friendInfo->isInfoSet("farmer-rich", PlayerFriendInfo::kLikedMe));
    EXPECT_TRUE(refused(send(80011, "nobody")));
}

TEST_F(FriendRulesTest, TheLimitGrowsByFiveForItsPriceUpToTheHighestLimit) {
    // Read before the purchase, as the price is checked as a difference: the limit goes from 50 to
    // 55 for 10 money.
    const int money = host()->money;
    ASSERT_FALSE(refused(send(80006, "")));
    EXPECT_EQ(host()->friendInfo->maxFriend, 55);
    EXPECT_EQ(host()->money, money - 10);

    MoxASObject* record = channel_.playerRecordCopy();
    mox::Player* player = mox::Player::generateByAmf(record, mox::Player::create());
    player->friendInfo->maxFriend = 100;  // the highest limit of the sample settings
    // The new limit exists only in the parsed player until it is written into the record and
    // stored; otherwise the next command would still see 55 and be applied.
    player->writeAmf(record);
    channel_.setPlayerRecord(record);
    // At 100 another step would lead to 105, past the highest limit, so the command is refused.
    EXPECT_TRUE(refused(send(80006, "")));
}

TEST_F(FriendRulesTest, TheWayHomeAnswersTheHostsStoredFarm) {
    MoxASObject* player = send(2004, "")->valueForKey("player");
    ASSERT_NE(player, nullptr);
    mox::Player* home = mox::Player::generateByAmf(player, mox::Player::create());
    EXPECT_EQ(home->uuid, "uuid-rich-0002");
    // The building count is compared with the stored farm to show that the answer carries the farm
    // itself and not only the player's identity.
    EXPECT_EQ(home->buildList->count(), host()->buildList->count());
}

// A social id binds once: to an account without one, and not when another account holds it.
TEST_F(FriendRulesTest, BindingASocialAccountKeepsTheIdAndPaysItsBonusOnce) {
    std::string password;
    // This account exists only to hold the id fb-taken, so that the first binding attempt meets an
    // id already in use.
    store_.create("device", 1, "fb-taken", password);
    const AccountStore::Account account = store_.create("device", 0, "", password);
    MoxASObject* record = channel_.playerRecordCopy();
    // Gives the host's record the uuid of the account without a social id. The sample's own uuid
    // was never added to the store, so there would be no account to bind.
    GameConfig::setMember(record, "uuid", MoxASObject::objectWithString(account.uuid.c_str()));
    channel_.setPlayerRecord(record);

    // Failed bindings come back as a normal reply with result 0. Neither a taken id nor a type
    // that is not a number may leave the account bound, or the valid attempt below would fail too.
    EXPECT_EQ(GameConfig::intValue(send(2003, "1,fb-taken,Name,Photo")->valueForKey("succ")), 0);
    EXPECT_EQ(GameConfig::intValue(send(2003, "x,fb-1,Name,Photo")->valueForKey("succ")), 0);
    // Read after the failed attempts and just before the valid one, so the difference is exactly
    // one bonus.
    const int money = host()->money;
    MoxASObject* reply = send(2003, "1,fb-1,Name,Photo");
    EXPECT_EQ(GameConfig::intValue(reply->valueForKey("succ")), 1);
    EXPECT_EQ(GameConfig::textValue(reply->valueForKey("thirdPartID")), "fb-1");
    EXPECT_EQ(GameConfig::intValue(reply->valueForKey("thirdPartType")), 1);
    EXPECT_EQ(GameConfig::textValue(reply->valueForKey("thirdPartName")), "Name");
    EXPECT_EQ(GameConfig::intValue(reply->valueForKey("getMoney")), FriendRules::kBindBonusMoney);
    EXPECT_EQ(host()->money, money + FriendRules::kBindBonusMoney);
    EXPECT_EQ(host()->thirdPartID, "fb-1");
    // The binding must also reach the store, where the account is now found by type and id; the
    // host's record alone would not make that lookup work.
    EXPECT_EQ(store_.findByThirdPart(1, "fb-1")->uuid, account.uuid);
    // A different type and an unused id do not help: one binding per account is the limit,
    // whatever service it names.
    EXPECT_EQ(GameConfig::intValue(send(2003, "2,g-1,Name,Photo")->valueForKey("succ")), 0);  // bound already
}

}  // namespace
}  // namespace devserver
