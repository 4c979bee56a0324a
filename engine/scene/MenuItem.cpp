/*
 * Implements menu items: a callback with enabled and pressed flags, and variants that show the
 * flags through child nodes. Each state change in MenuItemSprite first updates the base flag and
 * then calls updateImages, which derives the visibility of all three images afresh. The image
 * pointers are not retained themselves; the child list keeps those nodes alive.
 */
#include "engine/scene/MenuItem.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// The images sit at z 0, under labels that subclasses add above them.
constexpr int kImageZ = 0;
}  // namespace

MenuItem::MenuItem() {
    setAnchorPoint(Point(0.5f, 0.5f));
}

MenuItem* MenuItem::create(MenuCallback callback) {
    auto* item = new MenuItem();
    item->init();
    item->callback_ = std::move(callback);
    item->autorelease();
    return item;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The callback may remove the menu and drop the last reference to this item.
    RefPtr<MenuItem> hold(this);
    // A copy is called because the callback may replace callback_ through setCallback while it is
    // still running.
    MenuCallback callback = callback_;
    callback(this);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithImages(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite::~MenuItemSprite() = default;

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    if (!Node::init())
        return false;
    setCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps one image slot, passed by reference so the three setters share the code. A new image must
// have no parent yet, as addChild requires. Setting the same node again returns early, which
// avoids removing and possibly destroying it.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot)
        return;
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, kImageZ);
        // A zero anchor at position zero lines up the image's lower-left corner with the item's.
        image->setAnchorPoint(Point());
        image->setPosition(Point());
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // The touchable area follows the normal image. Passing the same node again still picks up its
    // current size, while null keeps the previous size.
    if (normal_)
        setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image);
}
void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

void MenuItemSprite::updateImages() {
    const bool enabled = isEnabled();
    // Without a selected image a press changes nothing on screen, and without a disabled image the
    // normal one stays visible when the item is disabled.
    const bool pressed = isSelected() && enabled && selected_;
    if (normal_)
        normal_->setVisible(enabled ? !pressed : !disabled_);
    if (selected_)
        selected_->setVisible(pressed);
    if (disabled_)
        disabled_->setVisible(!enabled);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithFiles(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, MenuCallback callback) {
    Node* normalImage = normal.empty() ? nullptr : Sprite::create(normal);
    // Only a named normal image that fails to load fails the item; a null for the other two is
    // treated as no such image.
    if (!normal.empty() && !normalImage)
        return false;
    Node* selectedImage = selected.empty() ? nullptr : Sprite::create(selected);
    Node* disabledImage = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithImages(normalImage, selectedImage, disabledImage, std::move(callback));
}

}  // namespace engine
