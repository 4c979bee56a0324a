/*
 * Small helpers with which the economy windows place their titles, buttons and content layer, plus
 * the tap sound. A window first makes its content layer, then adds the pieces to it and collects
 * its buttons in a list.
 */
#include "views/economy/DialogFrame.h"

#include "engine/scene/Layer.h"
#include "platform/AudioManager.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "world/WindowPanel.h"

namespace dialog_frame {

engine::Node* addTitle(engine::Node* layer, const std::string& text, const engine::Point& at, float scale,
                       int tag) {
    engine::Node* title = ViewCreateHelper::titleLabel(text);
    title->setAnchorPoint({0, 0});
    title->setPosition(at);
    title->setScale(scale);
    layer->addChild(title, 1, tag);
    return title;
}

// The button is only appended to the items, not added to a node; the caller passes the list to
// window_panel::addMenu once it is complete.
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
