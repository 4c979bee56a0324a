/*
 * Replaces a button's normal image, greys its sprite children and runs its callback at resting
 * scale.
 */
#include "ui/CustomerMenuItem.h"

#include "engine/base/RefPtr.h"
#include "ui/CustomerSprite.h"

void CustomerMenuItem::setNormalSpriteFrame(engine::SpriteFrame* frame) {
    setNormalImage(CustomerSprite::createWithSpriteFrame(frame));
}

void CustomerMenuItem::setGray(bool gray) {
    // Loops over a copy, so changes to the child list cannot upset it.
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
        if (auto* sprite = dynamic_cast<CustomerSprite*>(child))
            sprite->setGray(gray);
    }
}

void CustomerMenuItem::restoreAndActivate() {
    engine::RefPtr<CustomerMenuItem> hold(this);
    // Comes before the restore, or a running scale action could overwrite it.
    stopAllActions();
    press_.restore(this);
    engine::MenuItem::activate();
}
