#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Node;
class Ref;
}  // namespace engine
class MenuItemImageLabel;

// The settings window: tab 1 the latest news page in the platform's web view (tag 0), tab 2 the
// settings list (SettingView), tab 3 the link list (SettingMoreView, its button hidden).
class SystemSettingView : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kNewsTab = 1;
    static constexpr int kSettingTab = 2;
    static constexpr int kMoreTab = 3;
    static constexpr int kMenuTag = 300;
    static constexpr int kWebViewTag = 0;
    // The tab content takes touches this far above the window's priority.
    static constexpr int kContentPriorityStep = 100;

    static SystemSettingView* create(int priority) { return createWithPriority<SystemSettingView>(priority); }

    bool init() override;
    // Shows tab 1, 2 or 3 in place of the current one.
    void showTab(int tab);
    void menuCallback(engine::Ref* sender);

    engine::Layer* getContent() const { return content_; }
    engine::Node* getTabContent() const { return tabContent_; }
    MenuItemImageLabel* getTabButton(int tab) const;

protected:
    SystemSettingView() = default;
    friend class engine::Layer;

private:
    engine::Layer* content_ = nullptr;    // a child
    engine::Node* tabContent_ = nullptr;  // in the content; none at first
};
