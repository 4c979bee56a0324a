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

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init())
        return false;
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
    const Size win = Director::getInstance()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(win);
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

void Menu::touchMoved(Touch* touch, Event*) {
    if (!tracking_)
        return;
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_)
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
    tracking_ = false;
    RefPtr<Menu> holdMenu(this);
    RefPtr<MenuItem> item(selectedItem_);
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
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child == selectedItem_) {
        selectedItem_ = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    if (tracking_ && selectedItem_)
        selectedItem_->unselected();
    tracking_ = false;
    selectedItem_ = nullptr;
    Layer::onExit();
}

}  // namespace engine
