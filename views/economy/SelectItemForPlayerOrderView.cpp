/*
 * Builds and runs the dialog in which the host picks a stored item, a count, a price and an
 * advert, then lists them in one slot. init lays out both panels once; typeSelect, itemSelect,
 * changeNum and changeGold then move the shared item_, count_ and price_ and rewrite the labels.
 * update reads that selection to enable the buttons and to switch the advert area between its free
 * and waiting looks. Touches reach the list through this window, and a tap that did not scroll
 * picks a cell or a tab. initWithOrder has to follow create, since selling needs order_.
 */
#include "views/economy/SelectItemForPlayerOrderView.h"

#include <algorithm>
#include <string>

#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "model/BuildingConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/DialogButton.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/CapacityInfoWindow.h"
#include "views/economy/CapacityProgressLayer.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PlayerOrderManager.h"
#include "views/economy/StorageKind.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(662, 400);
const engine::Color4B kShade{0, 0, 0, 127};
// Children with a lower order draw first, so the shade lies behind the dialog content.
constexpr int kShadeZ = -2;
// The left panel: the store and its items.
const engine::Rect kLeftFrame(95, 0, 290, 390);
const engine::Rect kLeftInner(110, 16, 260, 318);
const engine::Point kTitleAt(133, 332);
constexpr float kTitleScale = 0.8f;
const engine::Point kProgressAt(144, 367);
const engine::Point kListAt(140, 20);
constexpr float kListWidth = 250;
constexpr int kListZ = 100;
const engine::Point kGranaryTabCorner(105, 242);
const engine::Point kWarehouseTabCorner(105, 131);
const engine::Point kTabIconAt(22, 22);
// The chosen store's tab is raised to 100 while the other drops to -1, behind siblings left at the
// default order of 0.
constexpr int kTabFront = 100;
constexpr int kTabBack = -1;
constexpr const char* kTabImage = "ui/dialog/005080a.png";
constexpr const char* kGranaryIcon = "ui/home/no.020001.png";
constexpr const char* kWarehouseIcon = "ui/home/no.030001.png";
// The right panel: count, price, advert and sale.
const engine::Rect kRightFrame(381, 0, 254, 390);
const engine::Rect kRightInner(395, 172, 228, 185);
const engine::Point kHeadingAt(395, 254);
constexpr float kHeadingWidth = 228;
constexpr float kTextSize = 16;
const engine::Color3B kTextColour{140, 60, 60};
// Indexed by tag minus kCountDownTag: count down, count up, price down, price up. Tag 4 gives
// index 3, the point (589, 214), so this order has to follow the tags.
const engine::Point kStepAt[4] = {{428, 325}, {589, 325}, {428, 214}, {589, 214}};
constexpr const char* kDownImage = "ui/dialog/008024.png";
constexpr const char* kUpImage = "ui/dialog/003005.png";
const engine::Point kCountAt(465, 308);
const engine::Point kPriceAt(455, 202);
constexpr float kPriceBox = 53;
const engine::Point kGoldAt(529, 215);
constexpr float kGoldSide = 30;
const engine::Point kItemAt(528, 321);
constexpr float kItemSide = 50;
const engine::Point kCaptionAt(430, 116);
const engine::Point kWaitAt(430, 90);
const engine::Size kWaitBox(120, 27);
const engine::Point kAdvertPriceAt(538, 77);
const engine::Point kAdvertAt(568, 123);
constexpr const char* kAdvertImage = "ui/dialog/008035.png";
const engine::Point kCheckAt(572, 107);
constexpr int kCheckZ = 100;
constexpr const char* kCheckImage = "ui/dialog/003004.png";
const engine::Point kSellAt(509, 44);
constexpr const char* kSellImage = "ui/dialog/003016.png";
const engine::Point kCloseAt(605, 352);
// One key serves the repeat of all four step buttons, so stopRepeat need not know which one was
// held.
constexpr const char* kRepeatKey = "roadside step";
constexpr const char* kGoldImage = "var/item/1.png";

// Anchors the label at its lower-left corner, so the points passed in are corners and not centres.
// Centred text needs a box with a width to be centred in.
engine::Node* addText(engine::Node* parent, const std::string& text, const engine::Point& at,
                      const std::string& font, engine::Size box = {},
                      engine::TextHAlignment align = engine::TextHAlignment::Left) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, font, kTextSize, box, align);
    label->setColor(kTextColour);
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

// Hangs the tab by its lower-right corner, which stays put whatever the width of the image.
// Returns null if the tab image does not load; a missing icon just leaves the tab bare.
engine::Node* addTab(engine::Node* frame, const engine::Point& lowerRight, const char* icon) {
    CustomerSprite* tab = CustomerSprite::create(kTabImage);
    if (!tab)
        return nullptr;
    tab->setAnchorPoint({1, 0});
    tab->setPosition(lowerRight);
    if (CustomerSprite* picture = CustomerSprite::create(icon)) {
        picture->setAnchorPoint({0, 0});
        picture->setPosition(kTabIconAt);
        tab->addChild(picture);
    }
    frame->addChild(tab, kTabBack);
    return tab;
}

// The bounding box is in the space of the node's parent, so the point has to be converted to that
// parent first. A null node holds nothing, which covers a tab that was not created.
bool holds(engine::Node* node, const engine::Point& point) {
    return node && node->boundingBox().containsPoint(point);
}

PlayerOrderInfo* hostOrderInfo() {
    mox::Player* host = model::hostPlayer();
    return host ? host->orderInfo.get() : nullptr;
}

// Callers treat a result below 1 as a free advert, so a missing host or order info reads as no
// wait.
int advertWait() {
    PlayerOrderInfo* info = hostOrderInfo();
    return info ? info->nextFreeAdRetainTime() : 0;
}

}  // namespace

bool SelectItemForPlayerOrderView::init() {
    if (!CustomerLayer::init())
        return false;
    addChild(engine::LayerColor::create(kShade), kShadeZ);
    frame_ = dialog_frame::centredContent(this, kSize);
    // One menu is made from this list once both panels exist, so a button has to be pushed here
    // before addMenu to become part of it.
    std::vector<engine::MenuItem*> items;
    createLeftLayer(items);
    createRightLayer(items);
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage,
                                 engine::menuSelector(this, &SelectItemForPlayerOrderView::menuCallback),
                                 kCloseAt, kCloseTag);
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
    // Updates start last because update dereferences the captions and buttons that
    // createRightLayer makes.
    scheduleUpdate();
    return true;
}

void SelectItemForPlayerOrderView::createLeftLayer(std::vector<engine::MenuItem*>&) {
    ViewCreateHelper::addStretched(frame_, dialog_frame::kFrameImage, kLeftFrame);
    ViewCreateHelper::addStretched(frame_, dialog_frame::kInnerImage, kLeftInner);
    // Starts empty; typeSelect finds the title again by kTitleTag to write the store's name, count
    // and capacity.
    dialog_frame::addTitle(frame_, "", kTitleAt, kTitleScale, kTitleTag);
    progress_ = CapacityProgressLayer::create();
    progress_->setPosition(kProgressAt);
    frame_->addChild(progress_);
    granaryTab_ = addTab(frame_, kGranaryTabCorner, kGranaryIcon);
    warehouseTab_ = addTab(frame_, kWarehouseTabCorner, kWarehouseIcon);
    // The item cells hang on this layer, so touchEnded converts a tap into its space, which moves
    // with the scrolling.
    content_ = engine::Layer::create();
    list_ = engine::ScrollView::create({kListWidth, CapacityInfoWindow::kViewHeight}, content_);
    list_->setDirection(engine::ScrollView::Direction::Vertical);
    list_->setDelegate(this);
    list_->setTouchEnabled(false);  // the window hands it the touches
    list_->setPosition(kListAt);
    frame_->addChild(list_, kListZ);
}

void SelectItemForPlayerOrderView::createRightLayer(std::vector<engine::MenuItem*>& items) {
    ViewCreateHelper::addStretched(frame_, dialog_frame::kFrameImage, kRightFrame);
    ViewCreateHelper::addStretched(frame_, dialog_frame::kInnerImage, kRightInner);
    addText(frame_, getLocalizedString("tiaozhengjiage", "调整价格"), kHeadingAt, FONT_ZH_USE,
            {kHeadingWidth, 0}, engine::TextHAlignment::Center);
    auto callback = engine::menuSelector(this, &SelectItemForPlayerOrderView::menuCallback);
    // Relies on the step tags being consecutive. Each button gets two callbacks: the menu callback
    // makes the single step of a tap, and the status callback starts and stops the repeat of a
    // hold.
    for (int tag = kCountDownTag; tag <= kPriceUpTag; ++tag) {
        const bool down = tag == kCountDownTag || tag == kPriceDownTag;
        MenuItemSingleImage* step = MenuItemSingleImage::create(down ? kDownImage : kUpImage, callback);
        ViewCreateHelper::fitTo(step, kItemSide, kItemSide);
        step->setPosition(kStepAt[tag - kCountDownTag]);
        step->setTag(tag);
        step->setMenuItemStatusChangeSelector(
            [this](MenuItemSingleImage* item, int status) { menuSelectCallback(item, status); });
        stepButtons_[tag - kCountDownTag] = step;
        items.push_back(step);
    }
    countLabel_ = addText(frame_, "0x", kCountAt, FONT_NUM_USE);
    priceLabel_ =
        addText(frame_, "0", kPriceAt, FONT_NUM_USE, {kPriceBox, 0}, engine::TextHAlignment::Center);
    // Takes half the side off kGoldAt, so the centre (529, 215) becomes the corner (514, 200).
    window_panel::addIcon(frame_, kGoldImage, kGoldSide,
                          kGoldAt - engine::Point(kGoldSide / 2, kGoldSide / 2));

    // Both captions are placed at kCaptionAt, and update keeps exactly one of them visible.
    publicCaption_ =
        addText(frame_, getLocalizedString("publicAddTime", "发布3小时广告"), kCaptionAt, FONT_ZH_USE);
    freeCaption_ = addText(frame_, getLocalizedString("freeAD", "免费广告"), kCaptionAt, FONT_ZH_USE);
    waitLabel_ =
        addText(frame_, getLocalizedString("retainTime", "剩余时间:"), kWaitAt, FONT_ZH_USE, kWaitBox);
    advertPrice_ = NumWithIconLayer::create();
    advertPrice_->initForMoneyBG(0);
    advertPrice_->setPosition(kAdvertPriceAt);
    frame_->addChild(advertPrice_, 1);
    advertButton_ = MenuItemSingleImage::create(kAdvertImage, callback);
    advertButton_->setPosition(kAdvertAt);
    advertButton_->setTag(kAdvertTag);
    // A starting value: update sets the flag again while a host exists, so a lasting change has to
    // be made there.
    advertButton_->setNeedSecondConfirm(GameData::getInstance()->needSecondConfirm());
    items.push_back(advertButton_);
    // checkMark_ stays null if the image does not load, and update allows for that. The choice
    // itself lives in useAd_, not in the mark.
    if (CustomerSprite* check = CustomerSprite::create(kCheckImage)) {
        ViewCreateHelper::fitTo(check, kItemSide, kItemSide);
        check->setPosition(kCheckAt);
        frame_->addChild(check, kCheckZ);
        checkMark_ = check;
    }
    sellButton_ = createDialogButton(getLocalizedString("shangjia", "上架"), kSellImage, callback);
    sellButton_->setPosition(kSellAt);
    sellButton_->setTag(kSellTag);
    items.push_back(sellButton_);
}

// Binds the slot and opens kind 1, the granary. It needs a finished init, since typeSelect writes
// to the labels, the progress bar and the list. order_ holds a reference because the order's
// position is read later, at the sale.
void SelectItemForPlayerOrderView::initWithOrder(PlayerOrder* order) {
    order_ = order;
    typeSelect(1);
}

// Reads item_, so itemSelect has to store the new item before asking. With no host or no item
// picked the stock counts as 0.
int SelectItemForPlayerOrderView::owned() const {
    mox::Player* host = model::hostPlayer();
    return host && item_ > 0 ? host->getItems(item_) : 0;
}

// The extra gold is granted for a full lot alone. With sellGold 7 and sellExtGold 5, a count of 9
// may ask 63 and a count of 10 may ask 75. An unknown item gives 0, which leaves no room to raise
// a price.
int SelectItemForPlayerOrderView::ceiling(int itemId, int count) {
    ItemConfig* item = model::itemRow(itemId);
    if (!item)
        return 0;
    return item->sellGold * count + (count == kMaxCount ? item->sellExtGold : 0);
}

// Drops the current selection before showing the other store, so an item from one store cannot
// stay picked while the list shows the other. With item_ at 0, update disables the sell and step
// buttons until a cell is tapped.
void SelectItemForPlayerOrderView::typeSelect(int kind) {
    kind_ = kind;
    item_ = 0;
    count_ = 0;
    price_ = 0;
    if (itemIcon_) {
        itemIcon_->removeFromParent();
        itemIcon_ = nullptr;
    }
    setLabelText(countLabel_, "0x");
    setLabelText(priceLabel_, "0");
    engine::Node* chosen = getTab(kind == 1 ? 1 : 2);
    engine::Node* other = getTab(kind == 1 ? 2 : 1);
    if (chosen)
        chosen->setZOrder(kTabFront);
    if (other)
        other->setZOrder(kTabBack);

    const StorageKind store = StorageKind::of(kind);
    mox::Player* host = model::hostPlayer();
    const int count = host ? store.count(*host) : 0;
    const int capacity = host ? store.capacity(*host) : 0;
    BuildingConfig* row = GameConfig::getRow<BuildingConfig>(store.buildingId());
    setLabelText(frame_->getChildByTag(kTitleTag), (row ? row->getName() : std::string()) + ":" +
                                                       std::to_string(count) + " /" +
                                                       std::to_string(capacity));
    progress_->initWith(capacity, count);

    engine::Dictionary* stock = host ? store.stock(*host) : nullptr;
    // cells_ holds plain pointers to children of content_, so it is cleared together with them.
    // The loop below fills it in step with itemIds_: index i names the same item in both, which
    // touchEnded counts on.
    content_->removeAllChildren();
    cells_.clear();
    itemIds_ = CapacityInfoWindow::shownItems(stock);
    const float height = CapacityInfoWindow::contentHeight(static_cast<int>(itemIds_.size()));
    for (std::size_t i = 0; i < itemIds_.size(); ++i) {
        engine::Layer* cell =
            CapacityInfoWindow::itemCell(itemIds_[i], host->getItems(itemIds_[i]), i, height);
        content_->addChild(cell);
        cells_.push_back(cell);
    }
    list_->setContentSize({kListWidth, height});
    // The offset places the bottom of the content, so this shows the list from its top. For
    // example, content 500 high in a view of 300 starts at -200.
    list_->setContentOffset({0, CapacityInfoWindow::kViewHeight - height});
}

// Swaps the whole sprite. If the new image does not load, itemIcon_ ends up null, which typeSelect
// and the next call check before removing it.
void SelectItemForPlayerOrderView::showItemIcon() {
    if (itemIcon_)
        itemIcon_->removeFromParent();
    itemIcon_ = CustomerSprite::create(ItemNameWithNum::itemImage(item_));
    if (itemIcon_) {
        ViewCreateHelper::fitTo(itemIcon_, kItemSide, kItemSide);
        itemIcon_->setPosition(kItemAt);
        frame_->addChild(itemIcon_, 1);
    }
}

// Suggests half the stock, kept between 1 and 10: owning 7 gives 3, owning 1 gives 1 and owning 30
// gives 10. item_ is set first because owned reads it. An unknown id leaves the earlier selection
// untouched.
void SelectItemForPlayerOrderView::itemSelect(int itemId) {
    ItemConfig* item = model::itemRow(itemId);
    if (!item)
        return;
    item_ = itemId;
    count_ = std::min(kMaxCount, std::max(1, owned() / 2));
    setLabelText(countLabel_, std::to_string(count_) + "x");
    // The suggested price stays within what the listing may ask.
    changeGold(std::min(item->defaultGold * count_, ceiling(itemId, count_)));
    // Each pick of an item sets the advert choice afresh: on when there is no wait, off otherwise.
    useAd_ = advertWait() < 1;
    showItemIcon();
}

// Carries the player's unit price over to the new count. A price of 25 for 3 gives a unit of 8 by
// integer division, so a count of 4 asks 32. When the unit comes out as 0, the item's default
// price is used instead. The count is held to 1 to 10 here, but comparing it with the stock is
// left to the callers.
void SelectItemForPlayerOrderView::changeNum(int count) {
    ItemConfig* item = model::itemRow(item_);
    if (!item)
        return;
    const int unit = count_ < 1 ? 0 : price_ / count_;
    count_ = std::min(kMaxCount, std::max(1, count));
    setLabelText(countLabel_, std::to_string(count_) + "x");
    int price = item->defaultGold * count_ + (count_ == kMaxCount ? item->sellExtGold : 0);
    if (unit > 0 && unit * count_ > 0)
        price = unit * count_;
    // A lower count can also lower the ceiling, for instance by losing the full-lot extra, so the
    // carried price is capped again.
    changeGold(std::min(price, ceiling(item_, count_)));
}

// Stores the price as given. The callers do the bounding, by ceiling at the top or by their own
// checks at the bottom.
void SelectItemForPlayerOrderView::changeGold(int price) {
    price_ = price;
    setLabelText(priceLabel_, std::to_string(price_));
}

// Makes one repeat step for the button in heldTag_. Counts move by 1 each time, while price steps
// grow with steps_ so that a long hold covers a wide range quickly.
void SelectItemForPlayerOrderView::autochange(float /*dt*/) {
    const int top = ceiling(item_, count_);
    switch (heldTag_) {
        case kCountDownTag:
            if (count_ > 1)
                changeNum(count_ - 1);
            break;
        case kCountUpTag:
            if (count_ <= kMaxCount - 1 && count_ < owned())
                changeNum(count_ + 1);
            break;
        case kPriceDownTag:
            if (price_ >= 2) {
                // The stride grows by 1 with each repeat: from 100 the price goes to 99, 97, 94
                // and 90. Once the stride would use up the whole price it falls back to 1, so the
                // price stops at 1.
                const int k = ++steps_;
                changeGold(k < price_ ? price_ - k : price_ - 1);
            }
            break;
        case kPriceUpTag:
            if (price_ < top) {
                // Strides are 1, 2, 3 and so on. A stride that would pass the ceiling becomes 1:
                // with a top of 20, a price of 18 and a stride of 3, the price goes to 19 and then
                // to 20.
                const int k = steps_++;
                changeGold(price_ + k + 1 > top ? price_ + 1 : price_ + k + 1);
            }
            break;
        default:
            break;
    }
}

void SelectItemForPlayerOrderView::stopRepeat() {
    unschedule(kRepeatKey);
}

// A press resets the stride and schedules autochange with a longer first delay, so a short tap is
// left to menuCallback. Any other status ends the repeat.
void SelectItemForPlayerOrderView::menuSelectCallback(engine::Ref* sender, int state) {
    if (state == MenuItemSingleImage::kStatusPressed) {
        heldTag_ = static_cast<engine::Node*>(sender)->getTag();
        steps_ = 0;
        const bool count = heldTag_ == kCountDownTag || heldTag_ == kCountUpTag;
        schedule([this](float dt) { autochange(dt); }, count ? kCountRepeat : kPriceRepeat,
                 engine::Scheduler::kRepeatForever, kFirstRepeat, kRepeatKey);
    } else {
        stopRepeat();
    }
}

// Handles single taps by tag. The step cases repeat the limits of autochange, because changeNum
// does not look at the stock and changeGold does not look at the ceiling. The sell button is left
// out of the tap sound, as a completed sale plays its own.
void SelectItemForPlayerOrderView::menuCallback(engine::Ref* sender) {
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag != kSellTag)
        dialog_frame::tapSound();
    // Closing paths remove the window from its own button.
    engine::RefPtr<SelectItemForPlayerOrderView> self(this);
    switch (tag) {
        case kCloseTag:
            removeFromParent();
            break;
        case kCountDownTag:
            if (count_ > 1)
                changeNum(count_ - 1);
            break;
        case kCountUpTag:
            if (count_ < kMaxCount && count_ < owned())
                changeNum(count_ + 1);
            break;
        case kPriceDownTag:
            if (price_ > 1)
                changeGold(price_ - 1);
            break;
        case kPriceUpTag:
            if (price_ < ceiling(item_, count_))
                changeGold(price_ + 1);
            break;
        case kAdvertTag:
            // Without a wait the button toggles the advert. During a wait it asks the manager to
            // shorten the wait: kShort closes the window, and any other result turns the advert
            // on.
            if (advertWait() < 1) {
                useAd_ = !useAd_;
            } else if (PlayerOrderManager::getInstance()->speedUpOrderAdCoolTimeAction() ==
                       PlayerOrderManager::kShort) {
                removeFromParent();
            } else {
                useAd_ = true;
            }
            break;
        case kSellTag:
            // Without an item or a bound order the tap does nothing. Otherwise the window closes
            // whatever the result, and only the sound depends on kDone.
            if (item_ > 0 && order_) {
                const int result = PlayerOrderManager::getInstance()->addOrderAction(
                    item_, count_, price_, useAd_ ? 1 : 0, order_->position);
                if (result == PlayerOrderManager::kDone)
                    AudioManager::getInstance()->addSoundToList(kSellSound);
                removeFromParent();
            }
            break;
        default:
            break;
    }
}

// Polls the wait, so the advert area changes over by itself when the countdown ends, with no event
// needed. Without a host the widgets keep their last look.
void SelectItemForPlayerOrderView::update(float /*dt*/) {
    PlayerOrderInfo* info = hostOrderInfo();
    if (!model::hostPlayer())
        return;
    const int wait = advertWait();
    const bool chosen = item_ > 0;
    const bool free = wait < 1;
    publicCaption_->setVisible(free);
    freeCaption_->setVisible(!free);
    waitLabel_->setVisible(!free);
    advertPrice_->setVisible(!free);
    if (checkMark_)
        checkMark_->setVisible(free && useAd_);
    // A free advert belongs to a listing, so it needs a picked item. Shortening a wait does not,
    // so the button stays enabled then and follows the player's confirmation setting.
    if (free) {
        advertButton_->setEnabled(chosen);
        advertButton_->setNeedSecondConfirm(false);
    } else {
        setLabelText(waitLabel_, stringFromTimeR(wait));
        advertPrice_->setNum(info ? info->speedUpCoolTimeNeedMoney() : 0);
        advertButton_->setEnabled(true);
        advertButton_->setNeedSecondConfirm(GameData::getInstance()->needSecondConfirm());
    }
    sellButton_->setEnabled(chosen);
    for (engine::MenuItem* step : stepButtons_)
        step->setEnabled(chosen);
}

// The list has its own touch handling switched off and gets its touches from here. tap_ is set
// after the list has seen the touch, so a scroll event raised during that call does not spoil the
// new tap.
bool SelectItemForPlayerOrderView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    list_->touchBegan(touch, event);
    tap_ = true;
    return true;
}

void SelectItemForPlayerOrderView::touchMoved(engine::Touch* touch, engine::Event* event) {
    list_->touchMoved(touch, event);
}

// Ends a running repeat as well. The list is told before tap_ is tested, so a scroll event raised
// by that call still cancels the tap.
void SelectItemForPlayerOrderView::touchEnded(engine::Touch* touch, engine::Event* event) {
    stopRepeat();
    list_->touchEnded(touch, event);
    if (!tap_)
        return;
    tap_ = false;
    const engine::Point inList = content_->convertToNodeSpace(touch->getLocation());
    // Cells are tested before tabs and the first hit ends the search, so one tap never changes
    // both the item and the store.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (holds(cells_[i], inList)) {
            dialog_frame::tapSound();
            itemSelect(itemIds_[i]);
            return;
        }
    }
    // The tabs are children of frame_, hence a second conversion of the same touch.
    const engine::Point inFrame = frame_->convertToNodeSpace(touch->getLocation());
    for (int kind : {1, 2}) {
        if (holds(getTab(kind), inFrame)) {
            dialog_frame::tapSound();
            typeSelect(kind);
            return;
        }
    }
}

// Takes the same path as a normal end, so the repeat stops and the list is released from the
// touch.
void SelectItemForPlayerOrderView::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}

// A touch that has moved the list is a scroll, so lifting the finger must not pick what lies under
// it.
void SelectItemForPlayerOrderView::scrollViewDidScroll(engine::ScrollView*) {
    tap_ = false;
}

// Zooming spoils a tap just as scrolling does.
void SelectItemForPlayerOrderView::scrollViewDidZoom(engine::ScrollView*) {
    tap_ = false;
}
