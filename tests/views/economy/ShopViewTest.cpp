// The shop: its tabs and cards from the tables, the drag of a card's picture that hands the finger to
// the map (against the in-process loopback game server with the rich sample farm), the tutorial's
// single card, the edge cases of listing and opening, and the cards' descriptions fitting in every language.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Integer.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/FeedAnimalConfig.h"
#include "platform/I18nLocal.h"
#include "tests/views/economy/EconomyFixture.h"
#include "ui/ItemNameWithNum.h"
#include "ui/NumNotifySprite.h"
#include "ui/PageBarWithImage.h"
#include "world/LabelText.h"

namespace {

using namespace economy_test;

constexpr int kFlowerBed = 10037;
constexpr int kStreetLamp = 10039;
constexpr int kStoredLamp = 150;
constexpr int kFeedMill = 10009;
constexpr int kChicken = 20000;
constexpr int kCow = 20002;
constexpr int kRichCoop = 130;

class ShopViewTest : public EconomyFixture {
protected:
    // The commands the server received that start with the text.
    std::vector<std::string> receivedWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& text : received()) {
            if (text.rfind(prefix, 0) == 0)
                found.push_back(text);
        }
        return found;
    }
    // Drags a card's picture 51 points to the right: true when the map took the finger over.
    bool handOff(int id) {
        ShowViewTableCell* cell = card(id);
        EXPECT_NE(cell, nullptr) << id;
        if (!cell)
            return false;
        pressAndMove(pictureOf(cell), {51, 0}, 1);
        return grid_->getMode() == mox::GridLayer::kAddMode;
    }
    static std::string placed(const std::string& type, int what, const engine::Point& tile) {
        return type + "|" + std::to_string(what) + "," + std::to_string(static_cast<int>(tile.x)) + "," +
               std::to_string(static_cast<int>(tile.y)) + ",0";
    }
};

TEST_F(ShopViewTest, CardsDraggedToTheMapArePaidAndPlacedThere) {
    loadFarm("rich");
    connectLoopback();
    const engine::Point spot = freeSpot(2, 2);
    centreOn(static_cast<int>(spot.x), static_cast<int>(spot.y));
    stepFrames(1);

    // The flower bed: a 51-point move to the right hands the finger to the map, with the buy sound;
    // the shop closes from inside its own touch and the drop pays and places the bed.
    openShop(kFlowerBed);
    ASSERT_EQ(shop()->getCurTab(), 5);
    ASSERT_TRUE(handOff(kFlowerBed));
    EXPECT_EQ(home_->getShopView(), nullptr);
    EXPECT_TRUE(played(ShopView::kBuySound));
    touchMoved(screenOf(static_cast<int>(spot.x), static_cast<int>(spot.y)));
    touchEnded(screenOf(static_cast<int>(spot.x), static_cast<int>(spot.y)));
    ASSERT_TRUE(settle());
    EXPECT_EQ(receivedWith("10000|"), std::vector<std::string>{placed("10000", kFlowerBed, spot)});

    // The street lamp waiting in storage shows its stock instead of a price and is placed from there.
    openShop(kStreetLamp);
    ShowViewTableCell* lamp = card(kStreetLamp);
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(lamp->getStockLabel(), nullptr);
    EXPECT_TRUE(lamp->getStockLabel()->isVisible());
    EXPECT_EQ(lamp->getPriceLayer()->getChildrenCount(), 0u);
    const engine::Point lampSpot = freeSpot(1, 1);
    ASSERT_TRUE(handOff(kStreetLamp));
    touchMoved(screenOf(static_cast<int>(lampSpot.x), static_cast<int>(lampSpot.y)));
    touchEnded(screenOf(static_cast<int>(lampSpot.x), static_cast<int>(lampSpot.y)));
    ASSERT_TRUE(settle());
    EXPECT_EQ(receivedWith("10011|"), std::vector<std::string>{placed("10011", kStoredLamp, lampSpot)});

    // A chick dropped on the coop.
    centreOn(55, 59);
    stepFrames(1);
    openShop(kChicken);
    ASSERT_EQ(shop()->getCurTab(), 2);
    ASSERT_TRUE(handOff(kChicken));
    touchMoved(screenOf(55, 59));
    touchEnded(screenOf(55, 59));
    ASSERT_TRUE(settle());
    EXPECT_EQ(receivedWith("20000|"), std::vector<std::string>{"20000|20000," + std::to_string(kRichCoop)});

    // The feed mill is at its limit: grey, and it stays in the shop.
    openShop(kFeedMill);
    ShowViewTableCell* mill = card(kFeedMill);
    ASSERT_NE(mill, nullptr);
    EXPECT_FALSE(mill->isDragable());
    EXPECT_TRUE(mill->getPicture()->isGray());
    EXPECT_EQ(labelText(mill->getOwnedLabel()), "1/1");
    EXPECT_FALSE(handOff(kFeedMill));
    touchEnded(pictureOf(mill) + engine::Point(51, 0));
    EXPECT_NE(home_->getShopView(), nullptr);
}

TEST_F(ShopViewTest, OnlyARightwardDragThatBeganOnThePictureHandsOff) {
    loadFarm("rich");
    struct Case {
        const char* what;
        bool onText;
        std::vector<engine::Point> moves;
    };
    const std::vector<Case> cases = {
        {"a drift of 51 up first, then right", false, {{10, 51}, {60, 51}}},
        {"a drift of 51 down first", false, {{0, -51}, {60, -40}}},
        {"a leftward move", false, {{-60, 0}}},
        {"a press on the text", true, {{60, 0}}},
        {"a move of 50 to the right", false, {{50, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openShop(kFlowerBed);
        ShowViewTableCell* bed = card(kFlowerBed);
        ASSERT_NE(bed, nullptr);
        const engine::Point from = c.onText ? textOf(bed) : pictureOf(bed);
        touchBegan(from);
        for (const engine::Point& by : c.moves)
            touchMoved(from + by);
        EXPECT_EQ(grid_->getMode(), mox::GridLayer::kNormalMode);
        touchEnded(from + c.moves.back());
        EXPECT_NE(home_->getShopView(), nullptr);
    }
    // 51 to the right with a vertical drift of 50 still hands off.
    openShop(kFlowerBed);
    const engine::Point bed = pictureOf(card(kFlowerBed));
    pressAndMove(bed, {51, 50}, 1);
    EXPECT_EQ(grid_->getMode(), mox::GridLayer::kAddMode);
    touchCancelled(bed + engine::Point(51, 50));
}

TEST_F(ShopViewTest, OpeningOnAnIdShowsItsTabScrolledToItsPulsingCard) {
    loadFarm("rich");
    struct Case {
        int id, tab, subType, kept;
    };
    for (const Case& c : std::vector<Case>{{kCow, 2, 0, kCow},
                                           {99999, 1, 0, 0},
                                           {1000, 1, 0, 0},  // a building the shop never lists
                                           {kStreetLamp, 5, 1, kStreetLamp},
                                           {10001, 1, 1, 10001}}) {
        SCOPED_TRACE(c.id);
        ShopView* view = openShop(c.id);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getCurTab(), c.tab);
        EXPECT_EQ(view->getCurSubType(), c.subType);
        EXPECT_EQ(view->getFocusCid(), c.kept);
        if (c.kept == 0)
            continue;
        seconds(0.6);  // the scroll to the card
        ShowViewTableCell* cell = card(c.kept);
        ASSERT_NE(cell, nullptr);
        EXPECT_GT(cell->getPicture()->numberOfRunningActions(), 0u);
    }
    // The cow's row is the second of tab 2: the list scrolled by one card.
    ShopView* view = openShop(kCow);
    seconds(0.6);
    const float top =
        view->getTable()->getViewSize().height -
        static_cast<float>(view->numberOfCellsInTableView(view->getTable())) * ShopView::kCellHeight;
    EXPECT_FLOAT_EQ(view->getTable()->getContentOffset().y, top + ShopView::kCellHeight);
}

TEST_F(ShopViewTest, TabsListTheirRowsAndClearTheirBadge) {
    loadFarm("rich");
    host_->setHasNewBuilding(3, 2);
    host_->setHasNewBuilding(2, 1);
    ShopView* view = openShop(0);
    EXPECT_EQ(view->getCurTab(), 1);
    // The pens stand beside the farmland.
    EXPECT_EQ(listed(), (std::vector<int>{10000, 10001, 10002, 10003, 10004, 10005}));
    auto* badge3 = dynamic_cast<NumNotifySprite*>(view->getTabButton(3)->getChildByTag(1));
    ASSERT_NE(badge3, nullptr);
    EXPECT_TRUE(badge3->isVisible());
    EXPECT_EQ(badge3->getNum(), 2);

    // A press and release on tab 3's button selects it and clears its count; tab 2 keeps its own.
    tap(tabButton(3));
    EXPECT_EQ(view->getCurTab(), 3);
    EXPECT_NE(engine::UserDefault::getInstance()->getStringForKey("NotifyNewBuild").find("3:0"),
              std::string::npos);
    EXPECT_FALSE(badge3->isVisible());
    tap(tabButton(2));
    EXPECT_EQ(view->getCurTab(), 2);
    EXPECT_EQ(host_->getNewBuildCount(2), 1);
    // Pressing one tab and lifting on another selects neither.
    touchBegan(tabButton(4));
    touchEnded(tabButton(5));
    EXPECT_EQ(view->getCurTab(), 2);

    struct Case {
        int tab, subType;
        std::vector<int> ids;
    };
    for (const Case& c : std::vector<Case>{
             // Equal ranks (10) keep the table's order.
             {5,
              1,
              {10037, 10038, 10039, 10040, 10041, 10044, 10047, 10053, 10054, 10055, 10056, 10057, 10059,
               10058}},
             {5, 2, {10049, 10050, 10051, 10052}},
             {5, 3, {10061}},
             {5, 7, {10065}},
             {7, 0, {10000, 10001, 10002, 10003, 10004, 10005}},  // no such tab: the first
         }) {
        SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.subType));
        view->tabselect(c.tab, c.subType);
        EXPECT_EQ(listed(), c.ids);
    }
    view->tabselect(5, 0);
    EXPECT_EQ(listed().size(), 23u);
    ASSERT_NE(view->getCarousel(), nullptr);
    EXPECT_TRUE(view->getCarousel()->isVisible());
    EXPECT_FLOAT_EQ(view->getTable()->getViewSize().height, 405);
    // The carousel's choice of index 3 shows sub-type 3.
    view->subItemSelect(engine::Integer::create(3));
    EXPECT_EQ(listed(), std::vector<int>{10061});
    view->tabselect(4, 0);
    EXPECT_FALSE(view->getCarousel()->isVisible());
    EXPECT_FLOAT_EQ(view->getTable()->getViewSize().height, 525);
}

TEST_F(ShopViewTest, CardsShowTheirPriceLockAndLimit) {
    loadFarm("rich");
    host_->level = 5;
    ShopView* view = openShop(0);
    view->tabselect(5, 0);
    // A locked row: grey, its unlock level, no owned count.
    ShowViewTableCell* lamp = card(10040);
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->isUnlocked());
    EXPECT_TRUE(lamp->getPicture()->isGray());
    EXPECT_FALSE(lamp->getOwnedLabel()->isVisible());
    EXPECT_NE(lamp->getDesc()->getString().find('6'), std::string::npos);
    // No limit: no owned count, draggable; the price's icon stands at the right edge.
    ShowViewTableCell* bed = card(kFlowerBed);
    ASSERT_NE(bed, nullptr);
    EXPECT_FALSE(bed->getOwnedLabel()->isVisible());
    EXPECT_TRUE(bed->isDragable());
    ASSERT_EQ(bed->getPriceLayer()->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(bed->getPriceLayer()->getChildren()[0]->getPositionX(), 110 - 28);

    // A row without a price shows none.
    GameConfig::getRow<BuildingConfig>(kFlowerBed)->material.clear();
    view->tabselect(5, 0);
    EXPECT_EQ(card(kFlowerBed)->getPriceLayer()->getChildrenCount(), 0u);
}

TEST_F(ShopViewTest, ATutorialStepLetsOnlyItsCardBeDragged) {
    loadFarm("new");
    host_->level = 10;
    struct Case {
        int subStage;
        int allowed;  // 0: none
    };
    const std::vector<int> candidates = {kChicken, 10008, kFeedMill, 10000};
    for (const Case& c :
         std::vector<Case>{{8, kChicken}, {101, 10008}, {201, kFeedMill}, {202, 10000}, {5, 0}}) {
        for (int id : candidates) {
            SCOPED_TRACE(std::to_string(c.subStage) + " " + std::to_string(id));
            tutorial_->subStage = 0;
            openShop(id);
            tutorial_->subStage = c.subStage;
            const int tab = shop()->getCurTab();
            const engine::Point at = pictureOf(card(id));
            EXPECT_EQ(handOff(id), id == c.allowed);
            touchCancelled(at + engine::Point(51, 0));
            EXPECT_EQ(grid_->getMode(), mox::GridLayer::kNormalMode);
            if (home_->getShopView()) {
                // The tab buttons are inert.
                tap(tabButton(tab == 4 ? 5 : 4));
                EXPECT_EQ(shop()->getCurTab(), tab);
            }
        }
    }
    tutorial_->subStage = 0;
    EXPECT_TRUE(queued().size() <= 1u) << "nothing was bought";
}

// Every card the shop lists keeps its description inside the card's box in each language: a longer
// text would spill over the title and the price.
TEST_F(ShopViewTest, EveryListedCardsDescriptionFitsItsBoxInEachLanguage) {
    loadFarm("rich");
    std::vector<GameConfig*> listed;
    for (const auto& entry : GameConfig::getConfig(BuildingConfig::kTableName)->snapshot()) {
        auto* building = dynamic_cast<BuildingConfig*>(entry.second);
        if (building && building->showType != 0)
            listed.push_back(building);
    }
    for (const auto& entry : GameConfig::getConfig(FeedAnimalConfig::kTableName)->snapshot())
        listed.push_back(dynamic_cast<GameConfig*>(entry.second));
    ASSERT_GT(listed.size(), 2u);

    ShowViewTableCell* cell = ShowViewTableCell::create();
    const engine::Size box = cell->getDesc()->getDimensions();
    const float fontSize = cell->getDesc()->getFontSize();
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        std::ifstream in(
            std::string(FARM_SOURCE_DIR) + "/content/strings/" + language + "/Localizable.strings",
            std::ios::binary);
        mox::I18nLocal::Table strings;
        mox::I18nLocal::parseStrings(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), strings);
        for (GameConfig* row : listed) {
            ASSERT_NE(row, nullptr);
            const std::string key = std::string(row->tableName) + ":desc:" + std::to_string(row->gid);
            const auto text = strings.find(key);
            if (text == strings.end())
                continue;  // a missing text is the strings check's to report
            // Wrapped at the box's width, the text grows downwards as far as it needs.
            engine::LabelTTF* wrapped = engine::LabelTTF::create(
                text->second, FONT_ZH_USE, fontSize, {box.width, 0}, engine::TextHAlignment::Center);
            EXPECT_LE(wrapped->getContentSize().height, box.height)
                << key << " in " << language << ": \"" << text->second << "\"";
        }
    }
}

}  // namespace
