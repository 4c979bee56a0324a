/*
 * Shows a list of items as a strip of cells, one page at a time, with a pager below when they need
 * more than one page. A new list rebuilds all child nodes through refreshView; turning a page only
 * refills the existing cells and moves the marker. The layer takes no touches for its cells
 * itself: its owner asks inTouchItem which item lies under a screen point, while the pager's
 * buttons have a menu of their own. The list is shared, not copied, so the page count stays as it
 * was until the next rebuild.
 */
#include "world/ItemSelectListLayer.h"

#include "engine/base/Array.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "model/ItemConfig.h"
#include "model/Player.h"
#include "platform/AudioManager.h"
#include "state/GameData.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"

namespace {

constexpr int kAnimalOrObstacleMode = 1;
constexpr int kMarkerZ = 1;

// Tests for the game data before asking for it, and reports 0 when there is no data or no player,
// so the cells can still be filled.
int hostCount(int id) {
    mox::Player* player = GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
    return player ? player->getItems(id) : 0;
}

}  // namespace

ItemSelectListLayer::ItemSelectListLayer() = default;
ItemSelectListLayer::~ItemSelectListLayer() = default;

bool ItemSelectListLayer::init() {
    if (!CustomerLayer::init())
        return false;
    setTouchEnabled(false);  // the overlay routes the touches
    // An empty list from the start lets refreshView count the items before any list has been
    // given.
    items_ = engine::Array::create();
    return true;
}

void ItemSelectListLayer::initWithItemList(engine::Array* items, int mode) {
    // A null list becomes an empty one, which leaves no cells and no pager.
    items_ = items ? items : engine::Array::create();
    mode_ = mode;
    refreshView();
}

void ItemSelectListLayer::refreshView() {
    removeAllChildren();
    // These refer to the children just removed, so they are reset before anything can use them.
    // Without this, showPage would go on filling old cells and placing the marker by old dots.
    cells_.clear();
    dots_.clear();
    marker_ = nullptr;
    pager_ = nullptr;
    currentPage_ = 0;
    const int n = static_cast<int>(items_->count());
    // Rounds up: with a page size of 4, 9 items would give (9 + 3) / 4 = 3 pages, and an empty
    // list gives 0.
    pageCount_ = (n + kItemsPerPage - 1) / kItemsPerPage;
    // A list shorter than one page narrows the strip to its items. A longer one keeps full width
    // on its last page too, where the spare cells are hidden.
    cellsPerPage_ = n >= kItemsPerPage ? kItemsPerPage : n;

    const float width = static_cast<float>(cellsPerPage_) * kCellWidth;
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create(kBackground)) {
        back->setPreferredSize(engine::Size(width, kCellHeight));
        back->setAnchorPoint(engine::Point(0, 0));
        back->setPosition(0, kCellsY);
        addChild(back);
    }
    for (int i = 0; i < cellsPerPage_; ++i) {
        ItemNameWithNum* cell = ItemNameWithNum::create();
        cell->setContentSize(engine::Size(kCellWidth, kCellHeight));
        cell->setPosition(static_cast<float>(i) * kCellWidth, kCellsY);
        addChild(cell);
        cells_.push_back(cell);
    }
    // Must come before buildPager, which centres the pager by this width.
    setContentSize(engine::Size(width, kStripHeight));
    if (pageCount_ > 1)
        buildPager();
    if (n > 0)
        showPage(0);
}

// Lays the pager out from left to right: previous button, one dot per page, next button. Its width
// is known only once the next button is placed, so the centring comes last.
void ItemSelectListLayer::buildPager() {
    pager_ = engine::Layer::create();
    auto callback = [this](engine::Ref* sender) { menuCallback(sender); };
    MenuItemSingleImage* previous = MenuItemSingleImage::create(kPreviousPicture, callback);
    previous->setTag(kPreviousTag);
    previous->setAnchorPoint(engine::Point(0, 0));
    previous->setPosition(0, 0);
    for (int page = 0; page < pageCount_; ++page) {
        if (engine::Sprite* dot = engine::Sprite::create(kDotPicture)) {
            dot->setAnchorPoint(engine::Point(0, 0));
            dot->setPosition(kFirstDotX + kDotStep * static_cast<float>(page), kDotY);
            pager_->addChild(dot);
            dots_.push_back(dot);
        }
    }
    marker_ = engine::Sprite::create(kMarkerPicture);
    if (marker_) {
        marker_->setAnchorPoint(engine::Point(0, 0));
        marker_->setPosition(kFirstDotX, kDotY);
        pager_->addChild(marker_, kMarkerZ);
    }
    MenuItemSingleImage* next = MenuItemSingleImage::create(kNextPicture, callback);
    next->setTag(kNextTag);
    next->setAnchorPoint(engine::Point(0, 0));
    // One step past the last dot: with 3 pages the dots stand at 0, 1 and 2 steps from kFirstDotX
    // and the button at 3.
    const float nextX = kFirstDotX + kDotStep * static_cast<float>(pageCount_);
    next->setPosition(nextX, 0);
    engine::Menu* menu = engine::Menu::createWithItems({previous, next});
    menu->setPosition(0, 0);
    // The layer's priority is read here, when the pager is built, so it has to be set before the
    // list is given.
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityStep);
    pager_->addChild(menu);
    const engine::Size nextSize = next->getContentSize();
    pager_->setContentSize(engine::Size(nextX + nextSize.width, nextSize.height));
    // Centred under the cells.
    pager_->setPosition((getContentSize().width - pager_->getContentSize().width) / 2, 0);
    addChild(pager_);
}

// Wraps at both ends: with 3 pages, -1 shows page 2 and 3 shows page 0. The early return for an
// empty list also keeps the remainder below from dividing by zero.
void ItemSelectListLayer::showPage(int page) {
    if (pageCount_ <= 0)
        return;
    if (page < 0)
        page = pageCount_ - 1;
    currentPage_ = page % pageCount_;
    // A dot whose picture failed to load is not in the list, so the index is checked against the
    // dots and not the page count.
    if (marker_ && currentPage_ < static_cast<int>(dots_.size()))
        marker_->setPosition(dots_[currentPage_]->getPosition());
    const int n = static_cast<int>(items_->count());
    for (int j = 0; j < static_cast<int>(cells_.size()); ++j) {
        ItemNameWithNum* cell = cells_[j];
        const int index = currentPage_ * kItemsPerPage + j;
        // Positions past the end of the list, and entries that are not items, give null and hide
        // their cell.
        auto* item = index < n ? dynamic_cast<ItemConfig*>(items_->objectAtIndex(index)) : nullptr;
        cell->setVisible(item != nullptr);
        if (!item)
            continue;
        if (mode_ == kAnimalOrObstacleMode)
            cell->initWithItemAndNumForSelect1(item->gid, hostCount(item->gid));
        else
            cell->initWithItemAndNumForSelect(item->gid, hostCount(item->gid));
        // Set again after filling, so that the box inTouchItem tests is a full cell whatever size
        // the filling left.
        cell->setContentSize(engine::Size(kCellWidth, kCellHeight));
    }
}

void ItemSelectListLayer::showNextPage() {
    showPage(currentPage_ + 1);
}

// Goes to the page before the current one; the final page comes up only by wrapping from the
// first.
void ItemSelectListLayer::showLastPage() {
    showPage(currentPage_ - 1);
}

// Cell boxes are in this layer's coordinates, hence the conversion. Hidden cells are skipped
// because they may still carry an item from an earlier page; 0 means no item was hit.
int ItemSelectListLayer::inTouchItem(const engine::Point& screen) const {
    const engine::Point local = convertToNodeSpace(screen);
    for (ItemNameWithNum* cell : cells_) {
        if (cell->isVisible() && cell->boundingBox().containsPoint(local))
            return cell->getCid();
    }
    return 0;
}

void ItemSelectListLayer::menuCallback(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList(MenuItemSingleImage::kTapSound);
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button)
        return;
    if (button->getTag() == kPreviousTag)
        showLastPage();
    else if (button->getTag() == kNextTag)
        showNextPage();
}
