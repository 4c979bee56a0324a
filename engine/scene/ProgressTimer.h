#pragma once

#include "engine/core/ProgressTarget.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite by a percentage (0-100), as a bar: the midpoint (fractions of the sprite)
// is where the bar grows from, and the change rate says along which axes it grows (1, 0 = only
// horizontally). The engine's ProgressTo action drives the percentage.
class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(Point midpoint);
    Point getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Point rate);
    Point getBarChangeRate() const { return rate_; }
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    Sprite* getSprite() const { return sprite_; }
    // The shown part as fractions of the sprite (origin bottom-left).
    Rect visibleFraction() const;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    ProgressTimer() = default;

    Sprite* sprite_ = nullptr;
    Type type_ = Type::Bar;
    Point midpoint_{0.5f, 0.5f};
    Point rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace engine
