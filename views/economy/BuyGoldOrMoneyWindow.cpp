/*
 * Builds the six-cell currency dialog once in init and refills it for one of two modes.
 * initWithType has to follow init, because it stores the mode in type_ and writes into cells that
 * init made; refreshView then draws the offers of that mode. A touch runs from touchBegan through
 * pressed_ to touchEnded and, when it counts as a choice, to itemSelect. From there gold goes
 * through a confirmation to PlayerManager, while a store pack goes straight to MoxGoldManager. In
 * premium mode two notifications also act on the window: a login initializes the store manager,
 * and arriving prices redraw the cells.
 */
#include "views/economy/BuyGoldOrMoneyWindow.h"

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/IngotConfig.h"
#include "model/ModelHelpers.h"
#include "model/MoneyToGoldConfig.h"
#include "model/Player.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerManager.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/DialogFrame.h"
#include "world/GameMapUtil.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(630, 490);
const engine::Point kCloseAt(589, 449);
// Lower-left corners, in the dialog's own coordinates with y going up. The columns are 200 apart
// and a cell is 188 wide, which leaves a gap of 12; the rows leave 246 - (35 + 196) = 15.
constexpr float kCellXs[] = {21, 221, 421};
constexpr float kFirstRowY = 246;
constexpr float kSecondRowY = 35;
const engine::Size kCellSize(188, 196);
constexpr const char* kFreeImage = "ui/dialog/006038.png";
const engine::Point kFreeAt(315, 0);
constexpr float kFreeLabelFactor = 0.7f;

constexpr const char* kCellImage = "ui/dialog/006002.png";
constexpr const char* kPlateImage = "ui/dialog/006003.png";
constexpr const char* kBadgeImage = "ui/dialog/006011.png";
constexpr const char* kGoldIcon = "var/item/1.png";
constexpr const char* kMoneyIcon = "var/item/2.png";
constexpr float kNameY = 154;
constexpr float kNameHeight = 25;
const engine::Point kIconAt(61.5f, 134.5f);
constexpr float kIconSide = 37;
const engine::Point kAmountAt(89, 124);
constexpr float kAmountBox = 100;
constexpr float kTextFontSize = 20;
const engine::Point kPictureAt(93, 79);
const engine::Point kPlateAt(28, 13);
constexpr float kGoldPriceShift = 10;
const engine::Point kBadgeAt(120, 49);
const engine::Point kMoneyIconAt(59.5f, 26.5f);
constexpr float kMoneyIconSide = 25;
const engine::Point kValueAt(146, 53);
constexpr float kValueRotation = -28;
constexpr float kValueHeight = 20;
// The offers' pictures are numbered from these (offer i shows picture base + i).
constexpr int kGoldPictureBase = 6016;
// Offers count from 1, so the six premium pictures are 6005 to 6010 and the gold ones 6017 to
// 6022. The two ranges do not meet.
constexpr int kMoneyPictureBase = 6004;

constexpr const char* kLoginNotice = "THIRD_PART_LOGIN_SUCC";
constexpr const char* kPricesNotice = "GET_PRICE_SUCC";

// Falls back to a system font label when the bitmap font label cannot be made. Callers therefore
// get a plain Node and change its text through setLabelText, not through a label type.
engine::Node* fntLabel(const std::string& text) {
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(text, LABEL_FNT_FILE))
        return label;
    return engine::LabelTTF::create(text, FONT_ZH_USE, kTextFontSize);
}

// The scale is computed afresh from the content height, so this can be repeated after every text
// change: a height of 50 with a target of 25 gives 0.5. A height of zero would divide by zero, so
// the node then keeps the scale it has.
void scaleToHeight(engine::Node* node, float height) {
    const float h = node->getContentSize().height;
    if (h > 0)
        node->setScale(height / h);
}

// Takes away the picture already under the tag before adding the new one, so repeated refreshes do
// not stack sprites. The old one goes even when the new image cannot be made, and the result is
// then null.
CustomerSprite* addPicture(engine::Node* cell, const std::string& image, int tag) {
    if (engine::Node* old = cell->getChildByTag(tag))
        old->removeFromParent();
    CustomerSprite* picture = CustomerSprite::create(image);
    if (picture)
        cell->addChild(picture, 1, tag);
    return picture;
}

// The two leading zeros are fixed text: 6005 becomes "ui/dialog/006005.png". The name has six
// digits only while the number has four.
std::string pictureOf(int number) {
    // Appended, not "literal" + temporary: GCC 12 at -O3 reports a false overlap there.
    return std::string("ui/dialog/00").append(std::to_string(number)).append(".png");
}

}  // namespace

BuyGoldOrMoneyWindow::BuyGoldOrMoneyWindow() {
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    // The observers are added before init has built any cell. That works because type_ starts as
    // kGoldType and both handlers act only in premium mode, which initWithType sets after the
    // cells exist.
    center->addObserver(
        this,
        [this](engine::Ref*) {
            if (type_ == kMoneyType)
                MoxGoldManager::getInstance()->initialize();
        },
        kLoginNotice, nullptr);
    center->addObserver(
        this,
        [this](engine::Ref*) {
            if (type_ == kMoneyType)
                refreshView();
        },
        kPricesNotice, nullptr);
}

BuyGoldOrMoneyWindow::~BuyGoldOrMoneyWindow() {
    // Both handlers hold a bare this, so they must be gone before the window is; a later notice
    // would otherwise call into a destroyed object.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool BuyGoldOrMoneyWindow::init() {
    if (!CustomerLayer::init())
        return false;
    layer_ = dialog_frame::centredContent(this, kSize);
    auto callback = engine::menuSelector(this, &BuyGoldOrMoneyWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    ViewCreateHelper::createCommandDilaog(layer_, callback, items, kSize, {}, {}, kCloseAt);
    MenuItemImageLabelFnt* free = MenuItemImageLabelFnt::create(
        getLocalizedString("getFreeDiamond", "GET FREE DIAMOND"), kFreeImage, callback);
    // Without the labelled button a plain image button takes its place, with the same image and
    // callback. The anchor, position and tag below apply to either one.
    if (free) {
        free->setStringLabelFactor(kFreeLabelFactor);
        freeButton_ = free;
    } else {
        freeButton_ = MenuItemSingleImage::create(kFreeImage, callback);
    }
    freeButton_->setAnchorPoint({0.5f, 0});
    freeButton_->setPosition(kFreeAt);
    freeButton_->setTag(kFreeTag);
    // The free button has to be in the list before addMenu builds the menu from it.
    items.push_back(freeButton_);
    window_panel::addMenu(layer_, items, getTouchPriority(), kMenuTag);
    // Index 4 falls in the middle column of the lower row: x = 221 + 94 = 315 and y = 35 + 98 =
    // 133. Tags and cell numbers start at 1, so this cell is number 5, and the same number picks
    // its config row in refreshView and itemSelect.
    for (int i = 0; i < kCells; ++i) {
        engine::Layer* cell = makeCell();
        // Placed by its lower-left corner, anchored at its centre.
        cell->setPosition(kCellXs[i % 3] + kCellSize.width / 2,
                          (i < 3 ? kFirstRowY : kSecondRowY) + kCellSize.height / 2);
        layer_->addChild(cell, 1, i + 1);
        cells_.push_back(cell);
    }
    return true;
}

// Makes only the parts both modes share and leaves the texts empty. The coin icon and the offer
// picture depend on the mode, so refreshView adds them. The plate, badge and premium icon may be
// absent if their sprites cannot be made, which is why refreshView looks up the badge and icon
// with a null check.
engine::Layer* BuyGoldOrMoneyWindow::makeCell() {
    engine::Layer* cell = engine::Layer::create();
    cell->setContentSize(kCellSize);
    // Scaled about its centre when pressed.
    cell->ignoreAnchorPointForPosition(false);
    cell->setAnchorPoint({0.5f, 0.5f});
    float width = kCellSize.width;
    if (CustomerSprite* back = CustomerSprite::create(kCellImage)) {
        back->setAnchorPoint({0, 0});
        cell->addChild(back);
        width = back->getContentSize().width;
    }
    engine::Node* name = fntLabel("");
    name->setAnchorPoint({0.5f, 0});
    name->setPosition(width / 2, kNameY);
    cell->addChild(name, 2, kNameTag);
    engine::LabelTTF* amount = engine::LabelTTF::create("", FONT_ZH_USE, kTextFontSize, {kAmountBox, 0},
                                                        engine::TextHAlignment::Left);
    amount->setAnchorPoint({0, 0});
    amount->setPosition(kAmountAt);
    cell->addChild(amount, 2, kAmountTag);
    if (CustomerSprite* plate = CustomerSprite::create(kPlateImage)) {
        plate->setAnchorPoint({0, 0});
        plate->setPosition(kPlateAt);
        cell->addChild(plate, 1);
        // Kept for refreshView, which centres the price on the plate. Every cell uses the same
        // image, so one size serves all six.
        plateSize_ = plate->getContentSize();
    }
    engine::LabelTTF* price = engine::LabelTTF::create("", FONT_ZH_USE, kTextFontSize);
    cell->addChild(price, 2, kPriceTag);
    if (CustomerSprite* badge = CustomerSprite::create(kBadgeImage)) {
        badge->setAnchorPoint({0, 0});
        badge->setPosition(kBadgeAt);
        cell->addChild(badge, 2, kBadgeTag);
    }
    if (CustomerSprite* money = CustomerSprite::create(kMoneyIcon)) {
        ViewCreateHelper::fitTo(money, kMoneyIconSide, kMoneyIconSide);
        money->setPosition(kMoneyIconAt);
        cell->addChild(money, 2, kMoneyIconTag);
    }
    engine::Node* value = fntLabel("");
    value->setPosition(kValueAt);
    value->setRotation(kValueRotation);
    cell->addChild(value, 3, kValueTag);
    return cell;
}

engine::Layer* BuyGoldOrMoneyWindow::getCell(int number) const {
    // Cells are numbered from 1 and stored from 0: number 1 is cells_[0]. Numbers outside 1 to 6
    // give null.
    return number >= 1 && number <= kCells ? cells_[static_cast<std::size_t>(number - 1)] : nullptr;
}

void BuyGoldOrMoneyWindow::initWithType(int type) {
    type_ = type;
    setLabelText(layer_->getChildByTag(kTitleTag),
                 type == kGoldType ? getLocalizedString("needMoreGold", "need more gold")
                                   : getLocalizedString("needMoreMoney", "need more money"));
    refreshView();
    if (type_ != kGoldType) {
        // refreshView has just shown the free button without looking at the claims. The direct
        // update(0) corrects that at once instead of on the first scheduled tick. Gold mode needs
        // no ticks, as its button stays hidden.
        scheduleUpdate();
        update(0);
    }
}

// Can run any number of times, since it rewrites texts and replaces pictures in the existing
// cells. The price notice relies on this to swap in the store's prices.
void BuyGoldOrMoneyWindow::refreshView() {
    const bool gold = type_ == kGoldType;
    freeButton_->setVisible(!gold);
    for (int i = 1; i <= kCells; ++i) {
        engine::Layer* cell = getCell(i);
        if (engine::Node* money = cell->getChildByTag(kMoneyIconTag))
            money->setVisible(gold);
        engine::Node* price = cell->getChildByTag(kPriceTag);
        engine::Node* badge = cell->getChildByTag(kBadgeTag);
        engine::Node* value = cell->getChildByTag(kValueTag);
        engine::Node* name = cell->getChildByTag(kNameTag);
        // Fills one cell from either kind of row. Each text is set before its label is scaled,
        // because the scale comes from the size of the new text. The bonus flag shows or hides the
        // badge and its text together.
        auto show = [&](const std::string& title, int amount, const std::string& cost, bool bonus,
                        const std::string& bonusText) {
            setLabelText(name, title);
            scaleToHeight(name, kNameHeight);
            setLabelText(cell->getChildByTag(kAmountTag), std::string("x").append(std::to_string(amount)));
            setLabelText(price, cost);
            if (badge)
                badge->setVisible(bonus);
            value->setVisible(bonus);
            setLabelText(value, bonusText);
            scaleToHeight(value, kValueHeight);
        };
        // A missing row skips show, so the cell keeps its earlier texts, empty on the first fill.
        // The icon and picture below are set all the same.
        if (gold) {
            if (MoneyToGoldConfig* row = GameConfig::getRow<MoneyToGoldConfig>(i))
                show(row->getName(), row->gold, std::to_string(row->money), row->isInTh(),
                     row->getTHString());
        } else if (IngotConfig* row = GameConfig::getRow<IngotConfig>(i)) {
            show(row->getName(), row->count, row->getShowPrice(), row->isInTh(), row->getTHString());
        }
        if (CustomerSprite* icon = addPicture(cell, gold ? kGoldIcon : kMoneyIcon, kIconTag)) {
            ViewCreateHelper::fitTo(icon, kIconSide, kIconSide);
            icon->setPosition(kIconAt);
        }
        if (CustomerSprite* picture =
                addPicture(cell, pictureOf(i + (gold ? kGoldPictureBase : kMoneyPictureBase)), kPictureTag))
            picture->setPosition(kPictureAt);
        // Centred on the plate; in gold mode beside the premium-money icon.
        price->setPosition(kPlateAt.x + plateSize_.width / 2 + (gold ? kGoldPriceShift : 0),
                           kPlateAt.y + plateSize_.height / 2);
    }
}

// The point is converted into layer_ space because the cells are children of layer_ and their
// bounding boxes are in its coordinates. Zero can mean "no cell" because numbers start at 1.
int BuyGoldOrMoneyWindow::cellAt(const engine::Point& screen) const {
    const engine::Point inLayer = layer_->convertToNodeSpace(screen);
    for (int i = 1; i <= kCells; ++i) {
        if (getCell(i)->boundingBox().containsPoint(inLayer))
            return i;
    }
    return 0;
}

// Accepts the touch even when it hits no cell, so it stays with this window. A cell still held
// from an earlier touch is released first, so at most one is pressed.
bool BuyGoldOrMoneyWindow::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    releasePressed();
    if (int number = cellAt(touch->getLocation())) {
        pressed_ = getCell(number);
        // Ends a grow-back that may still be running, so two scale actions do not work on the cell
        // at once.
        pressed_->stopAllActions();
        pressed_->runAction(engine::ScaleTo::create(kPressSeconds, kPressedScale));
    }
    return true;
}

// Clears pressed_ after starting the grow-back, so a second call does nothing.
void BuyGoldOrMoneyWindow::releasePressed() {
    if (!pressed_)
        return;
    pressed_->stopAllActions();
    pressed_->runAction(engine::ScaleTo::create(kPressSeconds, 1.0f));
    pressed_ = nullptr;
}

void BuyGoldOrMoneyWindow::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // Copied first, because releasePressed clears the field and the comparison below still needs
    // the cell.
    engine::Layer* pressed = pressed_;
    releasePressed();
    const int number = cellAt(touch->getLocation());
    // A press on cell 2 that ends on cell 3, or between cells, selects nothing.
    if (!pressed || number == 0 || getCell(number) != pressed)
        return;
    // The cell may still be growing back here, but it scales about its centre, so the middle of
    // its box does not move.
    const engine::Rect box = pressed->boundingBox();
    const engine::Point centre = layer_->convertToWorldSpace({box.getMidX(), box.getMidY()});
    itemSelect(number, GameMapUtil::screenPositionToMapLocation(centre));
}

void BuyGoldOrMoneyWindow::touchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    releasePressed();
}

// A row that is missing from the config ends the call before anything is logged or bought.
void BuyGoldOrMoneyWindow::itemSelect(int row, const engine::Point& point) {
    if (type_ == kGoldType) {
        if (!GameConfig::getRow<MoneyToGoldConfig>(row))
            return;
        PlayerManager::getInstance()->logPlayerOtpInfo(kUsageEvent, 1);
        // The callback holds a reference, so the window object outlives its own removal for as
        // long as the confirmation keeps the callback.
        engine::RefPtr<BuyGoldOrMoneyWindow> self(this);
        WindowManager::getInstance()->showSecondOptWindow(
            "", getLocalizedString("moneyToGoldSecondConfirm", "您确定花费砖石兑换金币吗?"),
            [self, row, point](int button) { self->confirmMoneyToGold(button, row, point); });
        return;
    }
    IngotConfig* pack = GameConfig::getRow<IngotConfig>(row);
    if (!pack)
        return;
    PlayerManager::getInstance()->logPlayerOtpInfo(kUsageEvent, 0);
    MoxGoldManager::getInstance()->buyGold(pack->getProductID());
}

// Only button 1 goes on to the exchange; any other answer leaves this window open and changes
// nothing.
void BuyGoldOrMoneyWindow::confirmMoneyToGold(int button, int row, const engine::Point& point) {
    if (button != 1)
        return;
    engine::RefPtr<BuyGoldOrMoneyWindow> self(this);
    // Too little premium money: the premium window is open in place of this one.
    if (PlayerManager::getInstance()->moneyToGoldAction(1, row, point) == PlayerManager::kShort)
        removeFromParent();
}

void BuyGoldOrMoneyWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // Removing the window may drop its last other reference while this method is still running;
    // self keeps it alive until the return.
    engine::RefPtr<BuyGoldOrMoneyWindow> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            removeFromParent();
            break;
        case kFreeTag:
            ThirdPartyManager::getInstance()->openMoreGames();
            break;
        default:
            break;
    }
}

// Asks again on every tick, so the button disappears once no free claim is left while the window
// is open. Without a host or its daily info it is hidden.
void BuyGoldOrMoneyWindow::update(float /*dt*/) {
    mox::Player* host = model::hostPlayer();
    freeButton_->setVisible(type_ != kGoldType && host && host->dailyInfo &&
                            host->dailyInfo->checkCanGetFreeMoney());
}
