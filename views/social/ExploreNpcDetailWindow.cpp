/*
 * Shows one slot of a party as a card and hands its removal back to the party window. initWithPE
 * has to follow create, since it stores the slot and the party and builds every child. Both
 * buttons land in menuCallback, which tells them apart by tag. A removal either goes straight
 * through takeOut or waits for the answer to a question, and each path ends with the window
 * removing itself.
 */
#include "views/social/ExploreNpcDetailWindow.h"

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "model/PlayerExplore.h"
#include "model/SystemConfig.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"
#include "ui/WindowManager.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "views/social/ExploreNpcItem.h"
#include "views/social/NpcExploreWindow.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(245, 397);
const engine::Rect kBackground(13, 13, 218, 370);
const engine::Point kCloseAt(200, 350);
const engine::Point kRemoveAt(52, 20);
const engine::Point kTitleAt(30, 345);
constexpr const char* kRemoveImage = "ui/dialog/003016.png";

}  // namespace

ExploreNpcDetailWindow::ExploreNpcDetailWindow() = default;

ExploreNpcDetailWindow::~ExploreNpcDetailWindow() = default;

void ExploreNpcDetailWindow::initWithPE(PlayerExplore* explore, int slot, NpcExploreWindow* party) {
    explore_ = explore;
    slot_ = slot;
    party_ = party;
    frame_ = dialog_frame::centredContent(this, kSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kBackground);
    dialog_frame::addTitle(frame_, getLocalizedString("exploreNpc", "探索者"), kTitleAt, 1,
                           dialog_frame::kTitleTag);
    auto callback = engine::menuSelector(this, &ExploreNpcDetailWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    window_panel::addButton(items, getLocalizedString("cancelBtn", "取消"), kRemoveImage, callback, kRemoveAt,
                            kRemoveTag);
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
    card_ = ExploreNpcItem::create();
    card_->changeType(slot == NpcExploreWindow::kHelperSlot ? ExploreNpcItem::kHelperType
                                                            : ExploreNpcItem::kOwnType);
    card_->setPosition((kSize.width - ExploreNpcItem::kWidth) / 2,
                       (kSize.height - ExploreNpcItem::kHeight) / 2);
    // Without a party the card gets a null member, which it draws as an empty slot.
    card_->initWithNPC(party ? party->memberOf(slot) : nullptr);
    frame_->addChild(card_, 1);
}

void ExploreNpcDetailWindow::takeOut() {
    if (party_)
        party_->reclyNpcToExplor(slot_);
}

void ExploreNpcDetailWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // Holds a reference through the call, because removeFromParent may drop the last one. The
    // lambda below copies it, so the window also outlives the wait for an answer.
    engine::RefPtr<ExploreNpcDetailWindow> self(this);
    auto* item = dynamic_cast<engine::Node*>(sender);
    // Anything but the remove button, even a sender that is no node, just closes the window.
    if (!item || item->getTag() != kRemoveTag) {
        removeFromParent();
        return;
    }
    SystemConfig* settings = GameData::getSystemConfig();
    // Without settings the price is 0, which takes the branch below: the member leaves at once.
    const int price = settings ? settings->npcRecoverMoney : 0;
    // The helper goes for nothing, so nothing is asked.
    if (price <= 0 || slot_ == NpcExploreWindow::kHelperSlot) {
        takeOut();
        removeFromParent();
        return;
    }
    WindowManager::getInstance()->showSecondOptWindow(
        "", getLocalizedFormat("optNeedMoenyDesc", "需要花费%d砖石，确定操作吗?", {FormatArg(price)}),
        [self](int button) {
            // Button 1 confirms; with another button the party stays as it was and only this
            // window closes.
            if (button == 1)
                self->takeOut();
            self->removeFromParent();
        });
}
