/*
 * Builds a dialog button in one of two forms and hides the difference from callers. The other two
 * functions tell the forms apart by a dynamic cast, and find the fallback's label by
 * kFallbackLabelTag, so creation and lookup must use the same tag.
 */
#include "ui/DialogButton.h"

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "state/GameData.h"
#include "ui/MenuItemImageLabelFnt.h"

namespace {
constexpr int kFallbackLabelTag = 1;
constexpr float kFallbackFontSize = 20;
}  // namespace

engine::MenuItem* createDialogButton(const std::string& text, const std::string& image,
                                     engine::MenuCallback callback) {
    if (MenuItemImageLabelFnt* item = MenuItemImageLabelFnt::create(text, image, callback))
        return item;
    engine::MenuItem* item = engine::MenuItemImage::create(image, image, callback);
    // When the image fails too, a plain item still carries the callback and the text.
    if (!item)
        item = engine::MenuItem::create(callback);
    engine::LabelTTF* label = engine::LabelTTF::create(text, FONT_ZH_USE, kFallbackFontSize);
    label->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
    item->addChild(label, 1, kFallbackLabelTag);
    return item;
}

engine::Node* dialogButtonLabel(engine::MenuItem* button) {
    if (auto* fnt = dynamic_cast<MenuItemImageLabelFnt*>(button))
        return fnt->getLabel();
    return button->getChildByTag(kFallbackLabelTag);
}

void setDialogButtonText(engine::MenuItem* button, const std::string& text) {
    if (auto* fnt = dynamic_cast<MenuItemImageLabelFnt*>(button)) {
        // The font form lays out its own text; in the fallback only the label child changes, and
        // an item with neither is left alone.
        fnt->setString(text);
    } else if (auto* label = dynamic_cast<engine::LabelTTF*>(button->getChildByTag(kFallbackLabelTag))) {
        label->setString(text);
    }
}
