#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/TableView.h"

namespace engine {
class LabelTTF;
class Node;
}  // namespace engine
class CustomerSprite;

// One switch of the notification window: row n stands for bit n of the host's notification options
// (a set bit: off). The stripe shows on odd rows; the switch is grey while the option is off.
class NotificationSettingViewCell : public engine::TableViewCell {
public:
    static constexpr engine::Size kSize{560, 94};
    static constexpr int kRowCount = 8;
    static constexpr const char* kStripeImage = "ui/dialog/014020.png";
    static constexpr const char* kSwitchImage = "ui/dialog/003007.png";

    static NotificationSettingViewCell* create();

    void initWithConfig(int row);
    void refreshView();
    // Whether a world point lies on the switch picture.
    bool isClickInImage(const engine::Point& point) const;

    int getRow() const { return row_; }
    engine::Node* getStripe() const { return stripe_; }
    engine::LabelTTF* getLabel() const { return label_; }
    CustomerSprite* getSwitch() const { return switch_; }

protected:
    NotificationSettingViewCell() = default;

private:
    bool init();

    int row_ = 0;
    engine::Node* stripe_ = nullptr;     // a child; null when its picture cannot be read
    engine::LabelTTF* label_ = nullptr;  // a child
    CustomerSprite* switch_ = nullptr;   // a child
};
