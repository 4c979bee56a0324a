#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Array;
class Node;
}  // namespace engine
class ActivityTopItem;
class MenuItemImageLabel;
class PageBarLayer;
class SystemActivity;

// The ranking of an event page (world and past tabs): the personal and guild tab buttons, a row of
// ActivityTopItem entries paged by the page bar, and the horizontal swipe that turns the pages. Both
// tabs show the event's one top list.
class ActivityRanking {
public:
    static constexpr int kPersonalTab = 1;
    static constexpr int kGuildTab = 2;
    static constexpr float kEntryStep = 80;
    static constexpr float kEntryY = 75;
    static constexpr float kTabY = 181;
    static constexpr float kTabStep = 93;
    // A touch beginning this close to the page's left edge belongs to the event window's side tabs.
    static constexpr float kSideTabStrip = 100;
    static constexpr float kSwipeDistance = 50;

    struct Layout {
        int entries;            // per page
        float firstEntryX;      // of entry 0
        int entryZ;             //
        float firstTabX;        // of the personal tab button
        engine::Point pageBar;  // where the page bar sits
    };

    // The tab buttons go into the items (the page's menu); the entries and the page bar onto the page.
    void build(engine::Node* page, int pagePriority, const Layout& layout,
               std::vector<engine::MenuItem*>& items, const engine::MenuCallback& tabCallback);
    // Page 0 of the event's list on tab t.
    void tabSelect(int tab, SystemActivity* event);
    void pageSelect(int page);
    // The page bar's callback: an engine integer with the page.
    void pageBarCallback(engine::Ref* sender);
    void hideEntries();

    // Swipes: the touch is claimed only inside the content and right of the side tabs' strip.
    bool swipeBegan(const engine::Point& inPage, const engine::Size& content);
    void swipeMoved(const engine::Point& inPage);
    void swipeEnded(const engine::Point& inPage);

    // The account name and rank of a top-list text "name:rank"; the rank is the number after the last ":".
    static std::pair<std::string, int> splitEntry(const std::string& text);
    static int pageCount(int entries, int perPage);

    int getTab() const { return tab_; }
    int getPage() const { return page_; }
    int getPageCount() const { return pages_; }
    const std::vector<ActivityTopItem*>& getEntries() const { return entries_; }
    PageBarLayer* getPageBar() const { return pageBar_; }
    MenuItemImageLabel* getTabButton(int tab) const { return tab == kGuildTab ? guild_ : personal_; }

private:
    std::vector<std::string> list_;
    int perPage_ = 1;
    int tab_ = kPersonalTab;
    int page_ = 0;
    int pages_ = 0;
    std::vector<ActivityTopItem*> entries_;  // children of the page
    PageBarLayer* pageBar_ = nullptr;
    MenuItemImageLabel* personal_ = nullptr;  // in the page's menu
    MenuItemImageLabel* guild_ = nullptr;
    engine::Point touchStart_;
    bool swiping_ = false;
};
