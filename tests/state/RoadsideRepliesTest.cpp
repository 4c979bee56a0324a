/*
 * Builds server replies by hand as object trees, hands them to the command dispatcher, and checks
 * what they change on the host and on the visited player. Recording observers note each
 * notification of three names, and reply() empties that record first, so a count covers just the
 * latest reply. A test therefore sets up who is on screen, calls reply(), and checks posts and
 * player state before the next one. The cases cover single slot records, the newspaper's listings
 * and the outcome of a purchase.
 */
#include "state/RoadsideReplies.h"

#include <gtest/gtest.h>

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/core/NotificationCenter.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "platform/I18nLocal.h"
#include "tests/model/ActionFixture.h"

namespace {

using devserver::GameChannel;
using mox::MoxASObject;

MoxASObject* integer(int value) {
    return MoxASObject::objectWithInt(value);
}
MoxASObject* text(const std::string& value) {
    return MoxASObject::objectWithString(value.c_str());
}
MoxASObject* object(const std::vector<std::pair<const char*, MoxASObject*>>& members) {
    MoxASObject* node = GameChannel::object(members.size());
    for (const auto& [name, value] : members)
        GameChannel::add(node, name, value);
    return node;
}
// The capacity does not create elements; each one is appended to the node's child array, in the
// order given.
MoxASObject* array(const std::vector<MoxASObject*>& elements) {
    MoxASObject* node = MoxASObject::objectArrayWithCapacity(elements.size());
    for (MoxASObject* element : elements)
        node->getChildren()->addObject(element);
    return node;
}

// The replies go through the dispatcher, host "rich" at home or visiting "friend-a".
class RoadsideRepliesTest : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        host_ = host("rich");
        // The lambda takes name by value because the loop variable is gone by the time a
        // notification arrives. The object is kept as a plain pointer without a retain, so a test
        // should look at it right after the reply that posted it.
        for (const char* name : {"PLAYER_ORDER_CHANGE", "PLAYER_INFO_CHANGE", "commandType:90003"}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this,
                [this, name](engine::Ref* object) {
                    posts_.push_back({name, object});
                },
                name, nullptr);
        }
    }
    void TearDown() override {
        // The observers capture this, so they go before the base fixture is torn down.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        ActionFixture::TearDown();
    }

    void reply(int type, mox::MoxASObject* payload) {
        posts_.clear();
        commands()->handleResponseCommand(type, payload);
    }
    // Decodes a fresh player from the sample record on each call, so changes made to an earlier
    // visited player do not carry over. Setting it in GameData is what makes the dispatcher treat
    // the host as visiting.
    mox::Player* visit(const std::string& name) {
        mox::Player* visited = mox::Player::generateByAmf(sampleRecord(name), nullptr);
        GameData::getInstance()->setVisitedPlayer(visited);
        return visited;
    }
    // The count of 6 and the price of 42 are fixed, and the purchase test's totals depend on them.
    // A buyer is named only for status 2, the one that is read back as kSold.
    static mox::MoxASObject* slotRecord(int position, const std::string& owner, int status, int item = 102) {
        return object({{"position", integer(position)},
                       {"ownName", text(owner)},
                       {"status", integer(status)},
                       {"itemId", integer(item)},
                       {"itemNum", integer(6)},
                       {"gold", integer(42)},
                       {"buyName", text(status == 2 ? "farmer-rich" : "")}});
    }
    int postsOf(const std::string& name) const {
        int n = 0;
        for (const auto& [posted, object] : posts_)
            n += posted == name;
        return n;
    }
    // The slot posted last.
    PlayerOrder* postedSlot() const {
        // Searches from the newest post backwards. The result is null when no slot was posted, so
        // callers first assert that there was one.
        for (auto it = posts_.rbegin(); it != posts_.rend(); ++it) {
            if (it->first == "PLAYER_ORDER_CHANGE")
                return static_cast<PlayerOrder*>(it->second);
        }
        return nullptr;
    }

    mox::Player* host_ = nullptr;
    std::vector<std::pair<std::string, engine::Ref*>> posts_;
};

// A slot's record goes into the slot of its position of the player on screen that owns it (the
// object stays); it is posted whoever owns it.
TEST_F(RoadsideRepliesTest, ASlotRecordChangesOnlyTheOwnersSlotOnScreen) {
    struct Case {
        const char* name;
        int command;
        bool visiting;
        const char* owner;
        bool hostChanged;
        bool visitedChanged;
    };
    // The command matters as well as the owner: with the host's own record while visiting, 90000
    // leaves the host's slot alone, but 91004 still updates it. A record whose owner is neither
    // the host nor the visited player changes no slot.
    const Case cases[] = {
        {"listed at home", 90000, false, "farmer-rich", true, false},
        {"withdrawn at home", 90002, false, "farmer-rich", true, false},
        {"another's at home", 90000, false, "friend-a", false, false},
        {"the host's while visiting", 90000, true, "farmer-rich", false, false},
        {"pushed, the host's at home", 91004, false, "farmer-rich", true, false},
        {"pushed, the host's while visiting", 91004, true, "farmer-rich", true, false},
        {"pushed, the visited's", 91004, true, "friend-a", false, true},
        {"pushed, a third's while visiting", 91004, true, "friend-b", false, false},
        {"pushed, another's at home", 91004, false, "friend-a", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is loaded anew for each case; otherwise item 201 from an earlier case would
        // still be in slot 3 and look like a change.
        host_ = host("rich");
        mox::Player* visited = c.visiting ? visit("friend-a") : nullptr;
        PlayerOrder* hostSlot = host_->getOrderByIndex(3);
        PlayerOrder* visitedSlot = visited ? visited->getOrderByIndex(3) : nullptr;
        // Item 201 serves as the marker: a slot holding it afterwards took the record, and one
        // without it was left alone.
        reply(c.command, slotRecord(3, c.owner, 1, 201));
        EXPECT_EQ(host_->getOrderByIndex(3), hostSlot);
        EXPECT_EQ(hostSlot->itemId == 201, c.hostChanged);
        if (visitedSlot) {
            EXPECT_EQ(visitedSlot->itemId == 201, c.visitedChanged);
        }
        ASSERT_EQ(postsOf("PLAYER_ORDER_CHANGE"), 1);
        EXPECT_EQ(postedSlot()->ownName, c.owner);
        // Ends the visit, so that a following case at home does not still find a visited player.
        GameData::getInstance()->setVisitedPlayer(nullptr);
    }
}

TEST_F(RoadsideRepliesTest, ASlotRecordForAPlayerWithoutSlotsBecomesItsList) {
    // Without a list there is no slot to update, so the record has to create the list. Looking up
    // position 1 then finds item 102, the default of slotRecord.
    host_->playerOrderList = nullptr;
    reply(90000, slotRecord(1, "farmer-rich", 1));
    ASSERT_TRUE(host_->playerOrderList);
    ASSERT_EQ(host_->playerOrderList->count(), 1u);
    EXPECT_EQ(host_->getOrderByIndex(1)->itemId, 102);
}

// The newspaper's listings are other players' slots: the host's own stay as they are.
TEST_F(RoadsideRepliesTest, TheNewspaperReplyFillsTheListingsNeverTheHostsSlots) {
    // A name is put in beforehand to tell replacing from appending: after the reply only friend-a
    // may be left.
    host_->addNeedHelpName("stranger-c");
    reply(90003,
          object({{"orderInfo",
                   object({{"maxCapacity", integer(4)}, {"lastReqOrderTime", integer(1700000000)}})},
                  {"needHelpNameList", array({text("friend-a")})},
                  {"playerOrderList", array({slotRecord(1, "friend-a", 1), slotRecord(2, "friend-b", 1)})}}));
    EXPECT_EQ(host_->orderInfo->lastReqOrderTime, 1700000000);
    EXPECT_EQ(host_->needHelpNames, std::vector<std::string>{"friend-a"});
    ASSERT_TRUE(host_->paperOrderList);
    ASSERT_EQ(host_->paperOrderList->count(), 2u);
    // objectAtIndex counts from 0 in list order, so index 1 is the second listing, whereas
    // getOrderByIndex below goes by the slot's position.
    EXPECT_EQ(static_cast<PlayerOrder*>(host_->paperOrderList->objectAtIndex(1))->ownName, "friend-b");
    ASSERT_EQ(host_->playerOrderList->count(), 3u);
    // The listing for position 1 carries item 102, so finding 101 here shows that it did not land
    // in the host's own slot 1.
    EXPECT_EQ(host_->getOrderByIndex(1)->itemId, 101);
    EXPECT_EQ(postsOf("commandType:90003"), 1);

    // Without the keys: no one asks for help and the newspaper is empty.
    reply(90003, object({}));
    EXPECT_TRUE(host_->needHelpNames.empty());
    ASSERT_TRUE(host_->paperOrderList);
    EXPECT_EQ(host_->paperOrderList->count(), 0u);
    // Unlike the two lists, which a missing key empties, the order info keeps the value from the
    // previous reply.
    EXPECT_EQ(host_->orderInfo->lastReqOrderTime, 1700000000);
    EXPECT_EQ(postsOf("commandType:90003"), 1);
}

TEST_F(RoadsideRepliesTest, APurchaseThatSucceededMovesGoodsAndGoldAndOneThatFailedTips) {
    mox::Player* visited = visit("friend-a");
    reply(90004, object({{"succ", integer(1)}, {"order", slotRecord(1, "friend-a", 2)}}));
    EXPECT_EQ(visited->getOrderByIndex(1)->status, PlayerOrder::kSold);
    // The slot's 6 goods bring item 102 to 18, and its price of 42 takes the gold from 25000 to
    // 24958. The failed purchase below must leave both numbers as they are.
    EXPECT_EQ(host_->getItems(102), 18);
    EXPECT_EQ(host_->gold, 25000 - 42);
    EXPECT_EQ(postsOf("PLAYER_ORDER_CHANGE"), 1);
    EXPECT_EQ(postsOf("PLAYER_INFO_CHANGE"), 1);
    EXPECT_TRUE(tips_->tips.empty());

    // A failed purchase still writes the slot, which turns to sold and is posted, but no goods or
    // gold move, so the player's own change is not posted.
    reply(90004, object({{"succ", integer(0)}, {"order", slotRecord(3, "friend-a", 2)}}));
    EXPECT_EQ(visited->getOrderByIndex(3)->status, PlayerOrder::kSold);
    EXPECT_EQ(host_->getItems(102), 18);
    EXPECT_EQ(host_->gold, 25000 - 42);
    EXPECT_EQ(postsOf("PLAYER_ORDER_CHANGE"), 1);
    EXPECT_EQ(postsOf("PLAYER_INFO_CHANGE"), 0);
    EXPECT_EQ(tips_->tips,
              std::vector<std::string>{getLocalizedString("alreadyBuyByOthers", "已经被其他人购买")});

    // A reply without its slot changes nothing.
    reply(90004, object({{"succ", integer(1)}}));
    EXPECT_EQ(host_->gold, 25000 - 42);
    // Since reply() cleared the record, an empty one means that none of the three observed
    // notifications was sent, even though succ was 1.
    EXPECT_TRUE(posts_.empty());
}

}  // namespace
