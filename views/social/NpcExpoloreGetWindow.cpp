/*
 * Builds the result list of a finished exploration and, on a button tap, asks ExploreManager to
 * end that exploration. init makes the fixed frame; initWithObject then finds the exploration by
 * the building's cid, makes the empty member layers and fills them by number. The layers are
 * looked up by tag in content_, so createScrollView has to run before fillMember. The list takes
 * no touches of its own and gets them from the window's handlers. Without an exploration there is
 * no list, just the frame with its buttons.
 */
#include "views/social/NpcExpoloreGetWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "model/Building.h"
#include "model/ExploreManager.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/ExploreWindowPieces.h"
#include "world/BuildingLayer.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(400, 410);
const engine::Rect kBackground(14, 40, 372, 340);
const engine::Point kTitleAt(34, 350);
const engine::Point kCloseAt(350, 352);
const engine::Rect kTextPanel(31, 318, 338, 50);
// The view is 240 high, so from y 70 it ends at 310, just below the text panel that starts at 318.
const engine::Point kScrollAt(35, 70);
const engine::Point kOkAt(126, 10);
constexpr int kMenuZ = 101;
constexpr int kScrollZ = 100;
using explore_pieces::kText;
using explore_pieces::kTextSize;
// Places inside one member layer, measured from its lower left corner. The head takes y 120 to 195
// and the name the 20 above it, which ends at 215 and stays within the layer's height of 220.
const engine::Size kHeadSize(78, 75);
const engine::Point kHeadAt(20, 120);
const engine::Rect kPlate(29, 96, 60, 24);
constexpr float kLevelHeight = 18;
const engine::Point kResultAt(118, 120);
constexpr float kCaptionY = 70;
constexpr float kItemSide = 70;
// The array takes its length from kShownItems: raising that count without adding an x here would
// put the extra icons at x 0.
constexpr float kItemX[NpcExpoloreGetWindow::kShownItems] = {66, 166, 266};
constexpr float kItemY = 32;
constexpr const char* kPlateImage = "ui/dialog/003006a.png";

}  // namespace

// The header only forward-declares the types its RefPtr members hold, so constructor and
// destructor stand here, where the full types are included.
NpcExpoloreGetWindow::NpcExpoloreGetWindow() = default;
NpcExpoloreGetWindow::~NpcExpoloreGetWindow() = default;

// Makes the parts that do not depend on a building. It has to succeed before initWithObject, which
// adds the list to frame_.
bool NpcExpoloreGetWindow::init() {
    if (!CustomerLayer::init())
        return false;
    frame_ = dialog_frame::centredContent(this, kSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kBackground);
    dialog_frame::addTitle(frame_, getLocalizedString("exploreResult", "探索结果"), kTitleAt, 1,
                           dialog_frame::kTitleTag);
    panel_pieces::addStretched(frame_, dialog_frame::kInnerImage, kTextPanel);
    // The label is as high as its panel, 50, so centring the text vertically centres it in the
    // panel. Starting 17 in and 303 wide, it leaves 18 of the panel's 338 on the right.
    engine::LabelTTF* text = engine::LabelTTF::create(
        getLocalizedString("NpcExpoloreGetWindowDesc", "描述"), FONT_ZH_USE, kTextSize, {303, 50},
        engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    text->setColor(kText);
    text->setAnchorPoint({0, 0});
    text->setPosition(kTextPanel.origin + engine::Point(17, 0));
    frame_->addChild(text, 1);
    // Both buttons share this callback, which tells them apart by tag.
    auto callback = engine::menuSelector(this, &NpcExpoloreGetWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    window_panel::addButton(items, getLocalizedString("sureBtn", "确定"), dialog_frame::kLabelButtonImage,
                            callback, kOkAt, kOkTag);
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
    // The menu goes one step above the list, 101 against 100, so that scrolled members are drawn
    // below the buttons.
    frame_->reorderChild(frame_->getChildByTag(kMenuTag), kMenuZ);
    return true;
}

// With no layer, building, player or exploration it stops before a list is made; scroll_ and
// content_ then stay null, which the touch handlers and getMember allow for.
void NpcExpoloreGetWindow::initWithObject(BuildingLayer* layer) {
    layer_ = layer;
    Building* building = layer ? layer->getBuilding() : nullptr;
    mox::Player* player = GameData::getInstance()->getPlayer();
    explore_ = building && player ? player->myPlayerExploreByCid(building->cid) : nullptr;
    if (!explore_)
        return;
    createScrollView(explore_->getNpcCount());
    int member = 1;
    // The layer number grows only when an adventurer is found, so a null entry in npcList leaves
    // no gap between filled layers.
    for (int i = 0; explore_->npcList && static_cast<std::size_t>(i) < explore_->npcList->count(); ++i) {
        if (PlayerExploreNPC* npc = explore_->getNpcByIndex(i))
            fillMember(member++, npc->configId, npc->curLevel(), npc->exporeResult, npc->exporeItems);
    }
    // The helper takes the next layer after the own adventurers: with two of them filled in layers
    // 1 and 2, the helper goes to layer 3.
    if (explore_->hasHelpers())
        fillMember(member, explore_->helperNPCID(), explore_->helperNPCLevel(), explore_->helperResult,
                   explore_->helperItems);
}

// Lays the members out from the top down, with content at least as high as the view. One member
// gives height 240 and a layer at y 20; three give 660 and layers at 440, 220 and 0. A second call
// replaces the earlier list, and its layers start empty again.
void NpcExpoloreGetWindow::createScrollView(int count) {
    if (scroll_)
        scroll_->removeFromParent();
    const float height = std::max(kViewHeight, static_cast<float>(count) * kMemberHeight);
    content_ = engine::Node::create();
    content_->setContentSize({kViewWidth, height});
    // The tag counts from 1 and is the number that getMember looks for.
    for (int i = 1; i <= count; ++i) {
        engine::Layer* member = createNpcGetLayer();
        member->setPosition(0, height - static_cast<float>(i) * kMemberHeight);
        content_->addChild(member, 0, i);
    }
    scroll_ = engine::ScrollView::create({kViewWidth, kViewHeight}, content_);
    scroll_->setDirection(engine::ScrollView::Direction::Vertical);
    scroll_->setDelegate(this);
    scroll_->setTouchEnabled(false);  // the window hands it the touches
    scroll_->setContentSize(content_->getContentSize());
    scroll_->setPosition(kScrollAt);
    frame_->addChild(scroll_, kScrollZ);
    // Scrolls to the first member, since offset 0 would show the bottom of the content. For three
    // members the offset is 240 - 660 = -420; for one it is 0.
    scroll_->setContentOffset({0, kViewHeight - height});
}

// Makes a member layer with blank name and level labels. Their tags must stay in place, because
// fillMember fetches both labels by tag and uses them without a null check.
engine::Layer* NpcExpoloreGetWindow::createNpcGetLayer() {
    engine::Layer* member = engine::Layer::create();
    member->setContentSize({kViewWidth, kMemberHeight});
    engine::LabelTTF* name = engine::LabelTTF::create("", FONT_ZH_USE, kTextSize, {kHeadSize.width, 20},
                                                      engine::TextHAlignment::Center);
    name->setColor(kText);
    name->setAnchorPoint({0, 0});
    name->setPosition(kHeadAt + engine::Point(0, kHeadSize.height));
    member->addChild(name, 1, kNameTag);
    panel_pieces::addStretched(member, kPlateImage, kPlate);
    engine::LabelTTF* level = engine::LabelTTF::create("", FONT_ZH_USE, kLevelHeight);
    level->setPosition(kPlate.getMidX(), kPlate.getMidY());
    member->addChild(level, 2, kLevelTag);
    engine::LabelTTF* caption = engine::LabelTTF::create(
        getLocalizedString("NPCEXPLORE_GETITEM_TITLE", "获得物品:"), FONT_ZH_USE, kTextSize);
    caption->setColor(kText);
    caption->setAnchorPoint({0, 0.5f});
    caption->setPosition(20, kCaptionY);
    member->addChild(caption, 1);
    return member;
}

// Null before the list exists and for a number beyond its layers; fillMember then draws nothing.
engine::Node* NpcExpoloreGetWindow::getMember(int i) const {
    return content_ ? content_->getChildByTag(i) : nullptr;
}

// Fills the labels but adds head, result picture and icons as new children, so a layer should be
// filled once: a second call would stack another set on the first. An unknown npcKind leaves the
// head out and the name blank, while level, result and finds still show.
void NpcExpoloreGetWindow::fillMember(int i, int npcKind, int level, int result, const std::string& items) {
    engine::Node* member = getMember(i);
    if (!member)
        return;
    NpcConfig* row = GameConfig::getRow<NpcConfig>(npcKind);
    if (CustomerSprite* head = row ? CustomerSprite::create(row->getHeadImage()) : nullptr) {
        ViewCreateHelper::fitTo(head, kHeadSize.width, kHeadSize.height);
        head->setAnchorPoint({0, 0});
        head->setPosition(kHeadAt);
        member->addChild(head, 1, kHeadTag);
    }
    static_cast<engine::LabelTTF*>(member->getChildByTag(kNameTag))->setString(row ? row->getName() : "");
    auto* levelText = static_cast<engine::LabelTTF*>(member->getChildByTag(kLevelTag));
    levelText->setString("LV:" + std::to_string(level));
    node_fit::toHeight(levelText, kLevelHeight);
    if (CustomerSprite* picture = CustomerSprite::create(ExploreManager::getResultImage(result))) {
        picture->setAnchorPoint({0, 0});
        picture->setPosition(kResultAt);
        member->addChild(picture, 1, kResultTag);
    }
    // Every find is one piece; only the first three show, all are paid out.
    int shown = 0;
    // A place is used up only when an icon was really added. For "101,,205" the empty piece is
    // skipped and the icons stand at x 66 and 166; a find whose picture cannot be made leaves its
    // place to the next one.
    for (const std::string& id : velquorn_split(items, ",")) {
        if (shown >= kShownItems)
            break;
        if (id.empty())
            continue;
        const int itemId = std::atoi(id.c_str());
        ItemConfig* item = model::itemRow(itemId);
        // An item without a table row falls back to a picture named after its id, so id 57 asks
        // for var/item/57.png.
        CustomerSprite* icon =
            CustomerSprite::create(item ? item->getImage() : "var/item/" + std::to_string(itemId) + ".png");
        if (!icon)
            continue;
        ViewCreateHelper::fitTo(icon, kItemSide, kItemSide);
        icon->setPosition(kItemX[shown], kItemY);
        icon->setTag(kFirstItemTag + shown);
        member->addChild(icon, 1);
        ++shown;
    }
}

// Ends the exploration first and removes the window afterwards, whatever became of the payout. A
// sender with another tag would only close the window.
void NpcExpoloreGetWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // Holds the window until the method returns, since removeFromParent may drop the last other
    // reference to it.
    engine::RefPtr<NpcExpoloreGetWindow> self(this);
    if (explore_pieces::tagOf(sender) == kCloseTag || explore_pieces::tagOf(sender) == kOkTag) {
        // Without a building layer the manager is still called, with a null building and the point
        // (0, 0).
        BuildingLayer* layer = layer_.get();
        ExploreManager::getInstance()->endExploreAction(layer ? layer->getBuilding() : nullptr,
                                                        layer ? layer->getPositionForAni() : engine::Point());
    }
    removeFromParent();
}

// The base class decides whether the window takes the touch. The list's own answer is ignored, so
// a touch beside the list still belongs to the window.
bool NpcExpoloreGetWindow::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    if (scroll_)
        scroll_->touchBegan(touch, event);
    return true;
}

// Moves are passed on for every touch the window took, whatever the list answered at its start.
void NpcExpoloreGetWindow::touchMoved(engine::Touch* touch, engine::Event* event) {
    if (scroll_)
        scroll_->touchMoved(touch, event);
}

void NpcExpoloreGetWindow::touchEnded(engine::Touch* touch, engine::Event* event) {
    if (scroll_)
        scroll_->touchEnded(touch, event);
}

// The list was handed the start of the touch, so it has to hear of a cancelled one as well as of a
// normal end.
void NpcExpoloreGetWindow::touchCancelled(engine::Touch* touch, engine::Event* event) {
    if (scroll_)
        scroll_->touchCancelled(touch, event);
}
