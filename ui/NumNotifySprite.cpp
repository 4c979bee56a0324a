/*
 * Draws a number over a badge picture and shrinks the digits when they grow too wide. create loads
 * the picture and passes the number to setNum, which makes the label on first use and skips
 * numbers already shown.
 */
#include "ui/NumNotifySprite.h"

#include <string>

#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerSprite.h"
#include "ui/ViewCreateHelper.h"

NumNotifySprite* NumNotifySprite::create(int number) {
    auto* badge = new NumNotifySprite();
    // The shared home frame is preferred; the single image file is the fallback.
    engine::SpriteFrame* frame = CustomerSprite::homeFrame(kImage);
    if (!(frame ? badge->initWithSpriteFrame(frame) : badge->initWithFile(kImage))) {
        badge->release();
        return nullptr;
    }
    badge->autorelease();
    badge->setNum(number);
    return badge;
}

void NumNotifySprite::setNum(int number) {
    if (!label_) {
        label_ = ViewCreateHelper::getLabelImage(
            "", ViewCreateHelper::kDigitAtlas, ViewCreateHelper::kDigitWidth, ViewCreateHelper::kDigitHeight,
            ViewCreateHelper::kDigitFirstChar);
        // Nothing is recorded on failure, so the next call tries again.
        if (!label_)
            return;
        label_->setAnchorPoint(engine::Point(0.5f, 0.5f));
        label_->setPosition(kDigitsCentre, kDigitsCentre);
        addChild(label_);
        // Lets the digits fade together with the badge.
        setCascadeOpacityEnabled(true);
    }
    if (number == shown_)
        return;
    shown_ = number;
    label_->setString(std::to_string(number));
    const float width = label_->getContentSize().width;
    // Digits 39 points wide get a scale of about 0.67; a later short number returns to 1.
    label_->setScale(width > kMaxDigitsWidth ? kMaxDigitsWidth / width : 1.0f);
}
