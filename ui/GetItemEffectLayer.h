#pragma once

#include <string>

#include "ui/CustomerLayer.h"

// The item-received pop-up: the item's picture on a spinning star with its count; a tap closes it.
class GetItemEffectLayer : public CustomerLayer {
public:
    static constexpr float kHolderSize = 185;
    static constexpr float kEffectScale = 2.0f;
    static constexpr engine::Point kImageCentre{90, 90};
    static constexpr float kCountFontSize = 20;
    static constexpr float kCountWidth = 100;
    static constexpr float kCountGap = 5;
    static constexpr const char* kCloseSound = "MysteryBox_Clear.mp3";

    static GetItemEffectLayer* create(int priority) {
        return createWithPriority<GetItemEffectLayer>(priority);
    }

    // The count label ("x3") only for two or more.
    void initWith(const std::string& imageName, int count);

    void touchEnded(engine::Touch* touch, engine::Event* event) override;

    engine::Node* getHolder() const { return holder_; }

    GetItemEffectLayer() = default;

private:
    engine::Node* holder_ = nullptr;  // a child
};
