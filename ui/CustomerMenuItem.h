#pragma once

#include "engine/scene/MenuItem.h"
#include "ui/PressScale.h"

namespace engine {
class SpriteFrame;
}  // namespace engine

// What the game's image buttons share: pressed-scale feedback, greying of their CustomerSprite images,
// and image replacement from sprite frames.
class CustomerMenuItem : public engine::MenuItemSprite {
public:
    void setNormalSpriteFrame(engine::SpriteFrame* frame);
    // setGray on every child that is a CustomerSprite.
    void setGray(bool gray);
    const PressScale& getPressScale() const { return press_; }

protected:
    CustomerMenuItem() = default;

    // Stops every action, puts the resting scale back and calls the callback; the item is held
    // throughout, since the callback may close the window that owns it.
    void restoreAndActivate();

    PressScale press_;
};
