#pragma once

#include "engine/scene/ScrollView.h"

// The engine's scroll view as the list windows use it: registered at the touch priority its owner
// sets, without swallowing, so that buttons inside and behind it keep working; its zoom limits are
// the engine's (setMinScale, getMinScale, setMaxScale, getMaxScale).
class CustomerScrollView : public engine::ScrollView {
public:
    // Null when the engine's initialisation fails.
    static CustomerScrollView* create(engine::Size viewSize, engine::Node* container = nullptr);

    void registerTouch() override;

protected:
    CustomerScrollView() = default;
};
