/*
 * Shows a page of received friend requests as wide cells, with an accept and a refuse button
 * beside each, and passes the choice to the friends window. pages_ holds the names, the page and
 * the cells; this class adds the buttons and keeps their visibility in step with the cells. A
 * swipe goes from swipe_ through pages_ to the page bar, and the page chosen on the bar comes in
 * through pageSelect. init has to run before initWithView, which stores the window and fills the
 * rows.
 */
#include "views/social/FriendAddConfirmView.h"

#include <vector>

#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Menu.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "platform/I18nLocal.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/PageBarLayer.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/social/FriendGridTab.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendView.h"

namespace {

// Lower edges from the top row down, so the first request of a page stands highest.
constexpr float kRowY[FriendAddConfirmView::kRows] = {320, 232, 144, 58};
constexpr float kCellX = 26;
const engine::Size kButtonSize(142, 40);
constexpr float kAgreeX = 294;
constexpr float kRefuseX = 436;
constexpr float kButtonRise = 27;
constexpr float kPageBarX = -20;
constexpr float kPageBarTurn = 90;

}  // namespace

FriendAddConfirmView::~FriendAddConfirmView() = default;

bool FriendAddConfirmView::init() {
    if (!CustomerLayer::init())
        return false;
    container_ = engine::Node::create();
    container_->setContentSize(FriendGridTab::kContainerSize);
    addChild(container_);
    std::vector<engine::Point> corners;
    for (float y : kRowY)
        corners.emplace_back(kCellX, y);
    // Makes one cell per corner, so the indexes 0 to kRows - 1 used below are valid from here on.
    pages_.addCells(container_, corners, true);
    for (int i = 0; i < kRows; ++i)
        pages_.getCells()[static_cast<std::size_t>(i)]->setTag(kFirstCellTag + i);

    auto callback = engine::menuSelector(this, &FriendAddConfirmView::menuCallback);
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < kRows; ++i) {
        const float y = kRowY[i] + kButtonRise;
        // Row i gets the tags 2i + 1 and 2i + 2: row 2 has 5 to accept and 6 to refuse.
        // menuCallback and showPage rely on this numbering, so all three must change together.
        const struct {
            const char* key;
            const char* fallback;
            float x;
            int tag;
        } buttons[] = {{"agree", "同意", kAgreeX, 2 * i + 1}, {"disAgree", "拒绝", kRefuseX, 2 * i + 2}};
        for (const auto& spec : buttons) {
            MenuItemImageLabelFnt* button = MenuItemImageLabelFnt::create(
                getLocalizedString(spec.key, spec.fallback), dialog_frame::kLabelButtonImage, callback);
            if (!button)
                continue;
            ViewCreateHelper::fitTo(button, kButtonSize.width, kButtonSize.height);
            button->setAnchorPoint({0, 0});
            button->setPosition(spec.x, y);
            button->setTag(spec.tag);
            // Stays hidden until showPage finds a request in the row.
            button->setVisible(false);
            items.push_back(button);
        }
    }
    engine::Menu* menu = engine::Menu::createWithItems(items);
    menu->setPosition(0, 0);
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    container_->addChild(menu, 1, kMenuTag);

    // Passing no y keeps pages_ from centring the bar when the page count changes, so the upright
    // position set below lasts.
    PageBarLayer* bar =
        pages_.addPageBar(container_, getTouchPriority(),
                          engine::menuSelector(this, &FriendAddConfirmView::pageSelect), std::nullopt);
    bar->setPosition(kPageBarX, FriendGridTab::kContainerSize.height / 2);
    bar->setRotation(kPageBarTurn);
    return true;
}

engine::MenuItem* FriendAddConfirmView::getButton(int tag) const {
    engine::Node* menu = container_->getChildByTag(kMenuTag);
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

// The window is kept as a plain pointer and is not retained; it must outlive its use here.
void FriendAddConfirmView::initWithView(FriendView* window) {
    window_ = window;
    refreshView();
}

// A missing host, friend record or request list all end as an empty list, which hides the rows.
// setNames already shows page 0 of the cells, but the buttons are updated by this class's
// showPage, so that call is still needed.
void FriendAddConfirmView::refreshView() {
    mox::Player* host = model::hostPlayer();
    PlayerFriendInfo* info = host ? host->friendInfo.get() : nullptr;
    pages_.setNames(FriendCellPages::namesOf(info ? info->reqFriendList.get() : nullptr));
    showPage(0);
}

// The cells are turned first, because the buttons copy their visibility. With 6 requests, page 1
// shows entries 4 and 5 in rows 0 and 1, so tags 1 to 4 are visible and 5 to 8 hidden.
void FriendAddConfirmView::showPage(int page) {
    pages_.showPage(page);
    for (int i = 0; i < kRows; ++i) {
        const bool shown = pages_.getCells()[static_cast<std::size_t>(i)]->isVisible();
        for (int tag : {2 * i + 1, 2 * i + 2}) {
            if (engine::MenuItem* button = getButton(tag))
                button->setVisible(shown);
        }
    }
}

// The page arrives wrapped in an Integer; an object of another type is ignored.
void FriendAddConfirmView::pageSelect(engine::Ref* page) {
    if (auto* number = dynamic_cast<engine::Integer*>(page))
        showPage(number->getValue());
}

void FriendAddConfirmView::menuCallback(engine::Ref* sender) {
    // The window builds this tab afresh inside the call.
    engine::RefPtr<FriendAddConfirmView> self(this);
    dialog_frame::tapSound();
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // Undoes the tag numbering: tags 3 and 4 both give row 1. The name is a copy, so it stays
    // valid if the list is replaced during the call to the window.
    const std::string name = pages_.nameAt((tag - 1) / 2);
    if (name.empty() || !window_)
        return;
    window_->friendOpt(tag % 2 == 1 ? FriendView::kAccept : FriendView::kRefuse, name);
}

// The point is converted to this layer's space because the container, a child of the layer, has
// its box there. A touch outside the container is declined before the base class sees it.
bool FriendAddConfirmView::touchBegan(engine::Touch* touch, engine::Event* event) {
    return swipe_.beganInside(container_, convertToNodeSpace(touch->getLocation())) &&
           CustomerLayer::touchBegan(touch, event);
}

void FriendAddConfirmView::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    swipe_.moved(convertToNodeSpace(touch->getLocation()));
}

// A tap on a request does nothing.
void FriendAddConfirmView::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    pages_.endSwipe(swipe_, convertToNodeSpace(touch->getLocation()));
}
