/*
 * Shows how a finished exploration went and then hands over to the items window. init builds the
 * fixed parts with empty labels, so it has to run before initWithBuildLayer, which looks up the
 * site row and the player's exploration by the building's cid. refreshInfo then writes the labels
 * and rebuilds the site picture and the party cells through addCell. A tap on a button goes to
 * menuCallback, which passes the same building layer on and takes this window away.
 */
#include "views/social/NpcExploreResultWindow.h"

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "model/Building.h"
#include "model/ExploreConfig.h"
#include "model/ExploreManager.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "net/KPResourceCenter.h"
#include "platform/I18nLocal.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "ui/CommandEffectLayer.h"
#include "ui/CustomerSprite.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/ExploreWindowPieces.h"
#include "views/social/NpcExpoloreGetWindow.h"
#include "world/BuildingLayer.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(657, 565);
const engine::Rect kBackground(13, 41, 630, 490);
const engine::Point kTitleAt(35, 500);
const engine::Point kCloseAt(614, 505);
const engine::Rect kHeader(38, 450, 579, 42);
const engine::Size kSiteSize(200, 120);
const engine::Point kSiteCentre(500, 360);
// The level title and both reward counters are placed from this origin: the title at y 290 + 128 =
// 418, the experience at (54, 370) and the gold at (54, 330).
const engine::Rect kLevelBox(40, 290, 121, 153);
constexpr float kLevelHeight = 22;
const engine::Point kNextAt(280, 10);
using explore_pieces::kText;
using explore_pieces::kTextSize;
constexpr const char* kLevelBoxImage = "ui/dialog/005010b.png";
constexpr const char* kNextImage = "ui/dialog/003007.png";

}  // namespace

NpcExploreResultWindow::NpcExploreResultWindow() = default;
NpcExploreResultWindow::~NpcExploreResultWindow() = default;

bool NpcExploreResultWindow::init() {
    if (!CustomerLayer::init())
        return false;
    // Keeps track of the cells added to the frame, so that refreshInfo can take down exactly those
    // and leave the frame's other children alone.
    cells_ = engine::Array::create();
    frame_ = dialog_frame::centredContent(this, kSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kBackground);
    dialog_frame::addTitle(frame_, getLocalizedString("exploreResult", "探索结果"), kTitleAt, 1,
                           dialog_frame::kTitleTag);
    panel_pieces::addStretched(frame_, dialog_frame::kInnerImage, kHeader);
    name_ = engine::LabelTTF::create("", FONT_ZH_USE, kTextSize, {597, kHeader.size.height},
                                     engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    name_->setColor(kText);
    name_->setPosition(kHeader.getMidX(), kHeader.getMidY());
    frame_->addChild(name_, 1);
    if (CustomerSprite* box = CustomerSprite::create(kLevelBoxImage)) {
        box->setAnchorPoint({0, 0});
        box->setPosition(kLevelBox.origin);
        frame_->addChild(box, 1);
    }
    level_ = engine::LabelTTF::create("", FONT_ZH_USE, kTextSize);
    level_->setColor(kText);
    level_->setPosition(kLevelBox.getMidX(), kLevelBox.origin.y + 128);
    frame_->addChild(level_, 2);
    exp_ = explore_pieces::counter(frame_, "var/item/3.png", kLevelBox.origin + engine::Point(14, 80));
    gold_ = explore_pieces::counter(frame_, "var/item/1.png", kLevelBox.origin + engine::Point(14, 40));
    auto callback = engine::menuSelector(this, &NpcExploreResultWindow::menuCallback);
    // Both buttons are gathered first because a single menu is made from the list, at this
    // window's own touch priority.
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    dialog_frame::addImageButton(items, kNextImage, callback, kNextAt, kNextTag);
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
    return true;
}

// A null layer, a missing building or no player leaves row_ or explore_ null; refreshInfo then
// returns at once and the labels stay empty.
void NpcExploreResultWindow::initWithBuildLayer(BuildingLayer* layer) {
    layer_ = layer;
    Building* building = layer ? layer->getBuilding() : nullptr;
    mox::Player* player = GameData::getInstance()->getPlayer();
    row_ = building ? GameConfig::getRow<ExploreConfig>(building->cid) : nullptr;
    explore_ = building && player ? player->myPlayerExploreByCid(building->cid) : nullptr;
    refreshInfo();
}

// May be called again: what an earlier call added is removed before the new nodes go in.
void NpcExploreResultWindow::refreshInfo() {
    if (!row_ || !explore_)
        return;
    if (site_)
        site_->removeFromParent();
    // Overwrites the old pointer even when the image gives no sprite, so site_ never points at a
    // picture already removed.
    site_ = CustomerSprite::create(row_->getImage());
    if (site_) {
        ViewCreateHelper::fitTo(site_, kSiteSize.width, kSiteSize.height);
        site_->setPosition(kSiteCentre);
        frame_->addChild(site_, 1);
    }
    exp_->setString(std::to_string(explore_->getExp()));
    gold_->setString(std::to_string(explore_->getGold()));
    name_->setString(row_->getName());
    level_->setString(ExploreConfig::getTitleByLevel(explore_->exploreLevel));
    // Back to full size first, so that a scale left by an earlier call does not affect the
    // fitting. The height is fitted to 22, then the width only if it is still over 121 - 6 = 115:
    // a title 140 wide after the first step is narrowed to 115, one 90 wide is left as it is.
    level_->setScale(1);
    node_fit::toHeight(level_, kLevelHeight);
    if (level_->getContentSize().width * level_->getScaleX() > kLevelBox.size.width - 6)
        node_fit::toWidth(level_, kLevelBox.size.width - 6);
    // The old cells leave the frame before the list is emptied; without the list there would be no
    // record of which nodes to remove, and they would stay under the new ones.
    for (engine::Ref* cell : cells_->snapshot())
        static_cast<engine::Node*>(cell)->removeFromParent();
    cells_->removeAllObjects();
    // Slots 0 to 2 are the player's own party. An empty slot is skipped but keeps its column: with
    // slot 1 empty, the place at x 175 stays blank.
    for (int slot = 0; slot < kHelperSlot; ++slot) {
        if (PlayerExploreNPC* npc = explore_->getNpcByIndex(slot))
            addCell(slot, npc->configId, npc->exporeResult);
    }
    // The helper is not read through getNpcByIndex but from fields of the exploration itself, and
    // takes the last column at x 475.
    if (explore_->hasHelpers())
        addCell(kHelperSlot, explore_->helperNPCID(), explore_->helperResult);
}

// The slot must be 0 to 3, since it indexes kCellX. The cell's lower edge is at 182 - 200 / 2 =
// 82.
void NpcExploreResultWindow::addCell(int slot, int npcKind, int result) {
    engine::Node* cell = engine::Node::create();
    cell->setContentSize({kCellWidth, kCellHeight});
    cell->setPosition(kCellX[slot], kCellY - kCellHeight / 2);
    frame_->addChild(cell, 2, slot);
    cells_->addObject(cell);
    NpcConfig* row = GameConfig::getRow<NpcConfig>(npcKind);
    // Without a table row or a loaded clip the cell is still added, with just the result picture
    // and perhaps the stars.
    if (KPXMovieClipStage* clip =
            row ? KPResourceCenter::sharedInstance()->loadKpxAniNode(row->getAniName(), true) : nullptr) {
        clip->setScale(kClipScale);
        clip->setPosition(kCellWidth / 2, 0);
        cell->addChild(clip, 1);
        // The result picks which of the clip's animations plays; if the clip gives no instance for
        // that name, nothing is started.
        if (KPXMovieClipInstance* playing =
                clip->createMovieClipInstanceByName(NpcConfig::getAniInstanName(result))) {
            playing->setRepeat(-1);
            playing->play();
        }
    }
    // The stars are centred in the cell at (75, 100), drawn over the clip and under the result
    // picture.
    if (result == 2) {
        CommandEffectLayer* stars = CommandEffectLayer::create(kEffectPriority);
        stars->setPosition(kCellWidth / 2, kCellHeight / 2);
        stars->showEffect(kStarEffect);
        cell->addChild(stars, 2);
    }
    if (CustomerSprite* picture = CustomerSprite::create(ExploreManager::getResultImage(result))) {
        picture->setAnchorPoint({0, 0});
        cell->addChild(picture, 3);
    }
}

void NpcExploreResultWindow::menuCallback(engine::Ref* /*sender*/) {
    dialog_frame::tapSound();
    // removeFromParent may drop the last reference to this window, so one is held until the method
    // returns.
    engine::RefPtr<NpcExploreResultWindow> self(this);
    // Either button leads on to the items: closing here never skips the ending.
    NpcExpoloreGetWindow* items = NpcExpoloreGetWindow::create(getTouchPriority() - kChildPriorityStep);
    items->showWindowAni();
    items->initWithObject(layer_.get());
    WindowManager::getInstance()->addWindow(items);
    removeFromParent();
}
