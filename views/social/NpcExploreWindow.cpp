/*
 * Lets the player put together the party for one exploration site, add a clover and send the party
 * off. init builds the side labels, the booster panel and the cards; it must come before
 * initWithBuildLayer, which stores the level and looks up the site and the player's exploration.
 * From then on refreshInfo is the one place that brings the screen in line with that data, and the
 * actions call it when the manager reports success. Touches on a card go to itemSelect, which
 * opens a child window holding a pointer to this one, while the buttons go through menuCallback.
 */
#include "views/social/NpcExploreWindow.h"

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "model/Building.h"
#include "model/ConsumeHelper.h"
#include "model/ExploreConfig.h"
#include "model/ExploreManager.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "model/SimplePlayerInfo.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/ExploreNpcDetailWindow.h"
#include "views/social/ExploreNpcItem.h"
#include "views/social/ExploreSelectNpcWindow.h"
#include "views/social/ExploreWindowPieces.h"
#include "world/BuildingLayer.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(650, 550);
const engine::Rect kBackground(10, 30, 630, 490);
const engine::Point kTitleAt(30, 478);
const engine::Point kCloseAt(600, 482);
// Indexed by slot: two cards in the upper row, then two in the lower one.
const engine::Point kCardCentre[NpcExploreWindow::kSlots] = {{122, 360}, {312, 360}, {122, 156}, {312, 156}};
const engine::Size kSiteSize(200, 88);
const engine::Point kSiteCentre(520, 414);
const engine::Point kLevelTitleAt(420, 352);
constexpr float kLevelTitleHeight = 22;
const engine::Point kTimeAt(420, 326);
constexpr float kTimeHeight = 18;
const engine::Point kExpAt(420, 296);
const engine::Point kGoldAt(520, 296);
// The pieces of the booster panel are placed from this origin, so moving the rectangle moves them
// together.
const engine::Rect kBoosterPanel(416, 120, 200, 150);
const engine::Point kStartAt(450, 44);
using explore_pieces::kText;
using explore_pieces::kTextSize;
constexpr const char* kBoosterPanelImage = "ui/dialog/005023.png";
constexpr const char* kBoosterImage = "ui/dialog/003005.png";
constexpr const char* kStartImage = "ui/dialog/003007.png";
constexpr const char* kExpIcon = "var/item/3.png";
constexpr const char* kGoldIcon = "var/item/1.png";
constexpr const char* kCloverIcon = "var/item/9.png";
constexpr float kMarkSide = 50;

}  // namespace

NpcExploreWindow::NpcExploreWindow() = default;

NpcExploreWindow::~NpcExploreWindow() = default;

bool NpcExploreWindow::init() {
    if (!CustomerLayer::init())
        return false;
    frame_ = dialog_frame::centredContent(this, kSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kBackground);
    dialog_frame::addTitle(frame_, getLocalizedString("exploreTeam", "探索队伍"), kTitleAt, 1,
                           dialog_frame::kTitleTag);
    // refreshInfo uses the labels, cards and booster button made here without checking them, so
    // all three builders have to run before it.
    buildSide();
    buildBooster();
    buildCards();
    return true;
}

void NpcExploreWindow::buildCards() {
    for (int slot = 0; slot < kSlots; ++slot) {
        ExploreNpcItem* card = ExploreNpcItem::create();
        // Turns the centre from the table into the card's lower left corner by taking off half its
        // size.
        card->setPosition(kCardCentre[slot] -
                          engine::Point(ExploreNpcItem::kWidth / 2, ExploreNpcItem::kHeight / 2));
        // The helper's card gets its type once, here; refreshInfo later changes only the member it
        // shows.
        if (slot == kHelperSlot)
            card->changeType(ExploreNpcItem::kHelperType);
        frame_->addChild(card, 1, kFirstCardTag + slot);
        cards_[static_cast<std::size_t>(slot)] = card;
    }
}

void NpcExploreWindow::buildSide() {
    levelTitle_ = explore_pieces::textLabel(frame_, "", kLevelTitleAt);
    time_ = explore_pieces::textLabel(frame_, "", kTimeAt);
    exp_ = explore_pieces::counter(frame_, kExpIcon, kExpAt);
    gold_ = explore_pieces::counter(frame_, kGoldIcon, kGoldAt);
}

// The close and start buttons are made here too, because they share one menu with the booster
// button. That menu is added only after the third button is in the list.
void NpcExploreWindow::buildBooster() {
    auto callback = engine::menuSelector(this, &NpcExploreWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    dialog_frame::addImageButton(items, kStartImage, callback, kStartAt, kStartTag);

    panel_pieces::addStretched(frame_, kBoosterPanelImage, kBoosterPanel);
    const engine::Point corner = kBoosterPanel.origin;
    window_panel::addIcon(frame_, kCloverIcon, 40, corner + engine::Point(10, 95));
    engine::LabelTTF* caption = explore_pieces::textLabel(
        frame_, getLocalizedString("luckCaoOwnTitle", "幸运草数量:"), corner + engine::Point(56, 115));
    // Follows the caption's measured width, so that a longer translation pushes the number along:
    // a caption 90 wide starting at x 472 puts it at 472 + 90 + 4 = 566.
    cloverCount_ = explore_pieces::textLabel(
        frame_, "0", caption->getPosition() + engine::Point(caption->getContentSize().width + 4, 0));
    cloverPrice_ = NumWithIconLayer::create();
    cloverPrice_->initForMoneyBG(0);
    cloverPrice_->setPosition(corner + engine::Point(20, 50));
    frame_->addChild(cloverPrice_, 1);
    booster_ = dialog_frame::addImageButton(items, kBoosterImage, callback, corner + engine::Point(120, 40),
                                            kBoosterTag);
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
    // Lies over the booster button's place and starts hidden; refreshInfo shows either the button
    // or this mark. It can be null if the image gives no sprite, which is why later uses check it.
    boosterMark_ = CustomerSprite::create(kCloverIcon);
    if (boosterMark_) {
        ViewCreateHelper::fitTo(boosterMark_, kMarkSide, kMarkSide);
        boosterMark_->setPosition(corner + engine::Point(145, 65));
        boosterMark_->setVisible(false);
        frame_->addChild(boosterMark_, 2);
    }
}

// Replaces the picture. If the new image cannot be made, site_ ends up null, so the next call does
// not try to remove the old sprite a second time.
void NpcExploreWindow::setSitePicture(const std::string& image) {
    if (site_)
        site_->removeFromParent();
    site_ = CustomerSprite::create(image);
    if (!site_)
        return;
    ViewCreateHelper::fitTo(site_, kSiteSize.width, kSiteSize.height);
    site_->setPosition(kSiteCentre);
    frame_->addChild(site_, 1);
}

// With no layer, building or player the lookups give null and the window still opens: the site's
// texts are left alone and the slots count as empty.
void NpcExploreWindow::initWithBuildLayer(BuildingLayer* layer, int level) {
    layer_ = layer;
    level_ = level;
    Building* building = layer ? layer->getBuilding() : nullptr;
    mox::Player* player = GameData::getInstance()->getPlayer();
    row_ = building ? GameConfig::getRow<ExploreConfig>(building->cid) : nullptr;
    explore_ = building && player ? player->myPlayerExploreByCid(building->cid) : nullptr;
    refreshInfo();
}

// Returns the member shown in a slot, or null if it is empty. Own members come straight from the
// exploration. The helper is built anew from the exploration's helper fields on each call, so a
// change made to that object is not kept and two calls do not give the same pointer.
PlayerExploreNPC* NpcExploreWindow::memberOf(int slot) const {
    if (!explore_)
        return nullptr;
    if (slot != kHelperSlot)
        return explore_->getNpcByIndex(slot);
    if (!explore_->hasHelpers())
        return nullptr;
    PlayerExploreNPC* helper = PlayerExploreNPC::createFriendNPC(
        explore_->helperName(), explore_->helperNPCID(), explore_->helperNPCLevel());
    mox::Player* player = GameData::getInstance()->getPlayer();
    // The display name is filled in only if the player's friend data has an entry for the helper's
    // name.
    if (SimplePlayerInfo* info = player ? player->getSimpleFriendInfo(explore_->helperName()) : nullptr)
        helper->friendShowName = info->showName;
    return helper;
}

// Safe to repeat after any change to the party or the clovers. The time, title, rewards and
// picture need the site row; the cards and the booster panel are updated even without it.
void NpcExploreWindow::refreshInfo() {
    if (row_) {
        explore_pieces::fitLine(
            time_,
            getLocalizedFormat("exploreTime", "TIME:%s",
                               {FormatArg(stringFromTimeR(row_->getTiemByLevel(level_), false))}),
            kTimeHeight);
        explore_pieces::fitLine(levelTitle_, ExploreConfig::getTitleByLevel(level_), kLevelTitleHeight);
        // The chosen level's reward for the party so far (one share while it is empty).
        const int members = std::max(1, explore_ ? explore_->getNpcCount() : 0);
        exp_->setString(std::to_string(row_->getExpByLevel(level_) * members));
        gold_->setString(std::to_string(row_->getGoldByLevel(level_) * members));
        setSitePicture(row_->getImage());
    }
    // Goes through all the slots, passing null for the empty ones, so that a card whose member has
    // left is updated as well.
    for (int slot = 0; slot < kSlots; ++slot)
        cards_[static_cast<std::size_t>(slot)]->initWithNPC(memberOf(slot));
    mox::Player* player = GameData::getInstance()->getPlayer();
    const int clovers = player ? player->getItems(ExploreManager::kCloverItem) : 0;
    ItemConfig* clover = model::itemRow(ExploreManager::kCloverItem);
    cloverPrice_->setNum(clover ? clover->buyMoney : 0);
    // The price matters only when the player has no clover left; with one or more in stock just
    // the count is shown.
    cloverPrice_->setVisible(clovers == 0);
    cloverCount_->setString(std::to_string(clovers));
    // Once a clover has been used on this exploration, the mark takes the button's place.
    const bool boosted = explore_ && explore_->useExtItem > 0;
    booster_->setVisible(!boosted);
    if (boosterMark_)
        boosterMark_->setVisible(boosted);
    // Has to come after the stock check above: with no clovers left and one already used, that
    // check shows the price and this hides it again.
    if (boosted)
        cloverPrice_->setVisible(false);
}

// A filled slot opens the member's details, an empty one the choice of who to send.
void NpcExploreWindow::itemSelect(int slot) {
    slot_ = slot;
    // Asks the exploration directly instead of calling memberOf, which would build a helper object
    // just to test for null.
    const bool filled = slot == kHelperSlot ? explore_ && explore_->hasHelpers()
                                            : explore_ && explore_->getNpcByIndex(slot) != nullptr;
    const int priority = getTouchPriority() - kChildPriorityStep;
    CustomerLayer* child = nullptr;
    if (filled) {
        ExploreNpcDetailWindow* detail = ExploreNpcDetailWindow::create(priority);
        detail->initWithPE(explore_.get(), slot, this);
        child = detail;
    } else {
        ExploreSelectNpcWindow* choose = ExploreSelectNpcWindow::create(priority);
        choose->initWithBuildLayer(layer_.get(), level_, slot, this);
        child = choose;
    }
    child->showWindowAni();
    WindowManager::getInstance()->addWindow(child);
}

// Takes the member in the slot back out of the party. kDone redraws the window, kShort closes it,
// and other results leave it as it is.
void NpcExploreWindow::reclyNpcToExplor(int slot) {
    engine::RefPtr<NpcExploreWindow> self(this);
    Building* building = layer_ ? layer_->getBuilding() : nullptr;
    ExploreManager* manager = ExploreManager::getInstance();
    // The starting value covers an own slot with nobody in it: no request is made and nothing on
    // screen changes.
    int result = ExploreManager::kRefused;
    if (slot == kHelperSlot) {
        result = manager->cancelFriendNpcToExploreAction(building);
    } else if (PlayerExploreNPC* npc = memberOf(slot)) {
        // An own member is named by its gid; for the helper above the building alone is enough.
        result = manager->cancelSendNpcToExplor(building, npc->gid);
    }
    if (result == ExploreManager::kDone) {
        refreshInfo();
    } else if (result == ExploreManager::kShort) {
        removeFromParent();
    }
}

void NpcExploreWindow::useItemForExplor() {
    engine::Dictionary* clover = engine::Dictionary::create();
    // The item's id as text is the key and the amount needed is the value, here one clover.
    clover->setObject(engine::Integer::create(1), std::to_string(ExploreManager::kCloverItem));
    engine::RefPtr<NpcExploreWindow> held(this);
    ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
        clover,
        [held](int answer) {
            // Zero or a negative answer ends here, before a clover is used. The building is looked
            // up only after this, from the layer held at that moment.
            if (answer <= 0)
                return;
            Building* building = held->layer_ ? held->layer_->getBuilding() : nullptr;
            if (ExploreManager::getInstance()->userItemForExploreAction(building) == ExploreManager::kDone)
                held->refreshInfo();
        },
        0, false);
}

void NpcExploreWindow::startExplor() {
    engine::RefPtr<NpcExploreWindow> self(this);
    // An empty party is not sent: the tip, and the window stays for the player to fill it.
    if (!explore_ || !explore_->npcList || explore_->npcList->count() == 0) {
        TipManagerSeam::get()->showTipInfo(getLocalizedString("noNpcAddToExplore", "探索队伍不能为空"));
        return;
    }
    if (ExploreManager::getInstance()->startExploreAction(layer_ ? layer_->getBuilding() : nullptr) ==
        ExploreManager::kDone)
        refreshInfo();
    // Reached whatever the manager answered, so past the empty party check the window closes in
    // each case.
    removeFromParent();
}

void NpcExploreWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // Closing or starting can remove the window from its parent, so this reference keeps it alive
    // until the switch is done.
    engine::RefPtr<NpcExploreWindow> self(this);
    switch (explore_pieces::tagOf(sender)) {
        case kCloseTag:
            removeFromParent();
            break;
        case kStartTag:
            startExplor();
            break;
        case kBoosterTag:
            useItemForExplor();
            break;
        default:
            break;
    }
}

bool NpcExploreWindow::touchBegan(engine::Touch* touch, engine::Event* event) {
    return CustomerLayer::touchBegan(touch, event);
}

void NpcExploreWindow::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    for (int slot = 0; slot < kSlots; ++slot) {
        ExploreNpcItem* card = cards_[static_cast<std::size_t>(slot)];
        // The cards are children of the frame and their boxes are in its coordinates, so the touch
        // is converted to the frame's space before the test. The first card that contains it is
        // taken and the search stops.
        if (card->boundingBox().containsPoint(frame_->convertToNodeSpace(touch->getLocation()))) {
            itemSelect(slot);
            return;
        }
    }
}

void NpcExploreWindow::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}
