#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class MenuItem;
class Ref;
class Scale9Sprite;
}  // namespace engine
class FriendOptView;
class MenuItemImageLabel;
class NumNotifySprite;

// The friends window: six tabs (friends, requests, search, recommended, visitors, social account),
// each a view of its own built afresh when shown, the option popup of a tapped player and the
// confirmations of a removal or a request. Every change goes through the friend manager.
class FriendView : public CustomerLayer {
public:
    enum Tab { kFriendsTab = 1, kRequestsTab, kSearchTab, kRecommendedTab, kVisitorsTab, kCommunityTab };
    static constexpr int kTabCount = 6;
    enum Option { kDetail = 1, kVisit, kGuildInvite, kRemove, kAccept, kRefuse, kRequest };
    static constexpr int kCloseTag = 0;
    static constexpr int kMenuTag = 300;
    // Touch priorities below the window's: the tab views, the popup, and the tab buttons' menu.
    static constexpr int kTabPriorityOffset = 1000;
    static constexpr int kPopupPriorityOffset = 1500;
    static constexpr int kMenuPriorityOffset = 1128;
    static constexpr int kTabZ = 10;
    static constexpr int kPopupZ = 100;

    static FriendView* create(int priority) { return createWithPriority<FriendView>(priority); }
    ~FriendView() override;
    bool init() override;

    // Builds tab n afresh in place of the current one.
    void showPage(int tab);
    // A player tapped in a list: the game's own farm is visited at once, anyone else gets the popup
    // near the touch (a point in world space).
    void showFriendOpt(const std::string& name, const engine::Point& touchInWorld);
    void friendOpt(int option, const std::string& name);
    // The confirmation's answer: only button 1 acts.
    void friendOptConfirmBack(int button);
    void hideOptView();
    void menuCallback(engine::Ref* sender);
    // The request badge.
    void update(float dt) override;

    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override { touchEnded(touch, event); }

    int getCurTab() const { return curTab_; }
    CustomerLayer* getTabView() const { return tabView_; }
    FriendOptView* getOptView() const { return optView_; }
    engine::Layer* getContent() const { return content_; }
    MenuItemImageLabel* getTabButton(int tab) const { return tabs_[static_cast<std::size_t>(tab - 1)]; }
    NumNotifySprite* getBadge() const { return badge_; }
    engine::Scale9Sprite* getPagePanel() const { return pagePanel_; }
    const std::string& getOptName() const { return optName_; }
    int getOptOption() const { return optOption_; }

    // The font size that fits a tab label of that width onto a button of that width; the size
    // itself when it fits or when either width is 0.
    static float fittedTabFontSize(float labelWidth, float buttonWidth);

protected:
    FriendView() = default;
    friend class engine::Layer;

private:
    void addTabs(std::vector<engine::MenuItem*>& items);
    CustomerLayer* createTabView(int tab);
    void openConfirm(bool removal, const std::string& name);

    int curTab_ = 0;
    CustomerLayer* tabView_ = nullptr;  // a child of the content
    FriendOptView* optView_ = nullptr;  // a child of the content while open
    std::string optName_;
    int optOption_ = 0;
    engine::Layer* content_ = nullptr;
    engine::Scale9Sprite* pagePanel_ = nullptr;
    NumNotifySprite* badge_ = nullptr;
    std::array<MenuItemImageLabel*, kTabCount> tabs_{};
};
