/*
 * Fills a settings window with its shared parts and returns the content layer for the caller to
 * extend. The close button only joins the caller's item list, so it takes no taps until the caller
 * makes a menu from that list.
 */
#include "onboarding/SettingsShell.h"

#include "engine/scene/Layer.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"

namespace settings_shell {

namespace {
constexpr float kTitleX = 20;
constexpr float kTitleDrop = 24;
}  // namespace

engine::Layer* build(engine::Node* window, const Shell& shell, const std::string& titleText,
                     const engine::MenuCallback& callback, std::vector<engine::MenuItem*>& items) {
    engine::Layer* content = dialog_frame::centredContent(window, shell.content);
    ViewCreateHelper::addStretched(content, dialog_frame::kFrameImage, shell.frame);
    // The title hangs from the frame's top left: with kLarge that is (0 + 20, 490 - 24), or (20,
    // 466).
    dialog_frame::addTitle(content, titleText,
                           {shell.frame.origin.x + kTitleX, shell.frame.getMaxY() - kTitleDrop}, 1,
                           kTitleTag);
    if (shell.inner.size.width > 0 && shell.inner.size.height > 0)
        ViewCreateHelper::addStretched(content, dialog_frame::kInnerImage, shell.inner);
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, shell.closeAt, kCloseTag);
    return content;
}

engine::Node* title(engine::Node* content) {
    return content ? content->getChildByTag(kTitleTag) : nullptr;
}

}  // namespace settings_shell
