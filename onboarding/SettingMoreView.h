#pragma once

#include "onboarding/SettingLinkListLayer.h"

// The content of the settings window's "more" tab (its button is hidden): the link list on a
// 600 x 404 layer.
class SettingMoreView : public SettingLinkListLayer {
public:
    static constexpr engine::Size kContentSize{600, 404};

    static SettingMoreView* create(int priority) { return createWithPriority<SettingMoreView>(priority); }

    bool init() override;

protected:
    SettingMoreView() = default;
    friend class engine::Layer;
};
