/*
 * Runs a window with two tabs: adventurers for hire in the tavern, and hired ones with their free
 * slots in the hut. tabselect is the hub: it fills list_, switches the controls, reloads the table
 * and selects the first row. Actions go to ExploreManager, and their result either redraws the
 * window or closes it, so methods that start one hold a reference to the window. Touches are
 * handed to the table by the window, and touch_ is set just during touchEnded so that
 * tableCellTouched can tell which part of a row was hit.
 */
#include "views/social/EmployNpcHouse.h"

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "model/EmployHouseConfig.h"
#include "model/EmployInfo.h"
#include "model/ExploreManager.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "model/PlayerExploreNPC.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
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
#include "views/social/ExploreWindowPieces.h"
#include "views/social/NpcInfoCell.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(750, 550);
const engine::Rect kBackground(70, 30, 630, 490);
const engine::Point kTitleAt(92, 478);
const engine::Point kCloseAt(662, 482);
const engine::Size kTabSize(72, 120);
// Indexed by tab number, the tavern first and the hut second.
const engine::Point kTabAt[] = {{4, 360}, {4, 230}};
constexpr float kTabTextSize = 18;
const engine::Point kCaptionAt(92, 462);
const engine::Size kListSize(340, 384);
const engine::Point kListAt(90, 70);
const engine::Rect kPane(446, 250, 236, 200);
constexpr float kPaneTop = 185;
constexpr float kPaneLineGap = 27;
using explore_pieces::kTextSize;
constexpr float kValueGap = 4;
constexpr float kPriceIcon = 24;
const engine::Point kMaterialsAt(456, 176);
constexpr float kMaterialSide = 50;
constexpr float kMaterialGap = 74;
const engine::Rect kRefreshRow(446, 40, 240, 60);
const engine::Point kHelperAt(486, 46);
using explore_pieces::kText;
constexpr const char* kGoldIcon = "var/item/1.png";
constexpr const char* kMoneyIcon = "var/item/2.png";
constexpr const char* kRefreshImage = "ui/dialog/003005.png";
constexpr const char* kHelperImage = "ui/dialog/003016.png";

using explore_pieces::Caption;
using explore_pieces::kAdventurerLines;

// A caption and its value on one line of a pane; the value label is returned.
engine::LabelTTF* paneLine(engine::Node* pane, const Caption& caption, float y) {
    engine::LabelTTF* text =
        explore_pieces::textLabel(pane, getLocalizedString(caption.key, caption.fallback), {8, y});
    // The value starts behind the measured caption, so translations of different length fit: a
    // caption 100 wide puts it at 8 + 100 + 4 = 112.
    return explore_pieces::textLabel(pane, "", {8 + text->getContentSize().width + kValueGap, y});
}

mox::Player* host() {
    return GameData::getInstance()->getPlayer();
}

}  // namespace

EmployNpcHouse::EmployNpcHouse() = default;

EmployNpcHouse::~EmployNpcHouse() = default;

bool EmployNpcHouse::init() {
    if (!CustomerLayer::init())
        return false;
    if (host() && TutoLayerSeam::get()->subStage > 0)
        TutoLayerSeam::get()->next(false);
    // Keeps update running each frame, which drives the tavern's countdown and its free redraw.
    scheduleUpdate();
    frame_ = dialog_frame::centredContent(this, kSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kBackground);
    buildTabs();
    buildMenu();
    buildPanes();
    buildMaterials();
    caption_ = explore_pieces::textLabel(frame_, "", kCaptionAt);
    // Has to come last: it uses the tabs, the refresh row, the buttons, the panes, the material
    // counts and the caption without testing them.
    tabselect(kTavernTab);
    return true;
}

void EmployNpcHouse::buildTabs() {
    const Caption names[] = {{"jiuguan", "酒馆"}, {"maoxianzhexiaowu", "冒险者小屋"}};
    for (int tab = kTavernTab; tab <= kHutTab; ++tab) {
        // The tabs are plain layers, not menu items, so touchEnded does the hit test for them.
        engine::Layer* button = engine::Layer::create();
        button->setContentSize(kTabSize);
        button->setPosition(kTabAt[tab]);
        panel_pieces::addStretched(button, dialog_frame::kInnerImage, {{0, 0}, kTabSize});
        engine::LabelTTF* text = engine::LabelTTF::create(
            getLocalizedString(names[tab].key, names[tab].fallback), FONT_ZH_USE, kTabTextSize, kTabSize,
            engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        text->setColor(kText);
        text->setAnchorPoint({0, 0});
        button->addChild(text, 1);
        // At -1 the tab lies behind the window's background; tabselect raises the current one
        // above it.
        frame_->addChild(button, -1);
        tabs_[static_cast<std::size_t>(tab)] = button;
    }
}

void EmployNpcHouse::buildMenu() {
    auto callback = engine::menuSelector(this, &EmployNpcHouse::menuCallback);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);

    // The row holds the price and its caption, but the refresh button belongs to the menu. That is
    // why tabselect shows and hides the two separately.
    refreshRow_ = engine::Layer::create();
    refreshRow_->setContentSize(kRefreshRow.size);
    refreshRow_->setPosition(kRefreshRow.origin);
    frame_->addChild(refreshRow_, 1);
    refreshPrice_ = NumWithIconLayer::create();
    refreshPrice_->initForMoneyBG(0);
    refreshPrice_->setPosition(0, 15);
    refreshRow_->addChild(refreshPrice_, 1);
    explore_pieces::textLabel(refreshRow_, getLocalizedString("refreshNow", "立刻刷新"), {64, 30});
    // Being in the menu, the button needs frame coordinates, hence the row's origin is added: (446
    // + 170, 40 + 5) = (616, 45).
    refresh_ = dialog_frame::addImageButton(items, kRefreshImage, callback,
                                            kRefreshRow.origin + engine::Point(170, 5), kRefreshTag);
    refresh_->setNeedSecondConfirm(GameData::getInstance()->needSecondConfirm());

    window_panel::addButton(items, getLocalizedString("setToXieZZ", "设置为协助者"), kHelperImage, callback,
                            kHelperAt, kHelperTag);
    // Takes the button just appended, so this must directly follow the addButton call above.
    helper_ = items.back();
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
}

void EmployNpcHouse::buildPanes() {
    tavernPane_ = engine::Layer::create();
    npcPane_ = engine::Layer::create();
    for (engine::Layer* pane : {tavernPane_, npcPane_}) {
        pane->setContentSize(kPane.size);
        pane->setPosition(kPane.origin);
        panel_pieces::addStretched(pane, dialog_frame::kInnerImage, {{0, 0}, kPane.size});
        frame_->addChild(pane, 1);
    }
    for (int line = 0; line < 3; ++line) {
        tavernValues_[static_cast<std::size_t>(line)] =
            paneLine(tavernPane_, kAdventurerLines[line == 0 ? 0 : line + 1], kPaneTop - line * kPaneLineGap);
    }
    const float priceY = kPaneTop - 3 * kPaneLineGap;
    engine::LabelTTF* price = explore_pieces::textLabel(
        tavernPane_, getLocalizedString("exploreNeedMoney", "雇佣费用:"), {8, priceY});
    const float x = 8 + price->getContentSize().width + kValueGap;
    auto priceGroup = [&](const char* icon, float at, engine::LabelTTF*& amount) {
        engine::Node* group = engine::Node::create();
        group->setPosition(at, priceY);
        window_panel::addIcon(group, icon, kPriceIcon, {0, -kPriceIcon / 2});
        amount = explore_pieces::textLabel(group, "", {kPriceIcon + 2, 0});
        tavernPane_->addChild(group, 1);
        return group;
    };
    // Both prices start at the same x. fillTavernPane shifts the second one when the gold price is
    // shown as well.
    goldPrice_ = priceGroup(kGoldIcon, x, goldAmount_);
    moneyPrice_ = priceGroup(kMoneyIcon, x, moneyAmount_);
    for (int line = 0; line < kPaneLines; ++line) {
        npcValues_[static_cast<std::size_t>(line)] =
            paneLine(npcPane_, kAdventurerLines[line], kPaneTop - line * kPaneLineGap);
    }
}

void EmployNpcHouse::buildMaterials() {
    // The count labels are made once and reused, while the icons are made anew for each selection.
    // The slots start at x 456, 530 and so on, with the count 50 further right.
    for (int i = 0; i < kMaterials; ++i) {
        const engine::Point at = kMaterialsAt + engine::Point(i * kMaterialGap, 0);
        counts_[static_cast<std::size_t>(i)] =
            explore_pieces::textLabel(frame_, "", at + engine::Point(kMaterialSide, 8));
    }
}

// --- Tabs and lists ---------------------------------------------------------------------------------

void EmployNpcHouse::tabselect(int tab) {
    // Anything but the hut's number selects the tavern, so tab_ holds one of the two valid tabs.
    tab_ = tab == kHutTab ? kHutTab : kTavernTab;
    list_ = engine::Array::create();
    // Cleared along with the list, because just the hut may add the extra entry and the flag must
    // describe the list now being filled.
    hasAddSlot_ = false;
    for (int i = kTavernTab; i <= kHutTab; ++i)
        frame_->reorderChild(tabs_[static_cast<std::size_t>(i)], i == tab_ ? 100 : -1);
    if (title_)
        title_->removeFromParent();
    if (tab_ == kHutTab) {
        title_ = dialog_frame::addTitle(frame_, getLocalizedString("maoxianzhexiaowu", "冒险者小屋"),
                                        kTitleAt, 1, dialog_frame::kTitleTag);
        refreshRow_->setVisible(false);
        refresh_->setVisible(false);
        helper_->setVisible(true);
        listHut();
    } else {
        title_ = dialog_frame::addTitle(frame_, getLocalizedString("jiuguan", "酒馆"), kTitleAt, 1,
                                        dialog_frame::kTitleTag);
        refreshRow_->setVisible(true);
        auto* tavern = GameConfig::getRow<EmployHouseConfig>(EmployHouseConfig::kRowId);
        // Without the config row the price reads 0.
        refreshPrice_->setNum(tavern ? tavern->npcRefreshMoney : 0);
        refresh_->setVisible(true);
        helper_->setVisible(false);
        listTavern();
    }
    if (title_->getContentSize().width > kMaxTitleWidth)
        node_fit::toWidth(title_, kMaxTitleWidth);
    // Created on the first call and after list_ is filled, because this window is its data source
    // and answers the cell count from list_.
    if (!table_) {
        table_ = engine::TableView::create(this, kListSize);
        table_->setDirection(engine::ScrollView::Direction::Vertical);
        table_->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
        table_->setTableDelegate(this);
        table_->setTouchEnabled(false);  // the window hands it the touches
        table_->setPosition(kListAt);
        frame_->addChild(table_, 1);
    }
    // The selection goes back to the first row, since the old position may mean something else in
    // the new list.
    itemSelect(0);
    table_->reloadData();
    // Shows the countdown at once instead of a frame later; on the hut tab it returns immediately.
    // It may also ask for a free redraw and come back here through rebuild, and the stamp in
    // freeRedrawAskedAt_ stops the same due time from asking twice.
    update(0);
}

// The order is fixed: hired adventurers, free slots, then the add entry, which other methods
// recognise by its being last. With 2 hired, room for 4 and an add price above 0 the list has 2 +
// 2 + 1 = 5 rows and the caption ends in 2/4.
void EmployNpcHouse::listHut() {
    mox::Player* player = host();
    EmployInfo* info = player ? player->employInfo.get() : nullptr;
    int hired = 0;
    if (info && info->employNpcList) {
        for (engine::Ref* npc : *info->employNpcList) {
            list_->addObject(npc);
            ++hired;
        }
    }
    const int slots = info ? info->maxEmployNpcNum : 0;
    // Counting starts at the number hired, so a full house adds no free slot.
    for (int i = hired; i < slots; ++i)
        list_->addObject(engine::Integer::create(kFreeSlot));
    auto* tavern = GameConfig::getRow<EmployHouseConfig>(EmployHouseConfig::kRowId);
    if (tavern && tavern->getAddNpcNeedMoney() > 0) {
        list_->addObject(engine::Integer::create(kAddSlot));
        hasAddSlot_ = true;
    }
    caption_->setString(getLocalizedString("curEmployNums1", "当前雇佣数量:") + std::to_string(hired) + "/" +
                        std::to_string(slots));
}

void EmployNpcHouse::listTavern() {
    mox::Player* player = host();
    EmployInfo* info = player ? player->employInfo.get() : nullptr;
    if (info && info->canEmployNpcList) {
        // The order must stay that of canEmployNpcList, because cellBtnClick passes the row's
        // position on as the one to hire.
        for (engine::Ref* kind : *info->canEmployNpcList)
            list_->addObject(kind);
    }
}

void EmployNpcHouse::rebuild() {
    tabselect(tab_);
}

// Null covers several cases at once: the tavern tab, a position outside the list, and the number
// markers of free and add slots, which fail the cast. Callers rely on this to ignore such rows.
PlayerExploreNPC* EmployNpcHouse::adventurerAt(int position) const {
    if (tab_ != kHutTab || position < 0 || static_cast<std::size_t>(position) >= list_->count())
        return nullptr;
    return dynamic_cast<PlayerExploreNPC*>(list_->objectAtIndex(static_cast<std::size_t>(position)));
}

// The kind of a tavern entry, the marker of a hut slot; kAddSlot past the list.
int EmployNpcHouse::markerAt(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= list_->count())
        return kAddSlot;
    auto* value = dynamic_cast<engine::Integer*>(list_->objectAtIndex(static_cast<std::size_t>(position)));
    return value ? value->getValue() : kFreeSlot;
}

// --- Selection --------------------------------------------------------------------------------------

void EmployNpcHouse::itemSelect(int position) {
    // Switched off first, so that the early returns below leave it off; it comes back on just for
    // an adventurer who can become the helper.
    helper_->setEnabled(false);
    selected_ = position;
    for (int i = 0; i < kMaterials; ++i) {
        if (CustomerSprite* icon = icons_[static_cast<std::size_t>(i)])
            icon->removeFromParent();
        icons_[static_cast<std::size_t>(i)] = nullptr;
        counts_[static_cast<std::size_t>(i)]->setVisible(false);
        // An id of 0 tells touchBegan that this place has no item to show a tooltip for.
        itemIds_[static_cast<std::size_t>(i)] = 0;
    }
    for (engine::LabelTTF* value : npcValues_)
        value->setVisible(false);
    tavernPane_->setVisible(false);
    npcPane_->setVisible(false);
    const bool inList = position >= 0 && static_cast<std::size_t>(position) < list_->count();
    // An empty list and the add entry have no details, so both panes stay hidden. With 5 rows and
    // an add entry, position 4 is the one caught here, as 4 + 1 = 5.
    if (!inList || (hasAddSlot_ && static_cast<std::size_t>(position) + 1 == list_->count()))
        return;
    if (tab_ == kTavernTab) {
        tavernPane_->setVisible(true);
        const int kind = markerAt(position);
        showMaterials(kind);
        fillTavernPane(kind);
        return;
    }
    // For an empty slot the pane shows its captions alone, the values having been hidden above.
    npcPane_->setVisible(true);
    PlayerExploreNPC* npc = adventurerAt(position);
    if (!npc)
        return;  // an empty slot
    // The current helper cannot be chosen again.
    helper_->setEnabled(npc->isMainHelper < 1);
    showMaterials(npc->configId);
    fillNpcPane(npc);
}

void EmployNpcHouse::showMaterials(int npcKind) {
    NpcConfig* row = GameConfig::getRow<NpcConfig>(npcKind);
    engine::Dictionary* needs = row ? row->getNeedForExplor(1.0f) : nullptr;
    if (!needs)
        return;
    int i = 0;
    for (const auto& [id, count] : needs->snapshot()) {
        // Needs beyond the available places are not shown.
        if (i >= kMaterials)
            break;
        // The dictionary's keys are item ids as text; one that is not a number gives 0, which
        // touchBegan skips.
        const int itemId = std::atoi(id.c_str());
        ItemConfig* item = model::itemRow(itemId);
        // A missing item row or picture leaves the place without an icon, yet the count below is
        // still shown.
        if (CustomerSprite* icon = item ? CustomerSprite::create(item->getImage()) : nullptr) {
            ViewCreateHelper::fitTo(icon, kMaterialSide, kMaterialSide);
            icon->setAnchorPoint({0, 0});
            icon->setPosition(kMaterialsAt + engine::Point(i * kMaterialGap, 0));
            frame_->addChild(icon, 1);
            icons_[static_cast<std::size_t>(i)] = icon;
        }
        itemIds_[static_cast<std::size_t>(i)] = itemId;
        auto* number = dynamic_cast<engine::Integer*>(count);
        counts_[static_cast<std::size_t>(i)]->setString(std::to_string(number ? number->getValue() : 0));
        counts_[static_cast<std::size_t>(i)]->setVisible(true);
        ++i;
    }
}

void EmployNpcHouse::fillTavernPane(int npcKind) {
    NpcConfig* row = GameConfig::getRow<NpcConfig>(npcKind);
    // A kind without a config row blanks the texts and hides both prices.
    tavernValues_[0]->setString(row ? row->getName() : "");
    tavernValues_[1]->setString(row ? row->getJobDesc() : "");
    tavernValues_[2]->setString(row ? row->getDesc() : "");
    const int gold = row ? row->gold : 0;
    const int money = row ? row->money : 0;
    goldPrice_->setVisible(gold > 0);
    goldAmount_->setString(std::to_string(gold));
    moneyPrice_->setVisible(money > 0);
    moneyAmount_->setString(std::to_string(money));
    // With both prices the premium one follows the gold one.
    const float goldWidth = kPriceIcon + 2 + goldAmount_->getContentSize().width + 2 * kValueGap;
    // The gold amount is measured after its text is set. If it is 30 wide, the second price moves
    // right by 24 + 2 + 30 + 8 = 64; without a gold price it stands at the start.
    moneyPrice_->setPositionX(goldPrice_->getPositionX() + (gold > 0 ? goldWidth : 0));
}

void EmployNpcHouse::fillNpcPane(PlayerExploreNPC* npc) {
    // The texts come in the order of the captions that buildPanes laid out from kAdventurerLines,
    // so both are walked by the same index.
    const auto values = explore_pieces::adventurerLines(npc);
    for (int line = 0; line < kPaneLines; ++line) {
        npcValues_[static_cast<std::size_t>(line)]->setString(values[static_cast<std::size_t>(line)]);
        npcValues_[static_cast<std::size_t>(line)]->setVisible(true);
    }
}

// --- Actions ----------------------------------------------------------------------------------------

void EmployNpcHouse::afterAction(int result) {
    // Done redraws the current tab, short closes the window, and other results leave it as it is.
    // Callers hold a reference, since the removal may drop the parent's.
    if (result == ExploreManager::kDone) {
        rebuild();
    } else if (result == ExploreManager::kShort) {
        removeFromParent();
    }
}

// The same row button hires in the tavern, at once, and dismisses in the hut, after a question.
void EmployNpcHouse::cellBtnClick(int position) {
    engine::RefPtr<EmployNpcHouse> self(this);
    if (tab_ == kTavernTab) {
        mox::Player* player = host();
        // A row already hired stays in the list, so a second tap on it has to be ignored here.
        if (!player || player->isAlreadyEmploy(position))
            return;
        const int result = ExploreManager::getInstance()->employNpcAction(position);
        if (result == ExploreManager::kDone) {
            // Redraws this row alone, which keeps the selection that a rebuild would reset. The
            // cast also copes with a null cell, in which case there is nothing to redraw.
            if (auto* cell = dynamic_cast<NpcInfoCell*>(table_->cellAtIndex(static_cast<unsigned>(position))))
                cell->refreshCellInfo();
        } else if (result == ExploreManager::kShort) {
            removeFromParent();
        }
        return;
    }
    PlayerExploreNPC* npc = adventurerAt(position);
    if (!npc)
        return;
    // The id is copied because the answer comes later, when the adventurer or the list position
    // may no longer be there.
    const int oid = npc->gid;
    // Captured by the callback, this keeps the window alive until the question is answered, even
    // if it has left the screen by then.
    engine::RefPtr<EmployNpcHouse> held(this);
    WindowManager::getInstance()->showSecondOptWindow(
        "", getLocalizedString("fireNpcDesc", "您确定解雇改npc吗?"), [held, oid](int button) {
            // Button 1 confirms; another answer changes nothing.
            if (button != 1)
                return;
            held->afterAction(ExploreManager::getInstance()->fireNPCAction(oid));
        });
}

void EmployNpcHouse::speedCoolForNpc(int position) {
    PlayerExploreNPC* npc = adventurerAt(position);
    if (!npc)
        return;
    // afterAction may remove the window while this method is still running.
    engine::RefPtr<EmployNpcHouse> self(this);
    afterAction(ExploreManager::getInstance()->speedUpNpcExploreCoolTimeAction(npc->gid));
}

void EmployNpcHouse::addCapacityAction() {
    engine::RefPtr<EmployNpcHouse> self(this);
    afterAction(ExploreManager::getInstance()->addEmployNPCNumAction());
}

void EmployNpcHouse::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // Closing removes the window from inside its own button's callback, and so can the actions
    // below, hence the extra reference.
    engine::RefPtr<EmployNpcHouse> self(this);
    switch (explore_pieces::tagOf(sender)) {
        case kCloseTag:
            removeFromParent();
            break;
        case kRefreshTag:
            // A redraw that is due costs nothing.
            afterAction(ExploreManager::getInstance()->refreshNpcListAction(
                !ExploreManager::getInstance()->freeRedrawDue()));
            break;
        case kHelperTag:
            // Only an adventurer can be the helper: not an empty slot nor the add-slot entry.
            if (PlayerExploreNPC* npc = adventurerAt(selected_))
                afterAction(ExploreManager::getInstance()->setExplorNPCHelperAction(npc->gid));
            break;
        default:
            break;
    }
}

void EmployNpcHouse::update(float /*dt*/) {
    // The hut's caption is the hired count set by listHut, which the countdown must not overwrite.
    if (tab_ != kTavernTab)
        return;
    mox::Player* player = host();
    if (!player)
        return;
    const int seconds = player->nextFreeRefreshNpcTimeRetain();
    const std::string caption = getLocalizedString("nextRefreshTimes1", "下次刷新:");
    ExploreManager* manager = ExploreManager::getInstance();
    const int stamp = player->employInfo ? player->employInfo->lastEmployNpcRefreshTime : 0;
    // Shows the countdown while time is left, while no free redraw is due, or when one was already
    // asked for at this stamp. If stamp 5000 was asked and refused, the stamp stays 5000 and later
    // frames land here instead of asking again; a new stamp allows a new request.
    if (seconds >= 1 || !manager->freeRedrawDue() || stamp == freeRedrawAskedAt_) {
        caption_->setString(caption + stringFromTimeR(seconds, false));
        return;
    }
    // One free redraw per due time, even when it is refused.
    freeRedrawAskedAt_ = stamp;
    engine::RefPtr<EmployNpcHouse> self(this);
    // False asks for the free redraw, as opposed to the paid one behind the refresh button. The
    // stamp is noted before the call because rebuild leads back into update.
    if (manager->refreshNpcListAction(false) == ExploreManager::kDone)
        rebuild();
}

// --- The list ---------------------------------------------------------------------------------------

engine::Size EmployNpcHouse::cellSizeForTable(engine::TableView* /*table*/) {
    return {NpcInfoCell::kWidth, NpcInfoCell::kHeight};
}

unsigned EmployNpcHouse::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return static_cast<unsigned>(list_->count());
}

engine::TableViewCell* EmployNpcHouse::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // Cells are recycled and may have shown another kind of row, so whichever branch follows has
    // to set the cell up anew.
    auto* cell = dynamic_cast<NpcInfoCell*>(table->dequeueCell());
    if (!cell)
        cell = NpcInfoCell::create();
    const int position = static_cast<int>(idx);
    // Tested before the hut's rows, because the add entry is no adventurer either and would
    // otherwise be drawn as a free slot.
    if (hasAddSlot_ && idx + 1 == list_->count()) {
        cell->initWithAddCapacity();
    } else if (tab_ == kHutTab) {
        if (PlayerExploreNPC* npc = adventurerAt(position)) {
            cell->initWithObject(npc);
        } else {
            cell->initWithFreeInfo();
        }
    } else {
        cell->initWithConfig(GameConfig::getRow<NpcConfig>(markerAt(position)), position);
    }
    return cell;
}

void EmployNpcHouse::tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* touched) {
    auto* cell = dynamic_cast<NpcInfoCell*>(touched);
    // Without the touch there is no point to compare with the row's parts, so a call outside
    // touchEnded does nothing.
    if (!cell || !touch_)
        return;
    const int position = static_cast<int>(cell->getIdx());
    const engine::Point point = touch_->getLocation();
    // The add entry reacts on its own button alone and is never selected by a tap.
    if (hasAddSlot_ && static_cast<std::size_t>(position) + 1 == list_->count()) {
        if (cell->isClickInAddCapacity(point))
            addCapacityAction();
        return;
    }
    // Free hut slots do not react to taps.
    if (tab_ == kHutTab && !adventurerAt(position))
        return;
    // The row's buttons come before selection, so pressing one does not also select the row. In
    // the tavern the second area leads to speedCoolForNpc, which finds no adventurer there and
    // returns.
    if (cell->isClickInImage(point)) {
        cellBtnClick(position);
    } else if (cell->isClickInImage1(point)) {
        speedCoolForNpc(position);
    } else {
        itemSelect(position);
    }
}

// --- Touches and the tooltip ------------------------------------------------------------------------

void EmployNpcHouse::showItemInfo(int itemId, const engine::Point& screen) {
    tip_.show(this, itemId, screen);
}

void EmployNpcHouse::hideTipInfo() {
    tip_.hide();
}

bool EmployNpcHouse::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    table_->touchBegan(touch, event);
    for (int i = 0; i < kMaterials; ++i) {
        // The tooltip shows while the finger is down; touchEnded and touchCancelled hide it.
        if (itemIds_[static_cast<std::size_t>(i)] > 0 &&
            explore_pieces::hits(icons_[static_cast<std::size_t>(i)], touch->getLocation())) {
            showItemInfo(itemIds_[static_cast<std::size_t>(i)], touch->getLocation());
            break;
        }
    }
    return true;
}

void EmployNpcHouse::touchMoved(engine::Touch* touch, engine::Event* event) {
    table_->touchMoved(touch, event);
}

void EmployNpcHouse::touchEnded(engine::Touch* touch, engine::Event* event) {
    // The table's handler can hire, dismiss or pay and thereby remove the window, and members are
    // still used after it returns.
    engine::RefPtr<EmployNpcHouse> self(this);
    hideTipInfo();
    touch_ = touch;
    table_->touchEnded(touch, event);
    // The touch is borrowed for the call above, so the pointer is dropped before it can go stale.
    touch_ = nullptr;
    if (!getParent())
        return;  // an action closed the window
    for (int tab = kTavernTab; tab <= kHutTab; ++tab) {
        if (explore_pieces::hits(tabs_[static_cast<std::size_t>(tab)], touch->getLocation())) {
            // Comes after the table has finished with the touch, because this replaces the list
            // its rows are read from. Tapping the current tab reloads it.
            tabselect(tab);
            break;
        }
    }
}

void EmployNpcHouse::touchCancelled(engine::Touch* touch, engine::Event* event) {
    hideTipInfo();
    // touch_ stays null here, so a cancelled touch cannot set off a row's action.
    table_->touchCancelled(touch, event);
}
