#pragma once

#include "ui/CustomerLayer.h"

// The shop panel over the map. Placeholder: the panel the home screen opens, remembering the tab or
// the building it was opened on; it shows nothing and claims no touch yet.
class ShopView : public CustomerLayer {
public:
    static ShopView* create(int priority) { return createWithPriority<ShopView>(priority); }

    // Opens a tab, scrolled to a cell.
    virtual void tabselect(int tab, int /*cell*/) { tab_ = tab; }
    // Opens the tab that holds the building or animal id, scrolled to it.
    virtual void tabSelectByCid(int id) { cid_ = id; }
    int getCurTab() const { return tab_; }
    int getFocusCid() const { return cid_; }

    bool touchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) override { return false; }

protected:
    friend class engine::Layer;
    ShopView() = default;

private:
    int tab_ = 0;
    int cid_ = 0;
};
