/*
 * Opens the help window with a web page laid over its content and swaps that page for a panel of
 * e-mail topics on demand. The web view is not a child of the window: init places it by world
 * coordinates, and the close button has to remove it by its tag. Showing the panel hides the web
 * view and hiding the panel shows it again, so the two calls keep both in step. A claimed touch
 * returns the window to the page.
 */
#include "onboarding/HelperAndSupportView.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "onboarding/SettingsShell.h"
#include "platform/I18nLocal.h"
#include "platform/MoxWebview.h"
#include "state/GameData.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "world/WindowPanel.h"

namespace {

// In the content's coordinates; init converts the corner to world space for the web view.
const engine::Rect kPage(20, 50, 580, 370);
const engine::Size kButtonSize(180, 48);
const engine::Point kForumAt(125, 43);
const engine::Point kEmailAt(324, 43);
const engine::Rect kEmailPanel(202, 100, 224, 275);
constexpr int kEmailPanelZ = 10;
const engine::Size kProblemSize(152, 44);

struct Text {
    const char* key;
    const char* fallback;
};
constexpr Text kProblems[HelperAndSupportView::kProblemCount] = {
    {"problem1", "付费问题"}, {"problem2", "连接问题"}, {"problem3", "其他问题"},
    {"problem4", "反馈情况"}, {"problem5", "村庄丢失"},
};

// A hidden-by-default labelled button on the list button picture, sized, its lower left corner at
// the point.
MenuItemImageLabelFnt* labelButton(const std::string& text, const engine::MenuCallback& callback,
                                   const engine::Size& size, const engine::Point& at, int tag) {
    MenuItemImageLabelFnt* button =
        MenuItemImageLabelFnt::create(text, dialog_frame::kLabelButtonImage, callback);
    if (!button)
        return nullptr;
    ViewCreateHelper::fitTo(button, size.width, size.height);
    button->setAnchorPoint({0, 0});
    button->setPosition(at);
    button->setTag(tag);
    return button;
}

}  // namespace

bool HelperAndSupportView::init() {
    if (!CustomerLayer::init())
        return false;
    auto callback = engine::menuSelector(this, &HelperAndSupportView::menuCallback);
    std::vector<engine::MenuItem*> items;
    content_ =
        settings_shell::build(this, settings_shell::kLarge,
                              getLocalizedString("help_and_support", "help and support"), callback, items);
    MenuItemImageLabelFnt* hidden[] = {
        labelButton(getLocalizedString("bbs", "bbs"), callback, kButtonSize, kForumAt, kForumTag),
        labelButton(getLocalizedString("email", "Email"), callback, kButtonSize, kEmailAt, kEmailTag),
    };
    // The buttons stay in the menu although they are invisible, and one that could not be created
    // is left out.
    for (MenuItemImageLabelFnt* button : hidden) {
        if (!button)
            continue;
        button->setVisible(false);
        items.push_back(button);
    }
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    // The conversion needs content_ already in place, so it comes after the shell is built. The
    // corner is handed over as plain numbers, so the web view would not follow if the content
    // moved later.
    const engine::Point corner = content_->convertToWorldSpace(kPage.origin);
    MoxWebview::getInstance()->showWebView(GameData::getInstance()->helpUrl, corner.x, corner.y,
                                           kPage.size.width, kPage.size.height, kWebViewTag);
    return true;
}

void HelperAndSupportView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag: {
            // Removal from the parent may drop the last reference while this callback is still
            // running, so one is held until the case ends.
            engine::RefPtr<HelperAndSupportView> self(this);
            MoxWebview::getInstance()->removeWebView(kWebViewTag);
            removeFromParent();
            break;
        }
        case kEmailTag:
            showEmailOptLayer();
            break;
        default:
            break;
    }
}

void HelperAndSupportView::showEmailOptLayer() {
    // Clears a panel that is already open, so repeated calls don't stack panels. This also makes
    // the web view visible, which is why hiding it has to come afterwards, at the end of the
    // method.
    hideEmailOptLayer();
    emailOptions_ = engine::Layer::create();
    emailOptions_->setContentSize(kEmailPanel.size);
    emailOptions_->setPosition(kEmailPanel.origin);
    ViewCreateHelper::addStretched(emailOptions_, dialog_frame::kInnerImage, {{0, 0}, kEmailPanel.size});
    std::vector<engine::MenuItem*> problems;
    // The panel is divided into equal rows, filled from the top, with each button centred in its
    // row. The left edge is (224 - 152) / 2 = 36 and a row is 275 / 5 = 55 high, so button 0 sits
    // at y 220 + 5.5 = 225.5 and button 4 at 5.5.
    const float left = (kEmailPanel.size.width - kProblemSize.width) / 2;
    const float step = kEmailPanel.size.height / static_cast<float>(kProblemCount);
    for (int i = 0; i < kProblemCount; ++i) {
        const engine::Point at(left, kEmailPanel.size.height - step * static_cast<float>(i + 1) +
                                         (step - kProblemSize.height) / 2);
        // The callback is empty, so these buttons run nothing of this window; they carry tags 10
        // to 14.
        if (MenuItemImageLabelFnt* button =
                labelButton(getLocalizedString(kProblems[i].key, kProblems[i].fallback), {}, kProblemSize, at,
                            kFirstProblemTag + i))
            problems.push_back(button);
    }
    window_panel::addMenu(emailOptions_, problems, getTouchPriority(), kMenuTag);
    content_->addChild(emailOptions_, kEmailPanelZ);
    MoxWebview::getInstance()->setVisible(false);
}

void HelperAndSupportView::hideEmailOptLayer() {
    // The pointer is cleared along with the removal, since the parent's reference may be the last
    // one. A call with no panel open just makes the web view visible.
    if (emailOptions_) {
        emailOptions_->removeFromParent();
        emailOptions_ = nullptr;
    }
    MoxWebview::getInstance()->setVisible(true);
}

bool HelperAndSupportView::touchBegan(engine::Touch* touch, engine::Event* event) {
    // A touch the base class doesn't claim leaves the panel open.
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    hideEmailOptLayer();
    return true;
}
