/*
 * Adds a price and a purchase to the list window it derives from, which supplies the frame, the
 * item row and the answer to the caller. init must come before initWithDict, because the latter
 * writes into the price label and switches the buy button made there. A tap then ends in
 * menuCallback, which either answers 0 or tries the purchase with the stored dictionary.
 */
#include "views/economy/BuyMateralWindow.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/PlayerManager.h"
#include "platform/I18nLocal.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "world/GameMapUtil.h"
#include "world/KindSupport.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

constexpr float kTitleX = 20;
constexpr float kTitleDrop = 24;
constexpr float kFrameHeight = 282;
const engine::Point kBuyAt(86, 30);

}  // namespace

bool BuyMateralWindow::init() {
    if (!CustomerLayer::init())
        return false;
    auto callback = engine::menuSelector(this, &BuyMateralWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    buildFrame(getLocalizedString("USEMONEYBUYMATE", "您可以使用砖石立刻换取资源。"), callback, items);
    addMenu(items);
    // The title sits at y = 282 - 24 = 258 and is then shrunk, so that a long translation fits the
    // 350 units of kTitleWidth.
    engine::Node* title = dialog_frame::addTitle(dialog_, getLocalizedString("materialNoEnough", "资源不足!"),
                                                 {kTitleX, kFrameHeight - kTitleDrop}, 1, kTitleTag);
    ViewCreateHelper::shrinkToWidth(title, kTitleWidth);

    engine::Layer* buy = ViewCreateHelper::createBtnWithMoneyAndIconAndDesc(callback);
    buy->setPosition(kBuyAt);
    dialog_->addChild(buy, 1, kBuyLayerTag);
    auto* menu = static_cast<engine::Menu*>(buy->getChildByTag(ViewCreateHelper::kMenuTag));
    // The buy button comes in a menu of its own, apart from the one addMenu makes, so its touch
    // priority has to be set here relative to the window's.
    menu->setTouchPriority(getTouchPriority() - window_panel::kMenuPriorityOffset);
    buyButton_ = static_cast<MenuItemSingleImage*>(menu->getChildByTag(kBuyTag));
    priceLabel_ = buyButton_->getChildByTag(kPriceTag);
    if (engine::Node* text = buyButton_->getChildByTag(kTextTag)) {
        setLabelText(text, getLocalizedString("exchange", "exchange"));
        // Multiplies the scale the label already has, so a scale set by the helper is kept in
        // proportion.
        text->setScale(text->getScale() * kTextScale);
    }
    return true;
}

// Three of an item at 20 and two at 5 give 3 * 20 + 2 * 5 = 70. A null dictionary gives 0, and an
// entry whose value is not an Integer counts as 0 pieces.
int BuyMateralWindow::totalPrice(engine::Dictionary* missing) {
    long long total = 0;
    if (missing) {
        for (const auto& [key, value] : missing->snapshot()) {
            auto* count = dynamic_cast<engine::Integer*>(value);
            if (const ItemConfig* item = model::itemRow(std::atoi(key.c_str())))
                total += static_cast<long long>(count ? count->getValue() : 0) * item->buyMoney;
        }
    }
    // The sum is kept in long long so that large counts do not overflow on the way; a total beyond
    // the int range is shown as INT_MAX.
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

void BuyMateralWindow::initWithDict(engine::Dictionary* missing, Callback callback, bool showGain) {
    showGain_ = showGain;
    fillRow(missing, std::move(callback), true);
    total_ = totalPrice(missing);
    setLabelText(priceLabel_, std::to_string(total_));
    // What has no price cannot be bought here (the server would refuse the whole purchase).
    bool priced = missing && !missing->empty();
    // One id without a row is enough to turn the button off, although the total still shows the
    // price of the others. A null or empty dictionary turns it off too.
    for (int id : getItemIds())
        priced = priced && model::itemRow(id) != nullptr;
    buyButton_->setEnabled(priced);
}

void BuyMateralWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    engine::RefPtr<BuyMateralWindow> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            answer(0);
            break;
        case kBuyTag: {
            const engine::Point centre = GameMapUtil::getMapPositionInScreenCenter();
            // Only kDone counts as bought; every other result takes the branch that closes without
            // an answer. The centre of the screen is passed for both points.
            if (PlayerManager::getInstance()->buyMaterial(dictionary_.get(), centre, centre, showGain_) ==
                PlayerManager::kDone) {
                answer(1);
            } else {
                // The premium window is open: no answer, the caller's action does not happen.
                callback_ = nullptr;
                removeFromParent();
            }
            break;
        }
        default:
            break;
    }
}
