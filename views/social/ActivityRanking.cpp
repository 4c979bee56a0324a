/*
 * Shows a list of "name:rank" texts a page at a time in a fixed row of entries that is created
 * once and refilled. build must come first, because the other methods use the entries and the page
 * bar without checking for them. tabSelect copies the event's texts into list_, tells the page bar
 * how many pages there are and shows page 0; later pages come through pageBarCallback. A swipe
 * turns pages through the page bar, not by calling pageSelect itself.
 */
#include "views/social/ActivityRanking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/scene/LabelTTF.h"
#include "model/SystemActivity.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/MenuItemImageLabel.h"
#include "ui/PageBarLayer.h"
#include "views/social/ActivityTopItem.h"

namespace {

constexpr const char* kTabImage = "ui/dialog/009003.png";
constexpr const char* kTabSelectedImage = "ui/dialog/009003b.png";
const engine::Color3B kTabLabelColour{80, 5, 18};
constexpr int kPageBarPriorityOffset = 200;

MenuItemImageLabel* tabButton(const std::string& text, const engine::MenuCallback& callback, float x,
                              int tag) {
    MenuItemImageLabel* button = MenuItemImageLabel::create(text, kTabImage, kTabSelectedImage, callback, 0);
    if (!button)
        return nullptr;
    button->setAnchorPoint({0, 0});
    button->setPosition(x, ActivityRanking::kTabY);
    button->setTag(tag);
    if (button->getLabel())
        button->getLabel()->setColor(kTabLabelColour);
    return button;
}

}  // namespace

// Meant to run once per object, since entries_ and the items are only appended to. perPage_ is
// also the number of entries created, and pageSelect relies on that when it indexes entries_.
void ActivityRanking::build(engine::Node* page, int pagePriority, const Layout& layout,
                            std::vector<engine::MenuItem*>& items, const engine::MenuCallback& tabCallback) {
    perPage_ = layout.entries;
    personal_ = tabButton(getLocalizedString("geren", "个人"), tabCallback, layout.firstTabX, kPersonalTab);
    guild_ =
        tabButton(getLocalizedString("gonghui", "公会"), tabCallback, layout.firstTabX + kTabStep, kGuildTab);
    for (MenuItemImageLabel* button : {personal_, guild_}) {
        if (button)
            items.push_back(button);
    }
    if (guild_)
        guild_->setVisible(GameData::hasGuildFunc());
    for (int i = 0; i < perPage_; ++i) {
        ActivityTopItem* entry = ActivityTopItem::create();
        entry->setPosition(layout.firstEntryX + kEntryStep * static_cast<float>(i), kEntryY);
        entry->setVisible(false);
        page->addChild(entry, layout.entryZ);
        entries_.push_back(entry);
    }
    pageBar_ = PageBarLayer::create(pagePriority - kPageBarPriorityOffset);
    // The callback captures this, so the ranking must stay at the same address for as long as the
    // page bar can call it.
    pageBar_->initWithTarget([this](engine::Ref* sender) { pageBarCallback(sender); }, 0);
    pageBar_->setPosition(layout.pageBar);
    page->addChild(pageBar_);
}

// Rounds up so that a part-filled last page counts: 11 entries at 5 per page give (11 + 4) / 5 =
// 3.
int ActivityRanking::pageCount(int entries, int perPage) {
    return perPage > 0 && entries > 0 ? (entries + perPage - 1) / perPage : 0;
}

// Splitting at the last colon lets a name contain colons: "a:b:12" gives "a:b" and 12. Without a
// colon the whole text is the name and the rank is 0.
std::pair<std::string, int> ActivityRanking::splitEntry(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return {text, 0};
    return {text.substr(0, colon), std::atoi(text.c_str() + colon + 1)};
}

void ActivityRanking::hideEntries() {
    for (ActivityTopItem* entry : entries_)
        entry->setVisible(false);
}

void ActivityRanking::tabSelect(int tab, SystemActivity* event) {
    tab_ = tab;
    for (MenuItemImageLabel* button : {personal_, guild_}) {
        if (!button)
            continue;
        if (button->getTag() == tab)
            button->selected();
        else
            button->unselected();
    }
    list_.clear();
    if (engine::Array* top = event ? event->topList.get() : nullptr) {
        for (engine::Ref* value : *top) {
            if (auto* text = dynamic_cast<engine::String*>(value))  // a mistyped entry is skipped
                list_.push_back(text->getCString());
        }
    }
    page_ = 0;
    pages_ = pageCount(static_cast<int>(list_.size()), perPage_);
    pageBar_->changeTotalPage(pages_);
    if (!list_.empty())
        pageSelect(0);
}

// Slots past the end of the list are hidden, and only visible ones read list_. With 12 texts at 5
// per page, page 2 has last = min(14, 11) = 11, so slots 0 and 1 show texts 10 and 11 and the
// other three are hidden.
void ActivityRanking::pageSelect(int page) {
    page_ = page;
    const int count = static_cast<int>(list_.size());
    const int last = std::min(perPage_ * page + perPage_ - 1, count - 1);
    for (int i = 0; i < perPage_; ++i) {
        ActivityTopItem* entry = entries_[static_cast<std::size_t>(i)];
        const int at = perPage_ * page + i;
        entry->setVisible(at >= 0 && at <= last);
        if (entry->isVisible()) {
            const auto [name, rank] = splitEntry(list_[static_cast<std::size_t>(at)]);
            entry->initWithName(name, rank);
        }
    }
}

void ActivityRanking::pageBarCallback(engine::Ref* sender) {
    if (auto* page = dynamic_cast<engine::Integer*>(sender))
        pageSelect(page->getValue());
}

// Has to accept the touch before swipeMoved and swipeEnded run, because both measure from
// touchStart_.
bool ActivityRanking::swipeBegan(const engine::Point& inPage, const engine::Size& content) {
    if (!engine::Rect({0, 0}, content).containsPoint(inPage) || inPage.x <= kSideTabStrip)
        return false;
    touchStart_ = inPage;
    swiping_ = false;
    return true;
}

void ActivityRanking::swipeMoved(const engine::Point& inPage) {
    if (std::fabs(inPage.x - touchStart_.x) > kSwipeDistance)
        swiping_ = true;
}

// The finger must have passed the swipe distance and still be beyond it on release, so dragging 80
// out and back to 20 turns no page. The distance is cut to a whole number first, so 50.9 counts as
// 50 and is not enough.
void ActivityRanking::swipeEnded(const engine::Point& inPage) {
    const int distance = static_cast<int>(inPage.x - touchStart_.x);
    if (!swiping_ || std::abs(distance) <= kSwipeDistance)
        return;
    swiping_ = false;
    if (distance > 0)
        pageBar_->showNextPage();
    else
        pageBar_->showLastPage();
}
