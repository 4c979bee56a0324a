/*
 * Offers the social accounts as buttons on the shared shell. Every tap, the close button's
 * included, ends in menuCallback and closes the window; an account button first passes its tag to
 * ThirdPartyManager as the account kind, so the tags are not free to change.
 */
#include "onboarding/ThirdPartConnectView.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "onboarding/SettingsShell.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "views/economy/DialogFrame.h"
#include "world/WindowPanel.h"

namespace {
constexpr const char* kFacebookImage = "ui/thirdpart/009053.png";
constexpr const char* kGooglePlusImage = "ui/thirdpart/009053b.png";
const engine::Point kFacebookAt(81, 152);
const engine::Point kGooglePlusAt(81, 82);
}  // namespace

bool ThirdPartConnectView::init() {
    if (!CustomerLayer::init())
        return false;
    auto callback = engine::menuSelector(this, &ThirdPartConnectView::menuCallback);
    std::vector<engine::MenuItem*> items;
    content_ = settings_shell::build(this, settings_shell::kConnect,
                                     getLocalizedString("community_Connection", "community Connection"),
                                     callback, items);
    fitTitle(settings_shell::title(content_));
    dialog_frame::addImageButton(items, kFacebookImage, callback, kFacebookAt, kFacebookTag);
    dialog_frame::addImageButton(items, kGooglePlusImage, callback, kGooglePlusAt, kGooglePlusTag);
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    return true;
}

void ThirdPartConnectView::fitTitle(engine::Node* title) {
    // A missing title counts as width 0 and returns below, before it is used.
    const float width = title ? title->getContentSize().width * title->getScaleX() : 0;
    if (width < kTitleWidth)
        return;
    // The scale comes from the unscaled width and replaces any earlier one: 400 wide gives 270 /
    // 400 = 0.675. Call this once per title, since the raise adds up.
    title->setScale(kTitleWidth / title->getContentSize().width);
    title->setPositionY(title->getPositionY() + kTitleRaise);
}

void ThirdPartConnectView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // Keeps the window alive until the callback returns, as removeFromParent may drop the last
    // other reference.
    engine::RefPtr<ThirdPartConnectView> self(this);
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag == kFacebookTag || tag == kGooglePlusTag)
        ThirdPartyManager::getInstance()->thirdPartAccess(tag);
    removeFromParent();
}
