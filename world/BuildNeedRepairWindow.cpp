/*
 * Shows what a gold repair costs and starts it. initWithOid keeps the building's layer and calls
 * initWithDict, which builds the panel on the first call and refreshes the title and price on each
 * call; the description for the building's id is filled in last. menuCallback hands the start
 * button to the building's manager and closes the window only when the repair was done, while the
 * close button depends on the tutorial's sub-stage.
 */
#include "world/BuildNeedRepairWindow.h"

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/BuildingConfig.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/ViewCreateHelper.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

constexpr const char* kTapSound = "Menu_Tap.wav";
constexpr const char* kStartImage = "ui/dialog/003016.png";
constexpr const char* kGoldIcon = "var/item/1.png";
const engine::Size kFrameSize(440, 252);
const engine::Rect kInnerRect(15, 48, 410, 140);
const engine::Point kClosePosition(402, 213);
constexpr float kTitleDrop = 8;
// The right end of the price and the left end of the gold icon meet around this point: the number
// grows to the left, and the icon starts kGoldGap further right, at 232 + 4 = 236.
const engine::Point kCostAt(232, 80);
constexpr float kCostFontSize = 30;
constexpr float kGoldSide = 32;
constexpr float kGoldGap = 4;
const engine::Point kDescAt(80, 190);
const engine::Size kDescSize(300, 85);
constexpr float kDescFontSize = 20;
const engine::Color3B kDescColour{140, 60, 60};
const engine::Point kStartAt(150, 20);

// Gives an empty name without a layer or a row, so the title can still be formatted.
std::string buildingName(BuildingLayer* layer) {
    BuildingConfig* row = layer ? layer->getConfig() : nullptr;
    return row ? row->getName() : std::string();
}

}  // namespace

BuildNeedRepairWindow::BuildNeedRepairWindow() = default;
BuildNeedRepairWindow::~BuildNeedRepairWindow() = default;

void BuildNeedRepairWindow::initWithOid(BuildingLayer* layer) {
    // Has to be set before initWithDict, which reads the building's name for the title from
    // layer_.
    layer_ = layer;
    BuildingConfig* row = layer ? layer->getConfig() : nullptr;
    initWithDict(row ? row->repairNeedGold : 0);
    // Each building id has its own text key, ending in 0 when there is no row. The general text is
    // looked up first so that it can serve as the default for the special one.
    const std::string key = "Building:repaire:desc:" + std::to_string(row ? row->gid : 0);
    const std::string fallback = getLocalizedString("USEMONEYBUYMATE", "您可以使用砖石立刻换取资源。");
    setLabelText(panel_->getChildByTag(kDescTag), getLocalizedString(key.c_str(), fallback.c_str()));
}

void BuildNeedRepairWindow::initWithDict(int gold) {
    // A further call keeps the panel and its buttons and changes only the texts, so buttons are
    // not added twice.
    if (!panel_) {
        panel_ = engine::Layer::create();
        panel_->setContentSize({kPanelWidth, kPanelHeight});
        auto callback = engine::menuSelector(this, &BuildNeedRepairWindow::menuCallback);
        std::vector<engine::MenuItem*> items;
        ViewCreateHelper::createCommandDilaog(panel_, callback, items, kFrameSize, {}, kInnerRect,
                                              kClosePosition);
        // The title is made by createCommandDilaog and found by its tag; it hangs from its top
        // middle, so longer text spreads evenly to both sides.
        if (engine::Node* title = panel_->getChildByTag(kTitleTag)) {
            title->setAnchorPoint({0.5f, 1});
            title->setPosition(kFrameSize.width / 2, kFrameSize.height - kTitleDrop);
        }
        // The "0" only fills the label until the real price is set at the end of this method.
        engine::LabelTTF* cost = engine::LabelTTF::create("0", FONT_NUM_USE, kCostFontSize);
        cost->setAnchorPoint({1, 0});
        cost->setPosition(kCostAt);
        panel_->addChild(cost, 1, kCostTag);
        window_panel::addIcon(panel_, kGoldIcon, kGoldSide, {kCostAt.x + kGoldGap, kCostAt.y});
        engine::LabelTTF* desc =
            engine::LabelTTF::create("", FONT_ZH_USE, kDescFontSize, kDescSize, engine::TextHAlignment::Left,
                                     engine::TextVAlignment::Top);
        desc->setColor(kDescColour);
        desc->setAnchorPoint({0, 1});
        desc->setPosition(kDescAt);
        panel_->addChild(desc, 1, kDescTag);
        window_panel::addButton(items, getLocalizedString("startRepaire", "开始修复"), kStartImage, callback,
                                kStartAt, kStartTag);
        // The menu takes the gathered items, so it is made after the last button has been added to
        // them.
        window_panel::addMenu(panel_, items, getTouchPriority(), kMenuTag);
        window_panel::centre(this, panel_, {kPanelWidth, kPanelHeight});
    }
    setLabelText(panel_->getChildByTag(kTitleTag),
                 formatLocalized(getLocalizedString("needRepaireTitle", "修复%s"), "修复%s",
                                 {buildingName(layer_.get())}));
    setLabelText(panel_->getChildByTag(kCostTag), std::to_string(gold));
}

void BuildNeedRepairWindow::menuCallback(engine::Ref* sender) {
    // Plays for every tap that arrives, including one on a close button that the tutorial keeps
    // from closing.
    AudioManager::getInstance()->addSoundToList(kTapSound);
    // The tutorial may close every window from here: this one stays for the call.
    engine::RefPtr<BuildNeedRepairWindow> self(this);
    TutoLayerSeam* tuto = TutoLayerSeam::get();
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kStartTag: {
            BuildingManager* manager = layer_ ? layer_->getManager() : nullptr;
            // Too little gold: the gold window opens over this one and the tutorial waits.
            if (!manager || manager->repairBuilding(layer_.get()) != BuildingManager::kDone)
                return;
            // The window leaves the scene before the tutorial moves on, so the next step does not
            // start with it still open.
            removeFromParent();
            tuto->next(false);
            break;
        }
        case kCloseTag:
            // A sub-stage below 1 closes the window without advancing the tutorial. From 1 up,
            // only kCloseStage closes it: at 1600 the tap changes nothing.
            if (tuto->subStage < 1) {
                removeFromParent();
            } else if (tuto->subStage == kCloseStage) {
                removeFromParent();
                tuto->next(false);
            }
            break;
        default:
            break;
    }
}
