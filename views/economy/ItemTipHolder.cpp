/*
 * Swaps a single tip in and out of a window's children, dropping the old one before the new id is
 * even checked.
 */
#include "views/economy/ItemTipHolder.h"

#include "model/FeedAnimalConfig.h"
#include "model/ModelHelpers.h"
#include "ui/ItemInfoTip.h"
#include "world/KindSupport.h"

namespace {
const engine::Point kOffset(-100, 30);
}  // namespace

void ItemTipHolder::show(engine::Node* window, int itemId, const engine::Point& point) {
    hide();
    if (!model::itemRow(itemId) && !GameConfig::getRow<FeedAnimalConfig>(itemId))
        return;
    tip_ = ItemInfoTip::create();
    tip_->initWithNameAndDesc(itemId, kSide, kSide);
    tip_->setPosition(window->convertToNodeSpace(point) + kOffset);
    window->addChild(tip_, kZOrder);
}

void ItemTipHolder::hide() {
    if (tip_)
        tip_->removeFromParent();
    // Forgotten once detached, so a second hide finds nothing to remove.
    tip_ = nullptr;
}
