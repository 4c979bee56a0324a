#pragma once

#include "engine/scene/Sprite.h"

class CustomerLabelAtlas;

// The red badge with a number on the home screen's buttons.
class NumNotifySprite : public engine::Sprite {
public:
    static constexpr const char* kImage = "ui/home/001050.png";
    static constexpr float kMaxDigitsWidth = 26;
    static constexpr float kDigitsCentre = 18;

    // Null when the badge image cannot be loaded.
    static NumNotifySprite* create(int number);
    // Shows the number (redrawn only when it changes), shrunk to 26 points when wider.
    void setNum(int number);
    int getNum() const { return shown_; }
    CustomerLabelAtlas* getLabel() const { return label_; }

protected:
    NumNotifySprite() = default;

private:
    CustomerLabelAtlas* label_ = nullptr;  // a child, made on first use
    int shown_ = -1;
};
