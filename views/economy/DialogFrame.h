#pragma once

// What the economy windows build their frames from, beside the shared dialog builder: a placed
// title-font label, a one-image button and the layer that centres the window's content on the screen.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine
class MenuItemSingleImage;

namespace dialog_frame {

constexpr const char* kFrameImage = "ui/dialog/002004.png";
constexpr const char* kInnerImage = "ui/dialog/002005.png";
constexpr const char* kCloseImage = "ui/util/001036.png";
constexpr const char* kLabelButtonImage = "ui/dialog/004036.png";
constexpr const char* kTapSound = "Menu_Tap.wav";
constexpr int kCloseTag = 0;
constexpr int kTitleTag = 100;
constexpr int kMenuTag = 300;

// A title-font label (a TTF label without the font) anchored at its lower-left corner at the point.
engine::Node* addTitle(engine::Node* layer, const std::string& text, const engine::Point& at, float scale,
                       int tag);
// A one-image button with its lower-left corner at the point, tagged and appended to the items.
MenuItemSingleImage* addImageButton(std::vector<engine::MenuItem*>& items, const char* image,
                                    const engine::MenuCallback& callback, const engine::Point& at, int tag);
// The window's content layer of that size, centred on the visible screen.
engine::Layer* centredContent(engine::Node* window, const engine::Size& size);
// Plays the tap sound of the windows' buttons.
void tapSound();

}  // namespace dialog_frame
