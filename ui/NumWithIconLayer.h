#pragma once

#include "engine/scene/Layer.h"

class CustomerLabelAtlas;
class CustomerSprite;

// A premium-money price tag: background, money icon and digits. Wide amounts shrink to 33 points, and
// from 100 up the icon and digits shift 3 points right.
class NumWithIconLayer : public engine::Layer {
public:
    static constexpr const char* kBackgroundImage = "ui/dialog/003006a.png";
    static constexpr const char* kMoneyIcon = "var/item/2.png";
    static constexpr float kIconSize = 19;
    static constexpr engine::Point kIconCentre{42.5f, 15.5f};
    static constexpr engine::Point kDigitsCorner{32, 8};  // lower-right corner of the digits
    static constexpr float kDigitsScale = 0.8f;
    static constexpr float kMaxDigitsWidth = 33;
    static constexpr int kWideAmount = 100;
    static constexpr float kWideNudge = 3;
    static constexpr int kDigitsTag = 1;

    static NumWithIconLayer* create();
    void initForMoneyBG(int amount);
    void setNum(int amount);

    int getNum() const { return amount_; }
    float getNudge() const { return nudge_; }
    CustomerSprite* getIcon() const { return icon_; }
    CustomerLabelAtlas* getLabel() const { return label_; }

protected:
    NumWithIconLayer() = default;

private:
    int amount_ = 0;
    float nudge_ = 0;
    CustomerSprite* background_ = nullptr;  // children
    CustomerSprite* icon_ = nullptr;
    CustomerLabelAtlas* label_ = nullptr;
};
