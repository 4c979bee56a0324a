/*
 * Runs the home screen's HUD: it builds the pieces, fills the counters from the player's state,
 * turns touches into button actions and opens or closes the panels above the map. Notifications
 * drive the counters, the shop and the switch between home and visiting, while tick drives the
 * open panels, the badges and the fade of the whole HUD. Pieces are found by tag under one
 * container or its sheet batch, so init must build the view before anything is looked up. Panels
 * are held by reference and count as open while they have a parent, and closing one keeps it alive
 * until the frame ends.
 */
#include "world/HomeLayer.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerSprite.h"
#include "ui/GameView.h"
#include "ui/HomeViewTypes.h"
#include "ui/NumNotifySprite.h"
#include "ui/TopLayer.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/ProductSelectView.h"
#include "views/economy/ShopView.h"
#include "views/social/ChatLayer.h"
#include "views/social/FriendManager.h"
#include "views/social/VisitHomeMenuLayer.h"
#include "world/GridLayer.h"
#include "world/HomeContentLayer.h"
#include "world/OperateLayer.h"
#include "world/ShowCreateTime.h"

using namespace home_view;

namespace {

constexpr const char* kTapSound = "Menu_Tap.wav";
constexpr const char* kScreenshotSound = "Camera_Shot.mp3";
constexpr const char* kShopFrame = "ui/home/no.060001.png";
constexpr const char* kBackHomeFrame = "ui/home/001032.png";

constexpr int kContentZ = 1;
constexpr int kVisitHudZ = 1;
constexpr engine::Size kVisitHudSize{500, 200};
constexpr float kVisitHudDrop = 160;
constexpr int kBadgeZ = 10;
constexpr engine::Point kShopBadgeAt{72, 72};
constexpr engine::Point kFriendBadgeAt{156, 72};
constexpr float kCapDrop = 5;
// The chat exchange's hook runs every "userDymanicSeconds" seconds, or every 10 when the setting is not
// above 0 or is 3600.
constexpr int kDefaultDynamicSeconds = 10;
constexpr int kDynamicNever = 3600;
constexpr const char* kDynamicKey = "updateDymanic";

// The pieces that hide while visiting, and the ones that move up by the visit offset.
constexpr int kHiddenWhileVisiting[] = {kExpBar,   kExpBarCap, kPlayerPanel, kLevelLabel,
                                        kExpLabel, kHeadFrame, kHeadImage,   kLevelBadge};
constexpr int kRaisedWhileVisiting[] = {kGranaryPanel,   kGranaryBar,      kGranaryLabel,
                                        kGranaryButton,  kWarehousePanel,  kWarehouseBar,
                                        kWarehouseLabel, kWarehouseButton, kSettingsButton};

std::string fraction(int have, int of) {
    return std::to_string(have) + "/" + std::to_string(of);
}

// have / of between 0 and 1; 0 without a positive whole to divide by.
float fillOf(int have, int of) {
    // With 150 of 200 the result is 0.75, 250 of 200 is cut to 1, and a negative amount gives 0.
    // The casts come before the division, as whole-number division would give 0 for a part-full
    // store.
    if (of < 1)
        return 0;
    const float fill = static_cast<float>(have) / static_cast<float>(of);
    return fill < 0 ? 0 : fill > 1 ? 1 : fill;
}

// Counters come as two label classes with no shared text setter used here, so the class is tested
// at run time. A null label or another kind of node is ignored, which lets callers pass a failed
// lookup straight in.
void setText(engine::Node* label, const std::string& text) {
    if (auto* digits = dynamic_cast<engine::LabelAtlas*>(label))
        digits->setString(text);
    else if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label))
        ttf->setString(text);
}

// The box of a node in screen points.
engine::Rect worldBox(const engine::Node* node) {
    // A bounding box is expressed in the parent's space, so it is the parent's transform that
    // takes it to the screen. A node without a parent has its box returned as it is.
    const engine::Node* parent = node->getParent();
    return parent ? parent->nodeToWorldTransform().applyToRect(node->boundingBox()) : node->boundingBox();
}

// Like the box, a position belongs to the parent's space. A null or detached node gives a default
// point rather than an error.
engine::Point worldPosition(const engine::Node* node) {
    const engine::Node* parent = node ? node->getParent() : nullptr;
    return parent ? parent->convertToWorldSpace(node->getPosition()) : engine::Point();
}

// A piece of the HUD by tag: the container's, else the sheet batch's.
engine::Node* pieceOf(engine::Node* content, int tag) {
    // The container is searched first, so if a tag existed in both places its direct child would
    // win.
    if (engine::Node* piece = content->getChildByTag(tag))
        return piece;
    engine::Node* batch = content->getChildByTag(kBatch);
    return batch ? batch->getChildByTag(tag) : nullptr;
}

// The touch is converted into the parent's space to match the bounding box. Only the button's own
// visible flag is checked, so hiding a button, as the level gates do, also stops it from taking
// touches.
bool isUnder(const engine::Node* button, engine::Touch* touch) {
    const engine::Node* parent = button->getParent();
    return button->isVisible() && parent &&
           button->boundingBox().containsPoint(parent->convertTouchToNodeSpace(touch));
}

}  // namespace

HomeLayer::HomeLayer()
    : gainQueue_(engine::retained(engine::Array::create())),
      spendQueue_(engine::retained(engine::Array::create())),
      lastGainTime_(-std::numeric_limits<double>::infinity()),
      lastSpendTime_(-std::numeric_limits<double>::infinity()) {
    observe("PLAYER_INFO_CHANGE", &HomeLayer::playerInfoChange);
    observe("SHOW_SHOP_VIEW", &HomeLayer::showShopView);
    observe("VISIT_OTHER_CITY_SUCC", &HomeLayer::visitOtherCitySucc);
    observe("BACK_TO_HOME_SUCC", &HomeLayer::backToHome);
}

HomeLayer::~HomeLayer() {
    // The observers hold a bare pointer to this layer, so they must go before the object does. The
    // releases that follow balance the retained arrays made in the constructor and init.
    engine::NotificationCenter::getInstance()->removeAllObservers(static_cast<engine::Ref*>(this));
    engine::releaseAndClear(gainQueue_);
    engine::releaseAndClear(spendQueue_);
    engine::releaseAndClear(chatList_);
    engine::releaseAndClear(eventList_);
    engine::releaseAndClear(buttons_);
}

// Binds a member function to a notification, registered under this object so that the destructor
// can remove the lot in one call. The handler receives the notification's object, which may be
// null.
void HomeLayer::observe(const char* name, void (HomeLayer::*handler)(engine::Ref*)) {
    engine::NotificationCenter::getInstance()->addObserver(
        static_cast<engine::Ref*>(this), [this, handler](engine::Ref* object) { (this->*handler)(object); },
        name, nullptr);
}

bool HomeLayer::init() {
    if (!CustomerLayer::init())
        return false;
    content_ = HomeContentLayer::create();
    addChild(content_, kContentZ);
    // Without cascading, the pieces outside the batch would keep their full opacity while the
    // container fades.
    content_->setCascadeOpacityEnabled(true);
    // Must exist before the view is created, which receives this array, and before any touch,
    // since the hit test reads its count without a null check.
    buttons_ = engine::retained(engine::Array::create());
    // May stay null when there is no game view yet, so later uses test it.
    top_ = GameView::exists() ? GameView::getInstance()->getTopLayer() : nullptr;

    visitLayer_ = VisitHomeMenuLayer::create(getTouchPriority());
    if (visitLayer_) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        content_->addChild(visitLayer_, kVisitHudZ);
        // Makes the anchor set next count for positioning. The panel is then centred across the
        // screen by its bottom edge: on a 960 by 640 visible area it is placed at (480, 480), and
        // its 200 points of height reach 40 past the top.
        visitLayer_->ignoreAnchorPointForPosition(false);
        visitLayer_->setAnchorPoint({0.5f, 0});
        visitLayer_->setContentSize(kVisitHudSize);
        visitLayer_->setPosition(visible.width * 0.5f, visible.height - kVisitHudDrop);
    }

    ViewCreateHelper::createHomeView(content_, buttons_);
    // The head frame acts as a button too. It goes in last, so a button listed earlier wins where
    // their boxes overlap. Touch code casts each entry to CustomerSprite unchecked, so nothing
    // else may be put in this list.
    if (engine::Node* head = content_->getChildByTag(kHeadFrame))
        buttons_->addObject(head);
    // Both calls look pieces up by tag and so have to follow the creation of the view. The targets
    // are taken while the pieces stand at their home positions, before a visit can raise them.
    findPieces();
    takeTargets();
    chatList_ = engine::retained(engine::Array::create());
    eventList_ = engine::retained(engine::Array::create());

    shopBadge_ = NumNotifySprite::create(0);
    if (shopBadge_) {
        shopBadge_->setPosition(kShopBadgeAt);
        content_->addChild(shopBadge_, kBadgeZ);
    }
    friendBadge_ = NumNotifySprite::create(0);
    if (friendBadge_) {
        friendBadge_->setPosition(kFriendBadgeAt);
        content_->addChild(friendBadge_, kBadgeZ);
    }

    const SystemConfig* settings = GameData::getSystemConfig();
    int dynamicSeconds = settings ? settings->userDymanicSeconds : 0;
    if (dynamicSeconds <= 0 || dynamicSeconds == kDynamicNever)
        dynamicSeconds = kDefaultDynamicSeconds;
    schedule([this](float dt) { updateDymanic(dt); }, static_cast<float>(dynamicSeconds), kDynamicKey);

    // Gives the counters their first values without waiting for a notification; if there is no
    // player yet, it leaves them blank.
    playerInfoChange(nullptr);
    return true;
}

// Keeps the pieces that are rescaled or changed on counter updates, to spare repeated lookups. Any
// of them may be null, and their users check for that.
void HomeLayer::findPieces() {
    engine::Node* batch = content_->getChildByTag(kBatch);
    auto inBatch = [batch](int tag) { return batch ? batch->getChildByTag(tag) : nullptr; };
    expBar_ = inBatch(kExpBar);
    expBarCap_ = inBatch(kExpBarCap);
    granaryBar_ = inBatch(kGranaryBar);
    warehouseBar_ = inBatch(kWarehouseBar);
    headImage_ = content_->getChildByTag(kHeadImage);
}

CustomerSprite* HomeLayer::buttonAtIndex(int index) const {
    // Accepting an index out of range lets callers pass the hit test's -1 directly and get null
    // back.
    if (index < 0 || index >= static_cast<int>(buttons_->count()))
        return nullptr;
    return static_cast<CustomerSprite*>(buttons_->objectAtIndex(static_cast<std::size_t>(index)));
}

void HomeLayer::takeTargets() {
    // The offset is added after conversion, so it is in screen points and is not scaled with the
    // HUD. A missing piece leaves a default point as its target.
    auto at = [this](int tag, engine::Point offset) {
        engine::Node* piece = pieceOf(content_, tag);
        return piece ? worldPosition(piece) + offset : engine::Point();
    };
    targets_.gold = at(kBuyGoldButton, {});
    targets_.money = at(kBuyMoneyButton, {});
    targets_.experience = at(kHeadFrame, {50, 0});
    targets_.granary = at(kGranaryButton, {50, 0});
    targets_.warehouse = at(kWarehouseButton, {50, 0});
    targets_.other = at(kVoucherButton, {5, 20});
    targets_.building = at(kShopButton, {50, 0});
}

// --- Counters ---------------------------------------------------------------------------------------

void HomeLayer::playerInfoChange(engine::Ref* /*object*/) {
    if (GameData::exists() && GameData::getInstance()->getPlayer())
        showCounters();
    else
        showNoCounters();
    // Filling the counters can make the head visible again, so a change that arrives during a
    // visit has to hide it once more.
    if (headImage_ && GameData::exists() && GameData::getInstance()->isInVisit())
        headImage_->setVisible(false);
}

void HomeLayer::showCounters() {
    mox::Player* player = GameData::getInstance()->getPlayer();
    const int next = player->getNextExp();
    // Room for any int with its sign and terminator. Level 7 is shown as "07" and level 12 as
    // "12".
    char level[16];
    std::snprintf(level, sizeof level, "%02d", player->level);
    setText(pieceOf(content_, kLevelLabel), level);
    engine::Node* expLabel = pieceOf(content_, kExpLabel);
    setText(expLabel, fraction(player->exp, next));

    showExpFill(fillOf(player->exp, next));

    setText(pieceOf(content_, kGoldLabel), std::to_string(player->gold));
    setText(pieceOf(content_, kMoneyLabel), std::to_string(player->money));
    const int foods = player->foodsCount(), foodsMax = player->foodsMax();
    const int goods = player->goodsCount(), goodsMax = player->goodsMax();
    engine::Node* granaryLabel = pieceOf(content_, kGranaryLabel);
    engine::Node* warehouseLabel = pieceOf(content_, kWarehouseLabel);
    setText(granaryLabel, fraction(foods, foodsMax));
    setText(warehouseLabel, fraction(goods, goodsMax));
    // The width depends on the text, so the labels are shrunk only after their new strings are
    // set.
    if (granaryLabel)
        ViewCreateHelper::shrinkToWidth(granaryLabel, kStoreLabelWidth);
    if (warehouseLabel)
        ViewCreateHelper::shrinkToWidth(warehouseLabel, kStoreLabelWidth);
    if (expLabel)
        ViewCreateHelper::shrinkToWidth(expLabel, kExpLabelWidth);
    // The bars are scaled by the clamped fill, so a store above its limit, such as 120 of 100,
    // draws as exactly full while its label still reads 120/100.
    if (granaryBar_)
        granaryBar_->setScaleX(fillOf(foods, foodsMax));
    if (warehouseBar_)
        warehouseBar_->setScaleX(fillOf(goods, goodsMax));

    // Records the figures the labels now carry. The path without a player sets the same fields to
    // 0, so they stay in step with what is on screen.
    shownExp_ = player->exp;
    shownGold_ = player->gold;
    shownMoney_ = player->money;
    shownFoods_ = foods;
    shownGoods_ = goods;

    // Both buttons are re-evaluated on each update, so reaching the required level reveals them
    // without rebuilding the HUD.
    if (engine::Node* friends = pieceOf(content_, kFriendsButton))
        friends->setVisible(player->level >= kFriendsLevel);
    if (engine::Node* paper = pieceOf(content_, kPaperButton))
        paper->setVisible(player->level >= kPaperLevel);

    if (auto* head = dynamic_cast<engine::Sprite*>(headImage_)) {
        const std::string image = player->getHeadImage(player->imageId);
        // An empty image name or a failed load gives null. The head is then hidden, so the picture
        // of an earlier player or image cannot remain on screen.
        engine::Texture2D* texture = image.empty() ? nullptr : zelkGetTexture(image);
        if (texture) {
            head->setTexture(texture);
            // Fitting follows the texture change because the scale needed depends on the new
            // picture's size.
            ViewCreateHelper::fitTo(head, kHeadImageWidth, kHeadImageHeight);
        }
        head->setVisible(texture != nullptr);
    }
}

// The experience bar scaled to the fill, its end cap riding its end.
void HomeLayer::showExpFill(float fill) {
    if (!expBar_)
        return;
    expBar_->setScaleX(fill);
    if (expBarCap_) {
        // Scaling does not change the content size, so the drawn length is width times fill. For a
        // bar 200 wide at 0.75 and a cap 10 wide, the cap goes 150 - 5 = 145 to the right of the
        // bar's position.
        const float end = expBar_->getContentSize().width * fill - expBarCap_->getContentSize().width * 0.5f;
        expBarCap_->setPosition(expBar_->getPosition() + engine::Point(end, kCapDrop));
    }
}

// Before log-in there is nobody to show: empty counters and bars, no head, no level-gated buttons.
void HomeLayer::showNoCounters() {
    for (int tag : {kLevelLabel, kExpLabel, kGoldLabel, kMoneyLabel, kGranaryLabel, kWarehouseLabel})
        setText(pieceOf(content_, tag), "");
    showExpFill(0);
    for (engine::Node* bar : {granaryBar_, warehouseBar_}) {
        if (bar)
            bar->setScaleX(0);
    }
    if (headImage_)
        headImage_->setVisible(false);
    for (int tag : {kFriendsButton, kPaperButton}) {
        if (engine::Node* button = pieceOf(content_, tag))
            button->setVisible(false);
    }
    shownExp_ = shownGold_ = shownMoney_ = shownFoods_ = shownGoods_ = 0;
}

// --- Buttons ----------------------------------------------------------------------------------------

void HomeLayer::btnSelect(int tag) {
    // While a tutorial sub-stage is running, taps are dropped before the sound plays or any window
    // opens.
    if (TutoLayerSeam::get()->subStage > 0)
        return;
    AudioManager::getInstance()->addSoundToList(kTapSound);
    GameData* data = GameData::getInstance();
    WindowManager* windows = WindowManager::getInstance();
    switch (tag) {
        case kHeadFrame: {
            const SystemConfig* settings = GameData::getSystemConfig();
            mox::Player* player = data->getPlayer();
            if (settings && settings->showPlayerDetail > 0 && player)
                windows->showPlayerDetailWindow(player->accountName());
            break;
        }
        case kGranaryButton:
            windows->showCapacityInfo(1);
            break;
        case kWarehouseButton:
            windows->showCapacityInfo(2);
            break;
        case kSettingsButton:
            windows->showSettingView(1);
            break;
        case kChatButton:
            openChatLayer();
            break;
        // One button has two jobs: during a visit it leads back home, and at home it opens the
        // shop. Its picture is swapped to match when a visit starts or ends.
        case kShopButton:
            if (data->isInVisit()) {
                FriendManager::getInstance()->backToHomeAction();
            } else {
                // Cleared before the shop opens, so a tile left by an earlier use does not carry
                // over into this one.
                data->animalBuildTileX = 0;
                data->animalBuildTileY = 0;
                showShopView(nullptr);
            }
            break;
        case kPaperButton:
            windows->showPaperWindow();
            break;
        case kFriendsButton:
            windows->showFriendInfoWindow();
            break;
        case kScreenshotButton: {
            const engine::Director* director = engine::Director::getInstance();
            // The whole second becomes the file name, so a clock reading of 1234.7 saves
            // "1234.jpg". The rectangle covers just the visible part of the design area.
            const auto seconds = static_cast<long long>(data->secondNow());
            data->saveScreenImage(engine::Rect(director->getVisibleOrigin(), director->getVisibleSize()),
                                  std::to_string(seconds) + ".jpg", false);
            AudioManager::getInstance()->addSoundToList(kScreenshotSound);
            break;
        }
        case kBuyGoldButton:
            windows->showBuyGoldWindows();
            break;
        case kBuyMoneyButton:
            windows->showBuyMoneyWindows();
            break;
        case kVoucherButton:
            windows->showMyLiJuanWindow();
            break;
        case kAdvertButton:
            windows->showAdView();
            break;
        default:
            break;
    }
}

engine::Rect HomeLayer::screenBoxOf(int tag) const {
    // The box is computed on each call, so it follows a button raised during a visit. A missing
    // button gives a default rectangle, and a hidden one still reports its box.
    engine::Node* button = pieceOf(content_, tag);
    return button ? worldBox(button) : engine::Rect();
}

engine::Rect HomeLayer::getShopBtnArea() const {
    return screenBoxOf(kShopButton);
}

engine::Rect HomeLayer::getChargeBtnArea() const {
    return screenBoxOf(kPaperButton);
}

engine::Rect HomeLayer::getSettingBtnArea() const {
    return screenBoxOf(kSettingsButton);
}

engine::Rect HomeLayer::getFriendBtnArea() const {
    return screenBoxOf(kFriendsButton);
}

// --- Touch ------------------------------------------------------------------------------------------

void HomeLayer::registerTouch() {
    // The last argument swallows touches: one that begins on a HUD button is not passed on to
    // delegates served later, so the map beneath does not react as well.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kButtonsPriority, true);
}

int HomeLayer::buttonAt(engine::Touch* touch) const {
    // The first match in list order wins, whatever the drawing order; -1 means no button was hit.
    for (std::size_t i = 0; i < buttons_->count(); ++i) {
        if (isUnder(static_cast<CustomerSprite*>(buttons_->objectAtIndex(i)), touch))
            return static_cast<int>(i);
    }
    return -1;
}

bool HomeLayer::touchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    pressed_ = buttonAt(touch);
    // Refusing the touch leaves it to other delegates, and this layer gets no further events for
    // it.
    if (pressed_ < 0)
        return false;
    buttonAtIndex(pressed_)->selected();
    return true;
}

void HomeLayer::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    CustomerSprite* pressed = buttonAtIndex(pressed_);
    // While the finger stays on the same button nothing changes. Once it leaves, the highlight is
    // dropped and passed to whichever button now lies under it, so a finger can slide off one
    // button and onto another.
    if (pressed && isUnder(pressed, touch))
        return;
    if (pressed)
        pressed->unselected();
    pressed_ = buttonAt(touch);
    if (CustomerSprite* now = buttonAtIndex(pressed_))
        now->selected();
}

void HomeLayer::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    engine::RefPtr<HomeLayer> keep(this);  // a button's action may take the home screen down
    if (CustomerSprite* pressed = buttonAtIndex(pressed_))
        pressed->unselected();
    // The press state is cleared before the action runs, so an action that opens a window leaves
    // no button marked as pressed.
    pressed_ = -1;
    // What counts is the button under the finger when it lifts, not the one first pressed. Lifting
    // over empty space does nothing.
    if (CustomerSprite* button = buttonAtIndex(buttonAt(touch)))
        btnSelect(button->getTag());
}

void HomeLayer::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}

namespace {

// Removes a panel and forgets it; a panel closing itself from its own callback lives to the end of the
// frame.
template <typename Panel>
void closeAtFrameEnd(engine::RefPtr<Panel>& held) {
    // Moving the reference out first empties the field, so a nested call made during removal finds
    // nothing left to close. An empty field skips the block, which makes closing twice harmless.
    if (engine::RefPtr<Panel> closing = std::move(held)) {
        // The extra reference is handed to the autorelease pool, which drops it later. Without it,
        // losing the parent's reference and this local one could delete a panel whose own method
        // is still on the call stack.
        closing->retain();
        closing->autorelease();
        closing->removeFromParent();
    }
}

}  // namespace

// --- Panels -----------------------------------------------------------------------------------------

ShopView* HomeLayer::getShopView() const {
    // A panel that removed itself from the tree may still be held by the field. Testing for a
    // parent makes it count as closed, and the getters for the other panels follow the same rule.
    return shop_ && shop_->getParent() ? shop_.get() : nullptr;
}

OperateLayer* HomeLayer::getOperateLayer() const {
    return operate_ && operate_->getParent() ? operate_.get() : nullptr;
}

ShowCreateTime* HomeLayer::getCreateTimeView() const {
    return createTime_ && createTime_->getParent() ? createTime_.get() : nullptr;
}

ProductSelectView* HomeLayer::getProductView() const {
    return productView_ && productView_->getParent() ? productView_.get() : nullptr;
}

ChatLayer* HomeLayer::getChatLayer() const {
    return chat_ && chat_->getParent() ? chat_.get() : nullptr;
}

void HomeLayer::enterNormalMode() {
    // Does nothing without a game view or grid, so the panels can call it unconditionally.
    if (mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr)
        grid->enterNormalMode();
}

void HomeLayer::closeShop() {
    // The shop hands its drag to the map, which closes it from inside the shop's own touch.
    closeAtFrameEnd(shop_);
}

void HomeLayer::closeOperateLayer() {
    // The overlay may be closing itself from its own touch: it lives to the end of the frame.
    closeAtFrameEnd(operate_);
}

void HomeLayer::closeProductView() {
    // The panel may be closing itself from its own touch or button: it lives to the end of the frame.
    closeAtFrameEnd(productView_);
}

void HomeLayer::showShopView(engine::Ref* object) {
    enterNormalMode();
    closeShop();
    // The dispatcher serves lower numbers first, so subtracting a step puts the panel ahead of
    // this layer's priority. The other panels do the same.
    ShopView* shop = ShopView::create(getTouchPriority() - kPanelStep);
    if (!shop)
        return;
    content_->addChild(shop, kShopZ);
    shop_ = shop;
    // A notification may carry the wanted id as an Integer, while the shop button passes null and
    // falls back on the stored focus. An Integer of 205 selects by that id; null with a focus of 0
    // opens tab 1.
    auto* asked = dynamic_cast<engine::Integer*>(object);
    const int id = asked ? asked->getValue() : GameData::getInstance()->shopFocus;
    if (id < 1)
        shop->tabselect(1, 0);
    else
        shop->tabSelectByCid(id);
}

// Clears all five panels so that the next one opens alone. Each closer accepts a panel that is not
// open. The shop and chat openers do not come through here and close only their own earlier copy.
void HomeLayer::hideChild() {
    closeShop();
    closeOperateLayer();
    showTimeClose();
    closeProductView();
    closeChatLayer();
}

void HomeLayer::showOperateLayer(BuildingLayer* layer, engine::Array* items, int mode) {
    // Must precede the assignment below, or the new overlay would itself be closed. If creation
    // then fails, no panel is left open.
    hideChild();
    OperateLayer* overlay = OperateLayer::create(getTouchPriority() - kPanelStep);
    if (!overlay)
        return;
    content_->addChild(overlay, kPanelZ);
    // Stored and attached before it is filled, so getOperateLayer already returns the overlay to
    // any code that its setup runs.
    operate_ = overlay;
    overlay->initWithBuildLayer(layer, items, mode);
    enterNormalMode();
}

void HomeLayer::showProductView(BuildingLayer* layer) {
    hideChild();
    ProductSelectView* view = ProductSelectView::create(getTouchPriority() - kPanelStep);
    if (!view)
        return;
    content_->addChild(view, kPanelZ);
    productView_ = view;
    view->initWithBuildLayer(layer);
    enterNormalMode();
}

void HomeLayer::showBuildCreateTime(BuildingLayer* layer) {
    openCreateTime(layer, false);
}

void HomeLayer::showExporeTime(BuildingLayer* layer) {
    openCreateTime(layer, true);
}

// Shared by the building and exploration timers, which differ only in how the bubble is filled.
// Here filling comes before attaching, so getCreateTimeView still returns null during that step.
void HomeLayer::openCreateTime(BuildingLayer* layer, bool exploration) {
    hideChild();
    ShowCreateTime* bubble = ShowCreateTime::create(getTouchPriority() - kPanelStep);
    if (!bubble)
        return;
    if (exploration)
        bubble->initWithExplore(layer);
    else
        bubble->initWithBuild(layer);
    content_->addChild(bubble, kPanelZ);
    createTime_ = bubble;
}

void HomeLayer::showTimeClose() {
    // The bubble may be closing itself from its own update: it lives to the end of the frame.
    closeAtFrameEnd(createTime_);
}

void HomeLayer::openChatLayer() {
    // Ensures there is one chat window at most. Other panels stay as they are, and the chat gets
    // its own depth and priority step.
    closeChatLayer();
    ChatLayer* chat = ChatLayer::create(getTouchPriority() - kChatStep);
    if (!chat)
        return;
    content_->addChild(chat, kChatZ);
    chat_ = chat;
    // The opening animation starts once the window is in the tree and held.
    chat->showWindowAni();
}

void HomeLayer::closeChatLayer() {
    // The chat window may be closing itself from its own touch: it lives to the end of the frame.
    closeAtFrameEnd(chat_);
}

// --- Visits -----------------------------------------------------------------------------------------

void HomeLayer::visitOtherCitySucc(engine::Ref* /*object*/) {
    CustomerSprite::homeFrame(kBackHomeFrame);
    emptyQueues();
    if (top_)
        top_->removeAllChildren();
    refreshVisitHud();
    // Going from one visited city straight to another sends this again without a return home. The
    // offset check keeps the pieces from being raised a second time.
    if (visitOffset_ == 0)
        setVisitPieces(true);
    for (NumNotifySprite* badge : {shopBadge_, friendBadge_}) {
        if (badge)
            badge->setVisible(false);
    }
}

void HomeLayer::refreshVisitHud() {
    if (visitLayer_)
        visitLayer_->visitPlayerInfoChange();
}

void HomeLayer::backToHome(engine::Ref* /*object*/) {
    CustomerSprite::homeFrame(kShopFrame);
    refreshVisitHud();
    // Lowers the pieces only if a visit had raised them, so a stray message at home cannot push
    // them down.
    if (visitOffset_ == kVisitOffset)
        setVisitPieces(false);
    if (top_)
        top_->startCalTime();
    // Runs after the pieces are restored, since that step shows the head image whether or not it
    // has a texture. Refilling the counters sets its visibility properly again.
    playerInfoChange(nullptr);
}

// The shift is relative to each piece's present height, so calls must alternate between true and
// false. With an offset of 40, a piece at height 30 goes to 70 and then back to 30; two calls with
// true would leave it at 110.
void HomeLayer::setVisitPieces(bool visiting) {
    visitOffset_ = visiting ? kVisitOffset : 0;
    if (auto* shop = dynamic_cast<engine::Sprite*>(pieceOf(content_, kShopButton)))
        shop->setDisplayFrame(CustomerSprite::homeFrame(visiting ? kBackHomeFrame : kShopFrame));
    for (int tag : kHiddenWhileVisiting) {
        if (engine::Node* piece = pieceOf(content_, tag))
            piece->setVisible(!visiting);
    }
    const float rise = visiting ? kVisitOffset : -kVisitOffset;
    for (int tag : kRaisedWhileVisiting) {
        if (engine::Node* piece = pieceOf(content_, tag))
            piece->setPositionY(piece->getPositionY() + rise);
    }
}

// --- Per frame --------------------------------------------------------------------------------------

void HomeLayer::tick(float dt) {
    // Going through the getters leaves out panels that are held but already detached from the
    // tree.
    if (OperateLayer* overlay = getOperateLayer())
        overlay->tick(dt);
    if (ProductSelectView* view = getProductView())
        view->tick(dt);
    playQueues();
    updateShown();
}

void HomeLayer::updateShown() {
    if (!GameData::exists())
        return;
    GameData* data = GameData::getInstance();
    // Starts from the present state, so when the player is neither visiting nor in the game the
    // HUD is left as it is.
    bool shown = shown_;
    if (data->isInVisit()) {
        shown = true;
        for (NumNotifySprite* badge : {shopBadge_, friendBadge_}) {
            if (badge)
                badge->setVisible(false);
        }
    } else if (data->isInGame) {
        // The top layer can ask for the HUD to be hidden, but a running tutorial sub-stage
        // overrides that and keeps it on screen.
        shown = !(top_ && top_->needHideHomeLayer()) || TutoLayerSeam::get()->subStage > 0;
        mox::Player* player = data->getPlayer();
        const int newBuildings = player ? player->getNewBuildCount(-1) : 0;
        const int requests = player ? player->getHasNewFriendAddReq() : 0;
        // Three new buildings show the shop badge with a 3, and a count of 0 hides it. Without a
        // player both counts are 0, so both badges disappear.
        for (auto [badge, count] : {std::pair{shopBadge_, newBuildings}, std::pair{friendBadge_, requests}}) {
            if (!badge)
                continue;
            badge->setVisible(count >= 1);
            if (count >= 1)
                badge->setNum(count);
        }
    }
    // This runs each frame, so a fade may start only on a change; otherwise it would restart
    // constantly and never finish.
    if (shown == shown_)
        return;
    shown_ = shown;
    // A quick change of state can arrive in the middle of a fade. Stopping the old one keeps two
    // actions from setting the opacity against each other.
    content_->stopActionByTag(kFadeActionTag);
    engine::FiniteTimeAction* fade =
        shown ? static_cast<engine::FiniteTimeAction*>(engine::FadeIn::create(kFadeSeconds))
              : engine::FadeOut::create(kFadeSeconds);
    fade->setTag(kFadeActionTag);
    // The fade works by setting the container's opacity step by step, and its override passes each
    // value on to the batch's sprites.
    content_->runAction(fade);
}
