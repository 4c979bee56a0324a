#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class MenuItem;
class Ref;
}  // namespace engine

// The free premium-money window: the partner more-games page and a video advert, both through the
// Java side, which pays what they earn later through its callbacks. Both may be used again and again;
// only the close button closes it.
class ShowAdView : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kMoreGamesTag = 1;
    static constexpr int kVideoTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr const char* kBackgroundImage = "ui/dialog/015020.png";
    static constexpr const char* kVideoImage = "ui/dialog/015020b.png";
    static constexpr const char* kMoreGamesImage = "ui/dialog/015020c.png";
    static constexpr const char* kCloseImage = "ui/util/001036.png";

    static ShowAdView* create(int priority) { return createWithPriority<ShowAdView>(priority); }

    bool init() override;
    void menuCallback(engine::Ref* sender);

    engine::Layer* getPanel() const { return panel_; }
    engine::MenuItem* getButton(int tag) const;

protected:
    friend class engine::Layer;
    ShowAdView() = default;

private:
    engine::Layer* panel_ = nullptr;  // a child
};
