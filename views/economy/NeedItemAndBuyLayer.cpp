/*
 * Turns a need dictionary into a row of up to three columns and gives a column that falls short a
 * button for its missing count. The owner clears the row, then calls initWithDict with the target
 * and callback its buttons use; that callback can pass the pressed button on to buyMissing. A
 * purchase does not touch the row itself, so the refresh handed to buyMissing has to rebuild it.
 */
#include "views/economy/NeedItemAndBuyLayer.h"

#include <cstdlib>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "world/GameMapUtil.h"
#include "world/KindSupport.h"

namespace {

// Where on the button the purchase's fly-outs start, and how far above it the bought items appear.
const engine::Point kBuyPoint(25, 25);
const engine::Point kGainOffset(0, 100);

// A null value or one that is no Integer counts as 0, so its column asks for nothing.
int countOf(engine::Ref* value) {
    auto* count = dynamic_cast<engine::Integer*>(value);
    return count ? count->getValue() : 0;
}

}  // namespace

void NeedItemAndBuyLayer::initWithDict(engine::Dictionary* need, engine::Ref* target,
                                       engine::MenuCallback callback) {
    mox::Player* host = model::hostPlayer();
    if (!need || !host)
        return;
    // Starts after the columns already present, so a call without clear() appends: with one column
    // shown, the next lands at x 96.
    float x = static_cast<float>(columns_.size()) * kColumnGap;
    for (const auto& [key, value] : need->snapshot()) {
        if (columns_.size() >= kMaxColumns)
            break;
        Column column;
        column.id = std::atoi(key.c_str());
        const int have = host->getItems(column.id);
        const int wanted = countOf(value);
        column.icon = ItemNameWithNum::create();
        column.icon->initWithItemNumAndNeedNum3(ItemNameWithNum::itemImage(column.id), have, wanted,
                                                kIconSide, kIconSide);
        column.icon->setPosition(x, kIconY);
        addChild(column.icon);
        // Owning 2 of 5 gives a button for 3; owning 5 or more gives the done mark.
        if (have >= wanted) {
            column.done = CustomerSprite::create(kDoneImage);
            if (column.done) {
                column.done->setAnchorPoint({0, 0});
                column.done->setPosition(x, 0);
                addChild(column.done);
            }
        } else if (model::itemRow(column.id)) {
            column.buy = BuyNeedMoneyItem::create(kBuyButtonPriority);
            column.buy->initWithItem(column.id, wanted - have, target, callback);
            column.buy->setPosition(x, 0);
            addChild(column.buy);
        }
        columns_.push_back(column);
        x += kColumnGap;
    }
}

// The columns hold plain pointers to the children, so both must be emptied together.
void NeedItemAndBuyLayer::clear() {
    removeAllChildren();
    columns_.clear();
}

void NeedItemAndBuyLayer::buyMissing(engine::Ref* sender, CustomerLayer* owner,
                                     const std::function<void()>& refresh) {
    auto* button = dynamic_cast<BuyNeedMoneyItem*>(sender);
    if (!button || button->getCount() <= 0 || !owner)
        return;
    // Holds the owner through the purchase and the refresh, in case either drops its last other
    // reference.
    engine::RefPtr<CustomerLayer> kept(owner);
    engine::Dictionary* need = engine::Dictionary::create();
    need->setObject(engine::Integer::create(button->getCount()), std::to_string(button->getItemId()));
    // A point inside the button, taken to world space first so that the 100 points are added
    // unaffected by the button's own scale.
    const engine::Point spend = button->convertToWorldSpace(kBuyPoint);
    const int result = PlayerManager::getInstance()->buyMaterial(
        need, GameMapUtil::screenPositionToMapLocation(spend + kGainOffset),
        GameMapUtil::screenPositionToMapLocation(spend), true);
    if (result == PlayerManager::kShort)
        owner->removeFromParent();
    else if (result == PlayerManager::kDone && refresh)
        refresh();
}
