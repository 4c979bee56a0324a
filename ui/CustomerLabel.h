#pragma once

#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
}  // namespace engine

// A have/need number pair ("12" then "/20") fitted to a width: centred when it fits, scaled down to
// exactly the width when not; the have number turns red while it is short of the need.
class CustomerLabel : public engine::Node {
public:
    static constexpr float kFontSize = 16;
    static constexpr engine::Color3B kShortColor{255, 0, 0};
    static constexpr engine::Color3B kTextColor{0, 0, 0};

    static CustomerLabel* create(int have, int need, int width);
    // A width of 0 or less keeps the previous one. The node's size becomes (width, text height).
    void setNum(int have, int need, int width);

    engine::LabelTTF* getHaveLabel() const { return haveLabel_; }
    engine::LabelTTF* getNeedLabel() const { return needLabel_; }
    int getHave() const { return have_; }
    int getNeed() const { return need_; }

protected:
    CustomerLabel() = default;
    bool initWithNum(int have, int need, int width);

private:
    engine::LabelTTF* haveLabel_ = nullptr;  // children
    engine::LabelTTF* needLabel_ = nullptr;
    int width_ = 0;
    int have_ = 0;
    int need_ = 0;
};
