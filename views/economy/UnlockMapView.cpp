/*
 * Lays out the expansion window in init, then fills it for one area when initWithGid stores the id
 * and calls refreshView. init has to run first, because refreshView adds the row to the dialog and
 * toggles the confirm button, both made there. A purchase started from the row leads back to
 * refreshView, while a confirm tap passes through the material gate and on to expand.
 */
#include "views/economy/UnlockMapView.h"

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "model/ConsumeHelper.h"
#include "model/ExpansionConfig.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NeedItemAndBuyLayer.h"
#include "world/BuildingManager.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(500, 400);
constexpr const char* kConfirmImage = "ui/dialog/003007.png";
const engine::Point kConfirmAt(313, 51);
const engine::Point kRowAt(30, 56);

}  // namespace

bool UnlockMapView::init() {
    if (!CustomerLayer::init())
        return false;
    createKuoJianDailog(engine::menuSelector(this, &UnlockMapView::menuCallback));
    return true;
}

void UnlockMapView::createKuoJianDailog(const engine::MenuCallback& callback) {
    dialog_ = dialog_frame::centredContent(this, kSize);
    std::vector<engine::MenuItem*> items;
    ViewCreateHelper::createCommandDialog(dialog_, 0, callback, items);
    confirm_ = dialog_frame::addImageButton(items, kConfirmImage, callback, kConfirmAt, kConfirmTag);
    window_panel::addMenu(dialog_, items, getTouchPriority(), kMenuTag);
    // The title is looked up by tag among the dialog's children, so this has to follow the calls
    // that fill the dialog.
    setLabelText(dialog_->getChildByTag(kTitleTag), getLocalizedString("kuojiantudi", "扩建土地"));
}

void UnlockMapView::initWithGid(int areaId) {
    areaId_ = areaId;
    refreshView();
}

std::string UnlockMapView::material() const {
    // The string is read from the config on each call rather than kept, and an id without a row
    // gives an empty string.
    ExpansionConfig* area = GameConfig::getRow<ExpansionConfig>(areaId_);
    return area ? area->material : std::string();
}

void UnlockMapView::refreshView() {
    // The row is made on the first refresh and kept; later ones only clear and refill it.
    if (!row_) {
        row_ = NeedItemAndBuyLayer::create(getTouchPriority());
        row_->setPosition(kRowAt);
        dialog_->addChild(row_);
    }
    row_->clear();
    // The row and the confirm button are fed the same string, so the materials listed are the ones
    // that decide whether confirm is enabled.
    const std::string need = material();
    row_->initWithDict(ConsumeHelper::getInstance()->getMaterialDict(need), this,
                       engine::menuSelector(this, &UnlockMapView::buyMenuCallback));
    confirm_->setEnabled(ConsumeHelper::getInstance()->checkMaterialEnough(need));
}

void UnlockMapView::buyMenuCallback(engine::Ref* sender) {
    NeedItemAndBuyLayer::buyMissing(sender, this, [this] { refreshView(); });
}

void UnlockMapView::expand() {
    // Holds the window through removeFromParent, which may drop the last other reference.
    engine::RefPtr<UnlockMapView> self(this);
    // Only an expansion that went through closes the window with its sound.
    if (BuildingManager::expansionUnlockMapAction(areaId_) != BuildingManager::kDone)
        return;
    removeFromParent();
    AudioManager::getInstance()->addSoundToList(kUnlockSound);
}

void UnlockMapView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // The gate's lambda copies this reference, so the window still exists if the answer comes
    // after it was closed.
    engine::RefPtr<UnlockMapView> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            removeFromParent();
            break;
        case kConfirmTag:
            // The gate answers at once when everything is owned, else after a purchase (or never).
            ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
                material(),
                [self](int value) {
                    // An answer of 0 or below leaves the window open and unchanged.
                    if (value > 0)
                        self->expand();
                },
                true);
            break;
        default:
            break;
    }
}
