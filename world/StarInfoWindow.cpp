/*
 * Shows a building's star level in a window: lit stars, the progress to the next star, the effect
 * of each star, and a button that buys the next star. initWithBuild() builds the panel once and
 * then fills it through refreshView(), which runs again after a purchase that leaves the window
 * open. The panel's pieces are mostly found again by tag, so building and refreshing must agree on
 * the tags. Pressing an effect shows a tip with its description, and releasing it or ending the
 * touch takes the tip away.
 */
#include "world/StarInfoWindow.h"

#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/Player.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerProgress.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

constexpr const char* kTapSound = "Menu_Tap.wav";
constexpr int kStars = 3;
// Pieces of the shared builders, by their tags.
constexpr int kBuyButtonTag = 1;
// Tags need to be unique only under one parent: 100 is the price on the buy button and also the
// name in the progress bar's layer.
constexpr int kPriceTag = 100;
constexpr int kBuyTextTag = 101;
constexpr int kBarTag = 1;
constexpr int kBarNameTag = 100;
constexpr int kBarTextTag = 101;
constexpr int kEffectStarsTag = 200;
constexpr int kEffectTextTag = 101;
constexpr int kEffectIconTag = 102;
constexpr int kEffectPictureTag = 103;

const engine::Size kFrameSize(440, 282);
const engine::Rect kInnerRect(15, 24, 410, 215);
const engine::Point kClosePosition(404, 243);
const engine::Point kIconAt(34, 120);
constexpr float kIconSide = 100;
const engine::Point kBuyAt(151, 115);
const engine::Point kProgressAt(153, 190);
const engine::Point kStarsAt(301, 193);
// Place of the first effect button; the others follow to its right, kEffectGap apart.
const engine::Point kFirstEffectAt(20, 30);
constexpr float kEffectGap = 5;
constexpr float kBarTextWidth = 110;
constexpr float kBuyTextWidth = 150;
// The effect ids of the star rows: 1 gold bonus, 2 experience bonus, others time cut.
constexpr int kGoldEffect = 1;
constexpr int kExpEffect = 2;
constexpr const char* kBonusPicture = "ui/dialog/011022.png";
constexpr const char* kExpPicture = "ui/dialog/004024.png";
constexpr const char* kTimePicture = "ui/dialog/004025.png";
constexpr const char* kGoldPicture = "var/item/1.png";
// The effect description tip.
constexpr const char* kTipBack = "ui/dialog/002004.png";
const engine::Size kTipSize(150, 100);
const engine::Size kTipText(140, 100);
const engine::Point kTipTextAt(5, 0);
constexpr float kTipFontSize = 12;
// Above the panel's other pieces added here, which stand at 1, so the tip is not covered by them.
constexpr int kTipZ = 100;

// Swaps the picture of a tagged sprite. An empty name, a texture that does not load or a missing
// sprite leaves the old picture in place. The parent must not be null.
void setPicture(engine::Node* parent, int tag, const std::string& file) {
    auto* sprite = dynamic_cast<engine::Sprite*>(parent->getChildByTag(tag));
    engine::Texture2D* texture = file.empty() ? nullptr : engine::TextureCache::getInstance().addImage(file);
    if (!sprite || !texture)
        return;
    // The picture keeps the box it was fitted into.
    const engine::Size box(sprite->getContentSize().width * sprite->getScaleX(),
                           sprite->getContentSize().height * sprite->getScaleY());
    // The box was measured before this line because the new texture changes the sprite's size. A
    // sprite 50 wide at scale 2 gives a box of 100, and a new picture 200 wide is fitted into that
    // same box.
    sprite->setTexture(texture);
    sprite->setTextureRect(engine::Rect(engine::Point(), texture->getContentSize()));
    ViewCreateHelper::fitTo(sprite, box.width, box.height);
}

}  // namespace

StarInfoWindow::StarInfoWindow() = default;
StarInfoWindow::~StarInfoWindow() = default;

// Can be called again for another building: the panel is kept and just its contents change.
// Without a building the empty panel still opens, since refreshView returns early.
void StarInfoWindow::initWithBuild(BuildingLayer* layer) {
    layer_ = layer;
    building_ = layer ? layer->getBuilding() : nullptr;
    buildPanel();
    refreshView();
}

// Creates the pieces and their tags without reading the building; what depends on it is filled in
// by refreshView. The guard keeps a second call from adding a second panel.
void StarInfoWindow::buildPanel() {
    if (panel_)
        return;
    panel_ = engine::Layer::create();
    panel_->setContentSize({kPanelWidth, kPanelHeight});
    std::vector<engine::MenuItem*> items;
    ViewCreateHelper::createCommandDilaog(panel_, engine::menuSelector(this, &StarInfoWindow::menuCallback),
                                          items, kFrameSize, {}, kInnerRect, kClosePosition);
    // A first title, replaced by the building's name in refreshView when the building has a
    // configuration row.
    setLabelText(panel_->getChildByTag(ViewCreateHelper::kTitleTag), getLocalizedString("setting", "设置"));
    engine::Menu* closeMenu = engine::Menu::createWithItems(items);
    closeMenu->setPosition(0, 0);
    panel_->addChild(closeMenu, 1);

    // The picture is a placeholder for setPicture to replace. If it cannot be made, a plain sprite
    // takes its place, so that the calls below have an object and kIconTag has a node.
    CustomerSprite* icon = CustomerSprite::create("defaultImage.png");
    if (!icon)
        icon = CustomerSprite::create();
    ViewCreateHelper::fitTo(icon, kIconSide, kIconSide);
    icon->setAnchorPoint({0, 0});
    icon->setPosition(kIconAt);
    panel_->addChild(icon, 1, kIconTag);

    engine::Layer* buy = ViewCreateHelper::createBtnWithMoneyAndIconAndDesc(
        engine::menuSelector(this, &StarInfoWindow::speedMenuCallback));
    buy->setPosition(kBuyAt);
    panel_->addChild(buy, 1, kBuyTag);
    if (engine::Node* menu = buy->getChildByTag(ViewCreateHelper::kMenuTag)) {
        if (auto* button = dynamic_cast<MenuItemSingleImage*>(menu->getChildByTag(kBuyButtonTag))) {
            // The confirmation setting is read when the panel is built; refreshView does not read
            // it again.
            button->setNeedSecondConfirm(GameData::getInstance()->needSecondConfirm());
            priceLabel_ = button->getChildByTag(kPriceTag);
        }
    }

    progress_ = ViewCreateHelper::createProgressWithLabel();
    progress_->setPosition(kProgressAt);
    panel_->addChild(progress_, 1, kProgressTag);

    engine::Layer* stars = ViewCreateHelper::createThreeStarLayer(39);
    stars->setPosition(kStarsAt);
    panel_->addChild(stars, 1, kStarsTag);

    // The buttons are laid out by their own widths: with a width of 130 they start at 20, 155 and
    // 290. Their tags run from kFirstEffectTag upward, and starCallback works out the star number
    // from them.
    std::vector<engine::MenuItem*> effects;
    float x = kFirstEffectAt.x;
    for (int i = 0; i < kStars; ++i) {
        engine::MenuItem* effect = ViewCreateHelper::createEffectLayer({});
        effect->setPosition(x, kFirstEffectAt.y);
        effect->setTag(kFirstEffectTag + i);
        // The status callback is used instead of a tap callback because the tip has to follow both
        // the press and the release.
        if (auto* button = dynamic_cast<MenuItemSingleImage*>(effect))
            button->setMenuItemStatusChangeSelector(
                [this](MenuItemSingleImage* item, int state) { starCallback(item, state); });
        x += effect->getContentSize().width + kEffectGap;
        effects.push_back(effect);
    }
    engine::Menu* effectMenu = engine::Menu::createWithItems(effects);
    // At the panel's origin, the menu's coordinates equal the panel's; starCallback relies on this
    // when it places the tip.
    effectMenu->setPosition(0, 0);
    panel_->addChild(effectMenu, 1, kEffectMenuTag);

    window_panel::centre(this, panel_, {kPanelWidth, kPanelHeight});
}

int StarInfoWindow::starLevel() const {
    return building_ ? building_->curStarLevel(false) : 0;
}

// Gives 0 without a building or row. Level 0 is then not below the maximum, so the buy button and
// the progress bar would be hidden.
int StarInfoWindow::maxStar() const {
    BuildingConfig* row = building_ ? building_->getConfig() : nullptr;
    return row ? row->maxStar : 0;
}

// The row check also proves that building_ is set, which the set methods called below rely on.
// They are to be reached through here, not called on a window without a building.
void StarInfoWindow::refreshView() {
    BuildingConfig* row = building_ ? building_->getConfig() : nullptr;
    if (!panel_ || !row)
        return;
    setLabelText(panel_->getChildByTag(ViewCreateHelper::kTitleTag), row->getName());
    // Every menu of the window is served before the window's own claim.
    for (engine::Node* child : panel_->getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child))
            menu->setTouchPriority(getTouchPriority() - window_panel::kMenuPriorityOffset);
    }
    // The buy button's menu is a grandchild of the panel, so the loop over the panel's children
    // does not reach it.
    if (engine::Node* buy = panel_->getChildByTag(kBuyTag)) {
        if (auto* menu = dynamic_cast<engine::Menu*>(buy->getChildByTag(ViewCreateHelper::kMenuTag)))
            menu->setTouchPriority(getTouchPriority() - window_panel::kMenuPriorityOffset);
    }
    setEffectLayer();
    setBtnLayer();
    setTimeLayer();
    setStarLayer();
    setPicture(panel_, kIconTag, row->getIcon());
    setLabelText(priceLabel_, std::to_string(building_->getSpeedStarNeedMoney()));
}

// The star sprites carry the tags 1 to 3: at level 2, stars 1 and 2 are lit and 3 is not.
void StarInfoWindow::setStarLayer() {
    engine::Node* stars = panel_->getChildByTag(kStarsTag);
    const int level = starLevel();
    for (int i = 1; i <= kStars; ++i) {
        if (engine::Node* lit = stars ? stars->getChildByTag(i) : nullptr)
            lit->setVisible(level >= i);
    }
}

// Button i describes the effect of star i and shows i lit stars whatever the building's level; the
// level decides just whether the button is grey.
void StarInfoWindow::setEffectLayer() {
    engine::Node* menu = panel_->getChildByTag(kEffectMenuTag);
    BuildingConfig* row = building_->getConfig();
    const int level = starLevel();
    for (int i = 1; i <= kStars; ++i) {
        // Stars count from 1 but the tags from kFirstEffectTag, hence the - 1.
        auto* button =
            dynamic_cast<MenuItemSingleImage*>(menu ? menu->getChildByTag(kFirstEffectTag + i - 1) : nullptr);
        if (!button)
            continue;
        if (engine::Node* stars = button->getChildByTag(kEffectStarsTag)) {
            for (int s = 1; s <= kStars; ++s) {
                if (engine::Node* lit = stars->getChildByTag(s))
                    lit->setVisible(s <= i);
            }
        }
        const int id = building_->getStarEffId(i);
        const std::string value = std::to_string(building_->getStarEffValue(i));
        // The two bonuses are shown as gains and the rest as cuts: a value of 10 reads "+10%" for
        // gold or experience and "-10%" otherwise, where the building's own icon serves as the
        // second picture.
        if (id == kGoldEffect || id == kExpEffect) {
            setPicture(button, kEffectIconTag, id == kGoldEffect ? kGoldPicture : kExpPicture);
            setPicture(button, kEffectPictureTag, kBonusPicture);
            setLabelText(button->getChildByTag(kEffectTextTag), "+" + value + "%");
        } else {
            setPicture(button, kEffectIconTag, kTimePicture);
            setPicture(button, kEffectPictureTag, row->getIcon());
            setLabelText(button->getChildByTag(kEffectTextTag), "-" + value + "%");
        }
        // At level 1 the first button is in colour and the second and third are grey, as their
        // effects are not yet reached.
        button->setGray(level < i);
    }
}

// Compares the player's star experience for this building's cid with what the next level asks for.
// A missing player counts as 0.
void StarInfoWindow::setTimeLayer() {
    if (!progress_)
        return;
    const int level = starLevel();
    if (engine::Node* name = progress_->getChildByTag(kBarNameTag))
        name->setVisible(false);
    if (engine::Node* text = progress_->getChildByTag(kBarTextTag)) {
        // The text is set before it is shrunk, because the scale depends on the new text's width.
        setLabelText(text, building_->getCurShowStar());
        ViewCreateHelper::shrinkToWidth(text, kBarTextWidth);
    }
    if (auto* bar = dynamic_cast<CustomerProgress*>(progress_->getChildByTag(kBarTag))) {
        mox::Player* host = GameData::getInstance()->getPlayer();
        const int need = building_->getStarExp(level + 1);
        const int have = host ? host->getBuildStarExp(building_->cid) : 0;
        // No experience to reach shows the bar full.
        bar->setCurScale(need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f);
    }
    // At the highest star there is no next level to fill toward, so the bar filled above is
    // hidden.
    progress_->setVisible(level < maxStar());
}

void StarInfoWindow::setBtnLayer() {
    engine::Node* buy = panel_->getChildByTag(kBuyTag);
    if (!buy)
        return;
    if (engine::Node* menu = buy->getChildByTag(ViewCreateHelper::kMenuTag)) {
        if (engine::Node* button = menu->getChildByTag(kBuyButtonTag)) {
            if (engine::Node* text = button->getChildByTag(kBuyTextTag)) {
                setLabelText(text, getLocalizedString("getStarByMoney", "获取下一颗星星"));
                ViewCreateHelper::shrinkToWidth(text, kBuyTextWidth);
            }
        }
    }
    // Uses the same test as the progress bar, so both vanish together once the last star is
    // reached.
    buy->setVisible(starLevel() < maxStar());
}

// Removes a tip that is still up first, so at most one stands. The text is laid out in a box 140
// wide, set 5 in from the left of the 150 wide back, which leaves equal margins.
void StarInfoWindow::showTip(const std::string& text, const engine::Point& at) {
    hideTip();
    tip_ = engine::Layer::create();
    tip_->setContentSize(kTipSize);
    // With the anchor in force and set to the middle of the lower edge, the tip stands centred on
    // the given point and extends upward from it.
    tip_->ignoreAnchorPointForPosition(false);
    tip_->setAnchorPoint({0.5f, 0});
    if (CustomerSprite* back = CustomerSprite::create(kTipBack)) {
        ViewCreateHelper::fitTo(back, kTipSize.width, kTipSize.height);
        back->setAnchorPoint({0, 0});
        tip_->addChild(back);
    }
    engine::LabelTTF* label =
        engine::LabelTTF::create(text, FONT_ZH_USE, kTipFontSize, kTipText, engine::TextHAlignment::Left,
                                 engine::TextVAlignment::Center);
    label->setAnchorPoint({0, 0});
    label->setPosition(kTipTextAt);
    tip_->addChild(label);
    tip_->setPosition(at);
    panel_->addChild(tip_, kTipZ);
}

// Can be called with no tip showing. The pointer is cleared after the removal, so the several
// paths that hide a tip do not remove it twice.
void StarInfoWindow::hideTip() {
    if (tip_) {
        tip_->removeFromParent();
        tip_ = nullptr;
    }
}

// Accepts just the three effect tags. The pressed state shows the tip and other states take it
// down, so sliding off the button hides it as soon as its status changes.
void StarInfoWindow::starCallback(MenuItemSingleImage* item, int state) {
    const int tag = item ? item->getTag() : -1;
    if (tag < kFirstEffectTag || tag >= kFirstEffectTag + kStars || !building_)
        return;
    if (state == MenuItemSingleImage::kStatusPressed) {
        BuildingConfig* row = building_->getConfig();
        // The middle of the box's upper edge becomes the tip's foot, so the tip appears directly
        // above the pressed button.
        const engine::Rect box = item->boundingBox();
        showTip(building_->getStarEffDesc(tag - kFirstEffectTag + 1, row ? row->getName() : std::string()),
                engine::Point(box.getMidX(), box.getMaxY()));
    } else {
        hideTip();
    }
}

void StarInfoWindow::speedMenuCallback(engine::Ref* /*sender*/) {
    AudioManager::getInstance()->addSoundToList(kTapSound);
    // removeFromParent may drop the last reference to the window, so it is held until the method
    // ends. Results other than kShort redraw the window, with the new level and price after a
    // purchase.
    engine::RefPtr<StarInfoWindow> self(this);
    // Short of premium money the purchase window opens in place of this one.
    if (BuildingManager::speedBuildStarAction(layer_.get()) == BuildingManager::kShort)
        removeFromParent();
    else
        refreshView();
}

// The tap sound is queued for any item, but only the close tag acts. Removal is the last step
// because the window may be gone afterwards.
void StarInfoWindow::menuCallback(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList(kTapSound);
    if (static_cast<engine::Node*>(sender)->getTag() == kCloseTag)
        removeFromParent();
}

// A touch that ends on the window itself also hides the tip, in case the effect button reported no
// change; the base class then handles the touch as usual.
void StarInfoWindow::touchEnded(engine::Touch* touch, engine::Event* event) {
    hideTip();
    CustomerLayer::touchEnded(touch, event);
}

// A cancelled touch brings no release, so the tip is taken down here as well.
void StarInfoWindow::touchCancelled(engine::Touch* touch, engine::Event* event) {
    hideTip();
    CustomerLayer::touchCancelled(touch, event);
}
