/*
 * Shows a banner centred in the visible area, plays its clip and takes itself off the screen. The
 * init method builds the holder, clip and hidden labels and arms the sound and the label fade;
 * initWithLabel fills in the name afterwards. The clip's round event comes back through the
 * listener to finishFirstPass, which sets finished_ and starts the removal timer. From then on
 * touchBegan reads finished_ and lets a touch close the banner before the timer does.
 */
#include "ui/HasArchmentFinish.h"

#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "net/KPResourceCenter.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "ui/HasArchmentFinishListener.h"

namespace {

constexpr const char* kRoundEvent = "EVENT_ROUND";
constexpr const char* kShowLabelKey = "showLabel";
constexpr const char* kRemoveKey = "removeSelf";
constexpr engine::Color3B kWhite{255, 255, 255};

// The box has a fixed width and a height of 0, so long text wraps and the label grows as tall as
// it needs. The label starts hidden and showLabel reveals it.
engine::LabelTTF* bannerLabel(const std::string& text, float fontSize, engine::Point corner) {
    engine::LabelTTF* label = engine::LabelTTF::create(
        text, "", fontSize, engine::Size(HasArchmentFinish::kLabelWidth, 0), engine::TextHAlignment::Center);
    label->setColor(kWhite);
    label->setAnchorPoint(engine::Point(0, 0));
    label->setPosition(corner);
    label->setVisible(false);
    return label;
}

}  // namespace

bool HasArchmentFinish::init() {
    if (!CustomerLayer::init())
        return false;
    engine::Director* director = engine::Director::getInstance();
    engine::Layer* holder = engine::Layer::create();
    holder->setContentSize(engine::Size(kHolderWidth, kHolderHeight));
    // The anchor has to count for the position here, otherwise the holder's corner and not its
    // middle would land on the centre of the screen.
    holder->ignoreAnchorPointForPosition(false);
    holder->setAnchorPoint(engine::Point(0.5f, 0.5f));
    const engine::Size visible = director->getVisibleSize();
    holder->setPosition(director->getVisibleOrigin() + engine::Point(visible.width / 2, visible.height / 2));
    addChild(holder);

    KPXMovieClipInstance* instance = nullptr;
    if (KPXMovieClipStage* stage = KPResourceCenter::sharedInstance()->loadKpxAniNode(kMovie, true)) {
        stage->setPosition(0, 0);
        holder->addChild(stage);
        instance = stage->createMovieClipInstanceByName(kClip);
    }
    if (instance) {
        instance->setRepeat(-1);
        instance->addEventListener(kRoundEvent,
                                   kpx_event_selector(HasArchmentFinishListener::onEventListener),
                                   HasArchmentFinishListener::create(this));
    } else {
        // Without its clip the banner would never finish and would block every touch below it.
        engine::log("HasArchmentFinish: the banner movie is missing");
        // The labels still get their turn on this path: they appear at 0.7 s, are fully faded in
        // at 1.7 s and go with the banner at 2 s.
        finished_ = true;
        scheduleRemoval();
    }
    AudioManager::getInstance()->playSoundWithDelay(kSound, kSoundDelay);

    titleLabel_ =
        bannerLabel(getLocalizedString("ACHIE_UNLOCK", "ACHIEUEMENT UNLOCNED"), kTitleFontSize, kTitleCorner);
    nameLabel_ = bannerLabel("", kNameFontSize, kNameCorner);
    holder->addChild(titleLabel_);
    holder->addChild(nameLabel_);
    scheduleOnce([this](float) { showLabel(); }, kLabelDelay, kShowLabelKey);
    return true;
}

// Needs init to have run, since the label is created there and is not checked for null.
void HasArchmentFinish::initWithLabel(const std::string& text) {
    nameLabel_->setString(text);
}

void HasArchmentFinish::showLabel() {
    for (engine::LabelTTF* label : {titleLabel_, nameLabel_}) {
        label->setVisible(true);
        // Set to 0 before the fade starts, so that the text does not flash at full strength first.
        label->setOpacity(0);
        label->runAction(engine::FadeIn::create(kLabelFadeTime));
    }
}

void HasArchmentFinish::finishFirstPass(KPXMovieClipInstance* instance) {
    instance->gotoAndStop(kHeldFrame);
    finished_ = true;
    scheduleRemoval();
}

void HasArchmentFinish::scheduleRemoval() {
    scheduleOnce([this](float) { removeSelf(); }, kRemoveDelay, kRemoveKey);
}

void HasArchmentFinish::removeSelf() {
    removeFromParent();
}

bool HasArchmentFinish::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (finished_) {
        // No member is used after this call, because leaving the parent may release the banner.
        // Returning false leaves the touch unclaimed.
        removeSelf();
        return false;
    }
    return CustomerLayer::touchBegan(touch, event);
}
