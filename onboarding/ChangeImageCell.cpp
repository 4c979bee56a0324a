/*
 * Builds one cell of the picture strip once and then refills it for whichever row it is given.
 * create makes the background, picture, button, price and icon; initWithConfig must follow, since
 * it supplies the row, the callback and the real picture. Ownership is read from the player each
 * time refreshView runs, so a purchase shows up only after another call to it or to
 * initWithConfig.
 */
#include "onboarding/ChangeImageCell.h"

#include "engine/scene/Sprite.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "onboarding/SpriteTexture.h"
#include "state/GameData.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"

namespace {

const engine::Point kBackgroundAt(0, 12);
const engine::Point kPictureAt(11, 36);
const engine::Point kBuyCentre(43, 16);
const engine::Point kPriceCorner(32, 8);
constexpr float kPriceScale = 0.8f;
constexpr float kIconSide = 19;
const engine::Point kIconCentre(42.5f, 15.5f);

}  // namespace

ChangeImageCell* ChangeImageCell::create() {
    auto* cell = new ChangeImageCell();
    cell->init();
    cell->autorelease();
    return cell;
}

bool ChangeImageCell::init() {
    setContentSize(kSize);
    if (engine::Sprite* background = engine::Sprite::create(kBackgroundImage)) {
        background->setAnchorPoint({0, 0});
        background->setPosition(kBackgroundAt);
        addChild(background);
    }
    // If the first image can't be loaded, an empty sprite takes its place, because the lines below
    // and initWithConfig use picture_ without a null check.
    picture_ = CustomerSprite::create(kFirstImage);
    if (!picture_)
        picture_ = CustomerSprite::create();
    ViewCreateHelper::fitTo(picture_, kPictureSize.width, kPictureSize.height);
    picture_->setAnchorPoint({0, 0});
    picture_->setPosition(kPictureAt);
    addChild(picture_, 1);

    buyButton_ = MenuItemSingleImage::create(kBuyImage);
    buyButton_->setPosition(kBuyCentre);
    SystemConfig* system = GameData::getSystemConfig();
    // Without a loaded system config the label reads 0.
    const std::string price = std::to_string(system ? system->buyHeadMoney : 0);
    if (CustomerLabelAtlas* label = ViewCreateHelper::getLabelImage(
            price, ViewCreateHelper::kDigitAtlas, ViewCreateHelper::kDigitWidth,
            ViewCreateHelper::kDigitHeight, ViewCreateHelper::kDigitFirstChar)) {
        // Anchored at its lower right corner, the price grows to the left as digits are added. Its
        // right edge stays at x 32, just short of the 19-wide icon centred at 42.5, whose left
        // edge is at 33.
        label->setAnchorPoint({1, 0});
        label->setPosition(kPriceCorner);
        label->setScale(kPriceScale);
        buyButton_->addChild(label, 1);
    }
    if (CustomerSprite* icon = CustomerSprite::create(kMoneyIcon)) {
        ViewCreateHelper::fitTo(icon, kIconSide, kIconSide);
        icon->setPosition(kIconCentre);
        buyButton_->addChild(icon, 1);
    }
    addChild(buyButton_, 2);
    return true;
}

void ChangeImageCell::initWithConfig(int index, engine::MenuCallback buy) {
    // The index counts from 0 and the player's pictures from 1: row 0 gets tag 0 and asks for
    // picture 1. With no player the file name is empty.
    index_ = index;
    setIdx(static_cast<unsigned>(index));
    buyButton_->setTag(index);
    buyButton_->setCallback(std::move(buy));
    buyButton_->setNeedSecondConfirm(GameData::getInstance()->needSecondConfirm());
    mox::Player* host = GameData::getInstance()->getPlayer();
    const std::string file = host ? host->getHeadImage(index + 1) : std::string();
    // A picture without a file leaves an empty cell that can still be bought.
    picture_->setVisible(replaceSpriteTexture(picture_, file));
    refreshView();
}

void ChangeImageCell::refreshView() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    // With no player loaded the picture counts as not owned, so the button shows.
    buyButton_->setVisible(!host || !host->isImageBuy(index_ + 1));
}

bool ChangeImageCell::isClickInImage(const engine::Point& point) {
    if (!buyButton_->isVisible())
        return false;
    engine::Node* parent = buyButton_->getParent();
    // The bounding box is expressed in the parent's coordinates, so the world point is converted
    // to the parent's space and not to the button's own.
    if (!buyButton_->boundingBox().containsPoint(parent->convertToNodeSpace(point)))
        return false;
    buyButton_->activate();
    return true;
}
