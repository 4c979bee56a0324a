/*
 * Fills a dialog with one store's stock and lets the player inspect it. init builds the frame,
 * buttons, bar and scroll view once; initWithType writes the store's values into those children,
 * so it has to come after init and may run again for another kind. The stock dictionary becomes a
 * sorted id list, and fillList builds one cell per id, keeping cells_ and itemIds_ in step. The
 * touch methods pass the finger on to the scroll view and also drive a hold timer, which looks up
 * the cell under touchStart_ and opens the tip.
 */
#include "views/economy/CapacityInfoWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/BuildingConfig.h"
#include "model/ModelHelpers.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/DialogButton.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/CapacityProgressLayer.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/StorageKind.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(300, 500);
const engine::Rect kFrame(0, 56.5f, 290, 390);
const engine::Rect kInner(15, 73, 260, 318);
const engine::Point kCloseAt(252, 408);
const engine::Point kAddAt(40, 0);
const engine::Point kTitleAt(35, 389);
constexpr float kTitleScale = 0.8f;
const engine::Point kProgressAt(49, 423);
const engine::Point kViewAt(42, 82);
constexpr float kViewWidth = 250;
constexpr int kViewZ = 100;
constexpr float kCountFontSize = 24;
constexpr float kCountBox = 50;
const engine::Color3B kCountColour{150, 66, 66};
constexpr const char* kHoldKey = "capacity tip";

// A null value and one that is not an Integer both fail the cast and count as 0, so a missing
// entry needs no check by the callers.
int countOf(engine::Ref* value) {
    auto* count = dynamic_cast<engine::Integer*>(value);
    return count ? count->getValue() : 0;
}

// Pads to two digits but never cuts: 7 gives 07 and 120 gives 120.
std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

bool CapacityInfoWindow::init() {
    if (!CustomerLayer::init())
        return false;
    dialog_ = dialog_frame::centredContent(this, kSize);
    auto callback = engine::menuSelector(this, &CapacityInfoWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    ViewCreateHelper::addStretched(dialog_, dialog_frame::kFrameImage, kFrame);
    ViewCreateHelper::addStretched(dialog_, dialog_frame::kInnerImage, kInner);
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    window_panel::addButton(items, getLocalizedString("ADD", "扩充存储量"), dialog_frame::kLabelButtonImage,
                            callback, kAddAt, kAddTag);
    addButton_ = items.back();
    window_panel::addMenu(dialog_, items, getTouchPriority(), kMenuTag);
    dialog_frame::addTitle(dialog_, "", kTitleAt, kTitleScale, kTitleTag);
    progress_ = CapacityProgressLayer::create();
    progress_->setPosition(kProgressAt);
    dialog_->addChild(progress_);

    content_ = engine::Layer::create();
    scroll_ = engine::ScrollView::create({kViewWidth, kViewHeight}, content_);
    scroll_->setDirection(engine::ScrollView::Direction::Vertical);
    scroll_->setDelegate(this);
    scroll_->setTouchEnabled(false);  // the window hands it the touches
    scroll_->setPosition(kViewAt);
    dialog_->addChild(scroll_, kViewZ);
    return true;
}

std::vector<int> CapacityInfoWindow::shownItems(engine::Dictionary* stock) {
    std::vector<std::pair<std::string, int>> entries;
    if (stock) {
        for (const auto& [key, value] : stock->snapshot()) {
            if (countOf(value) > 0)
                entries.emplace_back(key, countOf(value));
        }
    }
    // Dictionary keys are unique, so the tie on id text makes the order fixed. Text order is not
    // numeric: 7 of item 5, 3 of item 12 and 3 of item 100 give 5, 100, 12.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<int> ids;
    for (const auto& entry : entries)
        ids.push_back(std::atoi(entry.first.c_str()));
    return ids;
}

// Rounding up gives an odd last item its own row: 5 items make 3 rows, 210 high, raised to the
// view's 300; 9 items make 5 rows and 350.
float CapacityInfoWindow::contentHeight(int items) {
    const int rows = (items + 1) / 2;
    return std::max(kViewHeight, static_cast<float>(rows) * kRowHeight);
}

void CapacityInfoWindow::initWithType(int kind) {
    kind_ = kind;
    const StorageKind store = StorageKind::of(kind);
    // Without the store's building there is no store to show: 0 of 0 and nothing listed.
    mox::Player* host = model::hostPlayer();
    if (host && !host->getBuildByCid(store.buildingId()))
        host = nullptr;
    const int count = host ? store.count(*host) : 0;
    const int capacity = host ? store.capacity(*host) : 0;
    BuildingConfig* row = GameConfig::getRow<BuildingConfig>(store.buildingId());
    const std::string name = row ? row->getName() : std::string();
    setLabelText(dialog_->getChildByTag(kTitleTag),
                 name + ":" + std::to_string(count) + "/" + std::to_string(capacity));
    setDialogButtonText(addButton_, store.granary
                                        ? getLocalizedString("addFoodCapacity", "add Food Capacity")
                                        : getLocalizedString("addGoodCapacity", "add Good Capacity"));
    progress_->initWith(capacity, count);
    fillList(host ? store.stock(*host) : nullptr);
}

void CapacityInfoWindow::fillList(engine::Dictionary* stock) {
    content_->removeAllChildren();
    // These are bare pointers to the children just removed, so they must not outlive them.
    cells_.clear();
    itemIds_ = shownItems(stock);
    const float height = contentHeight(static_cast<int>(itemIds_.size()));
    for (std::size_t i = 0; i < itemIds_.size(); ++i) {
        const int id = itemIds_[i];
        // The id goes back to text for the lookup, which finds the entry only if its key is the
        // plain decimal form. A null stock never gets here, because its id list is empty.
        engine::Layer* cell = itemCell(id, countOf(stock->objectForKey(std::to_string(id))), i, height);
        content_->addChild(cell);
        cells_.push_back(cell);
    }
    scroll_->setContentSize({kViewWidth, height});
    // Lines the content's top up with the view's top, so the largest counts show first: a height
    // of 350 gives an offset of -50, and 300 gives 0.
    scroll_->setContentOffset({0, kViewHeight - height});
}

engine::Layer* CapacityInfoWindow::itemCell(int itemId, int count, std::size_t index, float height) {
    engine::Layer* cell = engine::Layer::create();
    cell->setContentSize({kCellSide, kCellSide});
    // Rows are counted from the top while y grows upwards: in a height of 350, index 3 lands in
    // the second column and second row, at x 110 and y 350 - 2 * 70 = 210.
    cell->setPosition(static_cast<float>(index % 2) * kColumnGap,
                      height - static_cast<float>(index / 2 + 1) * kRowHeight);
    if (CustomerSprite* picture = CustomerSprite::create(ItemNameWithNum::itemImage(itemId))) {
        ViewCreateHelper::fitTo(picture, kCellSide, kCellSide);
        picture->setPosition(kCellSide / 2, kCellSide / 2);
        cell->addChild(picture);
    }
    engine::LabelTTF* label = engine::LabelTTF::create(twoDigits(count), FONT_ZH_USE, kCountFontSize,
                                                       {kCountBox, 0}, engine::TextHAlignment::Left);
    label->setColor(kCountColour);
    label->setAnchorPoint({0, 0});
    label->setPosition(kCellSide, 0);
    cell->addChild(label);
    return cell;
}

void CapacityInfoWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // removeFromParent may drop the last reference to the window; this one keeps it alive until
    // the method returns.
    engine::RefPtr<CapacityInfoWindow> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            removeFromParent();
            break;
        case kAddTag:
            WindowManager::getInstance()->showCapacityAddInfo(kind_);
            removeFromParent();
            break;
        default:
            break;
    }
}

void CapacityInfoWindow::showItemInfo(int itemId, const engine::Point& point) {
    tip_.show(this, itemId, point);
}

void CapacityInfoWindow::showTipCallBack(float /*dt*/) {
    // Going through the content's space takes the scroll offset into account. The cells' boxes are
    // 60 wide and start 110 apart, so a hold on the count beside a picture, or between rows, finds
    // nothing.
    const engine::Point inContent = content_->convertToNodeSpace(touchStart_);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i]->boundingBox().containsPoint(inContent)) {
            showItemInfo(itemIds_[i], touchStart_);
            return;
        }
    }
}

void CapacityInfoWindow::hideTipInfo() {
    unschedule(kHoldKey);
    tip_.hide();
}

bool CapacityInfoWindow::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    scroll_->touchBegan(touch, event);
    touchStart_ = touch->getLocation();
    // The old timer and tip go first, so that only one hold is ever pending under the key.
    hideTipInfo();
    scheduleOnce([this](float dt) { showTipCallBack(dt); }, kHoldSeconds, kHoldKey);
    return true;
}

void CapacityInfoWindow::touchMoved(engine::Touch* touch, engine::Event* event) {
    const engine::Point now = touch->getLocation();
    // Measured from where the touch began, not from the last event, so slow drift adds up. The
    // cast drops fractions: 40.9 still counts as 40 and keeps the hold.
    const int dx = std::abs(static_cast<int>(now.x - touchStart_.x));
    const int dy = std::abs(static_cast<int>(now.y - touchStart_.y));
    if (dx > kMoveTolerance || dy > kMoveTolerance)
        hideTipInfo();
    scroll_->touchMoved(touch, event);
}

void CapacityInfoWindow::touchEnded(engine::Touch* touch, engine::Event* event) {
    scroll_->touchEnded(touch, event);
    hideTipInfo();
}

// A cancelled touch must stop the hold timer too, or the tip would open with no finger down.
void CapacityInfoWindow::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}
