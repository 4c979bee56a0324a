/*
 * Shows what the next level of one store costs and upgrades it on request. init builds the fixed
 * parts, initWithType picks the store, and refresh fills everything from the current player data.
 * refresh is the single place that redraws, so it runs on opening, after an upgrade and as the
 * follow-up of a material purchase. It also decides whether the upgrade button can be pressed.
 */
#include "views/economy/CapacityAddWindow.h"

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "model/Building.h"
#include "model/ConsumeHelper.h"
#include "model/GranaryConfig.h"
#include "model/ModelHelpers.h"
#include "model/WarehouseConfig.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/CapacityProgressLayer.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NeedItemAndBuyLayer.h"
#include "views/economy/StorageKind.h"
#include "world/BuildingManager.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(500, 400);
const engine::Rect kFrame(0, 55.5f, 440, 282);
const engine::Rect kInner(15, 80, 410, 200);
const engine::Point kCloseAt(402, 300);
const engine::Point kUpgradeAt(313, 91);
constexpr const char* kUpgradeImage = "ui/dialog/003007.png";
const engine::Point kBackAt(115, 0);
const engine::Point kTitleAt(35, 280);
constexpr float kTitleScale = 0.9f;
const engine::Point kProgressAt(46, 314);
const engine::Point kRowAt(30, 98);

// The material text of a store's level row; nothing when the row is missing.
bool levelMaterial(bool granary, int level, std::string& material) {
    if (granary) {
        GranaryConfig* row = GameConfig::getRow<GranaryConfig>(level);
        if (row)
            material = row->material;
        return row != nullptr;
    }
    WarehouseConfig* row = GameConfig::getRow<WarehouseConfig>(level);
    if (row)
        material = row->material;
    return row != nullptr;
}

}  // namespace

bool CapacityAddWindow::init() {
    if (!CustomerLayer::init())
        return false;
    dialog_ = dialog_frame::centredContent(this, kSize);
    auto callback = engine::menuSelector(this, &CapacityAddWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    ViewCreateHelper::addStretched(dialog_, dialog_frame::kFrameImage, kFrame);
    ViewCreateHelper::addStretched(dialog_, dialog_frame::kInnerImage, kInner);
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    upgrade_ = dialog_frame::addImageButton(items, kUpgradeImage, callback, kUpgradeAt, kUpgradeTag);
    window_panel::addButton(items, getLocalizedString("UI:N:Back", "BACK"), dialog_frame::kLabelButtonImage,
                            callback, kBackAt, kBackTag);
    window_panel::addMenu(dialog_, items, getTouchPriority(), kMenuTag);
    dialog_frame::addTitle(dialog_, "", kTitleAt, kTitleScale, kTitleTag);
    progress_ = CapacityProgressLayer::create();
    progress_->setPosition(kProgressAt);
    dialog_->addChild(progress_);
    return true;
}

void CapacityAddWindow::initWithType(int kind) {
    kind_ = kind;
    refresh();
}

// Looked up on every call instead of being kept, so no pointer to a building is held between taps.
// Null when there is no host or the host does not own this building.
Building* CapacityAddWindow::store() const {
    mox::Player* host = model::hostPlayer();
    return host ? host->getBuildByCid(StorageKind::of(kind_).buildingId()) : nullptr;
}

void CapacityAddWindow::refresh() {
    // Created on the first refresh only; later calls reuse the row. It is cleared each time, so
    // the materials of the previous level do not remain when the new level has none to show.
    if (!row_) {
        row_ = NeedItemAndBuyLayer::create(getTouchPriority());
        row_->setPosition(kRowAt);
        dialog_->addChild(row_);
    }
    row_->clear();
    const StorageKind kind = StorageKind::of(kind_);
    mox::Player* host = model::hostPlayer();
    Building* building = store();
    // The bar follows the store at every level, the top one included.
    progress_->initWith(host ? kind.capacity(*host) : 0, host ? kind.count(*host) : 0);
    // The capacity comes from the building itself, so without a store the title shows 0.
    setLabelText(
        dialog_->getChildByTag(kTitleTag),
        getLocalizedFormat("capacityWithNum", "capacity %d", {building ? building->getFreeCapacity() : 0}));
    std::string need;
    // A store at level 3 reads row 4. The building is tested first, so its level is not read when
    // there is none, and need then stays empty.
    const bool next = building && levelMaterial(kind.granary, building->level + 1, need);
    if (next && !need.empty())
        row_->initWithDict(ConsumeHelper::getInstance()->getMaterialDict(need), this,
                           engine::menuSelector(this, &CapacityAddWindow::buyMenuCallback));
    // Nothing to raise (top level, or no store at all): the upgrade is off.
    upgrade_->setEnabled(next && ConsumeHelper::getInstance()->checkMaterialEnough(need));
}

void CapacityAddWindow::buyMenuCallback(engine::Ref* sender) {
    // refresh is handed over as the follow-up, so that the row, the bar and the upgrade button can
    // be brought in line with the new stock.
    NeedItemAndBuyLayer::buyMissing(sender, this, [this] { refresh(); });
}

void CapacityAddWindow::menuCallback(engine::Ref* sender) {
    // Two of the three buttons remove the window, and a failed upgrade may too; self keeps the
    // object alive until the method returns.
    engine::RefPtr<CapacityAddWindow> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kUpgradeTag: {
            // kShort closes the window and kDone keeps it open for the next level. Any other
            // result leaves it unchanged. No tap sound is played here, unlike for the other two
            // buttons.
            const int result = BuildingManager::updateBuilding(store());
            if (result == BuildingManager::kShort) {
                removeFromParent();
            } else if (result == BuildingManager::kDone) {
                // The upgrade's sound only for an upgrade that was made.
                AudioManager::getInstance()->addSoundToList(kUpgradeSound);
                // Reads the store's level again, so the row and the button no longer rest on the
                // values from before the upgrade.
                refresh();
            }
            break;
        }
        case kBackTag:
            dialog_frame::tapSound();
            // Passes the same kind on, so the contents window opens for the store that was shown
            // here.
            WindowManager::getInstance()->showCapacityInfo(kind_);
            removeFromParent();
            break;
        case kCloseTag:
            dialog_frame::tapSound();
            removeFromParent();
            break;
        default:
            break;
    }
}
