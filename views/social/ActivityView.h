#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Node;
class Ref;
class Sprite;
}  // namespace engine
class CustomerSprite;

// The event window: a frame with three side tabs, each showing one page: the personal tab
// (PersonActivityView), the world tab (WorldActivityView, only while a contribution event runs) and
// the past tab (LastActivityView, only with a past event). A tab that may not be chosen is grey and
// ignores touches.
class ActivityView : public CustomerLayer {
public:
    static constexpr int kPersonalTab = 1;
    static constexpr int kWorldTab = 2;
    static constexpr int kPastTab = 3;
    static constexpr int kCloseTag = 0;
    static constexpr int kMenuTag = 300;
    static constexpr int kPagePriorityOffset = 100;
    static constexpr float kMaxTitleWidth = 530;

    static ActivityView* create(int priority) { return createWithPriority<ActivityView>(priority); }
    ~ActivityView() override;
    bool init() override;

    // Shows a tab's page, built afresh.
    void tabSelect(int tab);
    void menuCallback(engine::Ref* sender);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override { touchEnded(touch, event); }

    // The open side tab under a frame point; 0 for none.
    int tabAt(const engine::Point& inFrame) const;

    int getCurTab() const { return curTab_; }
    int getPressedTab() const { return pressedTab_; }
    bool isWorldTabOpen() const { return worldTabOpen_; }
    bool isPastTabOpen() const { return pastTabOpen_; }
    // The page shown; null once a page has closed itself.
    engine::Node* getPage() const;
    engine::Node* getTitle() const { return title_; }
    engine::Layer* getFrame() const { return frame_; }
    engine::Sprite* getSideTab(int tab) const { return tabs_[static_cast<std::size_t>(tab - 1)]; }
    CustomerSprite* getTabIcon(int tab) const { return icons_[static_cast<std::size_t>(tab - 1)]; }

protected:
    friend class engine::Layer;
    ActivityView() = default;

private:
    void bounce(int tab);

    int curTab_ = 0;
    int pressedTab_ = -1;
    bool worldTabOpen_ = false;
    bool pastTabOpen_ = false;
    engine::Layer* frame_ = nullptr;     // children
    engine::RefPtr<engine::Node> page_;  // a child of the frame until it closes itself
    engine::Node* title_ = nullptr;
    std::array<engine::Sprite*, 3> tabs_{};
    std::array<CustomerSprite*, 3> icons_{};
};
