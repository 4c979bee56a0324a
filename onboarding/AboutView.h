#pragma once

#include "onboarding/SettingLinkListLayer.h"

namespace engine {
class Layer;
class Ref;
}  // namespace engine

// The about window (its settings button is hidden): the client's version and the link list.
class AboutView : public SettingLinkListLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kMenuTag = 300;
    static constexpr const char* kClientVersion = "1.0.0";

    static AboutView* create(int priority) { return createWithPriority<AboutView>(priority); }

    bool init() override;
    void menuCallback(engine::Ref* sender);

    engine::Layer* getContent() const { return content_; }

protected:
    AboutView() = default;
    friend class engine::Layer;

private:
    engine::Layer* content_ = nullptr;  // a child
};
