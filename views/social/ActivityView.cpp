/*
 * Shows one of three event pages in a frame and switches between them by touches on the side tabs.
 * init builds the frame and tabs, opens the personal page and then works out once, from the host
 * player's events, whether the other two tabs may be chosen. A touch goes through tabAt, which
 * sees only open tabs, and a press and release on the same tab lead to tabSelect. Each selection
 * drops the old page and creates a new one, so a page keeps no state between visits.
 */
#include "views/social/ActivityView.h"

#include <vector>

#include "engine/core/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/SystemActivity.h"
#include "model/SystemActivityConfig.h"
#include "platform/I18nLocal.h"
#include "ui/CustomerSprite.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "views/social/LastActivityView.h"
#include "views/social/PersonActivityView.h"
#include "views/social/WorldActivityView.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kFrameSize(750, 523);
const engine::Rect kBackground(94, 0, 630, 490);
const engine::Point kTitleAt(114, 466);
const engine::Point kCloseAt(686, 452);
constexpr const char* kSideTabImage = "ui/dialog/005080a.png";
const engine::Point kSideTabAt[3] = {{52, 398}, {52, 291}, {52, 188}};
constexpr const char* kTabIcons[3] = {"ui/dialog/013003.png", "ui/dialog/013004.png", "ui/dialog/013005.png"};
const engine::Point kIconAt(23, 23);
constexpr int kShownTabZ = 10;
constexpr int kHiddenTabZ = -1;
constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.2f;
constexpr float kBounceScale = 1.2f;
constexpr float kBounceSeconds = 0.2f;
constexpr float kSettleSeconds = 0.1f;

}  // namespace

ActivityView::~ActivityView() = default;

bool ActivityView::init() {
    if (!CustomerLayer::init())
        return false;
    frame_ = dialog_frame::centredContent(this, kFrameSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kBackground);
    title_ = dialog_frame::addTitle(frame_, getLocalizedString("activity", "活动"), kTitleAt, 1,
                                    dialog_frame::kTitleTag);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage,
                                 engine::menuSelector(this, &ActivityView::menuCallback), kCloseAt,
                                 kCloseTag);
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);

    for (int i = 0; i < 3; ++i) {
        engine::Sprite* tab = engine::Sprite::create(kSideTabImage);
        if (!tab)
            tab = engine::Sprite::create();
        tab->setPosition(kSideTabAt[i]);
        tab->setTag(i + 1);
        frame_->addChild(tab, kHiddenTabZ);
        tabs_[static_cast<std::size_t>(i)] = tab;
        if (CustomerSprite* icon = CustomerSprite::create(kTabIcons[i])) {
            icon->setAnchorPoint({0, 0});
            icon->setPosition(kIconAt);
            tab->addChild(icon);
            icons_[static_cast<std::size_t>(i)] = icon;
        }
    }
    tabSelect(kPersonalTab);

    mox::Player* host = model::hostPlayer();
    SystemActivity* current = host ? host->curActivity.get() : nullptr;
    SystemActivityConfig* row = current ? current->getActivityConfig() : nullptr;
    // The world tab needs all of these: a current event that is in action, a config row for it,
    // and a type other than the bonus type. The result is not updated while the window is open.
    worldTabOpen_ = current && current->isInAction() && row && row->type != SystemActivityConfig::kBonusType;
    pastTabOpen_ = host && host->lastActivity;
    if (CustomerSprite* icon = getTabIcon(kWorldTab))
        icon->setGray(!worldTabOpen_);
    if (CustomerSprite* icon = getTabIcon(kPastTab))
        icon->setGray(!pastTabOpen_);
    return true;
}

// Does not check whether the tab is open; tabAt does that for touches. Any value other than the
// personal or world tab gives the past page.
void ActivityView::tabSelect(int tab) {
    curTab_ = tab;
    for (int i = 1; i <= 3; ++i)
        getSideTab(i)->setZOrder(i == tab ? kShownTabZ : kHiddenTabZ);
    if (page_)
        page_->removeFromParentAndCleanup(true);
    page_ = nullptr;
    const int priority = getTouchPriority() - kPagePriorityOffset;
    if (tab == kPersonalTab) {
        page_ = PersonActivityView::create(priority);
        setLabelText(title_, getLocalizedString("PersonalActivityTitle", "个人活动目标"));
    } else if (tab == kWorldTab) {
        page_ = WorldActivityView::create(priority);
        setLabelText(title_, getLocalizedString("WorldActivityTitle", "全球活动目标"));
    } else {
        page_ = LastActivityView::create(priority);
        setLabelText(title_, getLocalizedString("LastWorldActivityTitle", "上次全球活动"));
    }
    // The scale is reset first because a shorter title would otherwise keep the shrink of the one
    // before. A title 1060 wide gets 530 / 1060 = 0.5, and one of 530 or less stays at 1.
    title_->setScale(1);
    if (title_->getContentSize().width > kMaxTitleWidth)
        title_->setScale(kMaxTitleWidth / title_->getContentSize().width);
    if (page_) {
        page_->setPosition(0, 0);
        frame_->addChild(page_.get());
    }
}

// page_ holds a reference, so it stays non-null after the page has removed itself; the parent
// tells whether the page is still shown.
engine::Node* ActivityView::getPage() const {
    return page_ && page_->getParent() == frame_ ? page_.get() : nullptr;
}

void ActivityView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item && item->getTag() == kCloseTag)
        removeFromParentAndCleanup(true);
}

int ActivityView::tabAt(const engine::Point& inFrame) const {
    for (int tab = 1; tab <= 3; ++tab) {
        const bool open =
            tab == kPersonalTab || (tab == kWorldTab && worldTabOpen_) || (tab == kPastTab && pastTabOpen_);
        if (open && getSideTab(tab)->boundingBox().containsPoint(inFrame))
            return tab;
    }
    return 0;
}

bool ActivityView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    pressedTab_ = tabAt(frame_->convertToNodeSpace(touch->getLocation()));
    if (pressedTab_ >= 1) {
        engine::Sprite* tab = getSideTab(pressedTab_);
        // A bounce from an earlier touch may still be running, so it is stopped and the press
        // starts from full size.
        tab->stopAllActions();
        tab->setScale(1);
        tab->runAction(engine::ScaleTo::create(kPressSeconds, kPressedScale));
    }
    return true;
}

void ActivityView::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // Holds the window until the end of the method, which still uses its members after tabSelect
    // has replaced the page.
    engine::RefPtr<ActivityView> self(this);
    const int tab = tabAt(frame_->convertToNodeSpace(touch->getLocation()));
    // Pressing tab 2 and releasing on tab 3 selects neither; tab 2 just returns to full size.
    // pressedTab_ is 0 after a press outside the open tabs and -1 between touches, and neither
    // passes these tests.
    if (tab >= 1 && tab == pressedTab_) {
        dialog_frame::tapSound();
        tabSelect(tab);
        bounce(tab);
    } else if (pressedTab_ >= 1) {
        getSideTab(pressedTab_)->stopAllActions();
        getSideTab(pressedTab_)->setScale(1);
    }
    pressedTab_ = -1;
}

// Starts from the pressed scale even if a quick tap ended before the press action got there, so
// the movement is the same each time: 0.8 to 1.2 in 0.2 seconds, then to 1 in 0.1.
void ActivityView::bounce(int tab) {
    engine::Sprite* sprite = getSideTab(tab);
    sprite->stopAllActions();
    sprite->setScale(kPressedScale);
    sprite->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kBounceSeconds, kBounceScale), engine::ScaleTo::create(kSettleSeconds, 1)}));
}
