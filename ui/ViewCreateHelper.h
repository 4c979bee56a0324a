#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Array;
class FiniteTimeAction;
class Layer;
class Node;
}  // namespace engine
class CustomerLabelAtlas;

// Static builders of the view pieces many windows share. They only create and arrange nodes; the
// calling window fills texts and numbers later through the tags given here.
class ViewCreateHelper {
public:
    // Tags the builders give.
    static constexpr int kTitleTag = 100;
    static constexpr int kCloseTag = 0;
    static constexpr int kMenuTag = 300;

    // The standard 440 x 282 dialog frame on the layer: frame, title (tag 100), inner panel and a
    // close button (tag 0) appended to items, from which the caller builds the menu.
    static void createCommandDialog(engine::Node* layer, int unused, const engine::MenuCallback& callback,
                                    std::vector<engine::MenuItem*>& items);
    // The sized frame; the inner panel only for a rectangle of positive width and height.
    static void createCommandDilaog(engine::Node* layer, const engine::MenuCallback& callback,
                                    std::vector<engine::MenuItem*>& items, engine::Size frameSize,
                                    engine::Rect titleRect, engine::Rect innerRect,
                                    engine::Point closePosition);

    // A nine-slice picture stretched over the rectangle, its lower-left corner at the rectangle's origin.
    static void addStretched(engine::Node* layer, const char* image, engine::Rect rect);
    // A label in the title bitmap font; a TTF label when that font cannot be read.
    static engine::Node* titleLabel(const std::string& text);

    // The storage-capacity bar: background, fill, marks (tags 1 to 4) and end piece (tag 10).
    static engine::Layer* createCapacityProgress();
    // The 300 x 100 in-production panel: bar (tag 1), name (100) on its background (102), time (101),
    // speed-up button (tag 1, menu tag 300) and premium-money price tag (tag 3).
    static engine::Layer* createProductingLayer(const engine::MenuCallback& callback);
    // The 111 x 50 speed-up button (tag 1, menu tag 300) with its price tag (tag 100).
    static engine::Layer* createNeedMoneyWithSpeedBtnLayer(const engine::MenuCallback& callback);
    // The long-press bar (turned upright, half size) whose fill runs the actions.
    static engine::Layer* createSelectProgress(engine::FiniteTimeAction* actions);
    // Price button (tag 1, menu tag 300) with two digit labels (tags 100, 101) and the money icon.
    static engine::Layer* createBtnWithMoneyAndIconAndDesc(const engine::MenuCallback& callback);
    // Bar (tag 1) on its background with a name (tag 100) above and a time (tag 101) on it.
    static engine::Layer* createProgressWithLabel();
    // Three star slots gap apart (at least 35); the lit stars carry tags 1 to 3.
    static engine::Layer* createThreeStarLayer(int gap);
    // The star-effect button: stars (tag 200), gold icon (102), effect picture (103), effect text (101).
    static engine::MenuItem* createEffectLayer(const engine::MenuCallback& callback);
    // The farm HUD into the home screen's container: the player panel at the top left, the currency
    // panel at the top right and the buttons along the left and bottom edges, tagged as
    // home_view::Tag. The touchable buttons 2 to 13 are appended to buttons in tag order. A piece whose
    // art cannot be read is left out.
    static void createHomeView(engine::Node* layer, engine::Array* buttons);
    // The visit HUD into the layer: the previous and next friend's plates with their buttons, the
    // visited player's head, level and name, and the guild, like and add-friend buttons. The nine
    // buttons (base tag + 1 to 9) form one menu (base tag + kMenuTag, z 10) calling callback; the
    // labels carry base tag + 101 to 106. A piece whose art cannot be read is left out; a button
    // without its art is an empty picture.
    static void createVisitHome(engine::Node* layer, int baseTag, const engine::MenuCallback& callback);
    // The HUD's sheet and its frames' atlas.
    static constexpr const char* kHomeSheet = "ui/home.png";
    static constexpr int kHomeBatchCapacity = 29;

    // A digit label over a character-map image.
    static CustomerLabelAtlas* getLabelImage(const std::string& text, const std::string& atlasImage,
                                             int glyphWidth, int glyphHeight, int firstChar);

    // The digit atlas of the game's number labels.
    static constexpr const char* kDigitAtlas = "ui/util/number2.png";
    static constexpr int kDigitWidth = 16;
    static constexpr int kDigitHeight = 20;
    static constexpr int kDigitFirstChar = '.';
    static constexpr int kMinStarGap = 35;

    // Scales the node to w x h of its content size; a node with a zero side keeps its scale.
    static void fitTo(engine::Node* node, float w, float h);
    // Scales the node down to the width when it is wider, else to 1.
    static void shrinkToWidth(engine::Node* node, float maxWidth);

    ViewCreateHelper() = delete;
};
