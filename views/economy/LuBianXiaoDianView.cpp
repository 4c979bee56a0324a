/*
 * Shows the order slots of the player now looked at in a strip that scrolls sideways, between
 * plates that lead to the previous and next friend. The fixed pieces are built once; refreshView
 * then rebuilds the orders and their cells together, and visitPlayerInfoChange fills names and
 * buttons. The window takes the touches, marks the pressed cell and passes them on to the scroll
 * view. A release with little movement goes to cellOnClick, which acts by the slot's status and by
 * whether it is the host's. Some actions remove the window, so handlers hold a reference to it.
 */
#include "views/economy/LuBianXiaoDianView.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/Touch.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderActions.h"
#include "model/PlayerOrderInfo.h"
#include "model/SimplePlayerInfo.h"
#include "platform/AudioManager.h"
#include "platform/ThirdPartyManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerScrollView.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/ChangePlayerOrderView.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "views/economy/PlayerOrderCell.h"
#include "views/economy/PlayerOrderManager.h"
#include "views/economy/SelectItemForPlayerOrderView.h"
#include "views/social/FriendManager.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(660, 400);
const engine::Rect kFrame(0, 0, 600, 332);
const engine::Rect kInner(14, 19, 572, 242);
const engine::Point kCloseAt(589, 300);
const engine::Point kAddFriendAt(299, 264);
constexpr float kAddFriendSide = 50;
constexpr const char* kAddFriendImage = "ui/home/no.080001.png";
const engine::Point kTitlePlateAt(306, 343);
const engine::Size kTitleBox(284, 68);
const engine::Point kTitleAt(306, 351);
constexpr float kTitleTextSize = 30;
const engine::Color3B kTitleColour{155, 47, 11};
constexpr const char* kTitlePlateImage = "ui/home/001031.png";
constexpr int kPlateZ = 20;
const engine::Size kListSize(550, 222);
const engine::Point kListAt(20, 29);
constexpr int kListZ = 100;

// The previous friend's plate (side 0) and the next friend's (side 1).
struct Plate {
    const char* picture;
    engine::Point pictureAt;
    const char* arrow;
    engine::Point arrowAt;
    // Arrow and head tags are looked up in the menu, level and name tags in the frame itself;
    // fillNeighbour depends on that split.
    int arrowTag;
    engine::Point headAt;
    int headTag;
    engine::Point starAt;
    int levelTag;
    int nameTag;
};
// Indexed by side, in step with neighbours_.
const Plate kPlates[2] = {
    {"ui/home/001028b.png",
     {13, 299},
     "ui/home/001028a.png",
     {10, 306},
     LuBianXiaoDianView::kPreviousArrowTag,
     {64, 296},
     LuBianXiaoDianView::kPreviousHeadTag,
     {97, 293},
     LuBianXiaoDianView::kPreviousLevelTag,
     LuBianXiaoDianView::kPreviousNameTag},
    {"ui/home/001027b.png",
     {489, 299},
     "ui/home/001027a.png",
     {533, 306},
     LuBianXiaoDianView::kNextArrowTag,
     {469, 296},
     LuBianXiaoDianView::kNextHeadTag,
     {502, 295},
     LuBianXiaoDianView::kNextLevelTag,
     LuBianXiaoDianView::kNextNameTag},
};
constexpr const char* kHeadImage = "ui/util/001020.png";
const engine::Size kHeadSize(70, 69);
constexpr const char* kStarImage = "ui/home/001020-x.png";
const engine::Point kLevelFromStar(19, 17);
constexpr float kLevelWidth = 24;
constexpr float kNameTextSize = 16;
const engine::Color3B kBlack{0, 0, 0};

std::string twoDigits(int n) {
    char text[16];
    // Two is a minimum width: 7 becomes 07, while 123 stays 123.
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

void setLevelText(engine::Node* label, const std::string& text) {
    // The cast gives null for a null label too, so a plate whose level label could not be made is
    // passed over.
    if (auto* digits = dynamic_cast<engine::LabelAtlas*>(label))
        digits->setString(text);
}

mox::Player* shownPlayer() {
    // Asked for anew on each call and not stored, so the window follows a change of the shown
    // player. The result can be null.
    return GameData::getInstance()->getCurShowPlayer();
}

}  // namespace

LuBianXiaoDianView::LuBianXiaoDianView() = default;
LuBianXiaoDianView::~LuBianXiaoDianView() = default;

bool LuBianXiaoDianView::init() {
    if (!CustomerLayer::init())
        return false;
    frame_ = dialog_frame::centredContent(this, kSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kFrame);
    panel_pieces::addStretched(frame_, dialog_frame::kInnerImage, kInner);
    // Buttons are gathered here first and go into one menu at the end; the plates add theirs to
    // the same list.
    std::vector<engine::MenuItem*> items;
    auto callback = engine::menuSelector(this, &LuBianXiaoDianView::menuCallback);
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    addNeighbourPlate(0, items);
    addNeighbourPlate(1, items);
    MenuItemSingleImage* addFriend =
        dialog_frame::addImageButton(items, kAddFriendImage, callback, kAddFriendAt, kAddFriendTag);
    ViewCreateHelper::fitTo(addFriend, kAddFriendSide, kAddFriendSide);
    if (CustomerSprite* plate = CustomerSprite::create(kTitlePlateImage)) {
        ViewCreateHelper::fitTo(plate, kTitleBox.width, kTitleBox.height);
        plate->setPosition(kTitlePlateAt);
        frame_->addChild(plate, kPlateZ);
    }
    engine::LabelTTF* title =
        engine::LabelTTF::create("", FONT_ZH_USE, kTitleTextSize, kTitleBox, engine::TextHAlignment::Center,
                                 engine::TextVAlignment::Center);
    title->setColor(kTitleColour);
    title->setPosition(kTitleAt);
    frame_->addChild(title, kPlateZ, kTitleTag);
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
    // Must be set before visitPlayerInfoChange runs below, which reaches the buttons through it.
    menu_ = frame_->getChildByTag(kMenuTag);

    container_ = engine::Layer::create();
    scroll_ = CustomerScrollView::create(kListSize, container_);
    if (!scroll_)
        return false;
    scroll_->setDirection(engine::ScrollView::Direction::Horizontal);
    scroll_->setDelegate(this);
    scroll_->setTouchEnabled(false);  // the window hands it the touches
    scroll_->setPosition(kListAt);
    frame_->addChild(scroll_, kListZ);
    // These two calls fill the container, labels and buttons, so they come after all of them are
    // built.
    refreshView();
    visitPlayerInfoChange();
    // closeCurWindow hides the banner again.
    ThirdPartyManager::getInstance()->showBannerAd();
    return true;
}

void LuBianXiaoDianView::addNeighbourPlate(int side, std::vector<engine::MenuItem*>& items) {
    const Plate& plate = kPlates[side];
    auto callback = engine::menuSelector(this, &LuBianXiaoDianView::menuCallback);
    // Takes the picture's size so that the name gets a box just as large; without the picture it
    // keeps its default.
    engine::Size plateSize;
    if (CustomerSprite* picture = CustomerSprite::create(plate.picture)) {
        picture->setAnchorPoint({0, 0});
        picture->setPosition(plate.pictureAt);
        frame_->addChild(picture);
        plateSize = picture->getContentSize();
    }
    dialog_frame::addImageButton(items, plate.arrow, callback, plate.arrowAt, plate.arrowTag);
    MenuItemSingleImage* head =
        dialog_frame::addImageButton(items, kHeadImage, callback, plate.headAt, plate.headTag);
    ViewCreateHelper::fitTo(head, kHeadSize.width, kHeadSize.height);
    if (CustomerSprite* star = CustomerSprite::create(kStarImage)) {
        star->setAnchorPoint({0, 0});
        star->setPosition(plate.starAt);
        frame_->addChild(star, kPlateZ);
    }
    if (CustomerLabelAtlas* level = ViewCreateHelper::getLabelImage(
            "", ViewCreateHelper::kDigitAtlas, ViewCreateHelper::kDigitWidth, ViewCreateHelper::kDigitHeight,
            ViewCreateHelper::kDigitFirstChar)) {
        level->setAnchorPoint({0.5f, 0.5f});
        // Relative to the star's lower left corner: on side 0 the digits are centred on (97 + 19,
        // 293 + 17) = (116, 310).
        level->setPosition(plate.starAt + kLevelFromStar);
        frame_->addChild(level, kPlateZ, plate.levelTag);
    }
    engine::LabelTTF* name =
        engine::LabelTTF::create("", FONT_ZH_USE, kNameTextSize, plateSize, engine::TextHAlignment::Center,
                                 engine::TextVAlignment::Center);
    name->setColor(kBlack);
    // The picture has its lower left corner at this point and the name its upper left, so the
    // name's box hangs directly below the picture.
    name->setAnchorPoint({0, 1});
    name->setPosition(plate.pictureAt);
    frame_->addChild(name, kPlateZ, plate.nameTag);
}

engine::Node* LuBianXiaoDianView::getButton(int tag) const {
    // Null until init has built the menu. Callers in this class use the result untested, so they
    // may run only after that.
    return menu_ ? menu_->getChildByTag(tag) : nullptr;
}

engine::Node* LuBianXiaoDianView::getLabel(int tag) const {
    return frame_->getChildByTag(tag);
}

void LuBianXiaoDianView::initDataList() {
    // A new array each time, so no slot of a player shown before is left in it. Without a shown
    // player it stays empty.
    orders_ = engine::Array::create();
    mox::Player* shown = shownPlayer();
    orderInfo_ = shown ? shown->orderInfo.get() : nullptr;
    if (!shown)
        return;
    const bool home = !GameData::getInstance()->isInVisit();
    // The slots the capacity opens are the host's own from now on, used or not.
    if (home)
        PlayerOrderActions::fillToCapacity(*shown);
    // Copied after the fill above, so that slots it has just opened are in the strip as well.
    if (shown->playerOrderList) {
        for (engine::Ref* slot : *shown->playerOrderList)
            orders_->addObject(slot);
    }
    // On a visit the strip ends with the owner's real slots; the extra ones below are offered to
    // the host alone.
    if (!home)
        return;
    // The extra slots are numbered on from the real ones: after 6 slots the one for sale is 7 and
    // the friend slot 8. They go into orders_ only, not into the player's own list.
    const int slots = static_cast<int>(orders_->count());
    orders_->addObject(PlayerOrder::createTempOrder(slots + 1, PlayerOrderCell::kBuySlotStatus));
    // The friend slot appears only while the next extension still asks for more friends.
    if (orderInfo_ && orderInfo_->nextCapacityNeedAddFriend() > 0)
        orders_->addObject(PlayerOrder::createTempOrder(slots + 2, PlayerOrderCell::kFriendSlotStatus));
}

void LuBianXiaoDianView::refreshView() {
    // Both are indexes into cells_, which is about to be rebuilt, so old values would point at the
    // wrong cell.
    pressed_ = -1;
    lastBought_ = -1;
    initDataList();
    // Children and cells_ are emptied together: each index in cells_ must keep matching the same
    // index in orders_.
    container_->removeAllChildren();
    cells_.clear();
    const int n = static_cast<int>(orders_->count());
    for (int i = 0; i < n; ++i) {
        PlayerOrderCell* cell = PlayerOrderCell::create();
        cell->initWithOrder(static_cast<PlayerOrder*>(orders_->objectAtIndex(static_cast<std::size_t>(i))));
        // Fills column by column, two cells each: index 5 goes to column 5 / 2 = 2, one row height
        // up, since 5 % 2 = 1.
        cell->setPosition(static_cast<float>(i / 2) * kColumnWidth, static_cast<float>(i % 2) * kRowHeight);
        container_->addChild(cell);
        cells_.push_back(cell);
    }
    // Rounds up so that a half-filled last column can still be scrolled into view: 5 cells take (5
    // + 1) / 2 = 3 columns.
    scroll_->setContentSize({static_cast<float>((n + 1) / 2) * kColumnWidth, 2 * kRowHeight});
}

void LuBianXiaoDianView::refreshViewExt() {
    refreshView();
}

void LuBianXiaoDianView::visitPlayerInfoChange() {
    mox::Player* shown = shownPlayer();
    mox::Player* host = GameData::getInstance()->getPlayer();
    setLabelText(getLabel(kTitleTag), shown ? shown->showName : std::string());
    const std::string shownName = shown ? shown->name : std::string();
    PlayerFriendInfo* friends = host ? host->friendInfo.get() : nullptr;
    // The names are kept for visitNeighbour. An empty one means no neighbour on that side, and
    // without a host both are empty.
    neighbours_[0] = friends ? friends->getLastFriend(shownName) : std::string();
    neighbours_[1] = friends ? friends->getNextFriend(shownName) : std::string();
    fillNeighbour(0, neighbours_[0]);
    fillNeighbour(1, neighbours_[1]);
    FriendManager* friendManager = FriendManager::getInstance();
    // Needs all three: a visit, no friendship yet and no friend request for that name.
    getButton(kAddFriendTag)
        ->setVisible(GameData::getInstance()->isInVisit() && !friendManager->checkIsFriend(shownName) &&
                     !friendManager->checkIsReqFriend(shownName));
}

void LuBianXiaoDianView::fillNeighbour(int side, const std::string& name) {
    const Plate& plate = kPlates[side];
    engine::Node* level = getLabel(plate.levelTag);
    engine::Node* label = getLabel(plate.nameTag);
    // Cleared first, because both early returns below would otherwise leave the former neighbour's
    // texts standing.
    setLevelText(level, "");
    setLabelText(label, "");
    getButton(plate.arrowTag)->setVisible(!name.empty());
    // With no neighbour the arrow vanishes, while the head stays visible but cannot be pressed.
    static_cast<engine::MenuItem*>(getButton(plate.headTag))->setEnabled(!name.empty());
    if (name.empty())
        return;
    mox::Player* host = GameData::getInstance()->getPlayer();
    // Without these details the arrow and head still work, as a visit needs just the name.
    SimplePlayerInfo* info = host ? host->getSimpleFriendInfo(name) : nullptr;
    if (!info) {
        // Shown from the next opening on.
        FriendManager::getInstance()->addNeedSimpleInfo(name);
        return;
    }
    setLabelText(label, info->showName);
    setLevelText(level, twoDigits(info->level));
    // Follows the new text, whose length decides the width. The label may be null, which
    // setLevelText tolerates.
    if (level)
        ViewCreateHelper::shrinkToWidth(level, kLevelWidth);
}

bool LuBianXiaoDianView::tutorialRuns() {
    // While this holds, neighbours cannot be visited, and closing the window moves the tutorial
    // on.
    return TutoLayerSeam::get()->subStage >= 1;
}

void LuBianXiaoDianView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // Closing, the arrows and the visit all take the window away while its menu runs.
    engine::RefPtr<LuBianXiaoDianView> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            closeCurWindow();
            break;
        case kPreviousArrowTag:
        case kPreviousHeadTag:
            visitNeighbour(0);
            break;
        case kNextArrowTag:
        case kNextHeadTag:
            visitNeighbour(1);
            break;
        case kAddFriendTag: {
            mox::Player* shown = shownPlayer();
            // Hidden directly on success, without waiting for the next visitPlayerInfoChange; on
            // any other result the button stays for another try.
            if (shown && FriendManager::getInstance()->addFriendAction(shown->name) == FriendManager::kDone)
                getButton(kAddFriendTag)->setVisible(false);
            break;
        }
        default:
            break;
    }
}

void LuBianXiaoDianView::visitNeighbour(int side) {
    // An empty name can get this far no matter what the buttons show, so it is tested here again.
    if (tutorialRuns() || neighbours_[side].empty())
        return;
    // A copy, so that the call below does not depend on a member that visitPlayerInfoChange
    // rewrites.
    const std::string name = neighbours_[side];
    engine::RefPtr<LuBianXiaoDianView> self(this);
    removeFromParent();
    FriendManager::getInstance()->visitOtherCityAction(name, FriendManager::kToRoadsideShop);
}

void LuBianXiaoDianView::closeCurWindow() {
    // Removal may drop the last other reference; this one keeps the window alive until the method
    // returns.
    engine::RefPtr<LuBianXiaoDianView> self(this);
    ThirdPartyManager::getInstance()->hideBannerAd();
    removeFromParent();
    // In a tutorial the other windows are cleared first, and only then does the next step begin.
    if (tutorialRuns()) {
        WindowManager::getInstance()->removeAllWindow();
        TutoLayerSeam::get()->next(false);
    }
}

bool LuBianXiaoDianView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    // Starts clean, so a press left over from an earlier touch cannot be released as this one's.
    pressed_ = -1;
    touchStart_ = touch->getLocation();
    // Only the strip's visible part takes presses: a cell scrolled out of sight is not pressed.
    const engine::Point inView = scroll_->convertToNodeSpace(touchStart_);
    if (engine::Rect({0, 0}, kListSize).containsPoint(inView)) {
        // The same point is converted a second time because the cells' boxes are in the
        // container's space, which shifts with scrolling.
        const engine::Point inContainer = container_->convertToNodeSpace(touchStart_);
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (cells_[i]->boundingBox().containsPoint(inContainer)) {
                pressed_ = static_cast<int>(i);
                cells_[i]->cellSelect();
                // The first hit wins, so one cell at most is marked.
                break;
            }
        }
    }
    // Passed on even when no cell was hit, so a drag can also begin in a gap.
    scroll_->touchBegan(touch, event);
    return true;
}

void LuBianXiaoDianView::touchMoved(engine::Touch* touch, engine::Event* event) {
    const engine::Point moved = touch->getLocation() - touchStart_;
    // The cast drops the fraction: were kTapSlack 10, a move of 10.9 would still be a tap and 11
    // would not. Once released, the press does not come back if the finger returns.
    if (std::abs(static_cast<int>(moved.x)) > kTapSlack || std::abs(static_cast<int>(moved.y)) > kTapSlack)
        releasePressed();
    scroll_->touchMoved(touch, event);
}

int LuBianXiaoDianView::releasePressed() {
    // Reads and clears in one step, so a press is answered once: a second call gives -1 and leaves
    // the cells alone.
    const int index = std::exchange(pressed_, -1);
    if (index >= 0)
        cells_[static_cast<std::size_t>(index)]->cellUnselect();
    return index;
}

void LuBianXiaoDianView::touchEnded(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<LuBianXiaoDianView> self(this);
    // The scroll view gets its end first, since the click below may rebuild the cells or remove
    // the window.
    scroll_->touchEnded(touch, event);
    const int index = releasePressed();
    // The index is -1 when no cell was pressed or the finger moved too far, and then nothing is
    // clicked.
    if (index >= 0)
        cellOnClick(index);
}

void LuBianXiaoDianView::touchCancelled(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<LuBianXiaoDianView> self(this);
    scroll_->touchCancelled(touch, event);
    // A cancelled press opens what a tap opens, but never buys, collects or buys a slot.
    const int index = releasePressed();
    if (index >= 0 && !tapTrades(index))
        cellOnClick(index);
}

bool LuBianXiaoDianView::tapTrades(int index) const {
    const PlayerOrder* order = cells_[static_cast<std::size_t>(index)]->getOrder();
    if (!order)
        return false;
    const bool host = PlayerOrderCell::isHostSlot(order);
    // Has to match cellOnClick: another's offer is bought, a sold slot collected and the slot for
    // sale bought. The host's own offer only opens a window, so it does not count. A status added
    // there that trades belongs here as well.
    return (order->status == PlayerOrder::kOnSale && !host) || order->status == PlayerOrder::kSold ||
           order->status == PlayerOrderCell::kBuySlotStatus;
}

void LuBianXiaoDianView::cellOnClick(int index) {
    if (index < 0 || index >= static_cast<int>(cells_.size()))
        return;
    engine::RefPtr<LuBianXiaoDianView> self(this);
    PlayerOrderCell* cell = cells_[static_cast<std::size_t>(index)];
    // Keeps the order alive while it is handled, even if an action rebuilds the cells meanwhile.
    engine::RefPtr<PlayerOrder> order(cell->getOrder());
    if (!order)
        return;
    const bool host = PlayerOrderCell::isHostSlot(order.get());
    PlayerOrderManager* orders = PlayerOrderManager::getInstance();
    const int childPriority = getTouchPriority() - kChildPriorityStep;
    switch (order->status) {
        case PlayerOrder::kEmpty:
            // An empty slot can be filled by its owner only; a visitor's tap does nothing, without
            // even a sound.
            if (!host)
                return;
            dialog_frame::tapSound();
            if (SelectItemForPlayerOrderView* window = SelectItemForPlayerOrderView::create(childPriority)) {
                window->initWithOrder(order.get());
                addChild(window, kChildZ);
            }
            break;
        case PlayerOrder::kOnSale:
            if (host) {
                dialog_frame::tapSound();
                if (ChangePlayerOrderView* window = ChangePlayerOrderView::create(childPriority)) {
                    window->initWithOrder(order.get());
                    addChild(window, kChildZ);
                }
                break;
            }
            // A second tap on the offer just bought is ignored. Only the latest purchase is
            // remembered, and refreshView forgets it.
            if (index == lastBought_)
                return;
            dialog_frame::tapSound();
            // The sound has already played: a locked offer answers the tap but is not bought.
            if (PlayerOrderCell::isLockedForHost(order.get()))
                return;
            switch (orders->buyOrderAction(order->position, order->ownName)) {
                // This result closes the shop; other failures leave it open and the offer can be
                // tapped again.
                case PlayerOrderManager::kShort:
                    closeCurWindow();
                    break;
                case PlayerOrderManager::kDone:
                    lastBought_ = index;
                    break;
                default:
                    break;
            }
            break;
        case PlayerOrder::kSold:
            // The host test comes first, so a visitor's tap on a sold slot never reaches the
            // collect action.
            if (host && orders->collectOrderAction(order->position) == PlayerOrderManager::kDone)
                AudioManager::getInstance()->addSoundToList(kCollectSound);
            break;
        case PlayerOrderCell::kBuySlotStatus:
            if (!host)
                return;
            dialog_frame::tapSound();
            // Only the part of the cell that isClickInAddCapacity accepts buys the slot; a tap
            // beside it just makes the sound.
            if (!cell->isClickInAddCapacity())
                return;
            // Success changes the number of slots, so the strip is rebuilt, and cell must not be
            // used after that. Any other result closes the window.
            if (orders->extOrderCapacityAction() == PlayerOrderManager::kDone)
                refreshViewExt();
            else
                closeCurWindow();
            break;
        case PlayerOrderCell::kFriendSlotStatus:
            if (!host)
                return;
            dialog_frame::tapSound();
            closeCurWindow();
            // Asked after closing, which may itself have moved the tutorial on. While one runs,
            // the friend window is not opened over it.
            if (!tutorialRuns())
                WindowManager::getInstance()->showFriendInfoWindow();
            break;
        default:
            break;
    }
}
