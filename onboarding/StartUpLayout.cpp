/*
 * Works out screen points from the director's visible area, asking again on each call so that no
 * stale size is kept.
 */
#include "onboarding/StartUpLayout.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

engine::Point StartUpLayout::origin() {
    return engine::Director::getInstance()->getVisibleOrigin();
}

engine::Size StartUpLayout::visibleSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

engine::Point StartUpLayout::centre() {
    const engine::Point at = origin();
    const engine::Size size = visibleSize();
    // The origin counts too: an area of 640 by 960 starting at (0, 40) has its centre at (320,
    // 520).
    return {at.x + size.width / 2, at.y + size.height / 2};
}

engine::Point StartUpLayout::bottomCentre() {
    return {centre().x, origin().y};
}

void StartUpLayout::addBackground(engine::Node* screen) {
    if (engine::Sprite* background = engine::Sprite::create(kBackground)) {
        background->setPosition(centre());
        screen->addChild(background);
    }
}
