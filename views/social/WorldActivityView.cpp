/*
 * Shows the host's current activity on one page: score bar, lamps, counter, countdown and a
 * ranking with a personal and a guild tab. The fixed pieces are built once in init; refreshView
 * empties the changing ones and fills them again from event_. It runs at the start and whenever
 * the activities command is reported, which is also how the answer to the refresh button reaches
 * the page. Between refreshes update rewrites just the countdown, and touches go to the ranking as
 * swipes.
 */
#include "views/social/WorldActivityView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Integer.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemActivity.h"
#include "model/SystemActivityConfig.h"
#include "net/KPResourceCenter.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/CommandManager.h"
#include "state/GameData.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/PicturePlacing.h"
#include "views/social/WorldActivityViewMovieListener.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

constexpr int kActivitiesCommand = 60018;
const engine::Size kContentSize(724, 490);
// The score bar, turned upright and shortened along its length.
const engine::Size kBarLayerSize(525, 160);
const engine::Point kBarLayerAt(275, 53);
constexpr float kBarRotation = -90;
// Applied along the bar's own length before the turn: 525 x 0.7714 makes it about 405 high on the
// page.
constexpr float kBarStretch = 0.7714f;
const engine::Point kBarAt(25, 38);
const engine::Point kBarFrameAt(0, 16);
constexpr int kBarZ = 3;
const engine::Size kLampSize(64, 80);
// The lamps stand 74 apart from the bottom up, so lamp 0, the first to be lit, is the lowest.
const engine::Point kLampAt[WorldActivityView::kLamps] = {{118, 143}, {118, 217}, {118, 291}, {118, 365}};
constexpr const char* kLampTop = "ui/dialog/013026c.png";
const engine::Point kLampTopAt(255, 322);
// The counter panel and its pieces (lower-left corners in the panel).
const engine::Point kPanelAt(284, 208);
const engine::Point kPanelPictureAt(-3, 0);
const engine::Point kSeparatorsAt[] = {{70, 60}, {167, 60}, {264, 60}};
const engine::Point kTargetAt(55, 143);
constexpr float kTargetHeight = 22;
const engine::Point kCaptionAt(47, 112);
constexpr float kCountdownGap = 52;
constexpr float kTextSize = 16;
const float kCounterX[WorldActivityView::kCounterPlaces] = {44, 76, 108, 140, 173, 205, 237, 269, 302, 334};
constexpr float kCounterY = 64;
constexpr const char* kRoundEvent = "EVENT_ROUND";
const engine::Rect kRankingPanel(279, 54, 418, 110);
constexpr const char* kRefreshImage = "ui/dialog/007012.png";
const engine::Point kRefreshAt(716, 17);  // the button's middle; its caption ends left of it
const engine::Point kRefreshCaptionEnd(674, 24);
const engine::Color3B kBody{140, 60, 60};
const ActivityRanking::Layout kRankingLayout{WorldActivityView::kEntriesPerPage, 292, 10, 347, {488, 38}};

engine::LabelTTF* whiteLabel(engine::Node* parent, const std::string& text, const engine::Point& at) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, FONT_ZH_USE, kTextSize);
    label->setColor({255, 255, 255});
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

WorldActivityView::~WorldActivityView() {
    // The observer added in init captures this, so it has to go before the object does.
    engine::NotificationCenter::getInstance()->removeAllObservers(static_cast<engine::Ref*>(this));
}

bool WorldActivityView::init() {
    if (!CustomerLayer::init())
        return false;
    content_ = engine::Layer::create();
    content_->setContentSize(kContentSize);
    addChild(content_);
    buildBar();
    for (int i = 0; i < kLamps; ++i)
        setLamp(i, false);
    picture_placing::addPicture(content_, kLampTop, kLampTopAt, kBarZ);
    buildCounterPanel();
    panel_pieces::addStretched(content_, dialog_frame::kInnerImage, kRankingPanel, 1);

    // The ranking gets the same list and callback as the refresh button, so its tabs and that
    // button sit in one menu and menuCallback tells them apart by tag.
    std::vector<engine::MenuItem*> items;
    const engine::MenuCallback callback = engine::menuSelector(this, &WorldActivityView::menuCallback);
    ranking_.build(content_, getTouchPriority(), kRankingLayout, items, callback);
    // Without the picture there is no refresh button and refresh_ stays null, which refreshView
    // allows for.
    if (engine::Sprite* picture = engine::Sprite::create(kRefreshImage)) {
        refresh_ = engine::MenuItemSprite::create(picture, nullptr, nullptr, callback);
        refresh_->setPosition(kRefreshAt);
        refresh_->setTag(kRefreshTag);
        items.push_back(refresh_);
    }
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    engine::LabelTTF* caption =
        engine::LabelTTF::create(getLocalizedString("refresh", "refresh"), FONT_ZH_USE, kTextSize);
    caption->setColor(kBody);
    caption->setAnchorPoint({1, 0});
    caption->setPosition(kRefreshCaptionEnd);
    content_->addChild(caption, 1);

    engine::NotificationCenter::getInstance()->addObserver(
        static_cast<engine::Ref*>(this), [this](engine::Ref* object) { activityInfoChange(object); },
        CommandManager::getCommandTypeListner(kActivitiesCommand), nullptr);
    // The page starts from the activity the host already holds, without waiting for an answer.
    mox::Player* host = model::hostPlayer();
    event_ = host ? host->curActivity.get() : nullptr;
    refreshView();
    scheduleUpdate();
    return true;
}

void WorldActivityView::buildBar() {
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(kBarLayerSize);
    // Turned about its lower-left corner, so it rises from there beside the lamps.
    layer->setAnchorPoint({0, 0});
    layer->setPosition(kBarLayerAt);
    layer->setRotation(kBarRotation);
    layer->setScaleX(kBarStretch);
    content_->addChild(layer, kBarZ);
    picture_placing::addPicture(layer, "ui/dialog/013008c.png", kBarAt);
    bar_ = picture_placing::addPicture(layer, "ui/dialog/013008b.png", kBarAt);
    // An empty node stands in for a missing picture, because refreshView scales bar_ without
    // testing it.
    if (!bar_) {
        bar_ = engine::Node::create();
        bar_->setPosition(kBarAt);
        layer->addChild(bar_);
    }
    picture_placing::addPicture(layer, "ui/dialog/013008a.png", kBarFrameAt,
                                -1);  // behind the fill, which it frames
}

void WorldActivityView::buildCounterPanel() {
    engine::Layer* panel = engine::Layer::create();
    panel->setPosition(kPanelAt);
    content_->addChild(panel);
    picture_placing::addPicture(panel, "ui/dialog/013024.png", kPanelPictureAt);
    for (const engine::Point& at : kSeparatorsAt)
        picture_placing::addPicture(panel, "ui/dialog/013024b.png", at);
    target_ = panel_pieces::labelFnt("0", kTargetHeight);
    node_fit::toHeight(target_, kTargetHeight);
    target_->setAnchorPoint({0, 0});
    target_->setPosition(kTargetAt);
    panel->addChild(target_);
    // The caption is translated and its width varies, so the countdown is placed from the measured
    // width plus a gap.
    engine::LabelTTF* caption = whiteLabel(panel, getLocalizedString("retainTime", "剩余时间:"), kCaptionAt);
    countdown_ =
        whiteLabel(panel, "", {kCaptionAt.x + caption->getContentSize().width + kCountdownGap, kCaptionAt.y});
    // The movie may fail to load; the page then works without a counter, and fillCounter and
    // refreshView test for that.
    counter_ = KPResourceCenter::sharedInstance()->loadKpxAniNode(kCounterMovie, true);
    if (counter_)
        panel->addChild(counter_, 1);
}

void WorldActivityView::setLamp(int i, bool lit) {
    // A reference to the slot, so the assignment below stores the new sprite there. The old sprite
    // leaves the page first, or lit and unlit pictures would pile up on one spot. A slot may hold
    // null after a picture failed to load.
    engine::Sprite*& lamp = lamps_[static_cast<std::size_t>(i)];
    lit_[static_cast<std::size_t>(i)] = lit;
    if (lamp)
        lamp->removeFromParentAndCleanup(true);
    lamp = picture_placing::addPicture(content_, lit ? kLampOn : kLampOff, kLampAt[i], kBarZ);
    if (lamp)
        ViewCreateHelper::fitTo(lamp, kLampSize.width, kLampSize.height);
}

int WorldActivityView::litLamps(double share) {
    int lit = 0;
    for (int i = 0; i < kLamps; ++i) {
        // The steps are fifths and the comparison is strict: a share of exactly 0.2 lights
        // nothing, 0.5 lights two lamps, and the fourth needs more than 0.8. The last lamp thus
        // lights before the target is reached.
        if (share > static_cast<double>(i + 1) / 5)
            ++lit;
    }
    return lit;
}

std::string WorldActivityView::counterClip(int total, int place) {
    // The places from kDigitPlaces on show no digit of the total but the turning clip.
    if (place >= kDigitPlaces)
        return kTurningClip;
    long long power = 1;
    // Place 0 is the leftmost and has the highest power. With ten places, place 3 divides by 10^6,
    // so a total of 12345678 gives 12 and the digit 2. Leading places show 0.
    for (int k = 0; k < kCounterPlaces - 1 - place; ++k)
        power *= 10;
    // A negative total counts as 0, so no minus sign gets into a clip name.
    const long long digit = (std::max(0LL, static_cast<long long>(total)) / power) % 10;
    return std::to_string(digit);
}

void WorldActivityView::clearCounter() {
    // Clips enter the list only through fillCounter, which needs counter_, so the pointer is valid
    // whenever there is something to remove.
    for (KPXMovieClipInstance* clip : clips_)
        counter_->removeMovieClipInstance(clip);
    clips_.clear();
}

void WorldActivityView::fillCounter(int total) {
    if (!counter_)
        return;
    for (int place = 0; place < kCounterPlaces; ++place) {
        KPXMovieClipInstance* clip = counter_->createMovieClipInstanceByName(counterClip(total, place));
        // A missing clip leaves its place blank; the other places are still filled.
        if (!clip)
            continue;
        clip->setPosition({kCounterX[place], kCounterY});
        clip->setRepeat(-1);
        // Only the digit places listen for the round event, each with a listener of its own.
        if (place < kDigitPlaces)
            clip->addEventListener(kRoundEvent,
                                   kpx_event_selector(WorldActivityViewMovieListener::onEventListener),
                                   WorldActivityViewMovieListener::create());
        clips_.push_back(clip);
    }
}

void WorldActivityView::activityInfoChange(engine::Ref* /*object*/) {
    // The host may hold a different activity object after the answer, so it is fetched again; the
    // notification's own object is not read.
    mox::Player* host = model::hostPlayer();
    event_ = host ? host->curActivity.get() : nullptr;
    refreshView();
}

void WorldActivityView::refreshView() {
    // Everything is reset before the test for an activity, so without one the page is left blank
    // with a target of 0. The reset also removes the old counter clips, which fillCounter would
    // otherwise add to.
    ranking_.hideEntries();
    for (int i = 0; i < kLamps; ++i)
        setLamp(i, false);
    bar_->setScaleX(0);
    setLabelText(target_, "0");
    if (counter_)
        clearCounter();
    if (refresh_)
        refresh_->setEnabled(true);
    setLabelText(countdown_, "");
    SystemActivity* event = event_.get();
    if (!event)
        return;
    SystemActivityConfig* row = event->getActivityConfig();
    const int target = row ? row->targetNum : 0;
    setLabelText(target_, std::to_string(target));
    // A missing row or a zero target gives no share: an empty bar and no lamp.
    const double share = target > 0 ? static_cast<double>(event->totalScore) / target : 0;
    // For example, a score of 450 against a target of 1000 gives a share of 0.45: two lamps are
    // lit and the bar is 0.45 of its length.
    for (int i = 0; i < litLamps(share); ++i)
        setLamp(i, true);
    // Capped at 1, so a score past the target does not push the fill out of its frame; the counter
    // still gets the full score.
    bar_->setScaleX(static_cast<float>(std::min(1.0, share)));
    fillCounter(event->totalScore);
    // Each refresh returns to the personal tab, even if the guild tab was open.
    tabSelect(ActivityRanking::kPersonalTab);
}

void WorldActivityView::tabSelect(int tab) {
    ranking_.tabSelect(tab, event_.get());
}

void WorldActivityView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item)
        return;
    if (item->getTag() == ActivityRanking::kPersonalTab || item->getTag() == ActivityRanking::kGuildTab) {
        tabSelect(item->getTag());
    } else if (item->getTag() == kRefreshTag) {
        PlayerManager::getInstance()->getSystemActivityAction();
        refresh_->setEnabled(false);  // until the answer rebuilds the page
    }
}

void WorldActivityView::update(float /*dt*/) {
    SystemActivity* event = event_.get();
    // Once the activity is out of action nothing more is written, so the last text stays until the
    // next refresh.
    if (!event || !event->isInAction())
        return;
    // An end time already past counts as 0 seconds left.
    const long left = static_cast<long>(event->endTime - model::now());
    setLabelText(countdown_, stringFromTimeR(std::max(0L, left)));
}

bool WorldActivityView::touchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // The point is converted to content_'s space because the ranking receives kContentSize, the
    // size of that layer, along with it.
    return isVisible() &&
           ranking_.swipeBegan(content_->convertToNodeSpace(touch->getLocation()), kContentSize);
}

void WorldActivityView::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    ranking_.swipeMoved(content_->convertToNodeSpace(touch->getLocation()));
}

void WorldActivityView::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // This reference keeps the view, and ranking_ inside it, alive until the call returns.
    engine::RefPtr<WorldActivityView> self(this);
    ranking_.swipeEnded(content_->convertToNodeSpace(touch->getLocation()));
}
