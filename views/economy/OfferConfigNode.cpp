/*
 * Assembles an offer card once, inside init, from the row that the host's offerId selects. The
 * frame, divider and title are added first and do not depend on an offer; the goods and prices
 * follow when a row is found. Nothing here listens for later changes, so showing another offer
 * takes a new card. The tags let other code find the pieces again.
 */
#include "views/economy/OfferConfigNode.h"

#include <string>

#include "engine/scene/LabelTTF.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "model/OfferConfig.h"
#include "model/Player.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/NumWithIconLayer.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"

namespace {

constexpr const char* kDividerImage = "ui/dialog/007002.png";
constexpr const char* kMoneyIcon = "var/item/2.png";
constexpr const char* kStrikeImage = "ui/dialog/006035b.png";
const engine::Rect kDivider(10, 124, 160, 1);
const engine::Point kTitleAt(90, 128);
constexpr float kTitleSize = 20;
const engine::Point kIconCentre(55, 72);
constexpr float kIconSide = 90;
// The count and discount are anchored at their right edge, so longer numbers grow to the left and
// keep clear of the card's border.
const engine::Point kCountAt(172, 100);
const engine::Point kDiscountAt(172, 74);
const engine::Point kOldPriceAt(140, 48);
const engine::Point kOldMoneyCentre(157, 48);
constexpr float kOldMoneySide = 26;
constexpr float kStrikeWidth = 61;
const engine::Point kPriceAt(112, 6);
constexpr float kTextSize = 18;
const engine::Color3B kTextColour{140, 60, 60};

// Texts go to z 2, above the frame at 0 and the goods picture at 1.
engine::LabelTTF* addText(engine::Node* card, const std::string& text, float size, const engine::Point& at,
                          const engine::Point& anchor, int tag) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, FONT_ZH_USE, size);
    label->setColor(kTextColour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    card->addChild(label, 2, tag);
    return label;
}

}  // namespace

// The card is handed out autoreleased, so the caller has to add it to a parent or retain it to
// keep it.
OfferConfigNode* OfferConfigNode::create() {
    auto* card = new OfferConfigNode();
    if (!card->init()) {
        card->release();
        return nullptr;
    }
    card->autorelease();
    return card;
}

// Must run once per card: a second call would stack another set of children on the first.
bool OfferConfigNode::init() {
    if (!engine::Node::init())
        return false;
    setContentSize({kWidth, kHeight});
    // Pressed, the card shrinks about its middle.
    ignoreAnchorPointForPosition(false);
    // A position given to the card therefore places its middle, not its lower-left corner.
    setAnchorPoint({0.5f, 0.5f});
    panel_pieces::addStretched(this, dialog_frame::kInnerImage, {{0, 0}, {kWidth, kHeight}});
    panel_pieces::addStretched(this, kDividerImage, kDivider, 1);
    addText(this, getLocalizedString("SpecialDiscount", "Special Discount"), kTitleSize, kTitleAt, {0.5f, 0},
            kTitleTag);
    mox::Player* host = GameData::getInstance()->getPlayer();
    OfferConfig* offer = host && host->offerId > 0 ? GameConfig::getRow<OfferConfig>(host->offerId) : nullptr;
    // No host, an offerId of 0 or an id without a row still counts as success and leaves the frame
    // with its title.
    if (!offer)
        return true;
    if (CustomerSprite* icon = CustomerSprite::create(ItemNameWithNum::itemImage(offer->itemId))) {
        ViewCreateHelper::fitTo(icon, kIconSide, kIconSide);
        icon->setPosition(kIconCentre);
        addChild(icon, 1, kIconTag);
    }
    addText(this, panel_pieces::numberText("x%d", offer->itemNum), kTextSize, kCountAt, {1, 0}, kCountTag);
    // The doubled percent sign prints one: a rate of 30 reads "30%off".
    addText(this, panel_pieces::numberText("%d%%off", offer->offerRate), kTextSize, kDiscountAt, {1, 0},
            kDiscountTag);
    ItemConfig* item = GameConfig::getRow<ItemConfig>(offer->itemId);
    // The former price is for the whole bundle: 5 items at 4 each show 20. Goods without an item
    // row show 0.
    addText(this, std::to_string(item ? offer->itemNum * item->buyMoney : 0), kTextSize, kOldPriceAt,
            {1, 0.5f}, kOldPriceTag);
    if (CustomerSprite* money = CustomerSprite::create(kMoneyIcon)) {
        ViewCreateHelper::fitTo(money, kOldMoneySide, kOldMoneySide);
        money->setPosition(kOldMoneyCentre);
        addChild(money, 2);
    }
    // The line ends at the right edge of the money icon, 157 + 13 = 170, and runs 61 back to x
    // 109, so it crosses both the number and the icon. It lies at z 3 to cover them.
    panel_pieces::addStretched(
        this, kStrikeImage,
        {kOldMoneyCentre + engine::Point(kOldMoneySide / 2 - kStrikeWidth, -1), {kStrikeWidth, 2}}, 3);
    NumWithIconLayer* price = NumWithIconLayer::create();
    price->initForMoneyBG(offer->needMoney());
    price->setPosition(kPriceAt);
    addChild(price, 2, kPriceTag);
    return true;
}
