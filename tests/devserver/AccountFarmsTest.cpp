/*
 * Plays several accounts on one channel and checks that each gets its own farm back. The channel
 * holds the farm in play; answering a creation or login command puts the account's farm there, and
 * keep() hands the played state over to the account store, which writes it to a file. A test
 * therefore edits the farm through the channel and calls keep() before the next account is
 * answered.
 */
#include "devserver/AccountFarms.h"

#include <gtest/gtest.h>

#include <string>

#include "devserver/AccountHandlers.h"
#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "net/codec/MoxASObject.h"
#include "tests/support/ScratchFolder.h"

namespace devserver {
namespace {

using mox::MoxASObject;

// A missing record or field gives -1, which no expected amount equals, so an absent farm cannot
// pass for one with no gold.
int gold(MoxASObject* record) {
    MoxASObject* value = record ? record->valueForKey("gold") : nullptr;
    return value ? value->getIntValue() : -1;
}

std::string text(MoxASObject* node, const char* key) {
    MoxASObject* value = node ? node->valueForKey(key) : nullptr;
    return value ? value->getStringValue() : "";
}

// A farm played by the account: its gold changes, as a command would change it.
void spendGold(GameChannel& channel, int left) {
    // The old member is removed before the new one is added, as the record would otherwise carry
    // two members called "gold". The count is read again on each pass because the removal shortens
    // the list.
    channel.editPlayerRecord([left](MoxASObject* record) {
        engine::Array* members = record->getChildren();
        for (std::size_t i = 0; i < members->count(); ++i) {
            if (record->getChildAt(i)->getMemberName() == "gold")
                members->removeObjectAtIndex(i);
        }
        GameChannel::add(record, "gold", MoxASObject::objectWithInt(left));
        return true;
    });
}

class AccountFarmsTest : public ::testing::Test {
protected:
    // This farm is the starting point for new accounts. Its uuid "template" differs from the ones
    // accounts are given, so a farm handed out unchanged would be noticed.
    void SetUp() override {
        MoxASObject* farm = GameChannel::object(2);
        GameChannel::add(farm, "uuid", MoxASObject::objectWithString("template"));
        GameChannel::add(farm, "gold", MoxASObject::objectWithInt(100));
        channel_.setPlayerRecord(farm);
    }
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    MoxASObject* answer(AccountStore& store, AccountFarms& farms, int type, const std::string& args) {
        return AccountHandlers::answer(channel_, store, GameChannel::Command{"", 1, type, args}, &farms);
    }

    testsupport::ScratchFolder scratch_;
    // Members are initialised in the order they are declared: path_ needs scratch_, and channel_
    // needs server_.
    std::string path_ = scratch_.path() + "/accounts.json";
    GameServer server_{0};
    GameChannel channel_{server_};
};

TEST_F(AccountFarmsTest, EachAccountPlaysItsOwnFarmAndFindsItAfterARestart) {
    std::string first, firstPassword;
    {
        // The store and farms live in this block only, so the ones made after it start with
        // nothing but the file.
        AccountStore store(path_);
        AccountFarms farms(channel_, store);
        MoxASObject* created = answer(store, farms, 1002, "Guest,device-1");
        first = text(created->valueForKey("player"), "uuid");
        firstPassword = text(created, "password");
        EXPECT_EQ(gold(created->valueForKey("player")), 100);
        EXPECT_EQ(text(channel_.playerRecordCopy(), "uuid"), first);  // the stored farm is the account's
        spendGold(channel_, 40);
        farms.keep();

        // Another account starts from the new-player farm, not from the first one's.
        MoxASObject* second = answer(store, farms, 1002, "Guest,device-2");
        EXPECT_EQ(gold(second->valueForKey("player")), 100);
        spendGold(channel_, 7);
        farms.keep();
        // The first account returns to 40, neither the 7 of the account played in between nor the
        // 100 of a new farm.
        EXPECT_EQ(gold(answer(store, farms, 1001, first + "," + firstPassword)->valueForKey("player")), 40);
    }
    // Clearing the record rules out that the 40 expected below comes from the channel.
    channel_.setPlayerRecord(nullptr);  // a new server process: only the accounts file knows the farm
    AccountStore store(path_);
    AccountFarms farms(channel_, store);
    MoxASObject* again = answer(store, farms, 1001, first + "," + firstPassword);
    EXPECT_EQ(gold(again->valueForKey("player")), 40);
    EXPECT_EQ(text(again->valueForKey("player"), "uuid"), first);
}

}  // namespace
}  // namespace devserver
