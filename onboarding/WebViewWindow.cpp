/*
 * Builds a settings-style window and lays the platform's web view over its inner panel. init must
 * succeed before showWebView, which finds the title label and the panel's place through content_.
 * The web view is addressed by tag through a shared object, so closing takes it down separately
 * from the window's own node.
 */
#include "onboarding/WebViewWindow.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "onboarding/SettingsShell.h"
#include "platform/I18nLocal.h"
#include "platform/MoxWebview.h"
#include "views/economy/DialogFrame.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {
const engine::Rect kPage(25, 40, 580, 380);
}  // namespace

bool WebViewWindow::init() {
    if (!CustomerLayer::init())
        return false;
    std::vector<engine::MenuItem*> items;
    content_ = settings_shell::build(this, settings_shell::kLarge, getLocalizedString("title", "title"),
                                     engine::menuSelector(this, &WebViewWindow::menuCallback), items);
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    return true;
}

void WebViewWindow::showWebView(const std::string& title, const std::string& address) {
    setLabelText(settings_shell::title(content_), title);
    const engine::Point corner = content_->convertToWorldSpace(kPage.origin);
    MoxWebview::getInstance()->showWebView(address, corner.x, corner.y, kPage.size.width, kPage.size.height,
                                           kWebViewTag);
}

void WebViewWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    if (static_cast<engine::Node*>(sender)->getTag() != kCloseTag)
        return;
    // Keeps the window alive until this method returns, even if removeFromParent drops the last
    // other reference.
    engine::RefPtr<WebViewWindow> self(this);
    MoxWebview::getInstance()->removeWebView(kWebViewTag);
    removeFromParent();
}
