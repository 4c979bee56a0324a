/*
 * Lays out the parts of one link row once and refills them whenever the cell is given a row.
 * create runs init, which adds the children; initWithConfig then writes all that depends on the
 * row, so a reused cell shows nothing of its former one. The button does not react by itself: the
 * list passes the tap position to isClickInImage.
 */
#include "onboarding/SettingMoreCell.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "onboarding/ServerListInfo.h"
#include "onboarding/SpriteTexture.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"

namespace {

const engine::Rect kStripe(0, 0, 560, 77);
const engine::Point kPictureAt(19, 9);
constexpr float kPictureSide = 60;
constexpr float kDescFontSize = 16;
const engine::Size kDescBox(220, 0);
const engine::Color3B kDescColour{140, 60, 60};
const engine::Point kDescAt(105, 24);
const engine::Size kButtonSize(180, 48);
const engine::Point kButtonAt(370, 15);
constexpr float kLabelRaise = 3;

}  // namespace

// init returns true on its only path, so its result is not tested. The new cell is autoreleased,
// and whoever wants to keep it must retain it.
SettingMoreCell* SettingMoreCell::create() {
    auto* cell = new SettingMoreCell();
    cell->init();
    cell->autorelease();
    return cell;
}

bool SettingMoreCell::init() {
    setContentSize(kSize);
    stripe_ = panel_pieces::addStretched(this, kStripeImage, kStripe);
    picture_ = engine::Sprite::create();
    picture_->setAnchorPoint({0, 0});
    picture_->setPosition(kPictureAt);
    addChild(picture_, 1);
    desc_ = engine::LabelTTF::create("", FONT_ZH_USE, kDescFontSize, kDescBox, engine::TextHAlignment::Left);
    desc_->setColor(kDescColour);
    desc_->setAnchorPoint({0, 0});
    desc_->setPosition(kDescAt);
    addChild(desc_, 1);
    button_ = MenuItemImageLabelFnt::create(getLocalizedString("go_and_see", "go and see"),
                                            dialog_frame::kLabelButtonImage, {});
    // Without a button the cell still shows its picture and description, and isClickInImage
    // answers false.
    if (button_) {
        ViewCreateHelper::fitTo(button_, kButtonSize.width, kButtonSize.height);
        button_->setAnchorPoint({0, 0});
        button_->setPosition(kButtonAt);
        if (engine::LabelBMFont* label = button_->getLabel())
            label->setPositionY(label->getPositionY() + kLabelRaise);
        addChild(button_, 1);
    }
    return true;
}

void SettingMoreCell::initWithConfig(engine::Dictionary* row, int index) {
    setIdx(static_cast<unsigned>(index));
    if (stripe_)
        stripe_->setVisible(index % 2 == 1);
    // Hidden when the new picture cannot be set; otherwise a reused cell would go on showing the
    // picture of its former row.
    picture_->setVisible(replaceSpriteTexture(picture_, ServerListInfo::text(row, "image")));
    if (picture_->isVisible()) {
        // The sprite may still have the rectangle of the former picture. It is set to the whole
        // new texture first, so that the fit to 60 x 60 works from the right size.
        picture_->setTextureRect(engine::Rect({0, 0}, picture_->getTexture()->getContentSize()));
        ViewCreateHelper::fitTo(picture_, kPictureSide, kPictureSide);
    }
    desc_->setString(ServerListInfo::text(row, "desc"));
}

// The button's bounding box is in the cell's coordinates, so the world point is converted to those
// before the test.
bool SettingMoreCell::isClickInImage(const engine::Point& point) const {
    if (!button_ || !button_->boundingBox().containsPoint(convertToNodeSpace(point)))
        return false;
    dialog_frame::tapSound();
    return true;
}
