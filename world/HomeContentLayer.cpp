/*
 * Builds the HUD container as an autoreleased object and, whenever its opacity is set, copies the
 * resulting displayed opacity into the batch's sprites.
 */
#include "world/HomeContentLayer.h"

#include "engine/scene/Sprite.h"
#include "ui/HomeViewTypes.h"

HomeContentLayer* HomeContentLayer::create() {
    auto* layer = new HomeContentLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void HomeContentLayer::setOpacity(std::uint8_t opacity) {
    engine::Layer::setOpacity(opacity);
    engine::Node* batch = getChildByTag(home_view::kBatch);
    if (!batch)
        return;
    batch->setCascadeOpacityEnabled(false);
    // Read after the base call, because the displayed value is worked out there from the new
    // opacity.
    const std::uint8_t shown = getDisplayedOpacity();
    for (engine::Node* child : batch->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            sprite->setOpacity(shown);
    }
}
