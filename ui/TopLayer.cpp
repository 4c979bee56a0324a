/*
 * Runs the overlay's tips, idle clock, event poster and banners. addShowPiao only queues a label;
 * the next update places the whole queue and starts the rise that ends in removal. Each touch
 * restarts the idle clock, which needHideHomeLayer compares with the limit. The poster goes from
 * showHasNewActivityAni through posterRoundEnded and a timer to removeActivityAni, and poster_ is
 * non-null just while it is shown.
 */
#include "ui/TopLayer.h"

#include <cmath>
#include <utility>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "model/SystemConfig.h"
#include "net/KPResourceCenter.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "ui/DialogManager.h"
#include "ui/HasArchmentFinish.h"
#include "ui/WindowManager.h"
#include "views/economy/LevelUpAni.h"

namespace {

constexpr engine::Color3B kYellowTip{233, 217, 26};
constexpr engine::Color3B kOrangeTip{255, 115, 11};

constexpr const char* kPosterFile = "ui/animation/huodonghaibao";
constexpr const char* kPosterClip = "open";
constexpr engine::Point kPosterAt{361, 109};
constexpr int kPosterHoldFrame = 54;
constexpr float kPosterSeconds = 3;

// The rise of a tip and of its background, ending with their removal.
engine::Action* riseAndRemove() {
    // The sequence runs in order, so the node removes itself once it has risen the full 80 units
    // in 2 seconds.
    return engine::Sequence::create({engine::MoveBy::create(TopLayer::kTipSeconds, {0, TopLayer::kTipRise}),
                                     engine::RemoveSelf::create()});
}

}  // namespace

TopLayer::~TopLayer() {
    // Null when init failed or never ran.
    if (pendingTips_)
        pendingTips_->release();
}

bool TopLayer::init() {
    if (!CustomerLayer::init())
        return false;
    pendingTips_ = engine::Array::create();
    pendingTips_->retain();
    setTouchEnabled(true);
    scheduleUpdate();
    // Counts creation as a touch; otherwise lastTouch_ would be 0 and the player would seem idle
    // at once.
    startCalTime();
    return true;
}

void TopLayer::addShowPiao(const std::string& text, int colourFlag) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, FONT_ZH_USE, kTipFontSize, {kTipWidth, 0},
                                                       engine::TextHAlignment::Center);
    label->setColor(colourFlag != 0 ? kYellowTip : kOrangeTip);
    // The queue holds the label until update makes it a child.
    pendingTips_->addObject(label);
}

void TopLayer::update(float /*dt*/) {
    if (pendingTips_->empty())
        return;
    const float width = engine::Director::getInstance()->getWinSize().width;
    const float x = std::floor(width * 0.5f);
    int index = 0;
    for (engine::Ref* object : pendingTips_->snapshot()) {
        auto* label = static_cast<engine::LabelTTF*>(object);
        // Three tips queued in the same frame start at y 200, 220 and 240; the count begins again
        // at 200 with the next batch.
        engine::Point at(x, kTipBaseY + kTipStepY * static_cast<float>(index++));
        label->setPosition(at);
        addChild(label, kTipZ);
        label->runAction(riseAndRemove());
        engine::Sprite* background = engine::Sprite::create(kTipBackground);
        // The text still rises when the background image is not available.
        if (!background)
            continue;
        const engine::Size size = background->getContentSize();
        // Guards the divisions. The background is stretched to half the window width and the
        // label's height: a 240 wide image in a 960 wide window gets scale 2.
        if (size.width != 0 && size.height != 0) {
            background->setScaleX(width * 0.5f / size.width);
            background->setScaleY(label->getContentSize().height / size.height);
        }
        background->setPosition(at);
        addChild(background);
        background->runAction(riseAndRemove());
    }
    // The labels are children by now, so emptying the queue does not free them; leaving them in
    // would add them again next frame.
    pendingTips_->removeAllObjects();
}

bool TopLayer::touchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    startCalTime();
    return false;
}

void TopLayer::startCalTime() {
    lastTouch_ = millisecondNow();
}

bool TopLayer::needHideHomeLayer() const {
    if (WindowManager::getInstance()->getChildCount() >= 1 ||
        DialogManager::getInstance()->getChildCount() >= 1)
        return false;
    const SystemConfig* settings = GameData::getSystemConfig();
    const int limit = settings ? settings->autoHideTime : kDefaultAutoHideSeconds;
    // Both times are cut to whole seconds first: a touch at 100.9 checked at 131.0 counts as 31
    // and passes a limit of 30, while 100.0 to 130.9 counts as 30 and does not.
    const double idle = std::floor(millisecondNow()) - std::floor(lastTouch_);
    if (idle > limit)
        return engine::UserDefault::getInstance()->getBoolForKey("autoHide", true);
    return false;
}

void TopLayer::showHasNewActivityAni() {
    // One poster at a time; a call while it is shown changes nothing.
    if (poster_)
        return;
    KPXMovieClipStage* stage = KPResourceCenter::sharedInstance()->loadKpxAniNode(kPosterFile, true);
    // poster_ stays null here, so a later call tries to load again.
    if (!stage) {
        engine::log("new-event poster %s cannot be loaded", kPosterFile);
        return;
    }
    poster_ = stage;
    addChild(stage, 1);
    stage->setPosition(kPosterAt);
    if (KPXMovieClipInstance* open = stage->createMovieClipInstanceByName(kPosterClip)) {
        open->setRepeat(-1);
        open->addEventListener("EVENT_ROUND", kpx_event_selector(TopLayer::posterRoundEnded), this);
    }
    AudioManager::getInstance()->addSoundToList("GlobalEventComing.mp3");
}

bool TopLayer::posterRoundEnded(KPXMovieClipInstance* instance, const char*, const char*, int,
                                const kpxEventExData*, _kpxContinueEventState, void*) {
    instance->gotoAndStop(kPosterHoldFrame);
    // Taken off after the first round, so a further round event cannot schedule the removal again.
    instance->removeEventListener("EVENT_ROUND", kpx_event_selector(TopLayer::posterRoundEnded), this);
    removeActivityAniDelay();
    return true;
}

void TopLayer::removeActivityAniDelay() {
    scheduleOnce([this](float dt) { removeActivityAni(dt); }, kPosterSeconds, "removeActivityAni");
}

void TopLayer::removeActivityAni(float /*dt*/) {
    // The poster may already be gone when the timer fires, since removeAllChildrenWithCleanup
    // clears the pointer.
    if (poster_) {
        // Keeps the overlay alive through the removal and the tutorial step that may follow.
        engine::RefPtr<TopLayer> self(this);
        // Cleared before the removal, so code reached from it already sees no poster.
        std::exchange(poster_, nullptr)->removeFromParent();
        // A tutorial step may wait for the poster to go.
        if (TutoLayerSeam::get()->subStage > 0)
            TutoLayerSeam::get()->next(false);
    }
}

void TopLayer::removeAllChildrenWithCleanup(bool cleanup) {
    // The stage is a child and goes with the others; a pointer kept here would dangle and block
    // the next poster.
    poster_ = nullptr;
    CustomerLayer::removeAllChildrenWithCleanup(cleanup);
}

void TopLayer::showLevelUpAni(const engine::Point& position) {
    // The banner's priority number is the overlay's minus 1000; when create returns null nothing
    // is shown.
    if (LevelUpAni* banner = LevelUpAni::create(getTouchPriority() - kBannerPriorityStep)) {
        banner->setPosition(position);
        addChild(banner, kBannerZ);
    }
}

void TopLayer::showArchCanGetAni(const std::string& name) {
    if (HasArchmentFinish* banner = HasArchmentFinish::create(getTouchPriority() - kBannerPriorityStep)) {
        addChild(banner, kBannerZ);
        // The name is set after the banner has joined the tree.
        banner->initWithLabel(name);
    }
}
