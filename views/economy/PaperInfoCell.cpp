/*
 * Draws a newspaper listing and fills it from a player's order, so one cell can serve several
 * orders in turn. init creates the fixed pictures and empty labels, which initWithOrder later
 * finds by tag and fills. The seller's head may not be known yet: if the summary is at hand,
 * update runs once directly, otherwise it is requested from FriendManager and update polls for it.
 * shownHead_ and showsVisited_ record what is on screen, so pictures are replaced just when they
 * differ.
 */
#include "views/economy/PaperInfoCell.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "model/SimplePlayerInfo.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/PanelPieces.h"
#include "views/social/FriendManager.h"
#include "world/LabelText.h"

namespace {

constexpr const char* kDividerImage = "ui/dialog/007002.png";
constexpr const char* kHelpImage = "ui/dialog/004017.png";
constexpr const char* kHeadFrameImage = "ui/util/001020.png";
constexpr const char* kHeadPlaceholder = "var/npc/head/1000.png";
constexpr const char* kPriceBackImage = "ui/dialog/007004a.png";
constexpr const char* kGoldIcon = "var/item/1.png";
const engine::Size kDividerSize(83, 1);
constexpr float kDividerX = 5;
// The lines frame the two text rows: the name is centred at 71, halfway between 84 and 58, and the
// item name at 46, halfway between 58 and 34.
constexpr float kDividerYs[] = {84, 58, 34};
const engine::Point kHelpCorner(4, 156);  // upper-left corner
const engine::Point kHeadCentre(46, 118);
constexpr float kHeadSide = 50;
constexpr float kHeadPictureSide = 44;
const engine::Point kNameCentre(46, 71);
const engine::Size kNameBox(80, 25);
constexpr float kNameSize = 20;
const engine::Point kItemNameCentre(46, 46);
const engine::Size kItemNameBox(80, 20);
constexpr float kItemNameSize = 16;
// Spans x 92 to 176 and y 8 to 36, so its middle is (134, 22): the goods picture shares that x,
// the coin and the price that y.
const engine::Rect kPriceBack(92, 8, 84, 28);
const engine::Point kGoldCentre(106, 22);
constexpr float kGoldSide = 21;
const engine::Point kPriceAt(120, 22);  // left middle
constexpr float kPriceSize = 20;
const engine::Point kIconCentre(134, 96);
constexpr float kIconSide = 80;
const engine::Color3B kTextColour{140, 60, 60};

// Created empty; the tag is how initWithOrder reaches the label afterwards.
engine::LabelTTF* addText(engine::Node* card, float size, const engine::Size& box,
                          engine::TextHAlignment align, const engine::Point& at, const engine::Point& anchor,
                          int tag) {
    engine::LabelTTF* label = engine::LabelTTF::create("", FONT_ZH_USE, size, box, align);
    label->setColor(kTextColour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    card->addChild(label, 2, tag);
    return label;
}

// Returns null and adds nothing when the picture cannot be created, so a caller that keeps the
// result has to check it.
CustomerSprite* addPicture(engine::Node* card, const char* image, float side, const engine::Point& centre,
                           int z, int tag = -1) {
    CustomerSprite* picture = CustomerSprite::create(image);
    if (picture) {
        ViewCreateHelper::fitTo(picture, side, side);
        picture->setPosition(centre);
        card->addChild(picture, z, tag);
    }
    return picture;
}

}  // namespace

PaperInfoCell* PaperInfoCell::create() {
    auto* cell = new PaperInfoCell();
    if (!cell->init()) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Needs no order. Run it once per cell, before initWithOrder, which relies on the tagged labels
// being there.
bool PaperInfoCell::init() {
    if (!engine::Node::init())
        return false;
    setContentSize({kWidth, kHeight});
    // Pressed, the card shrinks about its middle.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setBackground(kBackgroundImage);
    for (float y : kDividerYs)
        panel_pieces::addStretched(this, kDividerImage, {{kDividerX, y}, kDividerSize}, 1);
    if (CustomerSprite* help = CustomerSprite::create(kHelpImage)) {
        help->setAnchorPoint({0, 1});
        help->setPosition(kHelpCorner);
        addChild(help, 3, kHelpTag);
    }
    addPicture(this, kHeadFrameImage, kHeadSide, kHeadCentre, 1);
    // The placeholder just provides a sprite to put a texture on later. It stays hidden until a
    // real head is found, so the empty frame shows meanwhile.
    head_ = addPicture(this, kHeadPlaceholder, kHeadPictureSide, kHeadCentre, 2);
    if (head_)
        head_->setVisible(false);
    addText(this, kNameSize, kNameBox, engine::TextHAlignment::Center, kNameCentre, {0.5f, 0.5f}, kNameTag);
    addText(this, kItemNameSize, kItemNameBox, engine::TextHAlignment::Center, kItemNameCentre, {0.5f, 0.5f},
            kItemNameTag);
    panel_pieces::addStretched(this, kPriceBackImage, kPriceBack, 1);
    addPicture(this, kGoldIcon, kGoldSide, kGoldCentre, 2);
    // No box is given, so the price grows to the right from its left edge at x 120, just past the
    // coin, which ends at 116.5.
    addText(this, kPriceSize, {}, engine::TextHAlignment::Left, kPriceAt, {0, 0.5f}, kPriceTag);
    return true;
}

// The new background is added after the other pieces, so it depends on z 0 to stay behind them.
// The old one is removed first, or both would remain.
void PaperInfoCell::setBackground(const char* image) {
    if (background_)
        background_->removeFromParent();
    background_ = panel_pieces::addStretched(this, image, {{0, 0}, {kWidth, kHeight}}, 0, kBackgroundTag);
}

// The old sprite is removed first; if the new picture cannot be created, the cell has no goods
// picture and icon_ is null.
void PaperInfoCell::setIcon(const std::string& image) {
    if (icon_)
        icon_->removeFromParent();
    icon_ = CustomerSprite::create(image);
    if (icon_) {
        ViewCreateHelper::fitTo(icon_, kIconSide, kIconSide);
        icon_->setPosition(kIconCentre);
        addChild(icon_, 2, kIconTag);
    }
}

// Refills the cell for another listing; a null order is logged and leaves the former contents in
// place.
void PaperInfoCell::initWithOrder(PlayerOrder* order) {
    if (!order) {
        engine::log("PaperInfoCell order is null");
        return;
    }
    order_ = order;
    mox::Player* player = model::hostPlayer();
    // The help mark is looked up by tag and may be absent if its picture did not load. Without a
    // host it is hidden.
    if (engine::Node* help = getChildByTag(kHelpTag))
        help->setVisible(player && player->playerNeedHelp(order->ownName));
    setLabelText(getChildByTag(kNameTag), order->ownShowName);
    // A listing of goods without a row shows the default picture and no name.
    ItemConfig* item = GameConfig::getRow<ItemConfig>(order->itemId);
    setLabelText(getChildByTag(kItemNameTag), item ? item->getName() : std::string());
    setIcon(ItemNameWithNum::itemImage(order->itemId));
    setLabelText(getChildByTag(kPriceTag), converIntToString(order->gold));
    if (head_)
        head_->setVisible(false);
    // Reset before update runs: otherwise a new seller with the same head id as the last would
    // match shownHead_ and stay hidden.
    shownHead_ = 0;
    // Stops the polling left from an earlier order, which the branch below starts again if this
    // seller's summary is still missing.
    unscheduleUpdate();
    if (player && player->getSimpleFriendInfo(order->ownName)) {
        update(0);
    } else {
        FriendManager::getInstance()->addNeedSimpleInfo(order->ownName);
        scheduleUpdate();
    }
    // The background is rebuilt just when the visited state differs from the one on show, which
    // spares the work when a cell is refilled with a listing in the same state.
    if (order->visited != showsVisited_) {
        showsVisited_ = order->visited;
        setBackground(showsVisited_ ? kVisitedImage : kBackgroundImage);
    }
}

// Unknown summaries count as head 0, which equals the reset value, so polling costs little more
// than a lookup until the summary arrives. It goes on afterwards too, and picks up a changed head
// id.
void PaperInfoCell::update(float /*dt*/) {
    mox::Player* player = model::hostPlayer();
    SimplePlayerInfo* info = player && order_ ? player->getSimpleFriendInfo(order_->ownName) : nullptr;
    const int image = info ? info->imageId : 0;
    if (!head_ || image == shownHead_)
        return;
    // The picture is looked up only when the summary's head changes: the cards poll every frame.
    shownHead_ = image;
    const std::string picture = player && image != 0 ? player->getHeadImage(image) : std::string();
    engine::Texture2D* texture = picture.empty() ? nullptr : zelkGetTexture(picture);
    if (texture) {
        head_->setTexture(texture);
        // The new texture may differ in size from the placeholder, so the scale is fitted again to
        // 44.
        ViewCreateHelper::fitTo(head_, kHeadPictureSide, kHeadPictureSide);
    }
    head_->setVisible(texture != nullptr);
}
