#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;

// A layer of menu items that takes touches at its own priority (kDefaultTouchPriority unless set):
// a touch that begins on an enabled, visible item presses it, moving re-targets the press, and the
// end releases and activates the item under the finger. Placed at the window's centre by default.
class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item under a touch (or null).
    MenuItem* itemForTouch(Touch* touch) const;

    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

protected:
    Menu() = default;
    bool initWithItems(const std::vector<MenuItem*>& items);

private:
    bool enabled_ = true;
    MenuItem* selectedItem_ = nullptr;  // a child, held by the menu while pressed
    bool tracking_ = false;
};

}  // namespace engine
