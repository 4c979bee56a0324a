#include "ui/ViewCreateHelper.h"

#include "app/GameData.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scale9Sprite.h"
#include "platform/I18nLocal.h"
#include "ui/MenuItemSingleImage.h"

namespace {

constexpr const char* kFrameImage = "ui/dialog/002004.png";
constexpr const char* kInnerImage = "ui/dialog/002005.png";
constexpr const char* kCloseImage = "ui/util/001036.png";
constexpr engine::Size kFrameSize{440, 282};
constexpr engine::Rect kInnerRect{15, 40, 410, 190};
constexpr engine::Point kClosePosition{402, 243};
constexpr float kTitleX = 20;
constexpr float kTitleDrop = 24;

void addStretched(engine::Node* layer, const char* image, engine::Rect rect) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(image);
    if (!sprite)
        return;
    sprite->setPreferredSize(rect.size);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(rect.origin);
    layer->addChild(sprite);
}

// A bitmap-font label in the title font; a TTF label when that font cannot be read.
engine::Node* titleLabel(const std::string& text) {
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(text, TITLE_FNT_FILE))
        return label;
    return engine::LabelTTF::create(text, FONT_ZH_USE, 24);
}

}  // namespace

void ViewCreateHelper::fitTo(engine::Node* node, float w, float h) {
    const engine::Size size = node->getContentSize();
    if (size.width == 0 || size.height == 0)
        return;
    node->setScaleX(w / size.width);
    node->setScaleY(h / size.height);
}

void ViewCreateHelper::createCommandDialog(engine::Node* layer, int /*unused*/,
                                           const engine::MenuCallback& callback,
                                           std::vector<engine::MenuItem*>& items) {
    createCommandDilaog(layer, callback, items, kFrameSize, {}, kInnerRect, kClosePosition);
}

void ViewCreateHelper::createCommandDilaog(engine::Node* layer, const engine::MenuCallback& callback,
                                           std::vector<engine::MenuItem*>& items, engine::Size frameSize,
                                           engine::Rect /*titleRect*/, engine::Rect innerRect,
                                           engine::Point closePosition) {
    addStretched(layer, kFrameImage, {{0, 0}, frameSize});
    engine::Node* title = titleLabel(getLocalizedString("TITLE", "TITLE"));
    title->setAnchorPoint({0, 0});
    title->setPosition(kTitleX, frameSize.height - kTitleDrop);
    layer->addChild(title, 0, kTitleTag);
    if (innerRect.size.width > 0 && innerRect.size.height > 0)
        addStretched(layer, kInnerImage, innerRect);
    MenuItemSingleImage* close = MenuItemSingleImage::create(kCloseImage, callback);
    close->setAnchorPoint({0, 0});
    close->setPosition(closePosition);
    close->setTag(kCloseTag);
    items.push_back(close);
}
