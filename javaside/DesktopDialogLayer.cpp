#include "javaside/DesktopDialogLayer.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

namespace javaside {

namespace {

constexpr engine::Color4B kDim{0, 0, 0, 140};
constexpr engine::Color4B kPanel{48, 48, 56, 240};
constexpr engine::Color4B kButton{21, 101, 192, 255};
constexpr engine::Color4B kButtonPressed{66, 165, 245, 255};
constexpr engine::Size kPanelSize{520, 260};
constexpr engine::Size kButtonSize{150, 44};
constexpr float kButtonGap = 16;
constexpr float kMargin = 20;
constexpr float kTitleSize = 26;
constexpr float kMessageSize = 20;
constexpr float kButtonTextSize = 20;

engine::LabelTTF* label(const std::string& text, float size, float width) {
    // The default font (empty name), whatever the texts hold.
    return engine::LabelTTF::create(text, "", size, {width, 0}, engine::TextHAlignment::Center);
}

// A button face: its colour with the text in the middle.
engine::Node* face(const std::string& text, engine::Color4B colour) {
    engine::LayerColor* box = engine::LayerColor::create(colour, kButtonSize.width, kButtonSize.height);
    engine::LabelTTF* caption = label(text, kButtonTextSize, kButtonSize.width);
    caption->setPosition({kButtonSize.width / 2, kButtonSize.height / 2});
    box->addChild(caption);
    return box;
}

}  // namespace

DesktopDialogLayer* DesktopDialogLayer::show(const std::string& title, const std::string& message,
                                             const std::vector<Button>& buttons, Answer answer) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    DesktopDialogLayer* dialog = createWithPriority<DesktopDialogLayer>(kTouchPriority);
    if (!dialog)
        return nullptr;
    dialog->title_ = title;
    dialog->message_ = message;
    dialog->answer_ = std::move(answer);
    dialog->build(buttons);
    dialog->setTouchEnabled(true);
    scene->addChild(dialog, kZOrder);
    return dialog;
}

void DesktopDialogLayer::build(const std::vector<Button>& buttons) {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    addChild(engine::LayerColor::create(kDim, screen.width, screen.height));
    const engine::Point corner{(screen.width - kPanelSize.width) / 2,
                               (screen.height - kPanelSize.height) / 2};
    engine::LayerColor* panel = engine::LayerColor::create(kPanel, kPanelSize.width, kPanelSize.height);
    panel->setPosition(corner);
    addChild(panel);

    const float textWidth = kPanelSize.width - 2 * kMargin;
    engine::LabelTTF* heading = label(title_, kTitleSize, textWidth);
    heading->setAnchorPoint({0.5f, 1});
    heading->setPosition({kPanelSize.width / 2, kPanelSize.height - kMargin});
    panel->addChild(heading);
    engine::LabelTTF* text = label(message_, kMessageSize, textWidth);
    text->setPosition({kPanelSize.width / 2, kPanelSize.height / 2 + kButtonSize.height / 2});
    panel->addChild(text);

    engine::Menu* menu = engine::Menu::create();
    menu->setTouchPriority(kTouchPriority - 1);
    menu->setPosition(corner);
    const float rowWidth = static_cast<float>(buttons.size()) * kButtonSize.width +
                           static_cast<float>(std::max<std::size_t>(buttons.size(), 1) - 1) * kButtonGap;
    float x = (kPanelSize.width - rowWidth) / 2 + kButtonSize.width / 2;
    for (const Button& button : buttons) {
        engine::MenuItem* item = engine::MenuItemSprite::create(
            face(button.text, kButton), face(button.text, kButtonPressed), nullptr,
            [this, answer = button.answer](engine::Ref*) { press(answer); });
        item->setPosition({x, kMargin + kButtonSize.height / 2});
        menu->addChild(item);
        items_.push_back(item);
        x += kButtonSize.width + kButtonGap;
    }
    addChild(menu);
}

bool DesktopDialogLayer::touchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return true;  // nothing under the dialog is touched while it is up
}

void DesktopDialogLayer::press(int answer) {
    if (std::exchange(answered_, true))
        return;
    // Called from its own menu: kept alive until the answer is passed on.
    engine::RefPtr<DesktopDialogLayer> self(this);
    removeFromParent();
    if (answer_)
        answer_(answer);
}

}  // namespace javaside
