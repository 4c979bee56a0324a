/*
 * Runs a tabbed window: init builds the shell and the tab buttons once, while showTab discards the
 * old content and builds the new on each switch. Taps arrive in menuCallback, which either closes
 * the window or passes the button's tag to showTab. The news page is a platform web view rather
 * than a child node, so leaving its tab and closing the window both remove it explicitly. init
 * opens no tab, so the window has no tab content until showTab runs.
 */
#include "onboarding/SystemSettingView.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "onboarding/SettingMoreView.h"
#include "onboarding/SettingView.h"
#include "onboarding/SettingsShell.h"
#include "platform/I18nLocal.h"
#include "platform/MoxWebview.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/MenuItemImageLabel.h"
#include "views/economy/DialogFrame.h"
#include "world/WindowPanel.h"

namespace {

// The settings window's shell: its inner panel sits lower than the other large windows'.
constexpr settings_shell::Shell kShell{{656, 523}, {0, 0, 630, 490}, {15, 17, 600, 404}, {592, 452}};
// Equals the origin of kShell's inner panel, so that the tab content lies on the panel; change the
// two together.
const engine::Point kTabContentAt(15, 17);
const engine::Size kNewsLayerSize(600, 403);
const engine::Rect kNewsPage(10, 10, 580, 380);
constexpr const char* kTabImage = "ui/dialog/009003.png";
constexpr const char* kTabSelectedImage = "ui/dialog/009003b.png";
const engine::Color3B kTabLabelColour{80, 5, 18};
constexpr float kTabFontDrop = 2;
// Selecting a tab only swaps its images.
constexpr int kImageSwapSelect = 2;
constexpr int kTabContentZ = 1;

struct Tab {
    int tag;
    const char* key;
    const char* fallback;
    engine::Point centre;
};
// The tags serve both as button tags and as the argument of showTab.
constexpr Tab kTabs[] = {
    {SystemSettingView::kNewsTab, "latest_news", "latest news", {88, 436}},
    {SystemSettingView::kSettingTab, "setting", "setting", {184, 436}},
    {SystemSettingView::kMoreTab, "more", "more", {279, 436}},
};

}  // namespace

bool SystemSettingView::init() {
    if (!CustomerLayer::init())
        return false;
    auto callback = engine::menuSelector(this, &SystemSettingView::menuCallback);
    std::vector<engine::MenuItem*> items;
    content_ = settings_shell::build(this, kShell, getLocalizedString("setting", "设置"), callback, items);
    for (const Tab& tab : kTabs) {
        MenuItemImageLabel* button = MenuItemImageLabel::create(getLocalizedString(tab.key, tab.fallback),
                                                                kTabImage, kTabSelectedImage, callback, 0);
        if (!button)
            continue;
        button->setSelectType(kImageSwapSelect);
        button->getLabel()->setColor(kTabLabelColour);
        button->setFontSize(MenuItemImageLabel::kDefaultFontSize - kTabFontDrop);
        button->setPosition(tab.centre);
        button->setTag(tab.tag);
        // The button is hidden rather than left out, so getTabButton still finds it and
        // showTab(kMoreTab) can select it.
        button->setVisible(tab.tag != kMoreTab);
        items.push_back(button);
    }
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    return true;
}

// Needs content_, so call it only after init has succeeded. The result is null for a button that
// could not be created, which showTab allows for.
MenuItemImageLabel* SystemSettingView::getTabButton(int tab) const {
    engine::Node* menu = content_->getChildByTag(kMenuTag);
    return menu ? dynamic_cast<MenuItemImageLabel*>(menu->getChildByTag(tab)) : nullptr;
}

void SystemSettingView::showTab(int tab) {
    if (tabContent_) {
        tabContent_->removeFromParent();
        // Cleared at once because the pointer does not own the node, and because a list that fails
        // to build below returns with no content set.
        tabContent_ = nullptr;
    }
    for (const Tab& each : kTabs) {
        if (MenuItemImageLabel* button = getTabButton(each.tag)) {
            if (each.tag == tab)
                button->selected();
            else
                button->unselected();
        }
    }
    if (tab == kNewsTab) {
        engine::Layer* news = engine::Layer::create();
        news->setContentSize(kNewsLayerSize);
        news->setPosition(kTabContentAt);
        content_->addChild(news, kTabContentZ);
        tabContent_ = news;
        // The web view is placed in world coordinates, so the layer must be positioned and in
        // content_ before the conversion. The page corner (10, 10) in a layer at (15, 17) is (25,
        // 27) within the content.
        const engine::Point corner = news->convertToWorldSpace(kNewsPage.origin);
        MoxWebview::getInstance()->showWebView(GameData::getInstance()->newsUrl, corner.x, corner.y,
                                               kNewsPage.size.width, kNewsPage.size.height, kWebViewTag);
        return;
    }
    MoxWebview::getInstance()->removeWebView(kWebViewTag);
    // A lower number is served first: a window at -200 gives its list -300, so the list gets
    // touches before the window's own menu.
    const int priority = getTouchPriority() - kContentPriorityStep;
    CustomerLayer* list = tab == kMoreTab ? static_cast<CustomerLayer*>(SettingMoreView::create(priority))
                                          : static_cast<CustomerLayer*>(SettingView::create(priority));
    if (!list)
        return;
    list->setPosition(kTabContentAt);
    content_->addChild(list, kTabContentZ);
    tabContent_ = list;
}

void SystemSettingView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag != kCloseTag) {
        showTab(tag);
        return;
    }
    // The tutorial may go on from here: the window lives until this call returns.
    engine::RefPtr<SystemSettingView> self(this);
    MoxWebview::getInstance()->removeWebView(kWebViewTag);
    removeFromParent();
    // Goes on only while a tutorial stage is running, and after the window has left its parent.
    if (TutoLayerSeam::get()->subStage > 0)
        TutoLayerSeam::get()->next(false);
}
