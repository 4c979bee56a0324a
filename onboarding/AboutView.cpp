/*
 * Builds a window that shows the client version above a table of links, and closes it on its close
 * button. init lets the base class set up first, has settings_shell::build make the content layer,
 * then puts the menu, the version stripe, an optional divider and the link table on that layer.
 * Menu taps come back to menuCallback.
 */
#include "onboarding/AboutView.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "onboarding/SettingMoreCell.h"
#include "onboarding/SettingsShell.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "world/WindowPanel.h"

namespace {

const engine::Rect kStripe(35, 336, 560, 77);
constexpr float kFontSize = 20;
const engine::Size kTextBox(300, 0);
const engine::Point kVersionCaptionAt(62, 378);
const engine::Point kVersionAt(62, 348);
constexpr const char* kDividerImage = "ui/dialog/007002.png";
const engine::Size kDividerSize(553, 1);
const engine::Point kDividerAt(40, 317);
const engine::Rect kTable(35, 45, 560, 270);

// The text is anchored at its corner, so both version lines start inside the stripe: it spans y
// 336 to 413 and they sit at 348 and 378.
void addText(engine::Node* content, const std::string& text, const engine::Point& at) {
    engine::LabelTTF* label =
        engine::LabelTTF::create(text, FONT_ZH_USE, kFontSize, kTextBox, engine::TextHAlignment::Left);
    label->setColor({0, 0, 0});
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    content->addChild(label, 1);
}

}  // namespace

bool AboutView::init() {
    if (!SettingLinkListLayer::init())
        return false;
    std::vector<engine::MenuItem*> items;
    content_ = settings_shell::build(this, settings_shell::kLarge, getLocalizedString("about", "about"),
                                     engine::menuSelector(this, &AboutView::menuCallback), items);
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    panel_pieces::addStretched(content_, SettingMoreCell::kStripeImage, kStripe, 1);
    addText(content_, getLocalizedString("version_number", "version number:"), kVersionCaptionAt);
    addText(content_, kClientVersion, kVersionAt);
    // Without its image the divider is left out and the window still opens. It lies at y 317,
    // between the table's edge at 315 and the stripe at 336.
    if (engine::Sprite* divider = engine::Sprite::create(kDividerImage)) {
        ViewCreateHelper::fitTo(divider, kDividerSize.width, kDividerSize.height);
        divider->setAnchorPoint({0, 0});
        divider->setPosition(kDividerAt);
        content_->addChild(divider, 1);
    }
    addLinkTable(content_, kTable);
    return true;
}

void AboutView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    if (static_cast<engine::Node*>(sender)->getTag() != kCloseTag)
        return;
    // Removal can drop the last reference to the window, so self keeps it alive until the handler
    // returns.
    engine::RefPtr<AboutView> self(this);
    removeFromParent();
}
