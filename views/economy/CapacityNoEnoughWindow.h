#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Ref;
class Sprite;
}  // namespace engine

// The notice that the granary (kind 1) or the warehouse (any other kind) is full, with the store's
// picture and a button to its upgrade window.
class CapacityNoEnoughWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kUpgradeTag = 1;
    static constexpr int kTitleTag = 100;
    static constexpr int kDescTag = 101;
    static constexpr int kMenuTag = 300;
    static constexpr float kPictureHeight = 150;
    static constexpr float kTitleWidth = 350;

    static CapacityNoEnoughWindow* create(int priority) {
        return createWithPriority<CapacityNoEnoughWindow>(priority);
    }

    bool init() override;
    void initWithType(int kind);
    void menuCallback(engine::Ref* sender);

    int getKind() const { return kind_; }
    engine::Layer* getDialog() const { return dialog_; }
    engine::Sprite* getPicture() const { return picture_; }

protected:
    friend class engine::Layer;
    CapacityNoEnoughWindow() = default;

private:
    int kind_ = 1;
    engine::Layer* dialog_ = nullptr;  // children
    engine::Sprite* picture_ = nullptr;
};
