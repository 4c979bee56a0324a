/*
 * Fills a tabbed panel with cards from the building and animal tables and lets the player drag a
 * card out onto the map. tabselect does the main work: it refreshes the badges, has fillList
 * gather the rows and builds a new table over them. The shop passes its touches to that table,
 * whose highlight callback notes the card under the finger in highlighted_. touchMoved then
 * chooses between scrolling and celleSelect, which hands the touch to the grid with a preview.
 * keptId_ names a row to scroll to and animate.
 */
#include "views/economy/ShopView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "model/BuildingConfig.h"
#include "model/FeedAnimalConfig.h"
#include "model/Player.h"
#include "platform/AudioManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerSprite.h"
#include "ui/GameView.h"
#include "ui/NumNotifySprite.h"
#include "ui/PageBarWithImage.h"
#include "views/economy/PanelPieces.h"
#include "views/economy/ShowViewTableCell.h"
#include "world/AnimalSprite.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GridLayer.h"

namespace {

// Wider than the 292 of the frame, so that the tab buttons sticking out on the right still count
// as panel in the touch test of touchBegan.
const engine::Size kPanelSize(350, 640);
const engine::Point kPanelAt(-30, 0);
constexpr const char* kFrame = "ui/dialog/002004.png";
const engine::Size kFrameSize(292, 640);
constexpr const char* kHeader = "ui/dialog/015002.png";
const engine::Point kHeaderAt(49, 556);
constexpr const char* kDivider = "ui/dialog/007002.png";
const engine::Point kDividerAt(43, 550);
const engine::Size kDividerSize(232, 1);
constexpr const char* kTabButtons[] = {"ui/dialog/015003a.png", "ui/dialog/015003b.png",
                                       "ui/dialog/015003c.png", "ui/dialog/015003d.png",
                                       "ui/dialog/015003e.png"};
constexpr float kTabButtonX = 281;
// Indexed by tab minus 1, as lower edges. The buttons are anchored at their top, so init adds the
// rise: the first one hangs from 485 + 68 = 553.
constexpr float kTabButtonY[] = {485, 415, 343, 272, 201};
constexpr float kTabButtonRise = 68;
constexpr int kBadgeTag = 1;
constexpr float kBadgeScale = 0.8f;
const engine::Point kBadgeAt(50, 50);
const engine::Point kCarouselAt(36, 437);
// The position in this list is the sub-type it stands for, as showCarousel passes subType_ as the
// index to show.
const std::vector<std::string> kCarouselImages = {
    "ui/dialog/015015a.png", "ui/dialog/015015b.png", "ui/dialog/015015c.png", "ui/dialog/015015d.png",
    "ui/dialog/015015e.png", "ui/dialog/015015f.png", "ui/dialog/015015g.png", "ui/dialog/015015h.png"};
const engine::Point kTableAt(30, 25);
constexpr float kTableHeight = 525;
constexpr float kCarouselHeight = 120;
constexpr float kPressedTabScale = 0.8f;
constexpr float kBouncedTabScale = 1.2f;
constexpr float kTabPressSeconds = 0.2f;
constexpr float kTabSettleSeconds = 0.1f;

// Tutorial sub-stages that use the shop, and the one card each lets the player drag.
struct TutorialCard {
    int subStage;
    int id;
};
constexpr TutorialCard kTutorialCards[] = {{8, 20000}, {101, 10008}, {201, 10009}, {202, 10000}};

// Null until the game state exists, so the callers have to allow for a missing player.
mox::Player* host() {
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

// Gives both row types one sort key. A row of neither type ranks as 0.
int showIndexOf(engine::Ref* row) {
    if (auto* building = dynamic_cast<BuildingConfig*>(row))
        return building->showIndex;
    auto* animal = dynamic_cast<FeedAnimalConfig*>(row);
    return animal ? animal->showIndex : 0;
}

}  // namespace

ShopView::ShopView() = default;
ShopView::~ShopView() = default;

// Builds the frame, the tab buttons and their hidden badges. There is no list yet: the rows and
// the table first appear with a call of tabselect. Images that do not load are skipped, so a tab
// button may be missing.
bool ShopView::init() {
    if (!CustomerLayer::init())
        return false;
    panel_ = engine::Layer::create();
    panel_->setContentSize(kPanelSize);
    panel_->setPosition(kPanelAt);
    addChild(panel_);
    panel_pieces::addStretched(panel_, kFrame, {{0, 0}, kFrameSize});
    if (CustomerSprite* header = CustomerSprite::create(kHeader)) {
        header->setAnchorPoint({0, 0});
        header->setPosition(kHeaderAt);
        panel_->addChild(header);
    }
    if (CustomerSprite* divider = CustomerSprite::create(kDivider)) {
        divider->setAnchorPoint({0, 0});
        divider->setPosition(kDividerAt);
        const engine::Size size = divider->getContentSize();
        // The check avoids dividing by a zero size. The scale is target over image size, so an
        // image 116 wide is stretched by 2 to reach 232.
        if (size.width > 0 && size.height > 0) {
            divider->setScaleX(kDividerSize.width / size.width);
            divider->setScaleY(kDividerSize.height / size.height);
        }
        panel_->addChild(divider);
    }
    for (int tab = 1; tab <= kTabCount; ++tab) {
        CustomerSprite* button = CustomerSprite::create(kTabButtons[tab - 1]);
        if (!button)
            continue;
        button->setAnchorPoint({0, 1});
        button->setPosition(kTabButtonX, kTabButtonY[tab - 1] + kTabButtonRise);
        // The tab number doubles as the child tag, which is how getTabButton finds the button
        // again. Order -1 tucks it behind the frame, which it overlaps by 11 from x 281 to 292.
        panel_->addChild(button, -1, tab);
        if (NumNotifySprite* badge = NumNotifySprite::create(0)) {
            badge->setScale(kBadgeScale);
            badge->setPosition(kBadgeAt);
            badge->setVisible(false);
            button->addChild(badge, 1, kBadgeTag);
        }
    }
    return true;
}

// Null before init has made the panel, and for a tab whose image did not load.
engine::Node* ShopView::getTabButton(int tab) const {
    return panel_ ? panel_->getChildByTag(tab) : nullptr;
}

// --- Tabs -------------------------------------------------------------------------------------------

void ShopView::tabselect(int tab, int subType) {
    // Only the five tabs and their sub-types exist; anything else shows the first tab.
    if (tab < 1 || tab > kTabCount)
        tab = 1;
    if (subType < 0 || subType > kSubTypeCount)
        subType = 0;
    // Stored before the list is built, because fillList and showCarousel read the members and not
    // the arguments.
    tab_ = tab;
    subType_ = subType;
    mox::Player* player = host();
    // The animal tab's badge is never cleared by looking at it.
    if (player && tab != kAnimalTab && player->getNewBuildCount(tab) != 0)
        player->setHasNewBuilding(tab, 0);
    // Runs after the opened tab's count was reset, so that tab's badge disappears in this same
    // pass. The chosen button moves in front of the frame and the others go behind it.
    for (int i = 1; i <= kTabCount; ++i) {
        engine::Node* button = getTabButton(i);
        if (!button)
            continue;
        panel_->reorderChild(button, i == tab ? 1 : -1);
        if (auto* badge = dynamic_cast<NumNotifySprite*>(button->getChildByTag(kBadgeTag))) {
            const int count = player ? player->getNewBuildCount(i) : 0;
            badge->setVisible(count > 0);
            if (count > 0)
                badge->setNum(count);
        }
    }
    fillList();

    // Finds the row named by keptId_. A result of 0 means either the first row or no match, and in
    // both cases the list can stay at its top.
    unsigned kept = 0;
    if (keptId_ > 0) {
        for (unsigned i = 0; i < list_->count(); ++i) {
            auto* row = dynamic_cast<GameConfig*>(list_->objectAtIndex(i));
            if (row && row->gid == keptId_) {
                kept = i;
                break;
            }
        }
    }

    // The table is rebuilt on each call because its height depends on the tab. The carousel is
    // merely hidden, so it still exists when tabselect is running from the carousel's own
    // callback.
    if (table_) {
        table_->removeFromParentAndCleanup(true);
        table_ = nullptr;
    }
    if (carousel_)
        carousel_->setVisible(false);
    float height = kTableHeight;
    if (tab == kDecorationTab) {
        showCarousel();
        // Makes room for the carousel above the list: 525 - 120 leaves 405.
        height -= kCarouselHeight;
    }
    table_ = engine::TableView::create(this, {kCellWidth, height});
    table_->setDirection(engine::ScrollView::Direction::Vertical);
    table_->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    table_->setTableDelegate(this);
    // The shop claims its touches and hands them on.
    table_->setTouchEnabled(false);
    table_->setPosition(kTableAt);
    panel_->addChild(table_);
    table_->reloadData();
    if (kept != 0) {
        // Raising the offset moves the content up, one cell height for each row passed. With cells
        // 100 high and a start of -900, row 4 gives -500. Row 10 would give 100, so it is capped
        // at 0, where the end of the list is in view.
        engine::Point offset =
            table_->getContentOffset() + engine::Point(0, static_cast<float>(kept) * kCellHeight);
        offset.y = std::min(offset.y, 0.0f);
        table_->setContentOffsetInDuration(offset, kScrollToSeconds);
    }
}

// Collects the rows of the current tab. Animals come from their own table and ignore the sub-type;
// buildings must match the tab and, unless the sub-type is 0, the sub-type as well.
void ShopView::fillList() {
    std::vector<engine::Ref*> rows;
    if (tab_ == kAnimalTab) {
        if (engine::Dictionary* table = GameConfig::getConfig(FeedAnimalConfig::kTableName)) {
            for (const auto& entry : *table) {
                if (dynamic_cast<FeedAnimalConfig*>(entry.second))
                    rows.push_back(entry.second);
            }
        }
    } else if (engine::Dictionary* table = GameConfig::getConfig(BuildingConfig::kTableName)) {
        for (const auto& entry : *table) {
            auto* row = dynamic_cast<BuildingConfig*>(entry.second);
            if (row && row->showType == tab_ && (subType_ == 0 || row->checkIsInSubType(subType_)))
                rows.push_back(row);
        }
    }
    // Rows of equal rank keep the table's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](engine::Ref* a, engine::Ref* b) { return showIndexOf(a) < showIndexOf(b); });
    // Created even when no config table was found, so the loops over list_ in the callers meet an
    // empty array and not null.
    list_ = engine::Array::create();
    for (engine::Ref* row : rows)
        list_->addObject(row);
}

// Creates the carousel on the first visit to the decoration tab and reuses it afterwards. If it
// cannot be created, the list still opens, with the space above it left empty.
void ShopView::showCarousel() {
    if (!carousel_) {
        carousel_ = PageBarWithImage::create(getTouchPriority() - kCarouselPriorityStep);
        if (!carousel_)
            return;
        carousel_->setPosition(kCarouselAt);
        panel_->addChild(carousel_);
        carousel_->initWithTarget(engine::menuSelector(this, &ShopView::subItemSelect),
                                  static_cast<int>(kCarouselImages.size()), kCarouselImages);
    }
    carousel_->setVisible(true);
    carousel_->showIndex(subType_);
}

// The carousel sends the chosen page as an Integer, which becomes the sub-type of the current tab.
// Other senders are ignored.
void ShopView::subItemSelect(engine::Ref* sender) {
    if (auto* index = dynamic_cast<engine::Integer*>(sender))
        tabselect(tab_, index->getValue());
}

// Opens the shop at the row with the given id. It selects the tab once to fill list_ and checks
// that the row is really listed, then sets keptId_ and selects again so that the table scrolls
// there. An id matching neither table opens the first tab.
void ShopView::tabSelectByCid(int id) {
    int tab = 1;
    int subType = 0;
    bool found = false;
    if (auto* building = GameConfig::getRow<BuildingConfig>(id);
        building && building->showType >= 1 && building->showType <= kTabCount) {
        // A trial run with sub-type 0, which lists every row of the tab. The final call narrows it
        // to the building's default sub-type.
        tabselect(building->showType, 0);
        for (unsigned i = 0; i < list_->count() && !found; ++i)
            found = list_->objectAtIndex(i) == building;
        if (found) {
            tab = building->showType;
            subType = building->getDefaultSubType(kSubTypeCount);
        }
    }
    // An animal row takes precedence and returns here. If the animal is not listed, its tab stays
    // open without a scroll.
    if (auto* animal = GameConfig::getRow<FeedAnimalConfig>(id)) {
        tabselect(kAnimalTab, 0);
        if (list_->containsObject(animal)) {
            keptId_ = id;
            tabselect(kAnimalTab, 0);
        }
        return;
    }
    if (found)
        keptId_ = id;
    tabselect(tab, subType);
}

// Expects a point in the panel's space and returns 0 when no button is hit. Where two boxes
// overlap, the lower tab number wins.
int ShopView::getClickIndex(const engine::Point& point) const {
    for (int tab = 1; tab <= kTabCount; ++tab) {
        engine::Node* button = getTabButton(tab);
        if (button && button->boundingBox().containsPoint(point))
            return tab;
    }
    return 0;
}

// Shrinks the pressed button. Running actions are stopped and the scale reset first, so fast
// repeated taps do not start from a half-finished size. A pressedTab_ of 0 or -1 means no button.
void ShopView::runDownAction() {
    if (engine::Node* button = pressedTab_ >= 1 ? getTabButton(pressedTab_) : nullptr) {
        button->stopAllActions();
        button->setScale(1);
        button->runAction(engine::ScaleTo::create(kTabPressSeconds, kPressedTabScale));
    }
}

// Plays the release of a chosen tab: from 0.8 up to 1.2 in 0.2 seconds, then back to 1 in 0.1.
void ShopView::runUpAction() {
    if (engine::Node* button = pressedTab_ >= 1 ? getTabButton(pressedTab_) : nullptr) {
        button->stopAllActions();
        button->setScale(kPressedTabScale);
        button->runAction(
            engine::Sequence::create({engine::ScaleTo::create(kTabPressSeconds, kBouncedTabScale),
                                      engine::ScaleTo::create(kTabSettleSeconds, 1)}));
    }
}

// Used when the finger lifts away from the pressed tab: the button returns to full size at once,
// without the bounce.
void ShopView::runUpAction1() {
    if (engine::Node* button = pressedTab_ >= 1 ? getTabButton(pressedTab_) : nullptr) {
        button->stopAllActions();
        button->setScale(1);
    }
}

// --- Table --------------------------------------------------------------------------------------------

engine::Size ShopView::cellSizeForTable(engine::TableView* /*table*/) {
    return {kCellWidth, kCellHeight};
}

unsigned ShopView::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return list_ ? static_cast<unsigned>(list_->count()) : 0;
}

// Reuses a cell the table has let go of and makes one only if there is none. A reused cell still
// carries its old row, so initWithConfig has to run each time. The row named by keptId_ is
// animated to draw the player's eye.
engine::TableViewCell* ShopView::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<ShowViewTableCell*>(table->dequeueCell());
    if (!cell)
        cell = ShowViewTableCell::create();
    auto* row =
        list_ && idx < list_->count() ? dynamic_cast<GameConfig*>(list_->objectAtIndex(idx)) : nullptr;
    cell->initWithConfig(row, tab_);
    if (row && keptId_ > 0 && row->gid == keptId_)
        cell->showAniForWaitClick();
    return cell;
}

// Called by the table when a card is pressed. It records the index that touchMoved needs for a
// drag, and converts the start of the touch from the shop's space through world space into the
// card's.
void ShopView::tableCellHighlight(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    auto* card = dynamic_cast<ShowViewTableCell*>(cell);
    if (!card)
        return;
    highlighted_ = static_cast<int>(card->getIdx());
    card->inSelect(card->convertToNodeSpace(convertToWorldSpace(touchStart_)));
}

void ShopView::tableCellUnhighlight(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    if (auto* card = dynamic_cast<ShowViewTableCell*>(cell))
        card->unSelect();
}

// --- Touch and hand-off ---------------------------------------------------------------------------------

bool ShopView::tutorialAllows(int subStage) {
    return std::any_of(std::begin(kTutorialCards), std::end(kTutorialCards),
                       [subStage](const TutorialCard& card) { return card.subStage == subStage; });
}

// Outside the tutorial, below sub-stage 1, any card may be dragged. Within it the pair has to
// match: sub-stage 101 allows id 10008 and refuses 10009, which belongs to 201.
bool ShopView::tutorialAllowsDrag(int subStage, int id) {
    if (subStage < 1)
        return true;
    return std::any_of(std::begin(kTutorialCards), std::end(kTutorialCards),
                       [&](const TutorialCard& card) { return card.subStage == subStage && card.id == id; });
}

bool ShopView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    touchStart_ = convertToNodeSpace(touch->getLocation());
    // Beside the panel the map and the HUD take the touch.
    if (!panel_->boundingBox().containsPoint(touchStart_))
        return false;
    // Has to be cleared before the table gets the touch, as the highlight callback may set it
    // during that call. touchStart_ is set earlier for the same reason.
    highlighted_ = -1;
    const int subStage = TutoLayerSeam::get()->subStage;
    if (subStage < 1) {
        // Tabs react only outside the tutorial; during it the touch can still reach the list in
        // the listed sub-stages.
        pressedTab_ = getClickIndex(panel_->convertToNodeSpace(touch->getLocation()));
        runDownAction();
    } else if (!tutorialAllows(subStage)) {
        return false;
    }
    if (table_)
        table_->touchBegan(touch, event);
    return true;
}

// Passes the move to the table, then decides what the drag means. The reference keeps the shop
// alive to the end of the call, since celleSelect can lead to its removal.
void ShopView::touchMoved(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<ShopView> self(this);
    if (table_)
        table_->touchMoved(touch, event);
    if (highlighted_ < 0 || !table_)
        return;
    const engine::Point d = convertToNodeSpace(touch->getLocation()) - touchStart_;
    // The vertical test comes first, so a diagonal drag counts as scrolling. With a distance of
    // 20, a move of (30, 25) scrolls, while (30, 10) pulls the card out. Only a move to the right
    // hands off.
    if (std::fabs(d.y) > kDragDistance) {
        // The finger scrolls the list: no hand-off for the rest of this touch.
        if (auto* card =
                dynamic_cast<ShowViewTableCell*>(table_->cellAtIndex(static_cast<unsigned>(highlighted_))))
            card->unSelect();
        highlighted_ = -1;
    } else if (d.x > kDragDistance) {
        celleSelect(table_, table_->cellAtIndex(static_cast<unsigned>(highlighted_)), touch);
    }
}

// Turns a dragged card into a preview on the map. The drag must have begun on the card's picture
// and be allowed by the tutorial, and a grid must exist; until these checks pass nothing changes
// and the touch stays with the shop.
void ShopView::celleSelect(engine::TableView* /*table*/, engine::TableViewCell* cell, engine::Touch* touch) {
    auto* card = dynamic_cast<ShowViewTableCell*>(cell);
    if (!card || !touch || !card->isClickInImage(card->convertToNodeSpace(convertToWorldSpace(touchStart_))))
        return;
    GameConfig* row = card->getConfig();
    if (!tutorialAllowsDrag(TutoLayerSeam::get()->subStage, row->gid))
        return;
    mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
    if (!grid)
        return;
    // Entering add mode removes this shop from inside its own touch.
    engine::RefPtr<ShopView> self(this);
    engine::RefPtr<GameConfig> chosen(row);
    // Cleared so that a further move of this touch does not start a second hand-off.
    highlighted_ = -1;
    engine::Director::getInstance()->getTouchDispatcher()->handOverTouch(touch, grid);
    const engine::Point screen = touch->getLocation();
    // The tab is read from the card, which knows the kind of row it was filled with. The cast then
    // has to agree, or no preview is made.
    if (card->getTab() == kAnimalTab) {
        auto* animal = dynamic_cast<FeedAnimalConfig*>(chosen.get());
        AnimalSprite* preview = animal ? AnimalSprite::createAnimalSprite(animal) : nullptr;
        if (!preview)
            return;
        preview->initWithConfig(animal);
        grid->addNewAnimal(preview, screen);
    } else {
        auto* building = dynamic_cast<BuildingConfig*>(chosen.get());
        BuildingLayer* preview = building ? BuildingManager::createBuildByConfig(building) : nullptr;
        if (!preview)
            return;
        preview->initWithBuildConfig(building);
        AudioManager::getInstance()->addSoundToList(kBuySound);
        grid->addNewBuild(preview, screen);
    }
    // Comes after the preview has been added, so the grid starts its own touch handling with the
    // new piece in place and the same finger can carry on.
    grid->touchBeganHandler(touch, nullptr);
}

// Outside the tutorial a tab is chosen only if the finger lifts over the button it pressed;
// otherwise the button just returns to its size.
void ShopView::touchEnded(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<ShopView> self(this);
    if (TutoLayerSeam::get()->subStage < 1) {
        const int index = getClickIndex(panel_->convertToNodeSpace(touch->getLocation()));
        if (index > 0 && index == pressedTab_) {
            tabselect(index, 0);
            runUpAction();
        } else {
            runUpAction1();
        }
        // Cleared after tabselect, which may still scroll to the kept row. From here on, newly
        // filled cells no longer animate it.
        keptId_ = 0;
        pressedTab_ = -1;
    }
    if (table_)
        table_->touchEnded(touch, event);
}

// Shares the end path, so a pressed tab gets its size back and the table is released from the
// touch.
void ShopView::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}
