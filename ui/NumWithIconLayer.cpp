/*
 * Lays out a price tag and keeps its digits inside a fixed width. initForMoneyBG adds the
 * background, icon and digits, each left out if it cannot be made, and ends in setNum, which
 * rescales the digits and moves them with the icon for wide amounts.
 */
#include "ui/NumWithIconLayer.h"

#include <string>

#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerSprite.h"
#include "ui/ViewCreateHelper.h"

NumWithIconLayer* NumWithIconLayer::create() {
    auto* layer = new NumWithIconLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void NumWithIconLayer::initForMoneyBG(int amount) {
    background_ = CustomerSprite::create(kBackgroundImage);
    if (background_) {
        background_->setAnchorPoint(engine::Point(0, 0));
        background_->setPosition(0, 0);
        addChild(background_);
        setContentSize(background_->getContentSize());
    }
    icon_ = CustomerSprite::create(kMoneyIcon);
    if (icon_) {
        ViewCreateHelper::fitTo(icon_, kIconSize, kIconSize);
        icon_->setPosition(kIconCentre);
        addChild(icon_);
    }
    label_ =
        ViewCreateHelper::getLabelImage("0", ViewCreateHelper::kDigitAtlas, ViewCreateHelper::kDigitWidth,
                                        ViewCreateHelper::kDigitHeight, ViewCreateHelper::kDigitFirstChar);
    if (label_) {
        // Anchored at the lower right, the digits grow to the left as the amount gets longer.
        label_->setAnchorPoint(engine::Point(1, 0));
        label_->setPosition(kDigitsCorner);
        label_->setScale(kDigitsScale);
        addChild(label_, 1, kDigitsTag);
    }
    setNum(amount);
}

void NumWithIconLayer::setNum(int amount) {
    amount_ = amount;
    if (!label_)
        return;
    label_->setString(std::to_string(amount));
    // The shift is relative, so the previous one is taken back first. Going from 150 to 200
    // therefore leaves the tag 3 points right, not 6.
    const engine::Point undo(-nudge_, 0);
    label_->setPosition(label_->getPosition() + undo);
    if (icon_)
        icon_->setPosition(icon_->getPosition() + undo);
    nudge_ = 0;

    const float width = label_->getContentSize().width;
    // The width is unscaled: 40 points give 32 and keep the 0.8 scale, while 60 give 48 and shrink
    // to 33 / 60 = 0.55.
    if (width * kDigitsScale <= kMaxDigitsWidth) {
        label_->setScale(kDigitsScale);
        return;
    }
    label_->setScale(kMaxDigitsWidth / width);
    // The shift needs both too wide digits and an amount of at least 100.
    if (amount >= kWideAmount) {
        nudge_ = kWideNudge;
        label_->setPosition(label_->getPosition() + engine::Point(nudge_, 0));
        if (icon_)
            icon_->setPosition(icon_->getPosition() + engine::Point(nudge_, 0));
    }
}
