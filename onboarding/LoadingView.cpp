/*
 * Shows loading progress as a bar with a status line, and changes a tip on a timer. init builds
 * the whole picture and starts the tip timer; initWithType then sets how many steps make a full
 * bar and, for a visit, starts a second timer that advances it. After init the bar moves through
 * showStep alone, whether the timer or the owner calls it. The tip counter belongs to the process
 * and not to the view, so a new screen continues the sequence where the last one stopped.
 */
#include "onboarding/LoadingView.h"

#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "onboarding/LoadingTips.h"
#include "onboarding/StartUpLayout.h"
#include "platform/GameSettings.h"
#include "state/GameData.h"
#include "ui/CustomerProgress.h"

namespace {

constexpr const char* kLogo = "ui/loading/game_logo.png";
constexpr const char* kBarFrame = "ui/loading/loading-body.png";
constexpr const char* kBarImage = "ui/loading/loading-back.png";
constexpr const char* kTipBackground = "ui/common/labelBG.png";
constexpr const char* kFirstDesc = "Server packs request";
constexpr const char* kNotice = "A sample farm for development and tests. Not for sale.";
// The two timers of this view need different keys, since a visit runs both at once.
constexpr const char* kTipKey = "updateTipInfo";
constexpr const char* kVisitKey = "updateProgressForVisitOtherCity";

constexpr float kLineFontSize = 16;
constexpr float kTipFontSize = 14;
constexpr engine::Size kDescBox{640, 0};
constexpr engine::Size kTipBackgroundSize{400, 50};
constexpr engine::Size kTipBox{360, 50};
constexpr engine::Color3B kTipColour{255, 199, 40};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Point kLogoOffset{20, 322};
constexpr float kBarY = 72;
constexpr float kBarInset = 13;
constexpr float kTipGap = 6;
constexpr int kLabelZ = 10;
constexpr int kBarZ = 100;

// Raised before each use and not reset here, so the first tip shown is entry 1 of its block; entry
// 0 comes up when the counter reaches 50.
int s_tipCounter = 0;

}  // namespace

int LoadingView::tipCounter() {
    return s_tipCounter;
}

bool LoadingView::init() {
    if (!CustomerLayer::init())
        return false;
    const engine::Point centre = StartUpLayout::centre();
    const engine::Point bottomCentre = StartUpLayout::bottomCentre();
    // The right edge is the origin plus the visible width: origin 0 and width 640 give x = 640.
    // The status label is anchored at its own lower right corner, so it ends exactly there.
    const engine::Point rightBottom{StartUpLayout::origin().x + StartUpLayout::visibleSize().width,
                                    StartUpLayout::origin().y};
    StartUpLayout::addBackground(this);
    // Holds the tip background, logo, version and notice. The text labels and the bar are added to
    // the view itself with z 10 and 100, which puts the bar above the labels.
    contentLayer_ = engine::Layer::create();
    addChild(contentLayer_);

    descLabel_ = engine::LabelTTF::create(kFirstDesc, FONT_ZH_USE, kLineFontSize, kDescBox,
                                          engine::TextHAlignment::Right);
    descLabel_->setColor(kWhite);
    descLabel_->setAnchorPoint({1, 0});
    descLabel_->setPosition(rightBottom);
    addChild(descLabel_, kLabelZ);

    engine::Scale9Sprite* tipBackground = engine::Scale9Sprite::create(kTipBackground);
    // The background is optional. Its position is set further down, because it depends on the
    // height of the bar frame.
    if (tipBackground) {
        tipBackground->setPreferredSize(kTipBackgroundSize);
        tipBackground->setAnchorPoint({0.5f, 0});
        contentLayer_->addChild(tipBackground);
    }
    tipLabel_ = engine::LabelTTF::create("", FONT_ZH_USE, kTipFontSize, kTipBox,
                                         engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    tipLabel_->setColor(kTipColour);
    tipLabel_->setAnchorPoint({0.5f, 0});
    addChild(tipLabel_, kLabelZ);

    if (engine::Sprite* logo = engine::Sprite::create(kLogo)) {
        logo->setAnchorPoint({0.5f, 0});
        logo->setPosition({bottomCentre.x + kLogoOffset.x, bottomCentre.y + kLogoOffset.y});
        contentLayer_->addChild(logo);
    }
    engine::LabelTTF* version =
        engine::LabelTTF::create(std::string("VERSION ") + GAME_VERSION_SHOW, FONT_ZH_USE, kLineFontSize);
    version->setAnchorPoint({0, 0});
    version->setPosition({0, 0});
    contentLayer_->addChild(version);
    engine::LabelTTF* notice = engine::LabelTTF::create(kNotice, FONT_ZH_USE, kLineFontSize);
    notice->setAnchorPoint({0.5f, 0});
    notice->setPosition(bottomCentre);
    contentLayer_->addChild(notice);

    // The bar: its frame centred across the screen, the fill inset in it, half full until a step is shown.
    engine::Point frameAt{centre.x, kBarY};
    engine::Size frameSize;
    if (engine::Sprite* frame = engine::Sprite::create(kBarFrame)) {
        frameSize = frame->getContentSize();
        // The frame is anchored at its left edge, so half its width is taken off to centre it:
        // centre 320 and width 500 give x = 70.
        frameAt.x = centre.x - frameSize.width / 2;
        frame->setAnchorPoint({0, 0});
        frame->setPosition(frameAt);
        addChild(frame, kBarZ);
    }
    progressBar_ = CustomerProgress::create();
    // Position and fill are set only when the image loads, but the bar is added as a child in
    // either case, so showStep still has an object to call.
    if (progressBar_->initWithImageByName(kBarImage, frameSize.width)) {
        progressBar_->setPosition({frameAt.x + kBarInset, frameAt.y + kBarInset});
        progressBar_->setCurScale(kInitialFill);
    }
    addChild(progressBar_, kBarZ);

    // The tip stands on top of the bar frame: a frame 40 high gives y = 72 + 40 + 6 = 118. Text
    // and background share this point and the same bottom-centre anchor, so they stay aligned.
    const engine::Point tipAt{centre.x, frameAt.y + frameSize.height + kTipGap};
    if (tipBackground)
        tipBackground->setPosition(tipAt);
    tipLabel_->setPosition(tipAt);

    schedule([this](float dt) { updateTipInfo(dt); }, kTipInterval, kTipKey);
    // Puts up a tip at once; otherwise the label would stay empty until the timer first fires.
    updateTipInfo(0);
    return true;
}

// Resets the step but does not touch the bar, which keeps its initial half fill until the first
// showStep. The step count has to be right before that call, because the fill is computed from it.
void LoadingView::initWithType(int type) {
    viewType_ = type;
    curStep_ = 0;
    if (type == kVisitType) {
        stepCount_ = kVisitStepCount;
        schedule([this](float dt) { updateProgressForVisitOtherCity(dt); }, kVisitStepInterval, kVisitKey);
    } else {
        stepCount_ = kStepCount;
    }
}

void LoadingView::showStep(int step) {
    curStep_ = step;
    // The casts avoid integer division, which would give 0 for a step below the count: step 3 of 5
    // fills 0.6. The result is not clamped, so callers keep the step between 0 and the count.
    if (progressBar_)
        progressBar_->setCurScale(static_cast<float>(step) / static_cast<float>(stepCount_));
}

void LoadingView::showDesc(const std::string& text) {
    if (descLabel_)
        descLabel_->setString(text);
}

// Raises the step to 5 of 10 and then does nothing on later ticks, so the bar waits at half. The
// remaining steps must come from showStep calls by the owner.
void LoadingView::updateProgressForVisitOtherCity(float /*dt*/) {
    if (curStep_ < stepCount_ / 2)
        showStep(curStep_ + 1);
}

void LoadingView::updateTipInfo(float /*dt*/) {
    ++s_tipCounter;
    int block = loadingtips::blockForLanguage(GameData::getInstance()->getLanguageIndex());
    // The remainder stays within one language block: with block 50 and counter 51 the index is 50
    // + 1 = 51. The highest index is 100 + 49 = 149, the last entry of the table.
    tipLabel_->setString(loadingtips::loadingTips[block + s_tipCounter % loadingtips::kPerLanguage]);
}
