#pragma once

#include "engine/scene/Node.h"

// The newspaper's card of the day's offer (180 x 160): the goods, their count, the discount, the former
// premium price struck through and the offer's price tag. Filled once, at creation, from the host's
// offer row; empty without one.
class OfferConfigNode : public engine::Node {
public:
    static constexpr float kWidth = 180;
    static constexpr float kHeight = 160;
    static constexpr int kIconTag = 1;
    static constexpr int kTitleTag = 101;
    static constexpr int kCountTag = 102;
    static constexpr int kDiscountTag = 103;
    static constexpr int kOldPriceTag = 104;
    static constexpr int kPriceTag = 105;

    static OfferConfigNode* create();
    bool init() override;

protected:
    OfferConfigNode() = default;
};
