#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/TableView.h"

namespace engine {
class Dictionary;
class LabelTTF;
class Node;
class Sprite;
}  // namespace engine
class MenuItemImageLabelFnt;

// One link row: the row's picture, its description and a "go and see" button. The button is in no
// menu: the list's cell tap asks isClickInImage.
class SettingMoreCell : public engine::TableViewCell {
public:
    static constexpr engine::Size kSize{560, 94};
    static constexpr const char* kStripeImage = "ui/dialog/014020.png";

    static SettingMoreCell* create();

    // A link row ("image", "desc") and its index; the stripe shows on odd rows.
    void initWithConfig(engine::Dictionary* row, int index);
    // Whether a world point lies on the button; a hit plays the tap sound.
    bool isClickInImage(const engine::Point& point) const;

    engine::Node* getStripe() const { return stripe_; }
    engine::Sprite* getPicture() const { return picture_; }
    engine::LabelTTF* getDesc() const { return desc_; }
    MenuItemImageLabelFnt* getButton() const { return button_; }

protected:
    SettingMoreCell() = default;

private:
    bool init();

    engine::Node* stripe_ = nullptr;           // a child; null when its picture cannot be read
    engine::Sprite* picture_ = nullptr;        // a child
    engine::LabelTTF* desc_ = nullptr;         // a child
    MenuItemImageLabelFnt* button_ = nullptr;  // a child; null without the label font
};
