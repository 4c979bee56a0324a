#pragma once

// The shell the settings windows share: a content layer centred on the screen holding the frame, the
// title in the title font (tag kTitleTag) at the frame's top left, the inner panel where the window
// has one, and the close button (tag 0) appended to the window's menu items.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

namespace settings_shell {

constexpr int kCloseTag = 0;
constexpr int kTitleTag = 100;
constexpr int kMenuTag = 300;

struct Shell {
    engine::Size content;
    engine::Rect frame;
    engine::Rect inner;  // none when empty
    engine::Point closeAt;
};
// The small windows (farm name, language), the large ones (notifications, pages, about) and the
// social connection window.
constexpr Shell kSmall{{436, 300}, {0, 0, 410, 266}, {}, {372, 232}};
constexpr Shell kLarge{{656, 523}, {0, 0, 630, 490}, {15, 30, 600, 404}, {592, 452}};
constexpr Shell kConnect{{442, 284}, {0, 0, 442, 284}, {}, {408, 250}};

// Builds the shell into the window and returns its content layer.
engine::Layer* build(engine::Node* window, const Shell& shell, const std::string& title,
                     const engine::MenuCallback& callback, std::vector<engine::MenuItem*>& items);
// The title label of a content layer built here.
engine::Node* title(engine::Node* content);

}  // namespace settings_shell
