#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Ref;
}  // namespace engine

// A locked mystery box: open it now for premium money, or dismiss it. A refused paid opening (the
// purchase window opened) leaves the window open.
class OpenMySteryWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kOpenTag = 1;
    static constexpr int kPriceTag = 101;
    static constexpr int kQuestionTag = 102;
    static constexpr int kMenuTag = 300;
    static constexpr float kPanelWidth = 500;
    static constexpr float kPanelHeight = 400;

    static OpenMySteryWindow* create(int priority) { return createWithPriority<OpenMySteryWindow>(priority); }

    bool init() override;
    // Where the box stands: 1 the own farm, 2 a visited farm, and its tile.
    void initWithPlace(int place, int x, int y);
    void menuCallback(engine::Ref* sender);

    engine::Layer* getPanel() const { return panel_; }
    int getPlace() const { return place_; }

protected:
    friend class engine::Layer;
    OpenMySteryWindow() = default;

private:
    int place_ = 1;
    int x_ = 0;
    int y_ = 0;
    engine::Layer* panel_ = nullptr;  // a child
};
