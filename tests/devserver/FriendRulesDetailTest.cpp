// The account engine's answer to the detail window: another farm's record, or the host's own for its
// own name (asked while visiting), records and likes included; nothing for an unknown or unsafe name.
#include <gtest/gtest.h>

#include <string>

#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerRecord.h"
#include "net/codec/MoxASObject.h"
#include "tests/devserver/RulesFixture.h"
#include "tests/support/SampleContent.h"

namespace devserver {
namespace {

using mox::MoxASObject;

class FriendRulesDetailTest : public RulesFixture {
protected:
    FriendRulesDetailTest() : RulesFixture(1700000000) {}

    void SetUp() override {
        RulesFixture::SetUp();
        channel_.setPlayerRecord(testsupport::sampleRecord("rich"));
        MoxASObject* farm = testsupport::sampleRecord("rich");
        GameConfig::setMember(farm, "name", MoxASObject::objectWithString("friend-a"));
        GameConfig::setMember(farm, "uuid", MoxASObject::objectWithString("uuid-friend-a"));
        GameConfig::setMember(farm, "benZanNum", MoxASObject::objectWithInt(7));
        ASSERT_TRUE(store_.addSamplePlayer("uuid-friend-a", "friend-a", GameChannel::recordBytes(farm)));
    }
    // The player of a detail answer; null when it carries none.
    static mox::Player* target(MoxASObject* reply) {
        MoxASObject* record = reply ? reply->valueForKey("target") : nullptr;
        return record ? mox::Player::generateByAmf(record, mox::Player::create()) : nullptr;
    }
};

TEST_F(FriendRulesDetailTest, TheHostsOwnNameAnswersItsOwnRecordAndOthersTheirFarms) {
    mox::Player* own = target(send(80010, "farmer-rich"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->uuid, "uuid-rich-0002");
    ASSERT_NE(own->pRecord, nullptr);
    EXPECT_EQ(own->pRecord->getOptTimesByMax("8"), 5);

    mox::Player* other = target(send(80010, "friend-a"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->uuid, "uuid-friend-a");
    EXPECT_EQ(other->benZanNum, 7);

    for (const char* name : {"", "nobody", "friend-a,x"})
        EXPECT_TRUE(refused(send(80010, name))) << name;
}

}  // namespace
}  // namespace devserver
