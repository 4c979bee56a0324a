#pragma once

// What the farm's small building windows (star, repair, mystery box) share: a dialog button added to
// the panel's items, the button menu served before the window's own touch claim, a currency icon beside
// a price, and the panel at the centre of the visible screen.

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "ui/CustomerSprite.h"
#include "ui/DialogButton.h"
#include "ui/ViewCreateHelper.h"

namespace window_panel {

// Below the window's touch priority by this much, the panel's buttons see a touch first.
constexpr int kMenuPriorityOffset = 128;

// A dialog button of the text on the picture, anchored at its left-bottom corner at the point,
// tagged and appended to the items.
inline void addButton(std::vector<engine::MenuItem*>& items, const std::string& text, const char* picture,
                      const engine::MenuCallback& callback, const engine::Point& at, int tag) {
    engine::MenuItem* button = createDialogButton(text, picture, callback);
    button->setAnchorPoint({0, 0});
    button->setPosition(at);
    button->setTag(tag);
    items.push_back(button);
}

// The menu of the items in the panel at its origin, under the tag.
inline void addMenu(engine::Layer* panel, const std::vector<engine::MenuItem*>& items, int windowPriority,
                    int tag) {
    engine::Menu* menu = engine::Menu::createWithItems(items);
    menu->setPosition(0, 0);
    menu->setTouchPriority(windowPriority - kMenuPriorityOffset);
    panel->addChild(menu, 1, tag);
}

// A square icon of the picture fitted to that side, its left-bottom corner at the point, in the panel;
// none when the picture cannot be loaded.
inline void addIcon(engine::Node* panel, const std::string& picture, float side, const engine::Point& at) {
    if (CustomerSprite* icon = CustomerSprite::create(picture)) {
        ViewCreateHelper::fitTo(icon, side, side);
        icon->setAnchorPoint({0, 0});
        icon->setPosition(at);
        panel->addChild(icon, 1);
    }
}

// The panel of that size at the centre of the visible screen, added to the window.
inline void centre(engine::Node* window, engine::Layer* panel, const engine::Size& size) {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    panel->setPosition((screen.width - size.width) / 2, (screen.height - size.height) / 2);
    window->addChild(panel);
}

}  // namespace window_panel
