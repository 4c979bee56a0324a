/*
 * Checks the shop's slot capacity, its advertisement and refresh prices, and the copying of one
 * order onto another. A host player with a chosen number of friends is put in place first, because
 * capacity and slot names are worked out from the host. The price cases then set a stored start
 * time relative to the fixed clock and read what remains.
 */
#include "model/PlayerOrderInfo.h"

#include <gtest/gtest.h>

#include "model/PlayerFriendInfo.h"
#include "model/PlayerOrder.h"
#include "tests/model/PlayerFixture.h"

using amftree::array;
using amftree::integer;
using amftree::object;
using amftree::text;

namespace {

class PlayerOrderInfoTest : public PlayerFixture {
protected:
    // Gives the host its name and friends before the shop is generated; the shop record itself
    // carries nothing but a base capacity of 4.
    PlayerOrderInfo* shopOf(int friends) {
        mox::Player* player = bareHost(10);
        player->name = "me";
        std::vector<mox::MoxASObject*> names;
        for (int i = 0; i < friends; ++i)
            names.push_back(
                text(std::string("f").append(std::to_string(i))));  // not "f" + text: GCC 12 false overlap
        player->friendInfo = PlayerFriendInfo::generateByAmf(object({{"friendList", array(names)}}));
        return PlayerOrderInfo::generateByAmf(object({{"maxCapacity", integer(4)}}));
    }
};

// Friend slots open at 1, 5 and 10 friends.
TEST_F(PlayerOrderInfoTest, FriendSlots) {
    struct Case {
        int friends;
        int capacity;
        const char* hint;
    };
    // With 5 friends the slots at 1 and 5 are open, so 4 + 2 = 6, and the hint counts the 5
    // friends still missing to reach 10. At 12 friends all three are open: 7, and no hint.
    for (Case c : {Case{0, 4, "Add a friend to unlock"}, Case{5, 6, "5 more\n friends to \nunlock!"},
                   Case{12, 7, ""}}) {
        PlayerOrderInfo* info = shopOf(c.friends);
        EXPECT_EQ(info->curCapacity(), c.capacity) << c.friends;
        EXPECT_EQ(info->extDesc(), c.hint) << c.friends;
    }
}

TEST_F(PlayerOrderInfoTest, AdvertisementAndRefreshPrices) {
    PlayerOrderInfo* info = shopOf(0);
    const int now = static_cast<int>(kNow);
    // Ad cool time 300 s at 60 s per unit.
    for (auto [left, price] : {std::pair{61, 2}, {0, 0}}) {
        // Leaves the given seconds of the 300 to run. A started unit is charged whole, so 61 s
        // cost 2, while 0 s cost nothing.
        info->lastAdTime = now - 300 + left;
        EXPECT_EQ(info->nextFreeAdRetainTime(), left);
        EXPECT_EQ(info->speedUpCoolTimeNeedMoney(), price) << left;
    }
    // Refresh every 120 s, 60 s per unit, capped at 3, at least 1.
    for (auto [wait, price] : {std::pair{250, 3}, {30, 1}, {0, 1}}) {
        // A wait of 250 s is 5 started units, cut to 3.
        info->lastReqOrderTime = now - 120 + wait;
        EXPECT_EQ(info->speedUpRefreshNeedMoney(), price) << wait;
    }
}

TEST_F(PlayerOrderInfoTest, SlotsKeepTheirIdentityWhenCopied) {
    // The returned shop is not used; the call is needed for the host named "me", from which the
    // empty slot takes its name.
    shopOf(0);
    PlayerOrder* slot = PlayerOrder::createEmptyOrder(2);
    EXPECT_EQ(slot->name, "me_order_2");
    EXPECT_TRUE(slot->isCurPlayerOrder());
    EXPECT_EQ(slot->createTime, static_cast<int>(kNow));
    slot->gid = 7;
    PlayerOrder* other = PlayerOrder::generateByAmf(object({{"gid", integer(9)},
                                                            {"name", text("x_order_1")},
                                                            {"itemId", integer(101)},
                                                            {"status", integer(2)},
                                                            {"ownName", text("x")}}));
    slot->changeByOrder(other);
    // The copy brings over item and owner but leaves the slot's own gid and name alone.
    EXPECT_EQ(slot->gid, 7);
    EXPECT_EQ(slot->name, "me_order_2");
    EXPECT_EQ(slot->itemId, 101);
    EXPECT_TRUE(slot->isOwnByName("x"));
    slot->changeToEmptyOrder();
    EXPECT_EQ(slot->status, PlayerOrder::kEmpty);
    EXPECT_EQ(slot->itemId, 0);
}

}  // namespace
