#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;

// A layer of menu items that takes touches at its own priority (kDefaultTouchPriority unless set):
// a touch that begins on an enabled, visible item presses it, moving re-targets the press, and the
// end releases and activates the item under the finger. Placed at the window's centre by default.
// Items may be removed or rebuilt while one is pressed (a refresh under the finger): a removed item
// is held until the menu lets go of it and is never activated.
class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    ~Menu() override;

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
    // The pressed item still in this menu (a removed one is let go).
    MenuItem* pressedItem();

    RefPtr<MenuItem> selectedItem_;  // held while pressed
    bool tracking_ = false;
};

}  // namespace engine
