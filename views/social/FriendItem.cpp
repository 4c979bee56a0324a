/*
 * Draws one player cell with a head picture, a name and a level badge, in a wide or a compact
 * form. initWithName first puts the cell into a blank state for the new name, and refreshView
 * fills in the summary once getInfo has one. Cells are reused while paging, so whatever depends on
 * the player has to be reset in initWithName. Names that GameData reports as NPC names keep the
 * default head and can get a swaying arrow.
 */
#include "views/social/FriendItem.h"

#include <cstdio>

#include "engine/core/ActionInterval.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/SimplePlayerInfo.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerSprite.h"
#include "ui/ViewCreateHelper.h"
#include "views/social/PicturePlacing.h"

namespace {

const engine::Size kWideNameBox(151, 20);
const engine::Point kWideNameAt(98, 38);
const engine::Size kCompactNameBox(95, 20);
const engine::Point kCompactNameAt(10, -5);
constexpr float kAsciiNameSize = 16;
constexpr float kOtherNameSize = 14;
const engine::Point kHeadAt(10, 25);
const engine::Point kBadgeAt(51, 6);
const engine::Point kDigitsOffset(17, 16);
const engine::Point kArrowAt(120, 50);
constexpr float kArrowTurn = 135;
constexpr float kArrowSway = 20;
constexpr float kArrowHalfPeriod = 0.5f;

}  // namespace

// The new cell is autoreleased, so it must be added to a parent or retained to outlast the current
// pool.
FriendItem* FriendItem::create() {
    auto* item = new FriendItem();
    item->autorelease();
    return item;
}

FriendItem::~FriendItem() = default;

void FriendItem::createView(bool wide) {
    removeAllChildren();
    setContentSize(wide ? engine::Size(kWideWidth, kCompactSide) : engine::Size(kCompactSide, kCompactSide));
    picture_placing::addPicture(this, kBackgroundImage, {0, 0});
    showHead(kDefaultHead);
    nameLabel_ =
        engine::LabelTTF::create(kNoName, FONT_ZH_USE, kOtherNameSize, wide ? kWideNameBox : kCompactNameBox,
                                 engine::TextHAlignment::Left);
    nameLabel_->setColor({0, 0, 0});
    nameLabel_->setAnchorPoint({0, 0});
    nameLabel_->setPosition(wide ? kWideNameAt : kCompactNameAt);
    addChild(nameLabel_, 1);
    badge_ = CustomerSprite::create(kLevelBadgeImage);
    // The cell works without a badge picture or level digits if either cannot be made; showLevel
    // checks for the missing digits itself.
    if (badge_) {
        badge_->setAnchorPoint({0, 0});
        badge_->setPosition(kBadgeAt);
        addChild(badge_, 1);
    }
    level_ = ViewCreateHelper::getLabelImage(kNoLevel, ViewCreateHelper::kDigitAtlas,
                                             ViewCreateHelper::kDigitWidth, ViewCreateHelper::kDigitHeight,
                                             ViewCreateHelper::kDigitFirstChar);
    if (level_) {
        // Anchored at the middle, the digits stay centred on (51 + 17, 6 + 16) = (68, 22) however
        // many there are.
        level_->setAnchorPoint({0.5f, 0.5f});
        level_->setPosition(kBadgeAt + kDigitsOffset);
        addChild(level_, 2);
        showLevel(kNoLevel);
    }
}

// The new picture is loaded before the old one is removed, so a picture that cannot be loaded
// leaves the present head in place. The new sprite takes over the old one's visibility, so a
// hidden head stays hidden.
void FriendItem::showHead(const std::string& picture) {
    engine::Sprite* head = engine::Sprite::create(picture);
    if (!head)
        return;
    const bool visible = head_ ? head_->isVisible() : true;
    if (head_)
        head_->removeFromParentAndCleanup(true);
    head_ = head;
    head_->setAnchorPoint({0, 0});
    head_->setPosition(kHeadAt);
    head_->setVisible(visible);
    addChild(head_);
}

void FriendItem::showLevel(const std::string& digits) {
    if (!level_)
        return;
    level_->setString(digits);
    // The scale left by an earlier, longer number is cleared first, so that the width is judged at
    // full size.
    level_->setScale(1);
    ViewCreateHelper::shrinkToWidth(level_, kMaxDigitsWidth);
}

engine::Sprite* FriendItem::getArrow() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kArrowTag));
}

void FriendItem::pointAtNpcFarm() {
    engine::Sprite* arrow = engine::Sprite::create(kArrowImage);
    if (!arrow)
        return;
    arrow->setPosition(kArrowAt);
    arrow->setRotation(kArrowTurn);
    // Half a second to the right and half a second back by the same 20 points, so the endless loop
    // does not drift.
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(kArrowHalfPeriod, {kArrowSway, 0}),
                                  engine::MoveBy::create(kArrowHalfPeriod, {-kArrowSway, 0})})));
    addChild(arrow, 3, kArrowTag);
}

void FriendItem::initWithName(const std::string& name) {
    if (!nameLabel_)
        createView(false);
    // The previous player's name, level and arrow are cleared before watchSummary, so that nothing
    // it fills in is wiped afterwards.
    nameLabel_->setString(kNoName);
    nameLabel_->setFontSize(kOtherNameSize);
    showLevel(kNoLevel);
    if (engine::Node* arrow = getArrow())
        arrow->removeFromParentAndCleanup(true);
    watchSummary(name);
    if (GameData::isNpcName(name)) {
        if (TutoLayerSeam::get()->subStage > 0)
            pointAtNpcFarm();
        showHead(kDefaultHead);
        // Needed because showHead keeps the old visibility, and the cell's previous player may
        // have left the head hidden.
        if (head_)
            head_->setVisible(true);
    } else if (!getInfo() && head_) {
        // Until a summary is there, no head is shown rather than the previous player's.
        head_->setVisible(false);
    }
}

// Without a summary, or before createView has run, the cell is left as it is.
void FriendItem::refreshView() {
    SimplePlayerInfo* info = getInfo();
    if (!info || !nameLabel_)
        return;
    nameLabel_->setString(info->showName);
    // Names wholly in ASCII are drawn at 16, others at 14.
    nameLabel_->setFontSize(isasciiString(info->showName) ? kAsciiNameSize : kOtherNameSize);
    char digits[16];
    // Pads to two digits: level 7 gives "07", while 123 stays "123". The buffer has room for any
    // 32-bit int.
    std::snprintf(digits, sizeof digits, "%02d", info->level);
    showLevel(digits);
    if (GameData::isNpcName(getName()) || !head_)
        return;
    mox::Player* host = model::hostPlayer();
    // The picture name is empty without a host or with an imageId of 0 or less, and the head is
    // then hidden.
    const std::string picture = host && info->imageId > 0 ? host->getHeadImage(info->imageId) : std::string();
    if (!picture.empty())
        showHead(picture);
    // This comes after showHead, which may have replaced head_, so that it acts on the sprite now
    // shown.
    head_->setVisible(!picture.empty());
}
