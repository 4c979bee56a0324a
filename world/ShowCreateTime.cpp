/*
 * Shows a countdown with a speed-up button for one running job and keeps it current frame by
 * frame. One of the initWith methods chooses the mode and the building or adventurer; remaining()
 * turns these into seconds and a price, which update() writes into the panel, and menuCallback()
 * uses the same mode to choose the speed-up. The panel's pieces are looked up by tag in init(), so
 * that has to run before an initWith method. When the time reaches zero, a building's bubble is
 * closed through the home screen, while an adventurer's is hidden.
 */
#include "world/ShowCreateTime.h"

#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ExploreManager.h"
#include "model/PlayerExploreNPC.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/GameView.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"
#include "ui/ViewCreateHelper.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/LabelText.h"

namespace {

constexpr float kNameBackExtraWidth = 16;
constexpr float kNameBackLessHeight = 10;
constexpr int kMenuPriorityStep = 128;

// Cuts toward zero, so 3.7 becomes 3 and -3.7 becomes -3; a shift of less than one unit
// disappears.
float truncated(float value) {
    return static_cast<float>(static_cast<int>(value));
}

}  // namespace

ShowCreateTime::ShowCreateTime() = default;
ShowCreateTime::~ShowCreateTime() = default;

// The panel is the child that keeps the pieces alive; the members are plain pointers into it, and
// a piece that is not found stays null.
bool ShowCreateTime::init() {
    if (!CustomerLayer::init())
        return false;
    panel_ = ViewCreateHelper::createProductingLayer([this](engine::Ref* sender) { menuCallback(sender); });
    addChild(panel_);
    nameText_ = panel_->getChildByTag(kNameTag);
    timeText_ = panel_->getChildByTag(kTimeTag);
    nameBack_ = panel_->getChildByTag(kNameBackTag);
    price_ = dynamic_cast<NumWithIconLayer*>(panel_->getChildByTag(kPriceTag));
    if (engine::Node* menu = panel_->getChildByTag(ViewCreateHelper::kMenuTag)) {
        // A lower number is served earlier, so the button's menu gets a touch before layers at the
        // bubble's own priority: 0 for the bubble gives -128 for the menu.
        if (auto* layer = dynamic_cast<engine::Layer*>(menu))
            layer->setTouchPriority(getTouchPriority() - kMenuPriorityStep);
        button_ = dynamic_cast<MenuItemSingleImage*>(menu->getChildByTag(kButtonTag));
    }
    if (nameBack_)
        nameBack_->setVisible(false);
    setLabelText(timeText_, "");
    setContentSize(panel_->getContentSize());
    scheduleUpdate();
    return true;
}

// A building without a product is taken to be under construction. The texts are set before
// fitNameBack, which measures the name, and adjustPosition comes last. Without a building the mode
// and texts stay as they were.
void ShowCreateTime::initWithBuild(BuildingLayer* layer) {
    building_ = layer;
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!building)
        return;
    if (building->productCID < 1) {
        mode_ = kConstructionMode;
        BuildingConfig* config = layer->getConfig();
        setLabelText(nameText_, config ? config->getName() : "");
        setLabelText(timeText_, stringFromTimeR(building->needTimeToBuildFinish(), false));
    } else {
        mode_ = kProductionMode;
        setLabelText(nameText_, building->getProductName());
        setLabelText(timeText_, stringFromTimeR(building->needTimeToProductFinish(), false));
    }
    fitNameBack();
    adjustPosition();
}

void ShowCreateTime::initWithExplore(BuildingLayer* layer) {
    building_ = layer;
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!building)
        return;
    mode_ = kExplorationMode;
    setLabelText(nameText_, getLocalizedString("isInExplore", "探索中"));
    setLabelText(timeText_, stringFromTimeR(building->needTimeToExploreFinish(), false));
    fitNameBack();
    adjustPosition();
}

// Clearing building_ makes adjustPosition do nothing, so the owner places this bubble. With no
// adventurer the updates stop; otherwise the first update would read zero seconds and hide it.
void ShowCreateTime::initWithNpcExplore(PlayerExploreNPC* npc) {
    building_ = nullptr;
    npc_ = npc;
    mode_ = kAdventurerMode;
    if (!npc)
        unscheduleUpdate();
    setLabelText(nameText_, "");
    if (nameBack_)
        nameBack_->setVisible(false);
    if (button_)
        button_->showSecondConfirmAniFinish();
}

// Works on the name's drawn size, so scaling counts: 100 by 40 at scale 0.5 is drawn 50 by 20 and
// gives a back of 66 by 10. The size is set only when it differs.
void ShowCreateTime::fitNameBack() {
    if (!nameText_ || !nameBack_)
        return;
    const engine::Size name(nameText_->getContentSize().width * nameText_->getScaleX(),
                            nameText_->getContentSize().height * nameText_->getScaleY());
    const engine::Size back(name.width + kNameBackExtraWidth, name.height - kNameBackLessHeight);
    if (!(nameBack_->getContentSize() == back))
        nameBack_->setContentSize(back);
}

// The anchor is the middle of the lower edge of the building's screen box, and the bubble hangs
// below it. If it would leave the screen, map and bubble are shifted by the same amount, which
// keeps them together.
void ShowCreateTime::adjustPosition() {
    if (!building_)
        return;
    const engine::Rect box = GameMapUtil::getScreenRect(engine::Rect(
        static_cast<float>(building_->getTileX()), static_cast<float>(building_->getTileY()),
        static_cast<float>(building_->getTileWidth()), static_cast<float>(building_->getTileHeigth())));
    const engine::Point anchor(box.origin.x + box.size.width / 2, box.origin.y);
    const engine::Size size = getContentSize();
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    const auto margin = static_cast<float>(kSideMargin);
    float dx = 0, dy = 0;
    // The bubble needs its full height below the anchor. With a height of 120 and an anchor at 50,
    // dy is 70 and the bubble's lower edge lands at 50 - 120 + 70 = 0.
    if (anchor.y < size.height)
        dy = size.height - anchor.y;
    else if (anchor.y > win.height - size.height)
        dy = (win.height - size.height) - anchor.y;
    // The sides are measured from the anchor, not from the bubble's edges: in a window 960 wide,
    // an anchor at 900 gives dx = 810 - 900 = -90.
    if (anchor.x < margin)
        dx = margin - anchor.x;
    else if (anchor.x > win.width - margin)
        dx = (win.width - margin) - anchor.x;
    dx = truncated(dx);
    dy = truncated(dy);
    if (dx != 0 || dy != 0) {
        if (mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr)
            grid->moveByAdjust(engine::Point(dx, dy));
    }
    // This is the bubble's lower-left corner in screen coordinates. It is converted after the map
    // has moved, so a parent that moves with the map is already in its new place.
    const engine::Point at(anchor.x - size.width / 2 + dx, anchor.y - size.height + dy);
    setPosition(getParent() ? getParent()->convertToNodeSpace(at) : at);
}

// Both results start at zero, so a missing building or adventurer, or a mode not yet chosen, reads
// as time run out, and update() then closes or hides the bubble.
void ShowCreateTime::remaining(int& seconds, int& price) const {
    seconds = 0;
    price = 0;
    Building* building = building_ ? building_->getBuilding() : nullptr;
    switch (mode_) {
        case kConstructionMode:
            if (building) {
                seconds = building->needTimeToBuildFinish();
                price = building->needMoneyToSpeedBuildFinish();
            }
            break;
        case kProductionMode:
            if (building) {
                seconds = building->needTimeToProductFinish();
                price = building->needMoneyToSpeedProductFinish();
            }
            break;
        case kExplorationMode:
            if (building) {
                seconds = building->needTimeToExploreFinish();
                price = building->needMoneyToExploreFinish();
            }
            break;
        case kAdventurerMode:
            if (npc_) {
                seconds = npc_->retainCoolTime();
                price = npc_->speedCoolTimeNeedMoney();
            }
            break;
        default:
            break;
    }
}

void ShowCreateTime::update(float /*seconds*/) {
    if (!GameData::exists() || !GameData::getInstance()->getPlayer())
        return;
    // Closing through the home screen removes this bubble inside its own update.
    engine::RefPtr<ShowCreateTime> keep(this);
    int left = 0, price = 0;
    remaining(left, price);
    // Arming happens once: the isInsecondConfirm test stops later frames from calling activate()
    // again, which would fire the button instead. The tip is switched back on for taps outside the
    // tutorial.
    TutoLayerSeam* tutorial = TutoLayerSeam::get();
    // During the tutorial one tap speeds up: a two-tap button stands armed, without its tip.
    if (tutorial->subStage > 0 && button_ && button_->needSecondConfirm() && !button_->isInsecondConfirm()) {
        button_->setShowTip(false);
        button_->activate();
        button_->setShowTip(true);
    }
    if (left > 0) {
        setLabelText(timeText_, stringFromTimeR(left, false));
        setCurShowMoney(price);
        return;
    }
    if (mode_ == kAdventurerMode) {
        setVisible(false);
        return;
    }
    if (GameView::exists()) {
        if (HomeLayer* home = GameView::getInstance()->getHomeLayer())
            home->showTimeClose();
    }
    // The sub-stage is read after the close. Stages 1600 to 1699 do not advance here, while 1599
    // or 1700 does, and 0 means no tutorial is running.
    const int stage = tutorial->subStage;
    if (stage > 0 && (stage < kFirstQuietStage || stage > kLastQuietStage))
        tutorial->next(false);
}

void ShowCreateTime::menuCallback(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() != kButtonTag)
        return;
    // The speed-up may end the countdown and take the bubble off the screen, so it is held until
    // the call returns.
    engine::RefPtr<ShowCreateTime> keep(this);
    BuildingLayer* layer = building_.get();
    // The layer's own manager is preferred, so that speedUpProduct reaches the override for its
    // kind of building; the general manager is the fallback.
    BuildingManager* manager =
        layer && layer->getManager() ? layer->getManager() : BuildingManager::getInstance();
    switch (mode_) {
        case kConstructionMode:
            if (layer)
                manager->speedUpBuild(layer);
            break;
        case kProductionMode:
            if (layer)
                manager->speedUpProduct(layer, 0);
            break;
        case kExplorationMode:
            if (layer)
                ExploreManager::getInstance()->speedExploreAction(layer->getBuilding());
            break;
        default:
            break;  // an adventurer's speed-up is its cell's
    }
}

// The button's box is in its parent's coordinates, so the screen point is converted first. A
// one-tap button is reported as hit without being activated, which leaves the action to the
// caller.
bool ShowCreateTime::isClickInBtn(const engine::Point& screen) {
    if (!button_ || !button_->getParent())
        return false;
    if (!button_->boundingBox().containsPoint(button_->getParent()->convertToNodeSpace(screen)))
        return false;
    if (!button_->needSecondConfirm())
        return true;
    // Read before activate(), which changes it: the first tap arms the button and returns false,
    // the second returns true.
    const bool armed = button_->isInsecondConfirm();
    button_->activate();
    return armed;
}

void ShowCreateTime::setCurShowTime(const std::string& text) {
    setLabelText(timeText_, text);
}

void ShowCreateTime::setCurShowMoney(int amount) {
    if (price_)
        price_->setNum(amount);
}

std::string ShowCreateTime::getTimeText() const {
    return labelText(timeText_);
}

std::string ShowCreateTime::getNameText() const {
    return labelText(nameText_);
}

int ShowCreateTime::getShownPrice() const {
    return price_ ? price_->getNum() : 0;
}
