/*
 * Lets the player choose one of the levels of an exploration site and go on to the next window
 * with it. initWithBuildLayer finds the site's row from the building and has refreshInfo build the
 * whole frame, which ends by selecting level 1. levelSelect is the one place where the choice
 * changes: it checks the level, marks its box and refreshes the texts, rewards and item list. The
 * window takes the touches itself and hands them to the scroll view, while also timing a hold for
 * an item tip and testing the boxes on release. Levels count from 1, the box array from 0.
 */
#include "views/social/NpcExploreLevelSelectWindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "model/Building.h"
#include "model/ExploreConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerExplore.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/ExploreWindowPieces.h"
#include "world/BuildingLayer.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(660, 570);
const engine::Rect kBackground(15, 41, 630, 490);
const engine::Point kTitleAt(35, 500);
const engine::Point kCloseAt(620, 512);
const engine::Rect kHeader(30, 405, 600, 92);
// The description box is 80 high in a header of 92; placed 6 above the header's lower edge, it
// leaves 6 free at the top as well.
const engine::Size kDescBox(521, 80);
constexpr float kDescSize = 22;
const engine::Rect kSide(425, 72, 214, 330);
const engine::Point kCaptionAt(432, 388);
// The list must stay inside the side panel: it spans x 427 to 637 and y 76 to 376, the panel 425
// to 639 and 72 to 402, which leaves room for the caption at 388.
const engine::Size kScrollSize(210, 300);
const engine::Point kScrollAt(427, 76);
const engine::Size kSiteSize(376, 166);
const engine::Point kSiteCentre(228, 290);
const engine::Point kNameAt(40, 390);
constexpr float kNameHeight = 24;
const engine::Point kLevelTitleAt(40, 194);
constexpr float kLevelTitleHeight = 22;
const engine::Point kTimeAt(190, 194);
constexpr float kTimeHeight = 18;
const engine::Point kGoldAt(300, 194);
const engine::Point kExpAt(362, 194);
constexpr float kBoxTitleWidth = 115;
constexpr float kLineTitleWidth = 145;
constexpr float kGoScale = 0.6f;
const engine::Size kBoxSize(121, 153);
// Left edges 128 apart, so boxes 121 wide have a gap of 7. There must be one entry for each level.
constexpr float kBoxX[NpcExploreLevelSelectWindow::kLevels] = {40, 168, 296};
constexpr float kBoxY = 28;
const engine::Point kGoAt(560, 10);
using explore_pieces::kText;
using explore_pieces::kTextSize;
constexpr const char* kGoImage = "ui/dialog/003007.png";
constexpr const char* kGoldIcon = "var/item/1.png";
constexpr const char* kExpIcon = "var/item/3.png";
// Scheduling and unscheduling must use the same key, or a pending tip could not be called off.
constexpr const char* kTipTimerKey = "showTipCallBack";

}  // namespace

NpcExploreLevelSelectWindow::NpcExploreLevelSelectWindow() = default;

NpcExploreLevelSelectWindow::~NpcExploreLevelSelectWindow() = default;

bool NpcExploreLevelSelectWindow::init() {
    if (!CustomerLayer::init())
        return false;
    // Creating the window is enough to move this on, before a building has been given; it needs a
    // loaded player and a subStage above 0.
    if (GameData::getInstance()->getPlayer() && TutoLayerSeam::get()->subStage > 0)
        TutoLayerSeam::get()->next(false);
    return true;
}

void NpcExploreLevelSelectWindow::initWithBuildLayer(BuildingLayer* layer) {
    layer_ = layer;
    Building* building = layer ? layer->getBuilding() : nullptr;
    // Set before refreshInfo, which reads it throughout. Without a layer, a building or a row the
    // window is still built, with zero rewards, blank texts and no items.
    row_ = building ? GameConfig::getRow<ExploreConfig>(building->cid) : nullptr;
    refreshInfo();
}

// Needs the frame to exist and a level from 1 to kLevels, since the level indexes the positions
// directly. The box belongs to the frame; the returned pointer is borrowed.
engine::Node* NpcExploreLevelSelectWindow::buildBox(int level) {
    engine::Node* box = engine::Node::create();
    box->setContentSize(kBoxSize);
    box->setPosition(kBoxX[level - 1], kBoxY);
    if (CustomerSprite* ground = CustomerSprite::create(kBoxImage)) {
        ground->setAnchorPoint({0, 0});
        // The tag lets levelSelect find and swap this background. At depth 0, below the title at
        // 1, its replacement doesn't cover the title.
        box->addChild(ground, 0, kBoxGroundTag);
    }
    engine::LabelTTF* title = engine::LabelTTF::create("", FONT_ZH_USE, kTextSize);
    title->setColor(kText);
    title->setPosition(kBoxSize.width / 2, 128);
    explore_pieces::fitLine(title, ExploreConfig::getTitleByLevel(level), kLevelTitleHeight, kBoxTitleWidth);
    box->addChild(title, 1);
    engine::LabelTTF* gold = explore_pieces::counter(box, kGoldIcon, {14, 80});
    engine::LabelTTF* exp = explore_pieces::counter(box, kExpIcon, {14, 40});
    gold->setString(std::to_string(row_ ? row_->getGoldByLevel(level) : 0));
    exp->setString(std::to_string(row_ ? row_->getExpByLevel(level) : 0));
    frame_->addChild(box, 1, kFirstBoxTag + level - 1);
    return box;
}

// Rebuilds everything from nothing, so it can be called again at the cost of the current choice,
// which goes back to level 1.
void NpcExploreLevelSelectWindow::refreshInfo() {
    if (frame_)
        frame_->removeFromParent();
    // The list and its icons went with the old frame. The scroll view's pointer must be cleared in
    // particular, because levelSelect creates a new one only when it is null.
    scroll_ = nullptr;
    content_ = nullptr;
    icons_.clear();
    itemIds_.clear();
    frame_ = dialog_frame::centredContent(this, kSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kBackground);
    dialog_frame::addTitle(frame_, getLocalizedString("levelSelect", "难度选择"), kTitleAt, 1,
                           dialog_frame::kTitleTag);
    panel_pieces::addStretched(frame_, dialog_frame::kInnerImage, kHeader);
    panel_pieces::addStretched(frame_, dialog_frame::kInnerImage, kSide);
    if (row_) {
        site_ = CustomerSprite::create(row_->getImage());
        if (site_) {
            ViewCreateHelper::fitTo(site_, kSiteSize.width, kSiteSize.height);
            site_->setPosition(kSiteCentre);
            frame_->addChild(site_, 1);
        }
    }
    name_ = explore_pieces::textLabel(frame_, "", kNameAt);
    desc_ = engine::LabelTTF::create("", FONT_ZH_USE, kDescSize, kDescBox, engine::TextHAlignment::Left,
                                     engine::TextVAlignment::Center);
    desc_->setColor(kText);
    desc_->setAnchorPoint({0, 0});
    desc_->setPosition(kHeader.origin + engine::Point(15, 6));
    frame_->addChild(desc_, 1);
    levelTitle_ = explore_pieces::textLabel(frame_, "", kLevelTitleAt);
    time_ = explore_pieces::textLabel(frame_, "", kTimeAt);
    explore_pieces::textLabel(frame_, getLocalizedString("canGetItems", "可以获得的物品"), kCaptionAt);
    gold_ = explore_pieces::counter(frame_, kGoldIcon, kGoldAt);
    exp_ = explore_pieces::counter(frame_, kExpIcon, kExpAt);
    // All the boxes must exist before levelSelect below, which goes through each of them to set
    // its background.
    for (int level = 1; level <= kLevels; ++level)
        boxes_[static_cast<std::size_t>(level - 1)] = buildBox(level);
    auto callback = engine::menuSelector(this, &NpcExploreLevelSelectWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    dialog_frame::addImageButton(items, kGoImage, callback, kGoAt, kGoTag)->setScale(kGoScale);
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
    // 0 means that no level is chosen; only levelSelect, once it accepts a level, changes it.
    level_ = 0;
    levelSelect(1);
}

void NpcExploreLevelSelectWindow::levelSelect(int level) {
    mox::Player* player = GameData::getInstance()->getPlayer();
    Building* building = layer_ ? layer_->getBuilding() : nullptr;
    PlayerExplore* explore = player && building ? player->myPlayerExploreByCid(building->cid) : nullptr;
    // The highest level open to the player; without a player, a building or an exploration record
    // only level 1 is.
    const int open = explore ? explore->canExplorMaxLevel() : 1;
    // A refused level leaves the earlier choice and its display untouched. With 2 levels open, a
    // tap on the third box gives only the tip.
    if (level > open || level < 1) {
        TipManagerSeam::get()->showTipInfo(getLocalizedString("levelLimits", "等级限制"));
        return;
    }
    level_ = level;
    // Every box gets a new background, not just the chosen one, so the mark of the previous choice
    // disappears without having to remember it.
    for (int box = 1; box <= kLevels; ++box) {
        engine::Node* node = boxes_[static_cast<std::size_t>(box - 1)];
        if (engine::Node* old = node->getChildByTag(kBoxGroundTag))
            old->removeFromParent();
        if (CustomerSprite* ground = CustomerSprite::create(box == level ? kChosenBoxImage : kBoxImage)) {
            ground->setAnchorPoint({0, 0});
            node->addChild(ground, 0, kBoxGroundTag);
        }
    }
    // Created at the first selection after a rebuild and then reused; later selections only change
    // its content.
    if (!scroll_) {
        scroll_ = engine::ScrollView::create(kScrollSize);
        scroll_->setDirection(engine::ScrollView::Direction::Vertical);
        scroll_->setDelegate(this);
        scroll_->setTouchEnabled(false);  // the window hands it the touches
        scroll_->setPosition(kScrollAt);
        frame_->addChild(scroll_, 100);
    }
    // Needs the scroll view created above.
    fillItems(level);
    explore_pieces::fitLine(
        time_,
        getLocalizedFormat("exploreTime", "TIME:%s",
                           {FormatArg(stringFromTimeR(row_ ? row_->getTiemByLevel(level) : 0, false))}),
        kTimeHeight);
    explore_pieces::fitLine(levelTitle_, ExploreConfig::getTitleByLevel(level), kLevelTitleHeight,
                            kLineTitleWidth);
    gold_->setString(std::to_string(row_ ? row_->getGoldByLevel(level) : 0));
    exp_->setString(std::to_string(row_ ? row_->getExpByLevel(level) : 0));
    explore_pieces::fitLine(name_, row_ ? row_->getName() : "", kNameHeight);
    desc_->setString(row_ ? row_->getDesc() : "");
}

// Lays the level's items out in two columns from the top down and puts them into the scroll view.
// The icon pointers are dropped first, since the container they belong to is about to be replaced.
void NpcExploreLevelSelectWindow::fillItems(int level) {
    engine::Node* content = engine::Node::create();
    icons_.clear();
    itemIds_.clear();
    engine::Array* items = row_ ? row_->canGetItemByLevel(level) : nullptr;
    const int count = items ? static_cast<int>(items->count()) : 0;
    // Rounds up, so an odd last item gets a row of its own: 5 items make 3 rows, none make 0. The
    // height never falls below that of the visible area.
    const int rows = (count + 1) / 2;
    const float height = std::max(kScrollSize.height, static_cast<float>(rows) * kRowHeight);
    content->setContentSize({kScrollSize.width, height});
    for (int i = 0; i < count; ++i) {
        // The cast is unchecked: the list must hold nothing but Integer objects.
        const int id =
            static_cast<engine::Integer*>(items->objectAtIndex(static_cast<std::size_t>(i)))->getValue();
        ItemConfig* item = model::itemRow(id);
        // An id without a config row falls back to a file named after it: 42 gives
        // "var/item/42.png".
        CustomerSprite* icon =
            CustomerSprite::create(item ? item->getImage() : "var/item/" + std::to_string(id) + ".png");
        // An item without an image is left out of both lists, but its place stays empty because
        // positions follow i.
        if (!icon)
            continue;
        ViewCreateHelper::fitTo(icon, kIconSide, kIconSide);
        // y grows upwards, so rows are counted down from the top edge: item 3 falls in the second
        // column of the second row.
        icon->setPosition(kColumnX[i % 2], height - static_cast<float>(i / 2 + 1) * kRowHeight + 32);
        content->addChild(icon);
        // The two lists grow together, so that an icon's index also finds its item id.
        icons_.push_back(icon);
        itemIds_.push_back(id);
    }
    scroll_->setContainer(content);
    scroll_->setContentSize(content->getContentSize());
    // Starts the list at its top. Content 360 high in the 300 high view gets an offset of -60,
    // which brings the upper edges together; content of the minimum height gets 0.
    scroll_->setContentOffset({0, kScrollSize.height - height});
    content_ = content;
}

void NpcExploreLevelSelectWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // removeFromParent below may release the last other reference, so the window is held until the
    // method returns.
    engine::RefPtr<NpcExploreLevelSelectWindow> self(this);
    auto* item = dynamic_cast<engine::Node*>(sender);
    // The next window is opened before this one is removed, while the layer and the level are at
    // hand. Each button closes this window; only kGoTag opens another.
    if (item && item->getTag() == kGoTag)
        WindowManager::getInstance()->showExploreNpcSelectWindows(layer_.get(), level_);
    removeFromParent();
}

void NpcExploreLevelSelectWindow::showItemInfo(int itemId, const engine::Point& screen) {
    tip_.show(this, itemId, screen);
}

// Runs once the finger has rested for kTipDelay. It tests the point where the touch began, and the
// first icon hit wins; a hold elsewhere shows nothing.
void NpcExploreLevelSelectWindow::showTipCallBack() {
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        if (explore_pieces::hits(icons_[i], touchStart_)) {
            showItemInfo(itemIds_[i], touchStart_);
            return;
        }
    }
}

// Covers both stages of a hold: it cancels a tip still waiting for its timer and hides one already
// shown.
void NpcExploreLevelSelectWindow::hideTipInfo() {
    unschedule(kTipTimerKey);
    tip_.hide();
}

bool NpcExploreLevelSelectWindow::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    // The scroll view's own touch handling is switched off, so it moves only if each phase of the
    // touch is passed on from here.
    if (scroll_)
        scroll_->touchBegan(touch, event);
    touchStart_ = touch->getLocation();
    scheduleOnce([this](float) { showTipCallBack(); }, kTipDelay, kTipTimerKey);
    return true;
}

void NpcExploreLevelSelectWindow::touchMoved(engine::Touch* touch, engine::Event* event) {
    const engine::Point at = touch->getLocation();
    // Measured from the start of the touch, not from the last move, so a slow drag also ends the
    // hold. A shift of exactly kTipSlop on either axis is still tolerated.
    if (std::fabs(at.x - touchStart_.x) > kTipSlop || std::fabs(at.y - touchStart_.y) > kTipSlop)
        hideTipInfo();
    if (scroll_)
        scroll_->touchMoved(touch, event);
}

void NpcExploreLevelSelectWindow::touchEnded(engine::Touch* touch, engine::Event* event) {
    // The scroll view finishes its touch first, because levelSelect below may replace its
    // container.
    if (scroll_)
        scroll_->touchEnded(touch, event);
    hideTipInfo();
    for (int level = 1; level <= kLevels; ++level) {
        // Only the point of release decides: the level is chosen when the finger lifts over its
        // box, and at most one box is handled.
        if (explore_pieces::hits(boxes_[static_cast<std::size_t>(level - 1)], touch->getLocation())) {
            levelSelect(level);
            return;
        }
    }
}

// Ends scrolling and the tip as touchEnded does, but never selects a level.
void NpcExploreLevelSelectWindow::touchCancelled(engine::Touch* touch, engine::Event* event) {
    if (scroll_)
        scroll_->touchCancelled(touch, event);
    hideTipInfo();
}
