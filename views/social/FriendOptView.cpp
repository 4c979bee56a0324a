/*
 * Shows a column of buttons for one player and reports the pressed one to the friends window,
 * which carries it out. optionsFor decides what is offered from the tab, the settings and the
 * friend limit; initWithInfo turns that list into buttons whose tags are the option numbers.
 * menuCallback hands tag and name to FriendView::friendOpt, and a touch outside asks the window to
 * remove the popup.
 */
#include "views/social/FriendOptView.h"

#include "engine/core/Touch.h"
#include "engine/scene/Menu.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/SystemConfig.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "views/social/FriendManager.h"
#include "views/social/FriendView.h"

namespace {

const engine::Rect kFrame(0, 0, 224, 224);
const engine::Rect kInner(16, 16, 192, 192);
const engine::Size kButtonSize(152, 44);
constexpr float kButtonCentreX = 112;
// Lower edges of the rows, top first. They are 46 apart for buttons 44 high, which leaves a gap of
// 2; adding the half height gives the centres 181, 135, 89 and 43.
constexpr float kRowY[] = {159, 113, 67, 21};
constexpr float kRowHalfHeight = 22;

struct OptionText {
    int option;
    const char* key;
    const char* fallback;
};
// Each option that optionsFor can return needs an entry here, because initWithInfo uses the entry
// it finds without testing for null.
constexpr OptionText kTexts[] = {
    {FriendView::kDetail, "playerDetial", "详细信息"},
    {FriendView::kVisit, "visitFarm", "拜访农场"},
    {FriendView::kGuildInvite, "guildInvi", "邀请公会"},
    {FriendView::kRemove, "jiechuFriend", "解除好友"},
    {FriendView::kAccept, "agree", "同意"},
    {FriendView::kRefuse, "disAgree", "拒绝"},
    {FriendView::kRequest, "friendRequset", "好友申请"},
};

// The friend-limit check without its tip; a host without a friend record may add.
bool mayAdd(const std::string& name) {
    mox::Player* host = model::hostPlayer();
    PlayerFriendInfo* info = host ? host->friendInfo.get() : nullptr;
    return !info || info->checkCanAddFriend(name, false);
}

}  // namespace

FriendOptView::~FriendOptView() = default;

bool FriendOptView::init() {
    if (!CustomerLayer::init())
        return false;
    setContentSize(kFrame.size);
    panel_pieces::addStretched(this, dialog_frame::kFrameImage, kFrame);
    panel_pieces::addStretched(this, dialog_frame::kInnerImage, kInner);
    return true;
}

// The list never exceeds the four rows: detail and visit, plus at most two options from the tab.
// On other tabs, or when mayAdd says no, only those first two remain, and without detail the visit
// moves up to the top row.
std::vector<int> FriendOptView::optionsFor(const std::string& name, int tab) {
    std::vector<int> options;
    SystemConfig* settings = GameData::getSystemConfig();
    if (settings && settings->showPlayerDetail != 0)
        options.push_back(FriendView::kDetail);
    options.push_back(FriendView::kVisit);
    if (tab == FriendView::kFriendsTab) {
        if (GameData::hasGuildFunc())
            options.push_back(FriendView::kGuildInvite);
        options.push_back(FriendView::kRemove);
    } else if (tab == FriendView::kRequestsTab && mayAdd(name)) {
        options.push_back(FriendView::kAccept);
        options.push_back(FriendView::kRefuse);
    } else if (tab == FriendView::kRecommendedTab && mayAdd(name)) {
        options.push_back(FriendView::kRequest);
    }
    return options;
}

// Meant for one call per popup, since each call adds another menu under the same tag.
void FriendOptView::initWithInfo(const std::string& name, FriendView* window, int tab) {
    name_ = name;
    window_ = window;
    tab_ = tab;
    mox::Player* host = model::hostPlayer();
    // Only queues the name; the request itself goes out with a later FriendManager::checkNeedReq.
    if (host && !host->getSimpleFriendInfo(name))
        FriendManager::getInstance()->addNeedSimpleInfo(name);

    options_ = optionsFor(name, tab);
    auto callback = engine::menuSelector(this, &FriendOptView::menuCallback);
    std::vector<engine::MenuItem*> items;
    std::size_t row = 0;
    for (int option : options_) {
        const OptionText* text = nullptr;
        for (const OptionText& candidate : kTexts) {
            if (candidate.option == option)
                text = &candidate;
        }
        MenuItemImageLabelFnt* button = MenuItemImageLabelFnt::create(
            getLocalizedString(text->key, text->fallback), dialog_frame::kLabelButtonImage, callback);
        // The row advances only for a button that is really added, so one that could not be
        // created leaves no gap in the column.
        if (!button || row >= std::size(kRowY))
            continue;
        ViewCreateHelper::fitTo(button, kButtonSize.width, kButtonSize.height);
        button->setPosition(kButtonCentreX, kRowY[row] + kRowHalfHeight);
        button->setTag(option);
        items.push_back(button);
        ++row;
    }
    engine::Menu* menu = engine::Menu::createWithItems(items);
    menu->setPosition(0, 0);
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    addChild(menu, 1, kMenuTag);
}

void FriendOptView::menuCallback(engine::Ref* sender) {
    // The window closes this popup (and may close itself) inside the call.
    engine::RefPtr<FriendOptView> self(this);
    dialog_frame::tapSound();
    if (window_)
        window_->friendOpt(static_cast<engine::Node*>(sender)->getTag(), name_);
}

bool FriendOptView::touchBegan(engine::Touch* touch, engine::Event* event) {
    // In the popup's own coordinates the inside is 0 to 224 on both axes, wherever the window has
    // placed it.
    const engine::Point at = convertToNodeSpace(touch->getLocation());
    if (engine::Rect(0, 0, kSide, kSide).containsPoint(at))
        return CustomerLayer::touchBegan(touch, event);
    // This removes the popup from its parent, so no member is used after it.
    if (window_)
        window_->hideOptView();
    return false;
}
