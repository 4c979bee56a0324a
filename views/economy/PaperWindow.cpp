/*
 * Builds the newspaper window once, then refills the same twelve cards and the offer card instead
 * of making new ones. orderInfoChange gathers the entries into listings_ and sets the page bar; a
 * page number comes back through pageSelect to showPage, which fills the cards from that page's
 * slice of listings_. Touches go the other way: nodeAt finds the pressed card, touchEnded decides
 * between a tap and a swipe, and tapCard turns card and page back into an index into listings_.
 * page_ and listings_ must therefore describe what is on screen. update keeps the refresh label
 * and button in step with the wait on each frame.
 */
#include "views/economy/PaperWindow.h"

#include <cmath>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/GameConfig.h"
#include "model/ModelHelpers.h"
#include "model/OfferConfig.h"
#include "model/PaperConfig.h"
#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "platform/ThirdPartyManager.h"
#include "state/CommandManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/PageBarLayer.h"
#include "ui/WindowManager.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/OfferConfigNode.h"
#include "views/economy/PanelPieces.h"
#include "views/economy/PaperInfoCell.h"
#include "views/economy/PlayerOrderManager.h"
#include "views/social/FriendManager.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

constexpr int kNewspaperCommand = 90003;
const engine::Size kPanelSize(800, 600);
const engine::Rect kFrame(0, 27, 776, 530);
const engine::Point kCloseAt(748, 530);
const engine::Point kRefreshAt(743, 0);
const engine::Point kRefreshLabelCorner(731, 6);  // lower-right corner
const engine::Size kRefreshLabelBox(640, 0);
constexpr float kRefreshLabelSize = 20;
const engine::Color3B kRefreshLabelColour{140, 60, 60};
constexpr float kCardXs[PaperWindow::kColumns] = {10, 202, 393, 585};
constexpr float kCardYs[PaperWindow::kCards / PaperWindow::kColumns] = {391, 226, 61};
constexpr int kPageBarPriorityOffset = 200;
constexpr float kPageBarRaise = 30;
constexpr float kPressedScale = 0.8f;
constexpr float kPressDuration = 0.1f;

// Null while there is no host player, so callers check the result before using it.
PlayerOrderInfo* hostOrderInfo() {
    mox::Player* player = model::hostPlayer();
    return player ? player->orderInfo.get() : nullptr;
}

// Without order info the wait counts as 0, which the callers below treat as a free refresh being
// due.
int freeRefreshWait() {
    PlayerOrderInfo* info = hostOrderInfo();
    return info ? info->nextFreeRefreshRetainTime() : 0;
}

// A card's place, by its lower-left corner, for a node anchored at its middle.
engine::Point cardPlace(int index, const engine::Size& size) {
    // Index 5 is column 1, row 1: with a 180 x 160 card the middle lies at 202 + 90 = 292 and 226
    // + 80 = 306.
    return {kCardXs[index % PaperWindow::kColumns] + size.width / 2,
            kCardYs[index / PaperWindow::kColumns] + size.height / 2};
}

void scaleTo(engine::Node* node, float scale) {
    // A quick release can come while the press is still shrinking the node. The running scale is
    // stopped first, or both would set the scale at once; the tag leaves the node's other actions
    // alone.
    node->stopActionByTag(PaperWindow::kPressActionTag);
    engine::Action* action = engine::ScaleTo::create(kPressDuration, scale);
    action->setTag(PaperWindow::kPressActionTag);
    node->runAction(action);
}

// The bounding box is in the parent's coordinates, so the point must be in the panel's space, not
// the screen's.
bool holds(const engine::Node* node, const engine::Point& inPanel) {
    return node->isVisible() && node->boundingBox().containsPoint(inPanel);
}

}  // namespace

PaperWindow::~PaperWindow() {
    // The observer's lambda captures a bare this, so it must not outlive the window.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool PaperWindow::init() {
    if (!CustomerLayer::init())
        return false;
    // The panel comes first because orderInfoChange uses the cards, the page bar and the refresh
    // controls without null checks. The observer comes before the request so that its reply has
    // somewhere to arrive.
    buildPanel();
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* object) { orderInfoChange(object); },
        CommandManager::getCommandTypeListner(kNewspaperCommand), nullptr);
    mox::Player* player = model::hostPlayer();
    engine::Array* kept = player ? player->paperOrderList.get() : nullptr;
    // Kept listings are shown until the free refresh is due; with none, a free set is asked for.
    if (kept && !kept->empty() && freeRefreshWait() > 0)
        orderInfoChange(nullptr);
    else
        PlayerOrderManager::getInstance()->requireOrderListInAdAction(false);
    scheduleUpdate();
    ThirdPartyManager::getInstance()->showBannerAd();
    return true;
}

void PaperWindow::buildPanel() {
    panel_ = dialog_frame::centredContent(this, kPanelSize);
    setContentSize(kPanelSize);
    panel_pieces::addStretched(panel_, kFrameImage, kFrame);
    auto callback = engine::menuSelector(this, &PaperWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    refreshButton_ = dialog_frame::addImageButton(items, kRefreshImage, callback, kRefreshAt, kRefreshTag);
    // The setting is read once here; a change made while the window is open does not reach this
    // button.
    refreshButton_->setNeedSecondConfirm(GameData::getInstance()->needSecondConfirm());
    window_panel::addMenu(panel_, items, getTouchPriority(), kMenuTag);
    engine::LabelTTF* label = engine::LabelTTF::create("", FONT_ZH_USE, kRefreshLabelSize, kRefreshLabelBox,
                                                       engine::TextHAlignment::Right);
    label->setColor(kRefreshLabelColour);
    // Anchored at its lower-right corner and right-aligned, the text keeps its right edge at x 731
    // and grows to the left, away from the refresh button.
    label->setAnchorPoint({1, 0});
    label->setPosition(kRefreshLabelCorner);
    panel_->addChild(label, 1, kRefreshLabelTag);
    refreshLabel_ = label;

    for (int i = 0; i < kCards; ++i) {
        PaperInfoCell* card = PaperInfoCell::create();
        card->setPosition(cardPlace(i, card->getContentSize()));
        // Cards and offer stay hidden until showPage has entries for them. cards_ keeps them in
        // grid order, left to right and top to bottom, and tapCard relies on that order.
        card->setVisible(false);
        panel_->addChild(card, 1);
        cards_.push_back(card);
    }
    offerCard_ = OfferConfigNode::create();
    // The offer takes the place of card 0; showPage leaves that card hidden whenever the offer is
    // shown.
    offerCard_->setPosition(cardPlace(0, offerCard_->getContentSize()));
    offerCard_->setVisible(false);
    panel_->addChild(offerCard_, 1);

    pageBar_ = PageBarLayer::create(getTouchPriority() - kPageBarPriorityOffset);
    pageBar_->initWithTarget(engine::menuSelector(this, &PaperWindow::pageSelect), 0);
    panel_->addChild(pageBar_, 2);
    centrePageBar();
}

// Needed again after each change of the page count, since the position is worked out from the
// bar's current width: a bar 200 wide goes to x (800 - 200) / 2 = 300.
void PaperWindow::centrePageBar() {
    const engine::Size bar = pageBar_->getContentSize();
    // The bar is placed by its lower-left corner; its middle goes to the panel's middle, 30 up.
    pageBar_->setPosition((kPanelSize.width - bar.width) / 2, kPageBarRaise);
}

void PaperWindow::onExit() {
    // However the window leaves (closed, the offer opened, a visit, every window closed), the banner
    // advert it showed goes with it.
    ThirdPartyManager::getInstance()->hideBannerAd();
    CustomerLayer::onExit();
}

bool PaperWindow::tutorialRuns() {
    return TutoLayerSeam::get()->subStage > 0;
}

// Also called directly by init with null; the argument is not read, and everything comes from the
// host player's current list. Without a player the listings stay empty unless an offer is due.
void PaperWindow::orderInfoChange(engine::Ref* /*object*/) {
    // A fresh array is filled, so dropping the host's own listings and putting the offer in front
    // leaves the player's paperOrderList untouched.
    listings_ = engine::Array::create();
    mox::Player* player = model::hostPlayer();
    engine::Array* orders = player ? player->paperOrderList.get() : nullptr;
    for (std::size_t i = 0; orders && i < orders->count(); ++i) {
        auto* order = static_cast<PlayerOrder*>(orders->objectAtIndex(i));
        if (!order->isCurPlayerOrder())
            listings_->addObject(order);
    }
    for (PaperInfoCell* card : cards_)
        card->setVisible(false);
    offerCard_->setVisible(false);
    if (OfferConfig* offer = OfferConfig::dueOffer(player))
        listings_->insertObject(offer, 0);
    const int n = static_cast<int>(listings_->count());
    // An empty newspaper shows no page dots either.
    pageCount_ = (n + kCards - 1) / kCards;
    pageBar_->changeTotalPage(pageCount_);
    centrePageBar();
    if (n > 0) {
        // The page is kept in GameData, so it outlives the window. A shorter list can leave it out
        // of range: with 2 pages a remembered 2 falls back to 0.
        int& remembered = GameData::getInstance()->paperPage;
        pageBar_->changeToPage(remembered < pageCount_ ? remembered : 0);
    }
    PaperConfig* paper = GameConfig::getRow<PaperConfig>(PaperConfig::kRowId);
    // n counts the offer as well. Without the config row the label is hidden and the button
    // disabled; update enables the button again once the wait is below 1.
    const bool full = paper && n >= paper->orderNum;
    refreshLabel_->setVisible(full);
    refreshButton_->setEnabled(full);
}

void PaperWindow::pageSelect(engine::Ref* page) {
    // Anything other than an engine integer, null included, is ignored.
    if (auto* number = dynamic_cast<engine::Integer*>(page))
        showPage(number->getValue());
}

// Hides everything first, so a short last page shows no cards left over from the page before.
void PaperWindow::showPage(int page) {
    page_ = page;
    GameData::getInstance()->paperPage = page;
    for (PaperInfoCell* card : cards_)
        card->setVisible(false);
    offerCard_->setVisible(false);
    const int n = listings_ ? static_cast<int>(listings_->count()) : 0;
    // The count is tested before entry 0 is read, because an empty array has none.
    const bool offerShown = page == 0 && n > 0 && dynamic_cast<OfferConfig*>(listings_->objectAtIndex(0));
    offerCard_->setVisible(offerShown);
    // With 30 entries, page 2 runs k from 24 to 29 and fills cards 0 to 5; the other six stay
    // hidden.
    for (int k = kCards * page; k < n && k < kCards * page + kCards; ++k) {
        auto* order = dynamic_cast<PlayerOrder*>(listings_->objectAtIndex(static_cast<std::size_t>(k)));
        // The offer's entry is no PlayerOrder and is skipped, yet it still uses up its index, so
        // card k - 12 * page matches entry k on every page.
        if (!order)
            continue;
        PaperInfoCell* card = cards_[static_cast<std::size_t>(k - kCards * page)];
        card->initWithOrder(order);
        card->setVisible(true);
    }
}

void PaperWindow::update(float /*dt*/) {
    const int wait = freeRefreshWait();
    // The wait is a whole number, so below 1 here and above 0 in menuCallback split the cases the
    // same way: the label and the charge agree.
    if (wait < 1) {
        setLabelText(refreshLabel_, getLocalizedString("freeRefresh", "免费更新"));
        refreshButton_->setEnabled(true);
        return;
    }
    PlayerOrderInfo* info = hostOrderInfo();
    setLabelText(refreshLabel_, getLocalizedFormat("useMoneyToRefresh", "花费%d砖石立即更新",
                                                   {info ? info->speedUpRefreshNeedMoney() : 0}));
}

void PaperWindow::menuCallback(engine::Ref* sender) {
    // The close and a refresh that opened the premium shop take the window away inside its menu.
    engine::RefPtr<PaperWindow> self(this);
    dialog_frame::tapSound();
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            removeFromParent();
            // The tutorial moves on only after the window has left its parent; self keeps the
            // object alive until the callback returns.
            if (tutorialRuns())
                TutoLayerSeam::get()->next(false);
            break;
        case kRefreshTag: {
            if (tutorialRuns())
                break;
            // The wait is read again at the tap, not taken from the label, and decides whether
            // this request is a paid one.
            const bool paid = freeRefreshWait() > 0;
            if (PlayerOrderManager::getInstance()->requireOrderListInAdAction(paid) ==
                PlayerOrderManager::kShort)
                removeFromParent();
            break;
        }
        default:
            break;
    }
}

engine::Node* PaperWindow::nodeAt(const engine::Point& inPanel) const {
    if (holds(offerCard_, inPanel))
        return offerCard_;
    // The offer is tested before the cards because it lies over card 0's place. Hidden cards can
    // match here; touchEnded drops them, since holds asks for a visible node.
    for (PaperInfoCell* card : cards_) {
        if (card->boundingBox().containsPoint(inPanel))
            return card;
    }
    return nullptr;
}

bool PaperWindow::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    pressed_ = nullptr;
    // The touch is still accepted, without a pressed card, so that touchEnded runs and can close
    // the window.
    if (tutorialRuns())
        return true;
    // Kept in screen coordinates: turnPage measures the swipe against it, while hit tests use the
    // panel's space.
    touchStart_ = touch->getLocation();
    pressed_ = nodeAt(panel_->convertToNodeSpace(touchStart_));
    if (pressed_)
        scaleTo(pressed_.get(), kPressedScale);
    return true;
}

void PaperWindow::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // Closing, the offer window and a visit all take this window away from inside its own touch.
    engine::RefPtr<PaperWindow> self(this);
    // The member is emptied before anything can close the window, while the local reference keeps
    // the card alive for the rest of the call.
    engine::RefPtr<engine::Node> pressed = std::move(pressed_);
    pressed_ = nullptr;
    if (tutorialRuns()) {
        removeFromParent();
        TutoLayerSeam::get()->next(false);
        return;
    }
    const engine::Point end = touch->getLocation();
    const engine::Point inPanel = panel_->convertToNodeSpace(end);
    if (pressed) {
        scaleTo(pressed.get(), 1.0f);
        // Only a release on the card that was pressed counts as a tap. A release elsewhere goes on
        // to the swipe test, so a swipe may begin on a card.
        if (holds(pressed.get(), inPanel)) {
            tapCard(pressed.get());
            return;
        }
    }
    turnPage(end);
}

void PaperWindow::touchCancelled(engine::Touch* touch, engine::Event* event) {
    // Handled like a release, so the pressed card grows back to full size.
    touchEnded(touch, event);
}

void PaperWindow::tapCard(engine::Node* card) {
    if (card == offerCard_) {
        dialog_frame::tapSound();
        WindowManager::getInstance()->showEveryDayOfferWindow(1);
        removeFromParent();
        return;
    }
    int index = 0;
    // The card comes from nodeAt, so it is one of cards_ and the search ends below 12.
    while (index < kCards && cards_[static_cast<std::size_t>(index)] != card)
        ++index;
    // The reverse of showPage's indexing: card 3 on page 1 is entry 12 + 3 = 15. The bounds and
    // type checks turn away places without a listing.
    const std::size_t entry = static_cast<std::size_t>(kCards * page_ + index);
    auto* order = listings_ && entry < listings_->count()
                      ? dynamic_cast<PlayerOrder*>(listings_->objectAtIndex(entry))
                      : nullptr;
    if (!order)
        return;
    // Holds the listing through the visit, which still needs its owner's name after windows and
    // lists may have gone.
    engine::RefPtr<PlayerOrder> listing(order);
    // The mark and the sound first: the visit closes every window.
    listing->visited = true;
    dialog_frame::tapSound();
    FriendManager::getInstance()->visitOtherCityAction(listing->ownName, FriendManager::kToRoadsideShop);
}

void PaperWindow::turnPage(const engine::Point& end) {
    // The fraction is cut off before the comparison: 50.9 becomes 50 and turns nothing, 51 turns
    // the page. Moving left gives a negative dx and the next page.
    const int dx = static_cast<int>(end.x - touchStart_.x);
    if (std::abs(dx) <= kSwipeDistance)
        return;
    if (dx < 0)
        pageBar_->showNextPage();
    else
        pageBar_->showLastPage();
}
