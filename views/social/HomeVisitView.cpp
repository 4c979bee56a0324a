/*
 * Shows who visited the host's farm, split by friendship into two rows of cells that page
 * independently. Control starts in init, which builds the panels, cells and page bars and
 * registers for the daily record's notification; initWithView then supplies the window and draws
 * the rows. If the host holds no record yet, refreshView asks for one and the answer comes back
 * through resultComeBack. Both routes end in showVisitors, which reads the record from the host
 * and not from the notification. A tap is matched to a cell here, but what follows is left to the
 * window.
 */
#include "views/social/HomeVisitView.h"

#include <string>
#include <vector>

#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerManager.h"
#include "net/codec/MoxASObject.h"
#include "platform/I18nLocal.h"
#include "state/CommandManager.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/FriendGridTab.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendManager.h"
#include "views/social/FriendView.h"

namespace {

// The command whose notification carries the daily record; init turns the number into the
// notification's name.
constexpr int kDailyInfoCommand = 60010;
// Each group of positions must move with its panel. The friends panel covers y 260 to 421, so its
// cells at 284 and its heading at 390 lie inside it; the strangers panel covers 60 to 217, with 83
// and 188.
const engine::Rect kFriendsPanel(15, 260, 600, 161);
const engine::Rect kStrangersPanel(15, 60, 600, 157);
constexpr float kHeadingHeight = 22;
const engine::Point kFriendsHeadingAt(36, 390);
const engine::Point kStrangersHeadingAt(36, 188);
constexpr const char* kLineImage = "ui/dialog/007002.png";
const engine::Size kLineSize(216, 1);
const engine::Point kFriendsLineCentre(143, 389);
const engine::Point kStrangersLineCentre(143, 187);
constexpr float kFriendsRowY = 284;
constexpr float kStrangersRowY = 83;

// The text is scaled to the heading height and placed by its lower left corner, while the line is
// placed by its centre: 216 wide around x 143, it runs from 35 to 251 just under the text, which
// starts at 36. If the line's image can't be loaded, the heading stands alone.
void addHeading(engine::Node* parent, const std::string& text, const engine::Point& at,
                const engine::Point& lineCentre) {
    engine::Node* heading = panel_pieces::labelFnt(text, kHeadingHeight);
    node_fit::toHeight(heading, kHeadingHeight);
    heading->setAnchorPoint({0, 0});
    heading->setPosition(at);
    parent->addChild(heading, 1);
    if (engine::Sprite* line = engine::Sprite::create(kLineImage)) {
        ViewCreateHelper::fitTo(line, kLineSize.width, kLineSize.height);
        line->setPosition(lineCentre);
        parent->addChild(line, 1);
    }
}

// One corner for each column of the friend grid, all at the same height, so these rows line up
// with the grid of the other tabs.
std::vector<engine::Point> rowAt(float y) {
    std::vector<engine::Point> corners;
    for (float x : FriendGridTab::kColumns)
        corners.emplace_back(x, y);
    return corners;
}

// The page arrives as a boxed Integer; an object of another type, or null, leaves the page as it
// is.
void turnTo(FriendCellPages& pages, engine::Ref* page) {
    if (auto* number = dynamic_cast<engine::Integer*>(page))
        pages.showPage(number->getValue());
}

}  // namespace

HomeVisitView::~HomeVisitView() {
    // The observer added in init captures a bare this, so it must be gone before the view is.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool HomeVisitView::init() {
    if (!CustomerLayer::init())
        return false;
    container_ = engine::Node::create();
    container_->setContentSize(FriendGridTab::kContainerSize);
    addChild(container_);
    panel_pieces::addStretched(container_, dialog_frame::kInnerImage, kFriendsPanel);
    panel_pieces::addStretched(container_, dialog_frame::kInnerImage, kStrangersPanel);
    addHeading(container_, getLocalizedString("friendComesList", "来访好友"), kFriendsHeadingAt,
               kFriendsLineCentre);
    addHeading(container_, getLocalizedString("laifangmsr", "来访陌生人"), kStrangersHeadingAt,
               kStrangersLineCentre);
    friends_.addCells(container_, rowAt(kFriendsRowY), false);
    strangers_.addCells(container_, rowAt(kStrangersRowY), false);
    friends_.addPageBar(container_, getTouchPriority(),
                        engine::menuSelector(this, &HomeVisitView::pageSelect1), kFriendsBarY);
    strangers_.addPageBar(container_, getTouchPriority(),
                          engine::menuSelector(this, &HomeVisitView::pageSelect2), kStrangersBarY);
    // Registered before initWithView can request the record, so the reply finds its listener in
    // place.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* object) { resultComeBack(object); },
        CommandManager::getCommandTypeListner(kDailyInfoCommand), nullptr);
    return true;
}

void HomeVisitView::initWithView(FriendView* window) {
    // The window must be known before a tap can do anything: touchEnded ignores cells while it is
    // null. The pointer is not owned.
    window_ = window;
    refreshView();
}

void HomeVisitView::refreshView() {
    mox::Player* host = model::hostPlayer();
    if (host && host->dailyInfo) {
        showVisitors();
        return;
    }
    // The request goes out on each refresh without a record. The rows are emptied meanwhile, so
    // names from an earlier record don't linger.
    PlayerManager::getInstance()->getDailyInfoAction();
    friends_.setNames({});
    strangers_.setNames({});
}

void HomeVisitView::resultComeBack(engine::Ref* object) {
    // The reply dispatcher has stored the record it carried before it posted the reply.
    auto* reply = dynamic_cast<mox::MoxASObject*>(object);
    mox::MoxASObject* record = reply ? reply->valueForKey("PlayerDailyInfo") : nullptr;
    // Accepts either the record itself or a reply with a non-null record under its key. The object
    // only serves as the signal; the names are taken from the host.
    const bool carriesRecord =
        dynamic_cast<PlayerDailyInfo*>(object) || (record && record->getType() != mox::kAmfNull);
    mox::Player* host = model::hostPlayer();
    if (carriesRecord && host && host->dailyInfo)
        showVisitors();
}

// Needs a host with a daily record, as both callers have checked; there is no test here.
void HomeVisitView::showVisitors() {
    mox::Player* host = model::hostPlayer();
    std::vector<std::string> friends;
    std::vector<std::string> strangers;
    // Friendship is asked at this moment, so a visitor befriended since the last call moves to the
    // upper row. The record's order is kept within each row.
    for (const std::string& name : FriendCellPages::namesOf(host->dailyInfo->visitFriends.get()))
        (FriendManager::getInstance()->checkIsFriend(name) ? friends : strangers).push_back(name);
    friends_.setNames(std::move(friends));
    strangers_.setNames(std::move(strangers));
}

void HomeVisitView::pageSelect1(engine::Ref* page) {
    turnTo(friends_, page);
}

void HomeVisitView::pageSelect2(engine::Ref* page) {
    turnTo(strangers_, page);
}

void HomeVisitView::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // Keeps the view alive to the end of the method, even if the window drops this tab in answer
    // to the tap.
    engine::RefPtr<HomeVisitView> self(this);
    // Cells are searched in the container's coordinates, whereas the window is given the untouched
    // world point, which it needs to place the popup.
    const engine::Point at = container_->convertToNodeSpace(touch->getLocation());
    FriendItem* cell = friends_.cellAt(at);
    if (!cell)
        cell = strangers_.cellAt(at);
    if (cell && window_)
        window_->showFriendOpt(cell->getName(), touch->getLocation());
}
