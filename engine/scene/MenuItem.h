#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

// Called with the activated item.
using MenuCallback = std::function<void(Ref* sender)>;

// A callback that calls target->selector(sender); the target is not retained (it owns the menu).
template <typename T>
MenuCallback menuSelector(T* target, void (T::*selector)(Ref*)) {
    return [target, selector](Ref* sender) { (target->*selector)(sender); };
}

// A touchable entry of a Menu. The menu presses (selected), releases (unselected) and activates it.
class MenuItem : public Node {
public:
    static MenuItem* create(MenuCallback callback = {});

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    // Calls the callback when enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // The touchable rectangle in the parent's space.
    Rect rect() const { return boundingBox(); }

protected:
    MenuItem();

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item showing one of three nodes: normal, selected (while pressed) and disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  MenuCallback callback = {});
    ~MenuItemSprite() override;

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    bool initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();

    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

// An item of three image files (an empty name: no such image).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = {}, MenuCallback callback = {});
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 MenuCallback callback) {
        return create(normal, selected, {}, std::move(callback));
    }

protected:
    MenuItemImage() = default;
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       MenuCallback callback);
};

}  // namespace engine
