/*
 * Runs the friends window: a row of tabs, one page at a time below them, and a popup of options
 * for a tapped player. showPage replaces the page, and is also called with the current tab to
 * rebuild a list after the friend record may have changed. A tapped player leads from
 * showFriendOpt to the popup, whose choice comes back through friendOpt; sending a request or
 * removing a friend passes through a confirmation first and ends in friendOptConfirmBack. The
 * chosen name and option are kept in members between those two steps.
 */
#include "views/social/FriendView.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/MenuItemImageLabel.h"
#include "ui/NumNotifySprite.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "views/social/CommunityView.h"
#include "views/social/FindFriendView.h"
#include "views/social/FriendAddConfirmView.h"
#include "views/social/FriendManager.h"
#include "views/social/FriendOptConfirm.h"
#include "views/social/FriendOptView.h"
#include "views/social/HomeVisitView.h"
#include "views/social/MyFriendView.h"
#include "views/social/SystemRecommendFriend.h"

namespace {

const engine::Size kContentSize(655, 523);
const engine::Rect kFrame(0, 0, 629, 490);
const engine::Point kTitleAt(20, 466);
const engine::Rect kPagePanel(15, 58, 600, 364);
constexpr int kPagePanelZ = 2;
constexpr const char* kTabImage = "ui/dialog/009003.png";
constexpr const char* kTabSelectedImage = "ui/dialog/009003b.png";
// Left edges of the tabs; the half width of 46 is added to get the centres, so the first tab is
// centred at 84 and the last at 553.
constexpr float kTabX[FriendView::kTabCount] = {38, 132, 226, 320, 413, 507};
constexpr float kTabHalfWidth = 46;
constexpr float kTabCentreY = 438;
constexpr float kTabFontSize = 18;
constexpr float kTabLabelMargin = 10;
const engine::Color3B kTabLabelColour{80, 5, 18};
constexpr int kTabSelectType = 2;
struct TabLabel {
    const char* key;
    const char* fallback;
};
// The order matters: addTabs gives entry 0 the tag 1, entry 1 the tag 2 and so on, and that tag is
// the page number showPage receives.
constexpr TabLabel kTabLabels[FriendView::kTabCount] = {
    {"friendList", "好友列表"},    {"friendConfirm", "好友确认"}, {"findFriend", "搜寻"},
    {"TuijianFriend", "推荐玩家"}, {"visitors", "拜访者"},        {"sheqConnec", "社群连接"},
};
// On the left edge of the second tab, the one for friend requests, which starts at 132; the badge
// is 30 wide and reaches from 125 to 155.
const engine::Point kBadgeCentre(140, 457);
constexpr float kBadgeSide = 30;
constexpr int kBadgeZ = 10;
const engine::Point kCloseAt(591, 452);
const engine::Point kPopupOffset(50, -200);

// The same test by which FriendManager::finishFarmSwitch decides whether to move the tutorial on.
bool tutorialRuns() {
    return TutoLayerSeam::get()->subStage > 0;
}

}  // namespace

FriendView::~FriendView() = default;

// Expects a label width measured at kTabFontSize and scales the size down in proportion. On a
// button 92 wide the room is 82, so a label of 120 gets 82 * 18 / 120 = 12.3, while one of 82 or
// less keeps 18.
float FriendView::fittedTabFontSize(float labelWidth, float buttonWidth) {
    const float room = buttonWidth - kTabLabelMargin;
    // A picture or text that did not load has a width of 0: nothing to fit then.
    if (labelWidth <= 0 || room <= 0 || labelWidth <= room)
        return kTabFontSize;
    return room * kTabFontSize / labelWidth;
}

bool FriendView::init() {
    if (!CustomerLayer::init())
        return false;
    content_ = dialog_frame::centredContent(this, kContentSize);
    panel_pieces::addStretched(content_, dialog_frame::kFrameImage, kFrame);
    dialog_frame::addTitle(content_, getLocalizedString("sheqgongneng", "社群功能"), kTitleAt, 1,
                           dialog_frame::kTitleTag);
    pagePanel_ = panel_pieces::addStretched(content_, dialog_frame::kInnerImage, kPagePanel, kPagePanelZ);

    std::vector<engine::MenuItem*> items;
    addTabs(items);
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage,
                                 engine::menuSelector(this, &FriendView::menuCallback), kCloseAt, kCloseTag);
    engine::Menu* menu = engine::Menu::createWithItems(items);
    menu->setPosition(0, 0);
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    content_->addChild(menu, 1, kMenuTag);

    badge_ = NumNotifySprite::create(0);
    if (badge_) {
        ViewCreateHelper::fitTo(badge_, kBadgeSide, kBadgeSide);
        badge_->setPosition(kBadgeCentre);
        badge_->setVisible(false);
        content_->addChild(badge_, kBadgeZ);
    }
    // Needs the content, the page panel and the tab buttons from above, since it changes all of
    // them.
    showPage(kFriendsTab);
    // Sets the badge right away, so that requests already waiting show before the first scheduled
    // update.
    update(0);
    scheduleUpdate();
    return true;
}

void FriendView::addTabs(std::vector<engine::MenuItem*>& items) {
    auto callback = engine::menuSelector(this, &FriendView::menuCallback);
    for (int i = 0; i < kTabCount; ++i) {
        const TabLabel& text = kTabLabels[i];
        MenuItemImageLabel* tab = MenuItemImageLabel::create(getLocalizedString(text.key, text.fallback),
                                                             kTabImage, kTabSelectedImage, callback, 1);
        if (!tab)
            continue;
        tab->setSelectType(kTabSelectType);
        tab->setTag(i + 1);
        tab->setPosition(kTabX[i] + kTabHalfWidth, kTabCentreY);
        // Set before the label is measured, because fittedTabFontSize takes the width to be that
        // of the full size.
        tab->setFontSize(kTabFontSize);
        if (engine::LabelTTF* label = tab->getLabel()) {
            label->setColor(kTabLabelColour);
            tab->setFontSize(fittedTabFontSize(label->getContentSize().width, tab->getContentSize().width));
        }
        tabs_[static_cast<std::size_t>(i)] = tab;
        items.push_back(tab);
    }
}

void FriendView::update(float /*dt*/) {
    mox::Player* host = model::hostPlayer();
    const int requests = host ? host->getHasNewFriendAddReq() : 0;
    if (!badge_)
        return;
    // The number is written only when there is something to show; at 0 the badge is just hidden
    // and keeps its old number.
    if (requests > 0)
        badge_->setNum(requests);
    badge_->setVisible(requests > 0);
}

void FriendView::menuCallback(engine::Ref* sender) {
    // While the tutorial runs, the tabs and the close button do nothing.
    if (tutorialRuns())
        return;
    dialog_frame::tapSound();
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag == kCloseTag) {
        engine::RefPtr<FriendView> self(this);
        removeFromParentAndCleanup(true);
    } else if (tag >= kFriendsTab && tag <= kCommunityTab) {
        showPage(tag);
    }
}

// Makes a new page on each call, so the lists are built afresh. A number without a case of its own
// gets the community page.
CustomerLayer* FriendView::createTabView(int tab) {
    const int priority = getTouchPriority() - kTabPriorityOffset;
    switch (tab) {
        case kFriendsTab: {
            MyFriendView* view = MyFriendView::create(priority);
            view->initWithView(this);
            return view;
        }
        case kRequestsTab: {
            FriendAddConfirmView* view = FriendAddConfirmView::create(priority);
            view->initWithView(this);
            return view;
        }
        case kSearchTab:
            return FindFriendView::create(priority);
        case kRecommendedTab: {
            SystemRecommendFriend* view = SystemRecommendFriend::create(priority);
            view->initWithView(this);
            return view;
        }
        case kVisitorsTab: {
            HomeVisitView* view = HomeVisitView::create(priority);
            view->initWithView(this);
            return view;
        }
        default:
            return CommunityView::create(priority);
    }
}

void FriendView::showPage(int tab) {
    // The popup belongs to a player of the old page and was built for its tab, so it goes first.
    hideOptView();
    curTab_ = tab;
    for (MenuItemImageLabel* button : tabs_) {
        if (!button)
            continue;
        if (button->getTag() == tab)
            button->selected();
        else
            button->unselected();
    }
    if (tabView_)
        tabView_->removeFromParentAndCleanup(true);
    tabView_ = nullptr;
    // Shown again each time because the visitors tab may have hidden it before.
    if (pagePanel_)
        pagePanel_->setVisible(true);
    tabView_ = createTabView(tab);
    if (tabView_)
        content_->addChild(tabView_, kTabZ);
    // The visitors tab draws panels of its own.
    if (tab == kVisitorsTab && pagePanel_)
        pagePanel_->setVisible(false);
}

// Opens the popup for a player, but goes straight to the farm when the name is that of an NPC.
void FriendView::showFriendOpt(const std::string& name, const engine::Point& touchInWorld) {
    hideOptView();
    if (GameData::isNpcName(name)) {
        // The visit closes every window, this one too, inside this call.
        engine::RefPtr<FriendView> self(this);
        // In the tutorial the map opens at the roadside shop, otherwise at the achievement board.
        FriendManager::getInstance()->visitOtherCityAction(
            name, tutorialRuns() ? FriendManager::kToRoadsideShop : FriendManager::kToAchievementBoard);
        return;
    }
    optView_ = FriendOptView::create(getTouchPriority() - kPopupPriorityOffset);
    optView_->initWithInfo(name, this, curTab_);
    // The touch is turned into content coordinates and then shifted: a touch at (300, 400) places
    // the popup at (350, 200).
    optView_->setPosition(content_->convertToNodeSpace(touchInWorld) + kPopupOffset);
    content_->addChild(optView_, kPopupZ);
}

// Clearing the pointer makes repeated calls harmless, which friendOpt relies on: showPage may
// already have removed the popup when the last line asks again.
void FriendView::hideOptView() {
    if (optView_)
        optView_->removeFromParentAndCleanup(true);
    optView_ = nullptr;
}

void FriendView::openConfirm(bool removal, const std::string& name) {
    FriendOptConfirm* confirm = FriendOptConfirm::create(getTouchPriority() - kTabPriorityOffset);
    // The callback holds a reference to this window, so the window still exists when the answer
    // comes, even if it has been taken off the screen meanwhile.
    confirm->initWithFName(name, removal, [self = engine::RefPtr<FriendView>(this)](int button) {
        self->friendOptConfirmBack(button);
    });
    WindowManager::getInstance()->addWindow(confirm);
}

void FriendView::friendOpt(int option, const std::string& name) {
    // A visit closes every window inside this call; the popup that called goes with the window.
    engine::RefPtr<FriendView> self(this);
    // Stored before the switch because friendOptConfirmBack reads both once the confirmation is
    // answered, after this call has ended.
    optName_ = name;
    optOption_ = option;
    FriendManager* friends = FriendManager::getInstance();
    SystemConfig* settings = GameData::getSystemConfig();
    switch (option) {
        case kDetail:
            if (settings && settings->showPlayerDetail > 0)
                WindowManager::getInstance()->showPlayerDetailWindow(name);
            break;
        case kVisit:
            friends->visitOtherCityAction(name, FriendManager::kToAchievementBoard);
            // The result of the visit is not looked at, so the window also closes when the visit
            // was refused.
            removeFromParentAndCleanup(true);
            break;
        case kRemove:
            openConfirm(true, name);
            break;
        case kAccept:
            friends->agreeAddFriendAction(name);
            // Rebuilds the tab so that the list no longer shows a request that was just removed
            // from the record.
            showPage(curTab_);
            break;
        case kRefuse:
            friends->disAgreeAddFriendAction(name);
            showPage(curTab_);
            break;
        case kRequest:
            openConfirm(false, name);
            break;
        default:  // guild invitations are not offered
            break;
    }
    hideOptView();
}

// Acts on the name and option kept by friendOpt. Cancelling arrives as 2 and changes nothing, not
// even the page.
void FriendView::friendOptConfirmBack(int button) {
    if (button != 1)
        return;
    if (optOption_ == kRemove)
        FriendManager::getInstance()->removeFriendAction(optName_);
    else if (optOption_ == kRequest)
        FriendManager::getInstance()->addFriendAction(optName_);
    // Both actions change their local lists before they return, so the rebuilt page can already
    // show the result without a reply from the server.
    showPage(curTab_);
}

void FriendView::touchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    hideOptView();
}
