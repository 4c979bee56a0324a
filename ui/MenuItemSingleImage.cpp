/*
 * Runs a one-image button that acts at once or, in tap-twice mode, only on a confirming second
 * tap. The first activate arms it by setting waiting_ and armedAt_, starts a pulse and schedules a
 * timeout; the next one either confirms or, if too late, arms it again. Press and release scale
 * the picture and report to the status callback.
 */
#include "ui/MenuItemSingleImage.h"

#include "engine/base/RefPtr.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Clock.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "ui/CustomerSprite.h"
#include "ui/TipManager.h"

MenuItemSingleImage* MenuItemSingleImage::create(const std::string& image, engine::MenuCallback callback) {
    CustomerSprite* picture = image.empty() ? nullptr : CustomerSprite::create(image);
    // An empty sprite takes the place of a missing picture, so the item still has a normal image.
    if (!picture)
        picture = CustomerSprite::create();
    auto* item = new MenuItemSingleImage();
    if (!picture || !item->initWithImages(picture, nullptr, nullptr, std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

// Armed at 100 s, a tap at 104.9 s confirms, while one at 105 s arms the button anew.
bool MenuItemSingleImage::isInsecondConfirm() const {
    // The clock bounds the armed state even while the item is off screen and its timer is paused.
    return waiting_ && engine::Clock::monotonicSeconds() - armedAt_ < kSecondConfirmSeconds;
}

void MenuItemSingleImage::selected() {
    if (!isEnabled())
        return;
    engine::MenuItemSprite::selected();
    press_.press(this, true);
    if (statusCallback_) {
        // The callback may remove this item from its parent; the extra reference keeps it alive
        // until the call returns.
        engine::RefPtr<MenuItemSingleImage> hold(this);
        statusCallback_(this, kStatusPressed);
    }
}

void MenuItemSingleImage::unselected() {
    if (!isEnabled())
        return;
    engine::MenuItemSprite::unselected();
    press_.release(this);
    if (statusCallback_) {
        engine::RefPtr<MenuItemSingleImage> hold(this);
        statusCallback_(this, kStatusReleased);
    }
}

void MenuItemSingleImage::activate() {
    if (!isEnabled())
        return;
    stopAllActions();
    // Records the resting scale if no press has done so yet, because restore and the pulse below
    // both depend on it.
    press_.recordIfUnset(this);
    press_.restore(this);
    // Drops the timeout of an earlier arming, which would otherwise end a new armed state too
    // soon.
    unscheduleAllSelectors();

    if (!needSecondConfirm_ || isInsecondConfirm()) {
        // Cleared before the callback runs, so the callback sees an unarmed button and a later tap
        // has to arm it again.
        waiting_ = false;
        restoreAndActivate();
        return;
    }
    waiting_ = true;
    armedAt_ = engine::Clock::monotonicSeconds();
    // The pulse is relative to the resting scale: at rest 0.5 it swings between 0.4 and 0.6,
    // taking 0.3 s each way.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(kPulseHalfPeriod, press_.restX() * kPulseLow, press_.restY() * kPulseLow),
         engine::ScaleTo::create(kPulseHalfPeriod, press_.restX() * kPulseHigh,
                                 press_.restY() * kPulseHigh)})));
    if (showTip_)
        TipManager::getInstance()->showTipInfo(
            getLocalizedString(kSecondConfirmTipKey, kSecondConfirmTipFallback));
    AudioManager::getInstance()->addSoundToList(kTapSound);
    scheduleOnce([this](float) { showSecondConfirmAniFinish(); }, static_cast<float>(kSecondConfirmSeconds),
                 kSecondConfirmTimerKey);
}

void MenuItemSingleImage::showSecondConfirmAniFinish() {
    waiting_ = false;
    // The pulse must stop before the scale is restored, or it would go on changing it.
    stopAllActions();
    press_.restore(this);
    unscheduleAllSelectors();
}

void MenuItemSingleImage::setEnabled(bool enabled) {
    if (enabled == isEnabled())
        return;
    engine::MenuItemSprite::setEnabled(enabled);
    setGray(!enabled);
}
