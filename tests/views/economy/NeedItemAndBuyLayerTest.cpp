// The material row on the rich farm: three columns at most, a done mark for what is owned, a buy
// button for what is missing, and none for an id without an item row.
#include "views/economy/NeedItemAndBuyLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/LabelTTF.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/ItemNameWithNum.h"
#include "ui/NumWithIconLayer.h"

namespace {

using economy_test::FarmWindowsFixture;

class NeedItemAndBuyLayerTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadFarm("rich");
        row_ = NeedItemAndBuyLayer::create(-900000);
        scene()->addChild(row_);
    }
    void fill(const char* need) {
        row_->clear();
        row_->initWithDict(ConsumeHelper::getInstance()->getMaterialDict(need), row_, nullptr);
    }
    NeedItemAndBuyLayer* row_ = nullptr;
};

TEST_F(NeedItemAndBuyLayerTest, FourEntriesShowThreeColumnsWithMarksAndPricedButtons) {
    // 811: 2 owned of 2; 812 none of 4; 813 none of 1; 801 is a fourth entry.
    fill("811:2;812:4;813:1;801:1");
    const auto& columns = row_->getColumns();
    ASSERT_EQ(columns.size(), 3u);
    const float xs[] = {0, 96, 192};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_FLOAT_EQ(columns[i].icon->getPositionX(), xs[i]);
        EXPECT_FLOAT_EQ(columns[i].icon->getPositionY(), NeedItemAndBuyLayer::kIconY);
    }
    EXPECT_NE(columns[0].done, nullptr);  // have equal to need
    EXPECT_EQ(columns[0].buy, nullptr);
    ASSERT_NE(columns[1].buy, nullptr);
    EXPECT_EQ(columns[1].buy->getItemId(), 812);
    EXPECT_EQ(columns[1].buy->getCount(), 4);
    EXPECT_EQ(columns[1].buy->getPriceTag()->getNum(), 20);  // 4 x 5
    EXPECT_FLOAT_EQ(columns[1].buy->getPositionX(), 96);
    EXPECT_EQ(columns[2].buy->getCount(), 1);
    EXPECT_EQ(columns[0].icon->getHaveLabel()->getString(), "2");
}

// Gold, premium money and experience have no item rows once the sample's rows are gone: their column
// shows the picture with have and need, never a priced button; an unknown id the default picture.
TEST_F(NeedItemAndBuyLayerTest, IdsWithoutItemRowsGetNoBuyButton) {
    engine::Dictionary* items = GameConfig::getConfig(ItemConfig::kTableName);
    for (const char* id : {"1", "2", "3"})
        items->removeObjectForKey(id);
    fill("1:999999;3:500;99999:1");
    const auto& columns = row_->getColumns();
    ASSERT_EQ(columns.size(), 3u);
    for (const auto& column : columns) {
        SCOPED_TRACE(column.id);
        EXPECT_EQ(column.buy, nullptr);
        EXPECT_EQ(column.done, nullptr);
        EXPECT_NE(column.icon->getIcon(), nullptr);
    }
    EXPECT_EQ(ItemNameWithNum::itemImage(1), "var/item/1.png");
    EXPECT_EQ(ItemNameWithNum::itemImage(99999), GameConfig::kDefaultImage);
    EXPECT_EQ(columns[0].icon->getHaveLabel()->getString(), "25000");
}

}  // namespace
