/*
 * Fills a panel with a framed background and up to three centred labels, and returns the labels so
 * that the caller can update them later.
 */
#include "ui/TipPanel.h"

#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"

namespace {
constexpr const char* kPanelImage = "ui/dialog/002005.png";
constexpr float kTitleFont = 24;
constexpr float kDescFont = 18;
constexpr float kTitleDrop = 20;
constexpr float kTimeY = 40;
constexpr float kDescMargin = 10;

engine::LabelTTF* centred(engine::Node* panel, const std::string& text, float size, float box,
                          engine::Point at) {
    engine::LabelTTF* label =
        engine::LabelTTF::create(text, FONT_ZH_USE, size, {box, 0}, engine::TextHAlignment::Center);
    label->setColor({0, 0, 0});
    label->setPosition(at);
    panel->addChild(label);
    return label;
}
}  // namespace

TipPanelLabels buildTipPanel(engine::Node* panel, float w, float h, const std::string& name,
                             const std::string& desc, int seconds) {
    // Makes the function repeatable on one panel; labels returned by an earlier call are no longer
    // its children, so use the new ones.
    panel->removeAllChildren();
    panel->setContentSize({w, h});
    engine::LayerColor* back = engine::LayerColor::create({0, 0, 0, 0}, w, h);
    if (engine::Scale9Sprite* inner = engine::Scale9Sprite::create(kPanelImage)) {
        inner->setPreferredSize({w, h});
        inner->setAnchorPoint({0, 0});
        back->addChild(inner);
    }
    panel->addChild(back);
    TipPanelLabels labels;
    // The name hangs 20 below the top edge and the description sits at half height: h = 160 gives
    // y 140 and 80.
    labels.name = centred(panel, name, kTitleFont, w, {w / 2, h - kTitleDrop});
    labels.desc = centred(panel, desc, kDescFont, w - kDescMargin, {w / 2, h / 2});
    // Below one second no label is made and labels.time stays null, so callers must check it
    // before updating the time.
    if (seconds >= 1)
        labels.time = centred(panel, stringFromTimeR(seconds), kTitleFont, w, {w / 2, kTimeY});
    return labels;
}
