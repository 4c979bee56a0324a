/*
 * Turns one touch at a time into presses on menu items and at most one activation on release.
 * touchBegan claims a touch that lands on a usable item and sets tracking_, touchMoved shifts the
 * press as the finger slides, touchEnded activates and touchCancelled only releases. selectedItem_
 * may be null while tracking_ is true: the finger is then off the items, or the pressed one was
 * removed.
 */
#include "engine/scene/Menu.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithItems(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu::~Menu() = default;

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init())
        return false;
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
    const Size win = Director::getInstance()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(win);
    // With the anchor ignored, this puts the menu's lower-left corner at the window's centre, so
    // item positions count from there: for a 480 by 320 window, an item at (0, 0) sits at (240,
    // 160) in the menu's parent.
    setPosition(Point(win.width / 2, win.height / 2));
    for (MenuItem* item : items) {
        if (item)
            addChild(item);
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // Topmost first: the last child in drawing order wins.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        // Testing in the item's own space lets its scale and rotation, and those of its ancestors,
        // count in the hit.
        const Point local = item->convertToNodeSpace(touch->getLocation());
        if (Rect(Point(), item->getContentSize()).containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch, Event*) {
    if (tracking_ || !enabled_ || !isVisibleWithAncestors())
        return false;
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    selectedItem_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

MenuItem* Menu::pressedItem() {
    if (selectedItem_ && selectedItem_->getParent() != this)
        selectedItem_ = nullptr;
    return selectedItem_.get();
}

void Menu::touchMoved(Touch* touch, Event*) {
    if (!tracking_)
        return;
    MenuItem* item = itemForTouch(touch);
    if (item == pressedItem())
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_)
        selectedItem_->selected();
}

void Menu::touchEnded(Touch*, Event*) {
    if (!tracking_)
        return;
    // The press state is cleared before activate, since the callback may remove this menu or
    // re-enter it; the two references keep menu and item alive until it returns.
    tracking_ = false;
    RefPtr<Menu> holdMenu(this);
    RefPtr<MenuItem> item(pressedItem());
    selectedItem_ = nullptr;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled(Touch*, Event*) {
    if (!tracking_)
        return;
    tracking_ = false;
    if (MenuItem* item = pressedItem())
        item->unselected();
    selectedItem_ = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Every removal comes through here (Node routes removeAllChildren here too).
    if (selectedItem_ && child == selectedItem_.get()) {
        // Only the press is dropped: tracking_ stays true, so the same touch can still slide onto
        // another item.
        selectedItem_->unselected();
        selectedItem_ = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    if (MenuItem* item = pressedItem(); tracking_ && item)
        item->unselected();
    tracking_ = false;
    selectedItem_ = nullptr;
    Layer::onExit();
}

}  // namespace engine
