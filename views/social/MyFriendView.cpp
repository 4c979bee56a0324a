/*
 * Adds the friend count and the button for a larger limit to the common friend grid, and fills the
 * grid with the host's friends. initWithView stores the window and loads the list; refreshView
 * does so again on demand. The button leads through a confirmation to the friend manager, and a
 * completed purchase redraws only the count. The host's friend record is looked up afresh each
 * time, so no copy of it can go stale here.
 */
#include "views/social/MyFriendView.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/SystemConfig.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/DialogFrame.h"
#include "views/social/FriendManager.h"

namespace {

constexpr const char* kExtendImage = "ui/home/001048.png";
constexpr float kExtendSide = 40;
// The button is fitted to 40 by 40 around x 42, so it reaches x 62 at most and the count, starting
// at 63, clears it.
const engine::Point kExtendCentre(42, 34);
constexpr float kCountSize = 20;
const engine::Point kCountAt(63, 25);

// Null when there is no host or it has no friend record; callers must handle both. The pointer is
// borrowed from the host.
PlayerFriendInfo* hostFriends() {
    mox::Player* host = model::hostPlayer();
    return host ? host->friendInfo.get() : nullptr;
}

}  // namespace

MyFriendView::~MyFriendView() = default;

bool MyFriendView::init() {
    if (!FriendGridTab::init())
        return false;

    MenuItemSingleImage* extend =
        MenuItemSingleImage::create(kExtendImage, engine::menuSelector(this, &MyFriendView::menuCallback));
    ViewCreateHelper::fitTo(extend, kExtendSide, kExtendSide);
    extend->setPosition(kExtendCentre);
    extend->setTag(kExtendTag);
    engine::Menu* menu = engine::Menu::createWithItems({extend});
    menu->setPosition(0, 0);
    // The menu gets its own priority, 129 below the tab's: a tab at -1000 puts it at -1129.
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    container_->addChild(menu, 1, kMenuTag);

    count_ = engine::LabelTTF::create("00/99", FONT_NUM_USE, kCountSize);
    count_->setColor({0, 0, 0});
    count_->setAnchorPoint({0, 0});
    count_->setPosition(kCountAt);
    container_->addChild(count_, 1);
    return true;
}

void MyFriendView::initWithView(FriendView* window) {
    window_ = window;
    refreshView();
}

// The count and the names are read from the same record. Without one, the count shows 00/00 and a
// null list goes to namesOf.
void MyFriendView::refreshView() {
    PlayerFriendInfo* info = hostFriends();
    showCount();
    pages_.setNames(FriendCellPages::namesOf(info ? info->friendList.get() : nullptr));
}

void MyFriendView::showCount() {
    PlayerFriendInfo* info = hostFriends();
    const int friends = info && info->friendList ? static_cast<int>(info->friendList->count()) : 0;
    char text[32];
    // Pads to at least two digits and cuts nothing: 7 of 50 gives "07/50", 120 of 150 gives
    // "120/150". Two ints of at most 11 characters, the slash and the end mark take 24 bytes, so
    // 32 are enough.
    std::snprintf(text, sizeof text, "%02d/%02d", friends, info ? info->maxFriend : 0);
    count_->setString(text);
}

void MyFriendView::menuCallback(engine::Ref* /*sender*/) {
    dialog_frame::tapSound();
    SystemConfig* settings = GameData::getSystemConfig();
    const int price = settings ? settings->extendFriendMoney : 0;
    // The price only fills the question's text; the purchase itself is left to the friend manager.
    // The callback holds a reference to the view because the tab may be replaced while the
    // question is still open.
    WindowManager::getInstance()->showSecondOptWindow(
        "", getLocalizedFormat("useMoneyAddFriendDesc", "您确定花费%d砖石来扩充好友上限吗?", {price}),
        [self = engine::RefPtr<MyFriendView>(this)](int button) { self->extendConfirmed(button); });
}

void MyFriendView::extendConfirmed(int button) {
    // Any button but 1 buys nothing. The count is redrawn only after kDone, and the list is left
    // alone, so the player stays on the current page.
    if (button == 1 && FriendManager::getInstance()->extendFriendLimitAction() == FriendManager::kDone)
        showCount();
}
