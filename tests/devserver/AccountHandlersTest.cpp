/*
 * Sends account commands straight to AccountHandlers and inspects the reply objects, without any
 * network traffic. The fixture's channel supplies the player record and clock, and its store
 * remembers the accounts, so commands within one test build on each other: a creation reply
 * provides the uuid, name and password that later logins use. Each test starts with an empty
 * store.
 */
#include "devserver/AccountHandlers.h"

#include <gtest/gtest.h>

#include <string>

#include "devserver/AccountStore.h"
#include "devserver/GameServer.h"
#include "engine/base/AutoreleasePool.h"
#include "net/codec/MoxASObject.h"

namespace devserver {
namespace {

class AccountHandlersTest : public ::testing::Test {
protected:
    // The tests keep replies as bare pointers and never release them; the pool is drained only
    // after the body, so a reply stays usable to the end of its test.
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    mox::MoxASObject* answer(int type, const std::string& args) {
        return AccountHandlers::answer(channel_, store_, GameChannel::Command{"", 1, type, args});
    }
    // A missing reply or field reads as an empty text, so checks that need a value have to ask for
    // a non-empty one.
    static std::string text(mox::MoxASObject* reply, const char* key) {
        mox::MoxASObject* value = reply ? reply->valueForKey(key) : nullptr;
        return value ? value->getStringValue() : "";
    }
    // Errors are told apart by the class name of the reply. A null reply does not count as an
    // error.
    static bool isError(mox::MoxASObject* reply) {
        return reply && reply->getClassName() == GameChannel::kErrorClass;
    }
    // The reply must not be null, but the result may be: a look-up that finds no account has no
    // "player".
    static mox::MoxASObject* player(mox::MoxASObject* reply) { return reply->valueForKey("player"); }

    GameServer server_{0};
    GameChannel channel_{server_};
    AccountStore store_;
};

TEST_F(AccountHandlersTest, AGuestLogsInWithItsPasswordAndByNameWithTheDigest) {
    mox::MoxASObject* created = answer(1002, "Guest,device-1");
    ASSERT_FALSE(isError(created));
    const std::string password = text(created, "password");
    const std::string uuid = text(player(created), "uuid");
    const std::string name = text(player(created), "name");
    EXPECT_FALSE(password.empty());
    EXPECT_FALSE(text(created, "sessionToken").empty());
    // Fatal, because the next line dereferences the account that was found.
    ASSERT_TRUE(store_.findByUuid(uuid));
    EXPECT_EQ(store_.findByUuid(uuid)->name, name);

    mox::MoxASObject* login = answer(1001, uuid + "," + password);
    ASSERT_FALSE(isError(login));
    EXPECT_EQ(text(player(login), "uuid"), uuid);
    EXPECT_EQ(text(login, "password"), "");  // the client keeps the one it has
    EXPECT_NE(text(login, "sessionToken"), text(created, "sessionToken"));
    // Login by name takes the digest of the password, where login by uuid takes the password
    // itself.
    EXPECT_FALSE(isError(answer(1006, name + "," + AccountStore::passwordDigest(password))));

    // Covers a wrong password, an unknown uuid, a missing password, the plain password where the
    // digest belongs, an unknown name, and a creation without a device.
    const std::string refused[][2] = {
        {"1001", uuid + ",wrong"},       {"1001", "nobody," + password}, {"1001", uuid},
        {"1006", name + "," + password}, {"1006", "nobody,ABC"},         {"1002", "Guest"}};
    for (const auto& [type, args] : refused) {
        mox::MoxASObject* reply = answer(std::stoi(type), args);
        EXPECT_TRUE(isError(reply)) << type << " " << args;
    }
}

// A new account is made on the server's clock: its creation now, and the stored record's times moved
// with its "lastLogin", so that what was ripe when the record was taken is ripe now.
TEST_F(AccountHandlersTest, ANewAccountsTimesAreTheServersClockAtCreation) {
    mox::MoxASObject* record = GameChannel::object();
    GameChannel::add(record, "createTime", mox::MoxASObject::objectWithInt(1699996400));
    // The reference point for the shift: from 1699999940 to kNow is 100000060 seconds, which is
    // added to the record's other times.
    GameChannel::add(record, "lastLogin", mox::MoxASObject::objectWithInt(1699999940));
    GameChannel::add(record, "openTime", mox::MoxASObject::objectWithInt(1));  // a flag
    mox::MoxASObject* field = GameChannel::object();
    GameChannel::add(field, "productTime", mox::MoxASObject::objectWithInt(1699999400));
    GameChannel::add(field, "helpTime", mox::MoxASObject::objectWithInt(0));  // never
    mox::MoxASObject* buildings = mox::MoxASObject::objectArrayWithCapacity(1);
    GameChannel::add(buildings, "", field);
    GameChannel::add(record, "buildList", buildings);
    channel_.setPlayerRecord(record);
    constexpr double kNow = 1800000000;
    channel_.setServerTime(kNow);

    // Both ways of making an account, as a guest and with a social profile, must treat the times
    // alike.
    for (const auto& [type, args] :
         {std::pair{1002, "Guest,device-1"}, {1003, "1,Guest,device-2,fb-1,F,f"}}) {
        mox::MoxASObject* created = player(answer(type, args));
        auto number = [](mox::MoxASObject* node, const char* key) {
            return node->valueForKey(key)->getDoubleValue();
        };
        // Creation time is set to now, not shifted: adding 100000060 to the stored value would
        // give 1799996460.
        EXPECT_EQ(number(created, "createTime"), kNow) << type;
        EXPECT_EQ(number(created, "lastLogin"), kNow) << type;
        // The 1 stays as it is, so a name ending in "Time" is not enough for a value to be moved.
        EXPECT_EQ(number(created, "openTime"), 1) << type;
        mox::MoxASObject* made = created->valueForKey("buildList")->getChildAt(0);
        // 1699999400 lies 540 seconds before the stored lastLogin and must lie 540 seconds before
        // kNow afterwards. The field sits inside a list, so the shift has to reach nested objects
        // too.
        EXPECT_EQ(number(made, "productTime"), kNow - 540) << type;
        EXPECT_EQ(number(made, "helpTime"), 0) << type;
    }
}

TEST_F(AccountHandlersTest, ASocialProfileIsLookedUpCreatedOnceAndFound) {
    // Not finding a profile is an ordinary answer with a message and no player, not an error, so a
    // client can go on to create the account.
    mox::MoxASObject* unknown = answer(1005, "1,fb-1,Fiona");
    ASSERT_FALSE(isError(unknown));
    EXPECT_EQ(unknown->valueForKey("player"), nullptr);
    EXPECT_EQ(text(unknown, "message"), AccountHandlers::kNoSuchAccount);

    mox::MoxASObject* created = answer(1003, "1,Guest,device-1,fb-1,Fiona,fiona.example");
    ASSERT_FALSE(isError(created));
    EXPECT_EQ(text(player(created), "thirdPartID"), "fb-1");
    EXPECT_TRUE(isError(answer(1003, "1,Guest,device-2,fb-1,Fiona,fiona.example")));  // bound already
    // The first argument is the kind of profile, and 0 is not accepted for a social account.
    EXPECT_TRUE(isError(answer(1003, "0,Guest,device-2,x,y,z")));

    mox::MoxASObject* found = answer(1005, "1,fb-1,Fiona");
    ASSERT_NE(found->valueForKey("player"), nullptr);
    EXPECT_EQ(text(player(found), "uuid"), text(player(created), "uuid"));
    // The look-up hands out a fresh password: the account logs in with it next time.
    const std::string password = text(found, "password");
    EXPECT_NE(password, text(created, "password"));
    EXPECT_FALSE(isError(answer(1001, text(player(found), "uuid") + "," + password)));
    // The same profile id under kind 2 finds nothing, so kind and id together identify an account.
    EXPECT_EQ(answer(1005, "2,fb-1,Fiona")->valueForKey("player"), nullptr);  // another kind
    // A command type that these handlers do not deal with gives null instead of an error reply.
    EXPECT_EQ(answer(30001, "1"), nullptr);
}

}  // namespace
}  // namespace devserver
