#include "views/economy/DialogFrame.h"

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "platform/AudioManager.h"
#include "state/GameData.h"
#include "ui/MenuItemSingleImage.h"
#include "world/WindowPanel.h"

namespace dialog_frame {

namespace {
constexpr float kFallbackTitleSize = 24;
}  // namespace

void addStretched(engine::Node* layer, const char* image, const engine::Rect& rect, int z) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(image);
    if (!sprite)
        return;
    sprite->setPreferredSize(rect.size);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(rect.origin);
    layer->addChild(sprite, z);
}

engine::Node* addTitle(engine::Node* layer, const std::string& text, const engine::Point& at, float scale,
                       int tag) {
    engine::Node* title = engine::LabelBMFont::create(text, TITLE_FNT_FILE);
    if (!title)
        title = engine::LabelTTF::create(text, FONT_ZH_USE, kFallbackTitleSize);
    title->setAnchorPoint({0, 0});
    title->setPosition(at);
    title->setScale(scale);
    layer->addChild(title, 1, tag);
    return title;
}

MenuItemSingleImage* addImageButton(std::vector<engine::MenuItem*>& items, const char* image,
                                    const engine::MenuCallback& callback, const engine::Point& at, int tag) {
    MenuItemSingleImage* button = MenuItemSingleImage::create(image, callback);
    button->setAnchorPoint({0, 0});
    button->setPosition(at);
    button->setTag(tag);
    items.push_back(button);
    return button;
}

engine::Layer* centredContent(engine::Node* window, const engine::Size& size) {
    engine::Layer* content = engine::Layer::create();
    content->setContentSize(size);
    window_panel::centre(window, content, size);
    return content;
}

void tapSound() {
    AudioManager::getInstance()->addSoundToList(kTapSound);
}

}  // namespace dialog_frame
