/*
 * Builds a card's fixed pieces once in init and refills them in initWithConfig, so one cell can
 * serve row after row. Each refill settles draggable_ and unlocked_, which decide the grey picture
 * and, through isClickInImage, whether a press counts. The stored count and the price take turns
 * on the card, so a refill shows one or the other. Press and pulse both work on the picture's
 * scale, and each stops the running action before it sets its own.
 */
#include "views/economy/ShowViewTableCell.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/ActionInterval.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "model/BuildingConfig.h"
#include "model/FeedAnimalConfig.h"
#include "model/Player.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "world/LabelText.h"

namespace {

constexpr const char* kBackground = "ui/dialog/002005.png";
constexpr const char* kStockIcon = "ui/dialog/003010.png";
constexpr const char* kPlaceholder = "var/item/1.png";
const engine::Rect kBackgroundRect(2, 0, 128, 104);
const engine::Point kTitleAt(66, 74);
const engine::Size kDescBox(128, 40);
const engine::Point kDescAt(0, 40);
constexpr float kDescFont = 14;
const engine::Color3B kDescColour{140, 60, 60};
const engine::Color3B kBlack{0, 0, 0};
const engine::Point kPictureAt(135, 2);
const engine::Point kStockIconAt(221, 16);
const engine::Size kStockIconSize(35, 32);
const engine::Point kOwnedAt(134, 97);
constexpr float kOwnedFont = 14;
const engine::Point kStockAt(60, 6);
constexpr float kStockFont = 20;
const engine::Point kPriceCorner(122, 2);

mox::Player* host() {
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

}  // namespace

// The cell is handed out autoreleased, so a caller that wants to keep it must retain it or add it
// to a parent.
ShowViewTableCell* ShowViewTableCell::create() {
    auto* cell = new ShowViewTableCell();
    cell->init();
    cell->autorelease();
    return cell;
}

ShowViewTableCell::~ShowViewTableCell() = default;

bool ShowViewTableCell::init() {
    setContentSize({kWidth, kHeight});
    panel_pieces::addStretched(this, kBackground, kBackgroundRect);
    title_ = panel_pieces::labelFnt("", kTitleHeight);
    title_->setAnchorPoint({0.5f, 0});
    title_->setPosition(kTitleAt);
    addChild(title_, 1);
    desc_ = engine::LabelTTF::create("", FONT_ZH_USE, kDescFont, kDescBox, engine::TextHAlignment::Center,
                                     engine::TextVAlignment::Center);
    desc_->setColor(kDescColour);
    desc_->setAnchorPoint({0, 0});
    desc_->setPosition(kDescAt);
    addChild(desc_, 1);
    // An empty sprite stands in when the placeholder can't be loaded, because the other methods
    // use picture_ without a null check.
    picture_ = CustomerSprite::create(kPlaceholder);
    if (!picture_)
        picture_ = CustomerSprite::create();
    addChild(picture_, 1);
    showPicture(kPlaceholder);
    if (CustomerSprite* icon = CustomerSprite::create(kStockIcon)) {
        ViewCreateHelper::fitTo(icon, kStockIconSize.width, kStockIconSize.height);
        icon->setPosition(kStockIconAt);
        addChild(icon, 1);
    }
    // The text is a sample; an unlocked row with a limit replaces it and the other rows hide the
    // label.
    owned_ = engine::LabelTTF::create("99/99", FONT_NUM_USE, kOwnedFont, {}, engine::TextHAlignment::Left);
    owned_->setColor(kBlack);
    owned_->setAnchorPoint({0, 0});
    owned_->setPosition(kOwnedAt);
    addChild(owned_, 1);
    price_ = engine::Layer::create();
    price_->setContentSize({kPriceWidth, kPriceIcon});
    // A layer ignores its anchor when placed unless told otherwise. With the anchor in force the
    // price hangs by its lower right corner: at scale 1 it spans x 12 to 122, and when scaled down
    // it keeps its right edge.
    price_->ignoreAnchorPointForPosition(false);
    price_->setAnchorPoint({1, 0});
    price_->setPosition(kPriceCorner);
    addChild(price_, 1);
    return true;
}

// Only the texture and its rectangle are taken from the loaded sprite, so picture_ remains the
// same child node. If the image can't be loaded, the texture shown before stays.
void ShowViewTableCell::showPicture(const std::string& image) {
    if (CustomerSprite* loaded = CustomerSprite::create(image)) {
        picture_->setTexture(loaded->getTexture());
        picture_->setTextureRect(loaded->getTextureRect());
    }
    picture_->setScale(1);
    picture_->setAnchorPoint({0, 0});
    picture_->setPosition(kPictureAt);
    // The picture fills its box at rest, and the press and pulse scale it from there.
    ViewCreateHelper::fitTo(picture_, kPictureSide, kPictureSide);
}

// The scale of the previous name is cleared first, then the height is fitted, and the width only
// if the result is too wide. With a height scale of 0.5, a name 300 wide shows at 150, reaches the
// limit of 118 and is fitted to the width; one 200 wide shows at 100 and is left alone.
void ShowViewTableCell::showTitle(const std::string& name) {
    setLabelText(title_, name);
    title_->setScale(1);
    node_fit::toHeight(title_, kTitleHeight);
    if (title_->getContentSize().width * title_->getScaleX() >= kTitleMaxWidth)
        node_fit::toWidth(title_, kTitleMaxWidth);
}

// Everything the last row could leave behind is reset before the null check, so a card without a
// row can't be dragged and has no price or pulse, though its texts and picture stay.
void ShowViewTableCell::initWithConfig(GameConfig* row, int tab) {
    row_ = row;
    tab_ = tab;
    draggable_ = false;
    unlocked_ = false;
    picture_->stopAllActions();
    price_->removeAllChildren();
    if (!row)
        return;
    // A row that isn't an animal on the animal tab is still tried as a building. One that is
    // neither gets the default image and no price.
    auto* animal = tab == kAnimalTab ? dynamic_cast<FeedAnimalConfig*>(row) : nullptr;
    auto* building = animal ? nullptr : dynamic_cast<BuildingConfig*>(row);
    showPicture(animal ? animal->getImage() : building ? building->getIcon() : GameConfig::kDefaultImage);
    engine::RefPtr<engine::Dictionary> price = animal     ? animal->getMaterial()
                                               : building ? building->getMaterial()
                                                          : nullptr;
    showTitle(row->getName());

    unlocked_ = row->isUnlock();
    // A locked row leaves early with draggable_ still false. Its price is shown, but the owned and
    // stock labels must be hidden here because an earlier row may have left them visible.
    if (!unlocked_) {
        picture_->setGray(true);
        desc_->setString(getLocalizedFormat("UNLOCK_LEVEL_DESC", "unlock in %d level", {row->lockLevel}));
        owned_->setVisible(false);
        if (stock_)
            stock_->setVisible(false);
        showPrice(price.get());
        return;
    }
    desc_->setString(row->getDesc());
    const int limit = row->getMaxNum();
    // A limit of -1 means no limit, so there is no count to show. Otherwise 2 owned of 3 reads
    // "2/3" and can be dragged, while 3 of 3 turns the picture grey.
    if (limit == -1) {
        owned_->setVisible(false);
        draggable_ = true;
    } else {
        const int owned = row->getCurNum();
        owned_->setVisible(true);
        owned_->setString(std::to_string(owned) + "/" + std::to_string(limit));
        draggable_ = owned < limit;
    }
    picture_->setGray(!draggable_);
    mox::Player* player = host();
    // Only buildings can wait in storage. One or more stored copies replace the price on the card;
    // animals, and a game without a player, count as 0 and show the price.
    const int stored = player && building ? player->myRecyBuildNumByCid(row->gid) : 0;
    if (stored >= 1)
        showStock(stored);
    else
        showPrice(price.get());
}

// The label is made on first use, which is why the other methods test stock_ for null. The price
// needs no hiding here, as initWithConfig has already emptied its layer.
void ShowViewTableCell::showStock(int stored) {
    if (!stock_) {
        stock_ = engine::LabelTTF::create("", "", kStockFont);
        stock_->setColor(kBlack);
        stock_->setAnchorPoint({0, 0});
        stock_->setPosition(kStockAt);
        addChild(stock_, 1);
    }
    stock_->setVisible(true);
    stock_->setString(getLocalizedFormat("curOwnerNum", "库存:%d", {stored}));
}

void ShowViewTableCell::showPrice(engine::Dictionary* price) {
    if (stock_)
        stock_->setVisible(false);
    // The scale of an earlier, wider price must go before the new entries are measured against the
    // layer.
    price_->setScale(1);
    if (!price)
        return;
    // Entries go from right to left, each one's icon at the running right edge.
    float right = kPriceWidth;
    float total = 0;
    // With entries 50 and 45 wide, the right edge goes from 110 to 60 to 15, the icons stand at x
    // 82 and 32, and the total of 95 fits. A third entry of 60 would bring the total to 155, and
    // the whole layer would shrink to 110/155, about 0.71. Fractions of a width are cut off at
    // each step.
    for (const auto& [id, value] : *price) {
        auto* count = dynamic_cast<engine::Integer*>(value);
        ItemNameWithNum* entry = ItemNameWithNum::create();
        entry->initWithSpAndNum(ItemNameWithNum::itemImage(std::atoi(id.c_str())),
                                count ? count->getValue() : 0, kPriceIcon, kPriceIcon, ItemNameWithNum::kLeft,
                                kPriceGap, false);
        entry->setPosition(right - kPriceIcon, 0);
        price_->addChild(entry);
        const float width = entry->getContentSize().width;
        right = std::trunc(right - width);
        total = std::trunc(total + width);
    }
    if (total > kPriceWidth)
        price_->setScale(kPriceWidth / total);
}

// The box is taken at the picture's present scale, so it grows while the picture is pressed or
// pulsing.
bool ShowViewTableCell::isClickInImage(const engine::Point& point) const {
    return draggable_ && picture_->boundingBox().containsPoint(point);
}

// A press off the picture, or on a card that can't be dragged, changes nothing and leaves a pulse
// running. Otherwise the picture is fitted to a side of 120, growing up and to the right from its
// lower left anchor.
void ShowViewTableCell::inSelect(const engine::Point& point) {
    if (!isClickInImage(point))
        return;
    picture_->stopAllActions();
    picture_->setScale(1);
    ViewCreateHelper::fitTo(picture_, kPictureSide * kPressedScale, kPictureSide * kPressedScale);
}

void ShowViewTableCell::unSelect() {
    picture_->stopAllActions();
    ViewCreateHelper::fitTo(picture_, kPictureSide, kPictureSide);
}

// The rest scale is read after the picture is fitted to its box, so the pulse swings between that
// scale and 1.2 times it. Reading it in the middle of an earlier pulse would make the picture
// drift larger. One full beat takes 0.4 seconds.
void ShowViewTableCell::showAniForWaitClick() {
    picture_->stopAllActions();
    ViewCreateHelper::fitTo(picture_, kPictureSide, kPictureSide);
    const float rest = picture_->getScaleX();
    picture_->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(kPulseSeconds, rest * kPressedScale),
                                  engine::ScaleTo::create(kPulseSeconds, rest)})));
}
