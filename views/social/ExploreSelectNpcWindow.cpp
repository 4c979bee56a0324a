/*
 * Shows candidates for one party slot in pages of four and sends the chosen one off. init builds
 * the fixed panels; initWithBuildLayer must follow, because it sets the mode and then makes the
 * cells and the candidate list. From there showPage fills the cells and itemSelect fills the right
 * side, both reading through candidateAt, which combines page_ with a cell number. Touches either
 * drive the page bar, which reports back through pageSelect, or choose a cell. Sending goes
 * through ExploreManager, after an item check for the player's own adventurers, and then tells the
 * party window.
 */
#include "views/social/ExploreSelectNpcWindow.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "model/Building.h"
#include "model/ConsumeHelper.h"
#include "model/ExploreManager.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "model/PlayerFriendInfo.h"
#include "model/SimplePlayerInfo.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerLabel.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerSprite.h"
#include "ui/PageBarLayer.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/ExploreNpcItem.h"
#include "views/social/ExploreWindowPieces.h"
#include "views/social/NpcExploreWindow.h"
#include "world/BuildingLayer.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(618, 404);
const engine::Rect kBackground(120, 17, 480, 370);
const engine::Point kTitleAt(140, 350);
const engine::Point kCloseAt(560, 348);
const engine::Rect kStrip(45, 21, 65, 362);
const engine::Size kCellSize(61, 90);
// Four cells take 4 * 90 = 360 points of the strip's 362, so a change to the cell count or the
// step has to be matched by the strip's height.
constexpr float kCellStep = 90;
const engine::Point kPageBarAt(0, 0);
const engine::Point kPreviewAt(135, 120);
const engine::Rect kMaterialsPanel(330, 262, 249, 100);
const engine::Rect kInfoPanel(330, 90, 249, 167);
const engine::Point kSendAt(360, 30);
constexpr float kMaterialSide = 40;
// Distance between the left edges of neighbouring materials, not the space between them: icons 40
// wide leave 40 free, and the 60 wide counts still fit.
constexpr float kMaterialGap = 80;
constexpr int kHaveNeedWidth = 60;
constexpr float kLineGap = 23;
using explore_pieces::kTextSize;
constexpr float kHeadSide = 50;
constexpr float kBadgeScale = 0.7f;
constexpr float kDigitsScale = 0.6f;
constexpr float kPlateHeight = 14;
// Shift of the selection frame from the chosen cell's origin, one for each mode; itemSelect adds
// it to the cell's position.
const engine::Point kHelperFrameOffset(-2, 3);
const engine::Point kOwnFrameOffset(-3, 3);
using explore_pieces::kText;
const engine::Color3B kMarkColour{200, 30, 30};
constexpr const char* kSelectionImage = "ui/dialog/005105.png";
constexpr const char* kBadgeImage = "ui/dialog/005086a.png";
constexpr const char* kPlateImage = "ui/dialog/003006a.png";
constexpr const char* kCellFrameImage = "ui/dialog/005026.png";
constexpr const char* kSendImage = "ui/dialog/003016.png";

using explore_pieces::kAdventurerLines;

// Pads to at least two digits: 7 gives "07", 12 gives "12" and 123 stays "123".
std::string twoDigits(int level) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", level);
    return text;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the classes
// its RefPtr members hold, while this file includes them in full.
ExploreSelectNpcWindow::ExploreSelectNpcWindow() = default;

ExploreSelectNpcWindow::~ExploreSelectNpcWindow() = default;

// Builds what does not depend on the slot. The cells and the title differ between the two modes,
// so they wait for createLeftView.
bool ExploreSelectNpcWindow::init() {
    if (!CustomerLayer::init())
        return false;
    frame_ = dialog_frame::centredContent(this, kSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kBackground);
    buildPanels();
    strip_ = engine::Node::create();
    strip_->setContentSize(kStrip.size);
    strip_->setPosition(kStrip.origin);
    frame_->addChild(strip_, 1);
    pageBar_ = PageBarLayer::create(getTouchPriority() - kPageBarPriorityStep);
    pageBar_->initWithTarget(engine::menuSelector(this, &ExploreSelectNpcWindow::pageSelect), 0);
    pageBar_->setPosition(kPageBarAt);
    frame_->addChild(pageBar_, 2);
    return true;
}

// Creates the right side once, with its changing parts empty or hidden. itemSelect later shows,
// hides and refills these same labels; only the material icons are created anew for a selection.
void ExploreSelectNpcWindow::buildPanels() {
    panel_pieces::addStretched(frame_, dialog_frame::kInnerImage, kMaterialsPanel);
    const engine::Point materials = kMaterialsPanel.origin;
    explore_pieces::textLabel(frame_, getLocalizedString("exploreNeedItems", "探索需要物品:"),
                              materials + engine::Point(10, 85));
    for (int i = 0; i < kMaterials; ++i) {
        CustomerLabel* count = CustomerLabel::create(0, 0, kHaveNeedWidth);
        count->setPosition(materials + engine::Point(12 + i * kMaterialGap, 6));
        count->setVisible(false);
        // Count labels get tags 10 to 12 on the frame, clear of the tags 1 to 3 that showMaterials
        // gives the icons on the same parent.
        frame_->addChild(count, 1, 10 + i);
        counts_[static_cast<std::size_t>(i)] = count;
    }
    panel_pieces::addStretched(frame_, dialog_frame::kInnerImage, kInfoPanel);
    const engine::Point info = kInfoPanel.origin;
    const std::string caption = getLocalizedString("exploreSelectNpcDesc", "exploreSelectNpcDesc");
    explore_pieces::textLabel(frame_, caption, info + engine::Point(10, kInfoPanel.size.height - 14));
    for (int line = 0; line < kLines; ++line) {
        const float y = kInfoPanel.size.height - 14 - (line + 1) * kLineGap;
        lines_[static_cast<std::size_t>(line)] = explore_pieces::textLabel(
            frame_, getLocalizedString(kAdventurerLines[line].key, kAdventurerLines[line].fallback),
            info + engine::Point(10, y));
        // The value starts 4 points after its caption's measured width, so captions of different
        // lengths in other languages do not run into it.
        values_[static_cast<std::size_t>(line)] = explore_pieces::textLabel(
            frame_, "",
            info + engine::Point(14 + lines_[static_cast<std::size_t>(line)]->getContentSize().width, y));
    }
    auto callback = engine::menuSelector(this, &ExploreSelectNpcWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    window_panel::addButton(items, getLocalizedString("exploreSend", "派遣"), kSendImage, callback, kSendAt,
                            kSendTag);
    // Takes the newest entry of the list, so the send button has to stay the last one added before
    // this line.
    send_ = items.back();
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
    preview_ = ExploreNpcItem::create();
    // The card shows only the picture here, since name and level already stand among the lines of
    // the info panel.
    preview_->hideAllLabel();
    preview_->setPosition(kPreviewAt);
    frame_->addChild(preview_, 1);
}

void ExploreSelectNpcWindow::initWithBuildLayer(BuildingLayer* layer, int level, int slot,
                                                NpcExploreWindow* party) {
    layer_ = layer;
    level_ = level;
    slot_ = slot;
    party_ = party;
    // Has to be set before the calls below: the cell layout, the title and the source of the
    // candidates all depend on it.
    helperMode_ = slot == NpcExploreWindow::kHelperSlot;
    preview_->changeType(helperMode_ ? ExploreNpcItem::kHelperType : ExploreNpcItem::kOwnType);
    Building* building = layer ? layer->getBuilding() : nullptr;
    mox::Player* player = GameData::getInstance()->getPlayer();
    // Stays null without a building or a player, and refreshInfo then offers none of the player's
    // own adventurers. Helper mode does not look at it.
    explore_ = building && player ? player->myPlayerExploreByCid(building->cid) : nullptr;
    createLeftView();
    refreshInfo();
}

// Makes an empty cell and adds it to the strip; showPage fills it by tag on every page change. The
// level child has the same tag in both modes but a different class: atlas digits beside a badge
// for helpers, a text label on a plate otherwise.
engine::Node* ExploreSelectNpcWindow::buildCell(int cell) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(kCellSize);
    // Cell 0 is at the top: 362 - 90 gives y 272, and cell 3 ends up at 362 - 360 = 2.
    node->setPosition(2, kStrip.size.height - (cell + 1) * kCellStep);
    panel_pieces::addStretched(node, kCellFrameImage, {{0, 0}, kCellSize}, 0, kCellFrameTag);
    engine::LabelTTF* name =
        engine::LabelTTF::create("", FONT_ZH_USE, 12, {kCellSize.width, 20}, engine::TextHAlignment::Center);
    name->setColor(kText);
    name->setAnchorPoint({0, 0});
    name->setPosition(0, 68);
    node->addChild(name, 2, kCellNameTag);
    engine::LabelTTF* mark = engine::LabelTTF::create("x", FONT_ZH_USE, 18);
    mark->setColor(kMarkColour);
    mark->setPosition(kCellSize.width - 8, 60);
    node->addChild(mark, 3, kCellMarkTag);
    if (helperMode_) {
        if (CustomerSprite* badge = CustomerSprite::create(kBadgeImage)) {
            badge->setScale(kBadgeScale);
            badge->setPosition(12, 12);
            node->addChild(badge, 2);
        }
        CustomerLabelAtlas* digits = ViewCreateHelper::getLabelImage(
            "", ViewCreateHelper::kDigitAtlas, ViewCreateHelper::kDigitWidth, ViewCreateHelper::kDigitHeight,
            ViewCreateHelper::kDigitFirstChar);
        digits->setScale(kDigitsScale);
        digits->setPosition(22, 4);
        node->addChild(digits, 3, kCellLevelTag);
    } else {
        panel_pieces::addStretched(node, kPlateImage, {{4, 2}, {53, 16}}, 1);
        engine::LabelTTF* level = engine::LabelTTF::create("LV:", FONT_ZH_USE, kPlateHeight);
        level->setPosition(kCellSize.width / 2, 10);
        node->addChild(level, 3, kCellLevelTag);
    }
    strip_->addChild(node);
    return node;
}

// Can run again: the old cells and title are removed first, and the cells are rebuilt because
// their children depend on helperMode_.
void ExploreSelectNpcWindow::createLeftView() {
    for (engine::Node*& cell : cells_) {
        if (cell)
            cell->removeFromParent();
        cell = nullptr;
    }
    if (title_)
        title_->removeFromParent();
    title_ = dialog_frame::addTitle(frame_,
                                    helperMode_ ? getLocalizedString("NpcExploreSelect1", "协助者选择")
                                                : getLocalizedString("NpcExploreSelect", "NPC选择"),
                                    kTitleAt, 1, dialog_frame::kTitleTag);
    // The selection frame is a child of the strip rather than of a cell, so it outlives a rebuild
    // and is created once. It stays null if its image cannot be made, which is why its users test
    // it.
    if (!selection_) {
        selection_ = CustomerSprite::create(kSelectionImage);
        if (selection_) {
            selection_->setAnchorPoint({0, 0});
            selection_->setVisible(false);
            strip_->addChild(selection_, 100);
        }
    }
    for (int cell = 0; cell < kCells; ++cell)
        cells_[static_cast<std::size_t>(cell)] = buildCell(cell);
}

// Collects the candidates, then resets the page bar and shows the first page. candidates_ starts
// as a new empty array, so candidateAt has a list to read even when nobody is available.
void ExploreSelectNpcWindow::refreshInfo() {
    candidates_ = engine::Array::create();
    mox::Player* player = GameData::getInstance()->getPlayer();
    if (helperMode_) {
        engine::Array* friends =
            player && player->friendInfo ? player->friendInfo->friendList.get() : nullptr;
        for (engine::Ref* value : friends ? friends->snapshot() : std::vector<engine::Ref*>{}) {
            auto* name = dynamic_cast<engine::String*>(value);
            SimplePlayerInfo* info = name ? player->getSimpleFriendInfo(name->getCString()) : nullptr;
            // Friends without loaded info, or with no helper set (an npcId of 0 or less), are left
            // out of the list.
            if (info && info->npcId > 0)
                candidates_->addObject(PlayerExploreNPC::createFriendNPC(info));
        }
    } else if (player && explore_) {
        // The returned array itself is held, not a copy; when there is none, the empty array from
        // above stays.
        if (engine::Array* free = player->getCanExploreNpcList())
            candidates_ = free;
    }
    const int count = static_cast<int>(candidates_->count());
    // Rounds up: 8 candidates give 11 / 4 = 2 pages, 9 give 12 / 4 = 3, and none give 0.
    pageCount_ = (count + kCells - 1) / kCells;
    pageBar_->changeTotalPage(pageCount_);
    showPage(0);
}

// Page 1, cell 2 is index 1 * 4 + 2 = 6; with only six candidates that lies past the end and gives
// null.
PlayerExploreNPC* ExploreSelectNpcWindow::candidateAt(int cell) const {
    const int index = page_ * kCells + cell;
    if (cell < 0 || cell >= kCells || index < 0 || static_cast<std::size_t>(index) >= candidates_->count())
        return nullptr;
    return dynamic_cast<PlayerExploreNPC*>(candidates_->objectAtIndex(static_cast<std::size_t>(index)));
}

// Only copies made from friends can be taken. The player's own adventurers, and a player without
// daily info, give false.
bool ExploreSelectNpcWindow::takenToday(PlayerExploreNPC* npc) const {
    mox::Player* player = GameData::getInstance()->getPlayer();
    return npc && npc->isFriendCopy && player && player->dailyInfo &&
           player->dailyInfo->checkFriendIsAlreadyHelper(npc->friendName);
}

// Reuses the same four cells for whichever page is shown, replacing their contents, and ends by
// selecting the first cell.
void ExploreSelectNpcWindow::showPage(int page) {
    page_ = page;
    for (int cell = 0; cell < kCells; ++cell) {
        engine::Node* node = cells_[static_cast<std::size_t>(cell)];
        PlayerExploreNPC* npc = candidateAt(cell);
        // Hiding a cell without a candidate also keeps it from being chosen, because the hit test
        // refuses invisible nodes.
        node->setVisible(npc != nullptr);
        if (!npc)
            continue;
        NpcConfig* row = npc->getConfig();
        static_cast<engine::LabelTTF*>(node->getChildByTag(kCellNameTag))
            ->setString(row ? row->getName() : "");
        // The head is the one child replaced instead of updated. The old one goes first, so it
        // cannot remain under the new candidate's name if the new image fails to load.
        if (engine::Node* old = node->getChildByTag(kCellHeadTag))
            old->removeFromParent();
        if (CustomerSprite* head = CustomerSprite::create(npc->getHeadImage())) {
            ViewCreateHelper::fitTo(head, kHeadSide, kHeadSide);
            head->setPosition(kCellSize.width / 2, 44);
            head->setGray(takenToday(npc));
            node->addChild(head, 1, kCellHeadTag);
        }
        node->getChildByTag(kCellFrameTag)->setVisible(helperMode_);
        node->getChildByTag(kCellMarkTag)->setVisible(takenToday(npc));
        engine::Node* level = node->getChildByTag(kCellLevelTag);
        // The class of the child tells which layout buildCell made: level 7 is written "07" in
        // digits and "LV:7" as text.
        if (auto* digits = dynamic_cast<CustomerLabelAtlas*>(level)) {
            digits->setString(twoDigits(npc->curLevel()));
        } else if (auto* text = dynamic_cast<engine::LabelTTF*>(level)) {
            text->setString("LV:" + std::to_string(npc->curLevel()));
            // Drops the scale left from the previous page before the new text is fitted to the
            // plate.
            text->setScale(1);
            node_fit::toHeight(text, kPlateHeight);
        }
    }
    // Also needed on an empty page: itemSelect then clears the details and disables the send
    // button.
    itemSelect(0);
}

// Callback of the page bar, which passes the page number as an Integer; any other sender is
// ignored.
void ExploreSelectNpcWindow::pageSelect(engine::Ref* page) {
    if (auto* number = dynamic_cast<engine::Integer*>(page))
        showPage(number->getValue());
}

// Only fills slots and clears nothing, so itemSelect must have emptied the icons, ids and counts
// before the call.
void ExploreSelectNpcWindow::showMaterials(PlayerExploreNPC* npc) {
    engine::Dictionary* needs = npc->exploreNeedItems();
    mox::Player* player = GameData::getInstance()->getPlayer();
    if (!needs || !player)
        return;
    int i = 0;
    for (const auto& [id, count] : needs->snapshot()) {
        // The panel has three slots, so further needs are not drawn; the check in addNpcToExplor
        // still receives the whole dictionary.
        if (i >= kMaterials)
            break;
        const int itemId = std::atoi(id.c_str());
        ItemConfig* item = model::itemRow(itemId);
        // An item without a row or image still takes its slot and shows its count. Its icon stays
        // null, so touching there opens no tip.
        if (CustomerSprite* icon = item ? CustomerSprite::create(item->getImage()) : nullptr) {
            ViewCreateHelper::fitTo(icon, kMaterialSide, kMaterialSide);
            icon->setAnchorPoint({0, 0});
            icon->setPosition(kMaterialsPanel.origin + engine::Point(22 + i * kMaterialGap, 30));
            frame_->addChild(icon, 1, 1 + i);
            icons_[static_cast<std::size_t>(i)] = icon;
        }
        itemIds_[static_cast<std::size_t>(i)] = itemId;
        auto* number = dynamic_cast<engine::Integer*>(count);
        CustomerLabel* label = counts_[static_cast<std::size_t>(i)];
        // Shows the amount the player holds against the amount needed, which is 0 when the entry
        // is not an Integer.
        label->setNum(player->getItems(itemId), number ? number->getValue() : 0, 0);
        label->setVisible(true);
        ++i;
    }
}

// Clears the details first and fills them afterwards, so nothing of the previous candidate remains
// when the new cell is empty or shows fewer lines.
void ExploreSelectNpcWindow::itemSelect(int cell) {
    selected_ = cell;
    for (int i = 0; i < kMaterials; ++i) {
        if (CustomerSprite* icon = icons_[static_cast<std::size_t>(i)])
            icon->removeFromParent();
        icons_[static_cast<std::size_t>(i)] = nullptr;
        itemIds_[static_cast<std::size_t>(i)] = 0;
        counts_[static_cast<std::size_t>(i)]->setVisible(false);
    }
    for (int line = 0; line < kLines; ++line) {
        lines_[static_cast<std::size_t>(line)]->setVisible(false);
        values_[static_cast<std::size_t>(line)]->setVisible(false);
    }
    if (selection_)
        selection_->setVisible(false);
    PlayerExploreNPC* npc = candidateAt(cell);
    if (!npc) {
        send_->setEnabled(false);
        preview_->initWithNPC(nullptr);
        return;
    }
    if (selection_) {
        // Cell and frame share the strip as parent, so the position can be used directly: cell 0
        // at (2, 272) puts the frame at (-1, 275) for own adventurers.
        selection_->setPosition(cells_[static_cast<std::size_t>(cell)]->getPosition() +
                                (helperMode_ ? kHelperFrameOffset : kOwnFrameOffset));
        selection_->setVisible(true);
    }
    // A friend whose helper joined a party today cannot join another.
    send_->setEnabled(!takenToday(npc));
    // Helpers join without items, so their materials panel stays blank.
    if (!helperMode_)
        showMaterials(npc);
    const auto values = explore_pieces::adventurerLines(npc);
    // Helpers show name, level, job and specialty; the way to the next level and the number of
    // explorations are left out.
    const int shown = helperMode_ ? 4 : kLines;
    for (int line = 0; line < shown; ++line) {
        lines_[static_cast<std::size_t>(line)]->setVisible(true);
        values_[static_cast<std::size_t>(line)]->setString(values[static_cast<std::size_t>(line)]);
        values_[static_cast<std::size_t>(line)]->setVisible(true);
    }
    preview_->initWithNPC(npc);
}

// Sends the selected candidate. A helper is added at once under the friend's name; an own
// adventurer, identified by gid, goes only after the item check has answered. Both paths notify
// the party window before this one is removed.
void ExploreSelectNpcWindow::addNpcToExplor() {
    engine::RefPtr<ExploreSelectNpcWindow> self(this);
    engine::RefPtr<PlayerExploreNPC> npc(candidateAt(selected_));
    if (!npc)
        return;
    Building* building = layer_ ? layer_->getBuilding() : nullptr;
    if (helperMode_) {
        ExploreManager::getInstance()->addFrinedNPCToExploreAction(building, npc->friendName);
        if (party_)
            party_->addNpcToExplorSucc();
        removeFromParent();
        return;
    }
    // The callback captures both references, so the window and the adventurer stay alive until the
    // answer comes, even if the window has left the scene by then.
    ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
        npc->exploreNeedItems(),
        [self, npc](int answer) {
            // An answer of 0 or less sends nothing and leaves the window open for another choice.
            if (answer <= 0)
                return;
            BuildingLayer* layer = self->layer_.get();
            ExploreManager::getInstance()->addNpcToExploreAction(
                npc->gid, layer ? layer->getBuilding() : nullptr, self->level_,
                layer ? layer->getPositionForAni() : engine::Point());
            if (self->party_)
                self->party_->addNpcToExplorSucc();
            self->removeFromParent();
        },
        0, true);
}

void ExploreSelectNpcWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    engine::RefPtr<ExploreSelectNpcWindow> self(this);
    // Any tag but the send button's closes the window, including the -1 given for a sender that is
    // not a node.
    if (explore_pieces::tagOf(sender) == kSendTag) {
        addNpcToExplor();
    } else {
        removeFromParent();
    }
}

void ExploreSelectNpcWindow::showItemInfo(int itemId, const engine::Point& screen) {
    tip_.show(this, itemId, screen);
}

void ExploreSelectNpcWindow::hideTipInfo() {
    tip_.hide();
}

bool ExploreSelectNpcWindow::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    // Starts each touch afresh; otherwise an earlier swipe would make the next tap turn a page.
    moved_ = false;
    touchStart_ = touch->getLocation();
    for (int i = 0; i < kMaterials; ++i) {
        // An id of 0 marks an unused slot. The tip opens on touch down and stays until the touch
        // ends.
        if (itemIds_[static_cast<std::size_t>(i)] > 0 &&
            explore_pieces::hits(icons_[static_cast<std::size_t>(i)], touchStart_)) {
            showItemInfo(itemIds_[static_cast<std::size_t>(i)], touchStart_);
            break;
        }
    }
    return true;
}

// Once the finger has been 51 points or more from its start, moved_ stays set for the rest of the
// touch, even if the finger returns. Sideways movement does not count.
void ExploreSelectNpcWindow::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (std::fabs(touch->getLocation().y - touchStart_.y) >= kSwipeDistance)
        moved_ = true;
}

void ExploreSelectNpcWindow::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    engine::RefPtr<ExploreSelectNpcWindow> self(this);
    hideTipInfo();
    const engine::Point end = touch->getLocation();
    // The end is measured as well, so a fast swipe counts even when no move event reached the
    // distance.
    if (moved_ || std::fabs(end.y - touchStart_.y) >= kSwipeDistance) {
        // From y 300 to 240 the distance is 60 and the end is lower, so showLastPage runs; from
        // 300 to 360 showNextPage does.
        if (end.y < touchStart_.y) {
            pageBar_->showLastPage();
        } else {
            pageBar_->showNextPage();
        }
        return;
    }
    // The cell under the end of the touch is chosen, not the one where it began.
    for (int cell = 0; cell < kCells; ++cell) {
        if (explore_pieces::hits(cells_[static_cast<std::size_t>(cell)], end)) {
            itemSelect(cell);
            return;
        }
    }
}

// Handled like a normal end, so the tip is hidden here too, and the touch can still turn a page or
// choose a cell.
void ExploreSelectNpcWindow::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}
