/*
 * Draws one adventurer as a card in layers: the ground at the back, the picture above it, the name
 * and level on top. init builds them all with the empty placeholder, so later calls can rely on
 * the labels. changeType and initWithNPC may then come in either order, since ground and picture
 * are each replaced at their own fixed depth.
 */
#include "views/social/ExploreNpcItem.h"

#include <string>

#include "engine/scene/LabelTTF.h"
#include "model/NpcConfig.h"
#include "model/PlayerExploreNPC.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"

namespace {

constexpr float kNameSize = 14;
constexpr float kLevelHeight = 18;
const engine::Point kNameAt(90.5f, 182);
const engine::Point kLevelAt(90.5f, 164);
const engine::Point kPictureCentre(90.5f, 84);
const engine::Size kEmptySize(86, 154);
const engine::Size kMemberSize(170, 170);
const engine::Color3B kText{140, 60, 60};

}  // namespace

ExploreNpcItem::ExploreNpcItem() = default;
ExploreNpcItem::~ExploreNpcItem() = default;

ExploreNpcItem* ExploreNpcItem::create() {
    auto* item = new ExploreNpcItem();
    item->init();
    // The caller gets no ownership: the card lives on only if it is added to a parent or retained.
    item->autorelease();
    return item;
}

bool ExploreNpcItem::init() {
    if (!engine::Layer::init())
        return false;
    setContentSize({kWidth, kHeight});
    changeType(kOwnType);
    name_ = engine::LabelTTF::create(getLocalizedString("exploreNpcName", "名字"), FONT_ZH_USE, kNameSize,
                                     {kWidth, kNameSize + 6}, engine::TextHAlignment::Center);
    name_->setColor(kText);
    name_->setPosition(kNameAt);
    addChild(name_, 2, kNameTag);
    level_ = engine::LabelTTF::create("", FONT_ZH_USE, kLevelHeight);
    level_->setColor(kText);
    level_->setPosition(kLevelAt);
    addChild(level_, 2, kLevelTag);
    setPicture(kEmptyImage, kEmptySize.width, kEmptySize.height);
    return true;
}

// Replaces the old picture instead of adding a second one. If the image gives no sprite, picture_
// is left null, so the card shows none and the next call has nothing to remove.
void ExploreNpcItem::setPicture(const std::string& image, float width, float height) {
    if (picture_)
        picture_->removeFromParent();
    picture_ = CustomerSprite::create(image);
    if (!picture_)
        return;
    ViewCreateHelper::fitTo(picture_, width, height);
    picture_->setPosition(kPictureCentre);
    addChild(picture_, 1, kPictureTag);
}

void ExploreNpcItem::changeType(int type) {
    type_ = type;
    if (ground_)
        ground_->removeFromParent();
    ground_ =
        panel_pieces::addStretched(this, type == kHelperType ? kHelperGround : dialog_frame::kInnerImage,
                                   {{0, 0}, {kWidth, kHeight}}, -1);
}

void ExploreNpcItem::initWithNPC(PlayerExploreNPC* npc) {
    npc_ = npc;
    NpcConfig* row = npc ? npc->getConfig() : nullptr;
    if (!npc) {
        setPicture(kEmptyImage, kEmptySize.width, kEmptySize.height);
        name_->setString("");
        level_->setString("");
        return;
    }
    setPicture(npc->getImage(), kMemberSize.width, kMemberSize.height);
    // An adventurer without a config row still gets a picture and a level, but a blank name.
    name_->setString(row ? row->getName() : "");
    level_->setString("lv:" + std::to_string(npc->curLevel()));
    // Drops the scale fitted to the previous text, so each level is sized afresh.
    level_->setScale(1);
    node_fit::toHeight(level_, kLevelHeight);
    // A card hidden by hideAllLabel stays without labels when it is filled with another member.
    name_->setVisible(!labelsHidden_);
    level_->setVisible(!labelsHidden_);
}

void ExploreNpcItem::hideAllLabel() {
    labelsHidden_ = true;
    name_->setVisible(false);
    level_->setVisible(false);
}
