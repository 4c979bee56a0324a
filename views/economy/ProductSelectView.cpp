/*
 * Shows a machine's production queue around it on screen and turns drags from the strip into
 * queued items. init() builds the nodes once; initWithBuildLayer() then binds a machine,
 * refreshCapacityInfo() fills the slots from its Building, and tick() keeps price and time current
 * and refreshes when the product in work changes. A touch runs from touchBegan() through
 * touchMoved() to touchEnded(), which ends the drag first and then drops the item or turns a page.
 * Slots are found by tag, so the tag ranges in the class tie building, filling and hit-testing
 * together.
 */
#include "views/economy/ProductSelectView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/NeedMaterialInfoTip.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/ItemSelectListLayer.h"
#include "world/KindSupport.h"

namespace {

constexpr const char* kSlotImage = "ui/dialog/003009.png";
constexpr const char* kTimeBackground = "ui/common/labelBG.png";
constexpr const char* kStarButton = "ui/dialog/004017b.png";
constexpr const char* kTapSound = "Menu_Tap.wav";
// Slot positions are in the queue panel's own space. The current slot spans x 0 to 90; waiting
// slots start at 97 and step by 77 for a side of 70, so the fourth ends at 97 + 3 * 77 + 70 = 398,
// just inside the panel's width of 400. Check this sum again when a side or a step changes.
const engine::Point kCurrentSlotAt(0, 76);
constexpr float kWaitingStepX = 77;
constexpr float kWaitingStepY = 76;
constexpr float kWaitingFirstX = 97;
constexpr int kWaitingPerRow = 4;
constexpr float kTimeFont = 16;
constexpr float kTimeGap = 2;
const engine::Point kWaitingLabelAt(132, 146);
constexpr float kWaitingLabelHeight = 22;
const engine::Point kStarLayerAt(0, 167);
const engine::Point kStarButtonAt(0, 2);
const engine::Point kStarsAt(60, 5);
constexpr int kStarGap = 39;
constexpr int kStars = 3;
constexpr float kSpeedUpGap = 20;
constexpr float kNameHeight = 24;
constexpr float kNameGap = 2;
constexpr float kCanProductHeight = 22;
constexpr float kCanProductWaitingHeight = 18;
const engine::Point kAddSlotOffset(30, 30);
constexpr float kAddSlotScale = 0.8f;
// Keeps the machine's box this far inside the window's sides.
constexpr float kSideMargin = 100;
const engine::Color3B kWhite{255, 255, 255};

engine::Node* canProductLabel(float height) {
    engine::Node* label = panel_pieces::labelFnt(getLocalizedString("canProduct", "可制作"), height);
    node_fit::toHeight(label, height);
    return label;
}

// The machine's footprint in tiles, not pixels; GameMapUtil::getScreenRect() turns it into a
// screen box.
engine::Rect tileRectOf(const BuildingLayer& layer) {
    return {static_cast<float>(layer.getTileX()), static_cast<float>(layer.getTileY()),
            static_cast<float>(layer.getTileWidth()), static_cast<float>(layer.getTileHeigth())};
}

void addSlot(engine::Node* queue, const engine::Point& at, float side, int tag) {
    panel_pieces::addStretched(queue, kSlotImage, {at, {side, side}}, 0, tag);
}

// An item's picture centred in a slot, fitted to its side.
void putPicture(engine::Node* slotNode, int item, float side, int tag) {
    // An item without a picture leaves the slot's frame empty. The caller's tag is what lets the
    // next refill remove the picture.
    engine::Sprite* picture = engine::Sprite::create(ItemNameWithNum::itemImage(item));
    if (!picture)
        return;
    ViewCreateHelper::fitTo(picture, side, side);
    picture->setPosition(side / 2, side / 2);
    slotNode->addChild(picture, 1, tag);
}

void setMenuPriority(engine::Node* holder, int priority) {
    if (auto* menu = dynamic_cast<engine::Menu*>(holder ? holder->getChildByTag(ProductSelectView::kMenuTag)
                                                        : nullptr))
        menu->setTouchPriority(priority);
}

}  // namespace

// Both are defined here, where BuildingLayer and engine::Array are complete types; the header only
// forward-declares them.
ProductSelectView::ProductSelectView() = default;
ProductSelectView::~ProductSelectView() = default;

bool ProductSelectView::init() {
    if (!CustomerLayer::init())
        return false;
    strip_ = ItemSelectListLayer::create(kStripPriority);
    addChild(strip_);
    container_ = engine::Layer::create();
    container_->setContentSize({kPanelWidth, kPanelHeight});
    addChild(container_);
    buildQueuePanel();
    speedUp_ = ViewCreateHelper::createNeedMoneyWithSpeedBtnLayer(
        engine::menuSelector(this, &ProductSelectView::speedMenuCallback));
    // The button's right edge lines up with the current slot's: a width of 80 gives x = 0 + 90 -
    // 80 = 10. Its top stays 20 below the slot, which leaves room for the time label.
    const engine::Size button = speedUp_->getContentSize();
    speedUp_->setPosition(kCurrentSlotAt.x + kSlotSide - button.width,
                          kCurrentSlotAt.y - button.height - kSpeedUpGap);
    setMenuPriority(speedUp_, getTouchPriority() - kMenuPriorityStep);
    container_->addChild(speedUp_, 1);
    addSlot_ = BuyNeedMoneyItem::create(kStripPriority);
    addSlot_->initWithItem(0, this, engine::menuSelector(this, &ProductSelectView::addCapacityMenuCallback));
    addSlot_->setVisible(false);
    container_->addChild(addSlot_, 2);
    // The name is a child of the view and not of the container, because it is placed relative to
    // the strip, which has the same parent.
    name_ = panel_pieces::labelFnt("", kNameHeight);
    name_->setAnchorPoint({0.5f, 0});
    addChild(name_);
    return true;
}

void ProductSelectView::buildQueuePanel() {
    queue_ = engine::Layer::create();
    queue_->setContentSize({kPanelWidth, kPanelHeight});
    container_->addChild(queue_);
    addSlot(queue_, kCurrentSlotAt, kSlotSide, kCurrentSlotTag);
    // Eight slots with tags 2 to 9, in rows of four. For i = 5 the slot gets tag 7 and stands at x
    // = 1 * 77 + 97 = 174, y = 76 - 1 * 76 = 0.
    for (int i = 0; i <= kLastWaitingTag - kFirstWaitingTag; ++i) {
        const engine::Point at(static_cast<float>(i % kWaitingPerRow) * kWaitingStepX + kWaitingFirstX,
                               kCurrentSlotAt.y - static_cast<float>(i / kWaitingPerRow) * kWaitingStepY);
        addSlot(queue_, at, kWaitingSide, kFirstWaitingTag + i);
    }
    time_ = engine::LabelTTF::create("00", "", kTimeFont, {kSlotSide, 0}, engine::TextHAlignment::Center);
    time_->setColor(kWhite);
    time_->setAnchorPoint({0, 1});
    time_->setPosition(kCurrentSlotAt.x, kCurrentSlotAt.y - kTimeGap);
    // The height of a single line, read while the text is still the short "00". shrinkTimeLabel()
    // compares against it to notice a wrapped text, so it must be taken before a longer one is
    // set.
    timeHeight_ = time_->getContentSize().height;
    panel_pieces::addStretched(time_, kTimeBackground, {{0, 0}, time_->getContentSize()}, -1);
    queue_->addChild(time_, 1, kTimeTag);
    engine::Node* waitingLabel =
        panel_pieces::labelFnt(getLocalizedString("inWaiting", "等待中..."), kWaitingLabelHeight);
    waitingLabel->setAnchorPoint({0.5f, 0});
    waitingLabel->setPosition(kWaitingLabelAt);
    node_fit::toHeight(waitingLabel, kWaitingLabelHeight);
    queue_->addChild(waitingLabel, 1, kWaitingLabelTag);

    // Button and stars share one layer, so refreshCapacityInfo() can hide both with a single call.
    engine::Layer* stars = engine::Layer::create();
    stars->setPosition(kStarLayerAt);
    queue_->addChild(stars, 1, kStarLayerTag);
    MenuItemSingleImage* starButton = MenuItemSingleImage::create(
        kStarButton, engine::menuSelector(this, &ProductSelectView::menuCallback));
    starButton->setAnchorPoint({0, 0});
    starButton->setPosition(kStarButtonAt);
    starButton->setTag(kStarButtonTag);
    engine::Menu* menu = engine::Menu::createWithItems({starButton});
    menu->setPosition(0, 0);
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityStep);
    stars->addChild(menu, 0, kMenuTag);
    engine::Layer* row = ViewCreateHelper::createThreeStarLayer(kStarGap);
    row->setPosition(kStarsAt);
    stars->addChild(row, 1, kStarsTag);
}

void ProductSelectView::initWithBuildLayer(BuildingLayer* layer) {
    machine_ = layer;
    Building* building = layer ? layer->getBuilding() : nullptr;
    // Without a building the strip gets an empty list, not a null one. Without a layer the method
    // stops after that: the panel is neither placed nor filled.
    items_ = building ? building->getCanOutPutList() : engine::Array::create();
    strip_->initWithItemList(items_.get(), 0);
    if (!layer)
        return;
    placeAroundMachine();
    refreshCapacityInfo();
}

void ProductSelectView::placeAroundMachine() {
    // The box is measured before the map moves, so dx and dy are added by hand to the positions
    // worked out from it below.
    const engine::Rect box = GameMapUtil::getScreenRect(tileRectOf(*machine_));
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    const engine::Size stripSize = strip_->getContentSize();
    const float left = box.origin.x, right = box.origin.x + box.size.width;
    const float bottom = box.origin.y, top = box.origin.y + box.size.height;
    float dx = 0, dy = 0;
    // With left = 40, dx = 60 brings the box to the margin of 100. If the right side sticks out
    // too, its value replaces this one.
    if (left < kSideMargin)
        dx = kSideMargin - left;
    if (right > win.width - kSideMargin)
        dx = (win.width - kSideMargin) - right;
    if (bottom < 0)
        dy = -bottom;
    if (top > win.height)
        dy = win.height - top;
    // Makes room for the queue above the machine. In a window 640 high with top = 500, 640 - (500
    // + 200) = -60 shifts the map down by 60. The strip's test comes after and can raise the
    // result again: bottom = 30 with a strip 100 high gives at least 70.
    if (top + kPanelHeight > win.height)
        dy = std::min(dy, win.height - (top + kPanelHeight));
    // The strip below the machine wins over the queue above it.
    if (bottom - stripSize.height < 0)
        dy = std::max(dy, stripSize.height - bottom);
    // Fractions are cut toward zero, so a shift smaller than 1 does not move the map.
    dx = std::trunc(dx);
    dy = std::trunc(dy);
    if (dx != 0 || dy != 0) {
        if (mox::GridLayer* grid = kindsupport::grid())
            grid->moveByAdjust({dx, dy});
    }
    // Clamps a box to the window in case the map shift was not enough. The right and top tests run
    // last, so a box larger than the window is aligned to those edges and overhangs at the left or
    // bottom.
    auto inside = [&win](engine::Point at, const engine::Size& size) {
        if (at.x <= 0)
            at.x = 0;
        if (at.y < 0)
            at.y = 0;
        if (at.x + size.width > win.width)
            at.x = win.width - size.width;
        if (at.y + size.height > win.height)
            at.y = win.height - size.height;
        return at;
    };
    const float centreX = box.origin.x + box.size.width / 2;
    const engine::Point stripAt =
        inside({centreX - stripSize.width / 2 + dx, bottom - stripSize.height + dy}, stripSize);
    strip_->setPosition(convertToNodeSpace(stripAt));
    container_->setPosition(
        convertToNodeSpace(inside({centreX - kPanelWidth / 2 + dx, top + dy}, container_->getContentSize())));
    // name_ is held as a plain Node that may be either kind of label, hence the two casts. A
    // machine without a config gets an empty name.
    if (auto* label = dynamic_cast<engine::LabelBMFont*>(name_))
        label->setString(machine_->getConfig() ? machine_->getConfig()->getName() : "");
    else if (auto* ttf = dynamic_cast<engine::LabelTTF*>(name_))
        ttf->setString(machine_->getConfig() ? machine_->getConfig()->getName() : "");
    // Clears the scale left by an earlier fit, so that each name is fitted from its natural size.
    name_->setScale(1);
    node_fit::toHeight(name_, kNameHeight);
    name_->setPosition(strip_->getPosition() +
                       engine::Point(stripSize.width / 2, stripSize.height + kNameGap));
}

// --- Queue ----------------------------------------------------------------------------------------------

void ProductSelectView::refreshCapacityInfo() {
    Building* building = machine_ ? machine_->getBuilding() : nullptr;
    if (!building)
        return;
    // The count includes the current slot. With slots = 3, tags 2 and 3 pass the test tag - 1 <
    // slots, so two waiting slots show, and tag slots + 1 = 4 is the first hidden one.
    const int slots = building->getFreeCapacity() + building->extCapacity;
    const int price = building->needMoneyToAddCapacity();
    for (int tag = kFirstWaitingTag; tag <= kLastWaitingTag; ++tag) {
        engine::Node* waiting = queue_->getChildByTag(tag);
        if (!waiting)
            continue;
        waiting->setVisible(tag - 1 < slots);
        // Old contents are taken out of hidden slots too, since fillWaitingSlots() only adds.
        waiting->removeChildByTag(kSlotImageTag);
        waiting->removeChildByTag(kSlotLabelTag);
    }
    // The button sits on the first hidden slot; with every slot shown there is none to carry it.
    engine::Node* carrier = slots + 1 <= kLastWaitingTag ? queue_->getChildByTag(slots + 1) : nullptr;
    addSlot_->setVisible(price >= 1 && carrier);
    if (addSlot_->isVisible()) {
        addSlot_->setPosition(carrier->getPosition() + kAddSlotOffset);
        addSlot_->setScale(kAddSlotScale);
        addSlot_->setNum(price);
    }
    // Remembered so that tick() can tell when the product in work has changed. Zero or less means
    // nothing is being made, which hides the time and the speed-up button.
    shownProduct_ = building->productCID;
    time_->setVisible(shownProduct_ > 0);
    speedUp_->setVisible(shownProduct_ > 0);
    fillCurrentSlot(shownProduct_);
    fillWaitingSlots(slots);
    engine::Node* stars = queue_->getChildByTag(kStarLayerTag);
    stars->setVisible(building->canShowStar());
    // The stars carry tags 1 to 3: a level of 2 shows the first two and hides the third.
    const int lit = building->curStarLevel(true);
    if (engine::Node* row = stars->getChildByTag(kStarsTag)) {
        for (int star = 1; star <= kStars; ++star) {
            if (engine::Node* on = row->getChildByTag(star))
                on->setVisible(lit >= star);
        }
    }
}

void ProductSelectView::fillCurrentSlot(int product) {
    engine::Node* current = queue_->getChildByTag(kCurrentSlotTag);
    if (!current)
        return;
    // Picture and label share one tag, so a single removal clears whichever the last refill added.
    current->removeChildByTag(kSlotContentTag);
    if (product > 0) {
        putPicture(current, product, kSlotSide, kSlotContentTag);
        return;
    }
    engine::Node* label = canProductLabel(kCanProductHeight);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(kSlotSide / 2, kSlotSide / 2);
    current->addChild(label, 1, kSlotContentTag);
}

void ProductSelectView::fillWaitingSlots(int visibleSlots) {
    // The machine and its building are used unchecked here: refreshCapacityInfo() has tested both
    // before it calls.
    Building* building = machine_->getBuilding();
    engine::Array* waitingItems = building->waitProductList.get();
    const int queued = waitingItems ? static_cast<int>(waitingItems->count()) : 0;
    if (engine::Node* label = queue_->getChildByTag(kWaitingLabelTag))
        label->setVisible(queued > 0);
    // Slots fill from the front. With visibleSlots = 4 and one queued item, tag 2 gets its picture
    // and tags 3 and 4 the label. Queued items beyond the visible slots are not drawn.
    for (int tag = kFirstWaitingTag; tag <= kLastWaitingTag && tag - 1 < visibleSlots; ++tag) {
        engine::Node* waiting = queue_->getChildByTag(tag);
        if (!waiting)
            continue;
        const int index = tag - kFirstWaitingTag;
        if (index < queued) {
            auto* item =
                dynamic_cast<engine::Integer*>(waitingItems->objectAtIndex(static_cast<std::size_t>(index)));
            putPicture(waiting, item ? item->getValue() : 0, kWaitingSide, kSlotImageTag);
            continue;
        }
        engine::Node* label = canProductLabel(kCanProductWaitingHeight);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(kWaitingSide / 2, kWaitingSide / 2);
        waiting->addChild(label, 1, kSlotLabelTag);
    }
}

void ProductSelectView::tick(float /*dt*/) {
    Building* building = machine_ ? machine_->getBuilding() : nullptr;
    if (!building)
        return;
    // The refresh also updates shownProduct_, so the test after it already sees the new product
    // and the refresh is not repeated on the next tick.
    if (building->productCID != shownProduct_)
        refreshCapacityInfo();
    if (shownProduct_ <= 0)
        return;
    // Texts are drawn again only when they change.
    auto* price = dynamic_cast<NumWithIconLayer*>(speedUp_->getChildByTag(kPriceTag));
    const int money = building->needMoneyToSpeedProductFinish();
    if (price && price->getNum() != money)
        price->setNum(money);
    const std::string left = stringFromTimeR(building->needTimeToProductFinish(), false);
    if (left != time_->getString()) {
        time_->setString(left);
        shrinkTimeLabel();
    }
}

// Lowers the font size when the label has grown taller than one line. A text that measures 120 at
// size 16 gets 16 * 90 / 120 = 12. The smaller size stays in force for the texts that follow.
void ProductSelectView::shrinkTimeLabel() {
    if (time_->getContentSize().height <= timeHeight_)
        return;
    // The text wrapped in its box: a font that puts it on one line of the slot's width.
    engine::LabelTTF* oneLine = engine::LabelTTF::create(time_->getString(), "", time_->getFontSize());
    // A measuring label that is missing or has no width leaves the font alone, which also avoids a
    // division by zero.
    const float width = oneLine ? oneLine->getContentSize().width : 0;
    if (width > 0)
        time_->setFontSize(time_->getFontSize() * kSlotSide / width);
}

// --- Buttons --------------------------------------------------------------------------------------------

void ProductSelectView::speedMenuCallback(engine::Ref* /*sender*/) {
    // Holds the panel until the method ends, in case the manager's call leads to its removal.
    engine::RefPtr<ProductSelectView> self(this);
    BuildingManager* manager = machine_ ? machine_->getManager() : nullptr;
    if (!manager)
        return;
    manager->speedUpProduct(machine_.get(), 0);
    refreshCapacityInfo();
}

void ProductSelectView::addCapacityMenuCallback(engine::Ref* /*sender*/) {
    if (TutoLayerSeam::get()->subStage > 0)
        return;
    engine::RefPtr<ProductSelectView> self(this);
    BuildingManager* manager = machine_ ? machine_->getManager() : nullptr;
    // A result of 0 leaves the display as it is. Any other value redraws it, because a new slot
    // also moves the button to the next hidden one and may change its price.
    if (manager && manager->addCapacity(machine_.get()) != 0)
        refreshCapacityInfo();
}

void ProductSelectView::menuCallback(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList(kTapSound);
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->getTag() != kStarButtonTag || TutoLayerSeam::get()->subStage > 0 || !machine_)
        return;
    WindowManager::getInstance()->showBuildStarInfoWindow(machine_.get());
}

// --- Drag and drop --------------------------------------------------------------------------------------

bool ProductSelectView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    const engine::Point screen = touch->getLocation();
    // Anything but a usable item is reset to 0 below, and that value makes touchEnded() ignore the
    // touch.
    dragged_ = strip_->inTouchItem(screen);
    if (icon_) {
        icon_->removeFromParent();
        icon_ = nullptr;
    }
    // An item without a row of its own cannot be made: it is not picked up.
    ItemConfig* item = dragged_ > 0 ? model::itemRow(dragged_) : nullptr;
    if (!item) {
        dragged_ = 0;
        return false;
    }
    const engine::Point at = convertToNodeSpace(screen);
    // If no sprite can be made, the drag goes on with the tooltip alone; the later steps therefore
    // test each pointer by itself.
    icon_ = engine::Sprite::create(item->getImage());
    if (icon_) {
        icon_->setPosition(at);
        addChild(icon_, kIconZ);
    }
    removeTip();
    BuildingConfig* row = machine_ ? machine_->getConfig() : nullptr;
    tip_ = NeedMaterialInfoTip::create();
    tip_->initWithConfig(item, row ? row->outNum : 1);
    tip_->setPosition(at + kTipOffset);
    addChild(tip_, kIconZ);
    // Kept in screen coordinates, because touchEnded() subtracts it from another screen location;
    // the converted point would not match.
    touchStart_ = screen;
    touchStartTime_ = engine::Clock::monotonicSeconds();
    return true;
}

void ProductSelectView::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Point at = convertToNodeSpace(touch->getLocation());
    if (icon_)
        icon_->setPosition(at);
    if (tip_)
        tip_->setPosition(at + kTipOffset);
}

// The slots are tested before the map. On the map, an entity on the touched tile decides alone:
// another machine there refuses the drop even where this machine's picture overlaps it. The
// picture counts only when the tile is empty.
bool ProductSelectView::dropCounts(const engine::Point& screen) const {
    const engine::Point inQueue = queue_->convertToNodeSpace(screen);
    for (int tag = kCurrentSlotTag; tag <= kLastWaitingTag; ++tag) {
        engine::Node* slotNode = queue_->getChildByTag(tag);
        if (slotNode && slotNode->isVisible() && slotNode->boundingBox().containsPoint(inQueue))
            return true;
    }
    mox::GridLayer* grid = kindsupport::grid();
    if (!grid || !machine_)
        return false;
    const engine::Point tile = GameMapUtil::tilePosFromLocation(screen);
    if (BuildingLayer* under = grid->getEntity(static_cast<int>(tile.x), static_cast<int>(tile.y)))
        return under == machine_.get();
    return machine_->isInCurLayer(GameMapUtil::screenPositionToMapLocation(screen));
}

void ProductSelectView::dropItem(int itemId) {
    Building* building = machine_->getBuilding();
    ItemConfig* item = model::itemRow(itemId);
    if (!building || !item)
        return;
    // Tested before the material gate, so that nobody is asked to buy materials for a queue that
    // is already full.
    if (!building->checkCapacityEnough(1)) {
        TipManagerSeam::get()->showTipInfo(getLocalizedString("capacityNoEnough", "生产队列已满"));
        return;
    }
    // The gate may answer after a purchase: by then the machine may be gone or this panel closed.
    const kindsupport::DeferredTarget target(machine_.get());
    engine::RefPtr<ProductSelectView> panel(this);
    engine::RefPtr<engine::Dictionary> material = item->getMaterial();
    ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
        material.get(),
        [target, itemId, panel](int result) {
            // The row is looked up again by its id when the answer arrives, and not carried over
            // from the drop.
            ItemConfig* row = model::itemRow(itemId);
            BuildingManager* manager = target.layer() ? target.layer()->getManager() : nullptr;
            if (result <= 0 || !row || !manager || !target.stillShown())
                return;
            manager->optByItemConfig(target.layer(), row, 0);
            // The captured reference keeps the panel object alive but not on screen: without a
            // parent it was closed, and with another build layer it now shows a different machine.
            // The item is queued in either case; only the redraw is skipped.
            if (panel->getParent() && panel->getBuildLayer() == target.layer())
                panel->refreshCapacityInfo();
        },
        0, true);
}

// The pointer is raw and the node belongs to its parent, so it is cleared together with the
// removal; a second call then does nothing.
void ProductSelectView::removeTip() {
    if (tip_) {
        tip_->removeFromParent();
        tip_ = nullptr;
    }
}

void ProductSelectView::endDrag() {
    if (icon_) {
        icon_->removeFromParent();
        icon_ = nullptr;
    }
    removeTip();
    dragged_ = 0;
}

void ProductSelectView::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // A touch that picked up nothing ends here, so a page swipe also has to begin on an item of
    // the strip.
    if (dragged_ <= 0)
        return;
    // The gate's windows and the queued item's refresh may close or rebuild this panel.
    engine::RefPtr<ProductSelectView> self(this);
    const engine::Point end = touch->getLocation();
    // Copied and tested before endDrag(), which resets dragged_ to 0.
    const int item = dragged_;
    const bool counts = dropCounts(end);
    endDrag();
    if (counts) {
        dropItem(item);
        return;
    }
    const bool quick = engine::Clock::monotonicSeconds() - touchStartTime_ <= kSwipeSeconds;
    // Moving from (300, 100) to (220, 120) in 0.3 seconds gives dx = -80 and dy = 20, a swipe to
    // the left that shows the next page. The casts drop fractions, so 50.9 along counts as 50 and
    // is still too short, while a drift of 50 across is already too much.
    const int dx = static_cast<int>(end.x - touchStart_.x);
    const int dy = static_cast<int>(end.y - touchStart_.y);
    if (quick && std::abs(dx) > kSwipeDistance && std::abs(dy) <= kSwipeDrift) {
        if (dx <= 0)
            strip_->showNextPage();
        else
            strip_->showLastPage();
    }
}

void ProductSelectView::touchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // A cancelled drag spends nothing: the item is put back.
    endDrag();
}
