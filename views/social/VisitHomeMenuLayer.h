#pragma once

#include "state/GameData.h"
#include "ui/CustomerLayer.h"

// The visit HUD over a friend's farm. Placeholder: the layer the home screen holds; a refresh shows it
// while visiting and hides it at home. It draws nothing and claims no touch yet.
class VisitHomeMenuLayer : public CustomerLayer {
public:
    static VisitHomeMenuLayer* create(int priority) {
        return createWithPriority<VisitHomeMenuLayer>(priority);
    }

    // Refreshes the visited player's panel.
    virtual void visitPlayerInfoChange() {
        setVisible(GameData::exists() && GameData::getInstance()->isInVisit());
    }

    bool touchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) override { return false; }

protected:
    friend class engine::Layer;
    VisitHomeMenuLayer() = default;
};
