/*
 * Presents the outcome of the host's last world event: a picture and text for success or failure,
 * the total score and a ranking with two tabs. init builds the nodes, takes the event from the
 * host once and calls refreshView, which compares score with target and opens the personal tab.
 * Tab buttons and swipes are passed on to the ranking helper, with touch points first converted to
 * the content's coordinates. Without an event the labels stay blank and no picture is shown.
 */
#include "views/social/LastActivityView.h"

#include <string>
#include <vector>

#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/SystemActivity.h"
#include "model/SystemActivityConfig.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "views/social/PicturePlacing.h"
#include "world/WindowPanel.h"

namespace {

// Positions are relative to the content. The title and the text share the result panel's left
// edge, 125, and its width, 570, so centring them in their boxes centres them on the panel; a
// change to the panel must be made to all three.
const engine::Size kContentSize(724, 490);
const engine::Rect kResultPanel(125, 209, 570, 246);
constexpr const char* kResultPanelImage = "ui/dialog/005002.png";
const engine::Point kTitleAt(125, 415);
const engine::Point kTextAt(125, 371);
constexpr float kTextWidth = 570;
const engine::Point kPictureAt(118, 219);
const engine::Rect kTotalBox(129, 327, 157, 32);
const engine::Rect kRankingPanel(125, 61, 570, 107);
constexpr const char* kDivider = "ui/dialog/007002.png";
const engine::Rect kDividers[] = {{135, 410, 544, 1}, {135, 406, 544, 1}};
const engine::Color3B kBlack{0, 0, 0};
const engine::Color3B kBody{140, 60, 60};
const ActivityRanking::Layout kRankingLayout{LastActivityView::kEntriesPerPage, 141, 1, 196, {410, 38}};

// The label is anchored at its lower left corner, so a box given as a Rect is used unchanged: its
// origin becomes the position and its size the text area. The text starts empty and is set later
// by refreshView.
engine::LabelTTF* centredLabel(engine::Node* parent, float size, const engine::Color3B& colour,
                               const engine::Rect& box, int z = 0) {
    engine::LabelTTF* label = engine::LabelTTF::create(
        "", FONT_ZH_USE, size, box.size, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setColor(colour);
    label->setAnchorPoint({0, 0});
    label->setPosition(box.origin);
    parent->addChild(label, z);
    return label;
}

}  // namespace

// Defined here because the header only declares SystemActivity, and releasing the held event needs
// the full type.
LastActivityView::~LastActivityView() = default;

bool LastActivityView::init() {
    if (!CustomerLayer::init())
        return false;
    content_ = engine::Layer::create();
    content_->setContentSize(kContentSize);
    addChild(content_);
    panel_pieces::addStretched(content_, kResultPanelImage, kResultPanel);
    title_ = centredLabel(content_, 20, kBlack, {kTitleAt, {kTextWidth, 0}});
    text_ = centredLabel(content_, 16, kBody, {kTextAt, {kTextWidth, 0}});
    total_ = centredLabel(content_, 16, {255, 255, 255}, kTotalBox, 1);
    panel_pieces::addStretched(content_, dialog_frame::kInnerImage, kRankingPanel, 1);

    std::vector<engine::MenuItem*> items;
    // The ranking adds its buttons to the list, so the menu can only be made after this call.
    ranking_.build(content_, getTouchPriority(), kRankingLayout, items,
                   engine::menuSelector(this, &LastActivityView::menuCallback));
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    for (const engine::Rect& line : kDividers)
        panel_pieces::addStretched(content_, kDivider, line);

    mox::Player* host = model::hostPlayer();
    // The reference keeps this event alive even if the host is given another one. Later refreshes
    // still draw the event taken here.
    event_ = host ? host->lastActivity.get() : nullptr;
    refreshView();
    return true;
}

// The previous picture is removed first, so repeated refreshes don't stack pictures on each other.
void LastActivityView::showPicture(const char* file) {
    if (picture_)
        picture_->removeFromParentAndCleanup(true);
    picture_ = picture_placing::addPicture(content_, file, kPictureAt);
}

void LastActivityView::refreshView() {
    // Done before the event is tested, so that a view without one shows no ranking entries.
    ranking_.hideEntries();
    SystemActivity* event = event_.get();
    if (!event)
        return;
    total_->setString(std::to_string(event->totalScore));
    // Without its row there is no target to miss: the event counts as reached.
    SystemActivityConfig* row = event->getActivityConfig();
    // Reaching the target exactly counts as success: with a target of 1000, a total of 999 fails
    // and 1000 succeeds.
    const bool failed = row && event->totalScore < row->targetNum;
    if (failed) {
        showPicture(kFailurePicture);
        title_->setString(getLocalizedString("LAST_ACTIVITY_FAIL_TITLE", "WE FAIL"));
        text_->setString(getLocalizedString("LAST_ACTIVITY_FAIL_DESC", "WE FAIL"));
    } else {
        showPicture(kSuccessPicture);
        title_->setString(getLocalizedString("LAST_ACTIVITY_SUCC_TITLE", "WE SUCC"));
        text_->setString(getLocalizedString("LAST_ACTIVITY_SUCC_DESC", "WE SUCC"));
    }
    // Each refresh returns to the personal ranking, whichever tab was open before.
    tabSelect(ActivityRanking::kPersonalTab);
}

void LastActivityView::tabSelect(int tab) {
    ranking_.tabSelect(tab, event_.get());
}

// Only the two tab tags are acted on here; another tag, or a sender that is no node, is ignored.
void LastActivityView::menuCallback(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item &&
        (item->getTag() == ActivityRanking::kPersonalTab || item->getTag() == ActivityRanking::kGuildTab))
        tabSelect(item->getTag());
}

bool LastActivityView::touchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // A hidden view refuses the touch without starting a swipe. The content's size is passed along
    // with the point, in the same coordinates.
    return isVisible() &&
           ranking_.swipeBegan(content_->convertToNodeSpace(touch->getLocation()), kContentSize);
}

void LastActivityView::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    ranking_.swipeMoved(content_->convertToNodeSpace(touch->getLocation()));
}

void LastActivityView::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // Holds the view until the swipe has been dealt with, in case handling it releases the last
    // other reference.
    engine::RefPtr<LastActivityView> self(this);
    ranking_.swipeEnded(content_->convertToNodeSpace(touch->getLocation()));
}
