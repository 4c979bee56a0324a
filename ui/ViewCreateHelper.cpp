#include "ui/ViewCreateHelper.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/core/ActionInterval.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerProgress.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"

namespace {

constexpr const char* kFrameImage = "ui/dialog/002004.png";
constexpr const char* kInnerImage = "ui/dialog/002005.png";
constexpr const char* kCloseImage = "ui/util/001036.png";
constexpr engine::Size kFrameSize{440, 282};
constexpr engine::Rect kInnerRect{15, 40, 410, 190};
constexpr engine::Point kClosePosition{402, 243};
constexpr float kTitleX = 20;
constexpr float kTitleDrop = 24;

// A picture with its lower-left corner at the point; null when it cannot be read.
CustomerSprite* placed(engine::Node* parent, const char* image, engine::Point at, int z = 0, int tag = -1) {
    CustomerSprite* sprite = CustomerSprite::create(image);
    if (!sprite)
        return nullptr;
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at);
    parent->addChild(sprite, z, tag);
    return sprite;
}

// A bitmap-font label in the label font; a TTF label when that font cannot be read.
engine::Node* fntLabel(const std::string& text) {
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(text, LABEL_FNT_FILE))
        return label;
    return engine::LabelTTF::create(text, FONT_ZH_USE, 20);
}

engine::Layer* sizedLayer(engine::Size size) {
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(size);
    return layer;
}

engine::Size sizeOf(const engine::Node* node) {
    return node ? node->getContentSize() : engine::Size();
}

void addStretched(engine::Node* layer, const char* image, engine::Rect rect) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(image);
    if (!sprite)
        return;
    sprite->setPreferredSize(rect.size);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(rect.origin);
    layer->addChild(sprite);
}

// A bitmap-font label in the title font; a TTF label when that font cannot be read.
engine::Node* titleLabel(const std::string& text) {
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(text, TITLE_FNT_FILE))
        return label;
    return engine::LabelTTF::create(text, FONT_ZH_USE, 24);
}

}  // namespace

void ViewCreateHelper::fitTo(engine::Node* node, float w, float h) {
    const engine::Size size = node->getContentSize();
    if (size.width == 0 || size.height == 0)
        return;
    node->setScaleX(w / size.width);
    node->setScaleY(h / size.height);
}

void ViewCreateHelper::createCommandDialog(engine::Node* layer, int /*unused*/,
                                           const engine::MenuCallback& callback,
                                           std::vector<engine::MenuItem*>& items) {
    createCommandDilaog(layer, callback, items, kFrameSize, {}, kInnerRect, kClosePosition);
}

void ViewCreateHelper::createCommandDilaog(engine::Node* layer, const engine::MenuCallback& callback,
                                           std::vector<engine::MenuItem*>& items, engine::Size frameSize,
                                           engine::Rect /*titleRect*/, engine::Rect innerRect,
                                           engine::Point closePosition) {
    addStretched(layer, kFrameImage, {{0, 0}, frameSize});
    engine::Node* title = titleLabel(getLocalizedString("TITLE", "TITLE"));
    title->setAnchorPoint({0, 0});
    title->setPosition(kTitleX, frameSize.height - kTitleDrop);
    layer->addChild(title, 0, kTitleTag);
    if (innerRect.size.width > 0 && innerRect.size.height > 0)
        addStretched(layer, kInnerImage, innerRect);
    MenuItemSingleImage* close = MenuItemSingleImage::create(kCloseImage, callback);
    close->setAnchorPoint({0, 0});
    close->setPosition(closePosition);
    close->setTag(kCloseTag);
    items.push_back(close);
}

engine::Layer* ViewCreateHelper::createCapacityProgress() {
    engine::Layer* layer = sizedLayer({});
    CustomerSprite* back = placed(layer, "ui/dialog/004034a.png", {0, 0});
    layer->setContentSize(sizeOf(back));
    placed(layer, "ui/dialog/004034b.png", {11, 13});
    int tag = 1;
    for (float x : {20.f, 68.f, 117.f, 165.f})
        placed(layer, "ui/dialog/004034c.png", {x, 24}, 0, tag++);
    placed(layer, "ui/dialog/004034d.png", {0, 6}, 0, 10);
    return layer;
}

namespace {

constexpr const char* kSpeedUpImage = "ui/dialog/004010c.png";

// The speed-up button, asking for a second tap when the player's setting says so.
MenuItemSingleImage* speedUpButton(const engine::MenuCallback& callback) {
    MenuItemSingleImage* button = MenuItemSingleImage::create(kSpeedUpImage, callback);
    button->setNeedSecondConfirm(GameData::exists() && GameData::getInstance()->needSecondConfirm());
    button->setTag(1);
    return button;
}

NumWithIconLayer* moneyTag() {
    NumWithIconLayer* price = NumWithIconLayer::create();
    price->initForMoneyBG(0);
    return price;
}

}  // namespace

engine::Layer* ViewCreateHelper::createProductingLayer(const engine::MenuCallback& callback) {
    engine::Layer* layer = sizedLayer({300, 100});
    CustomerSprite* back = placed(layer, "ui/dialog/004010b.png", {0, 8});
    const engine::Size barSize = sizeOf(back);
    CustomerProgress* bar = CustomerProgress::create();
    bar->initWithImageByName("ui/dialog/004010a.png", 117);
    bar->setPosition(9, 16);
    bar->setCurScale(0);
    layer->addChild(bar, 0, 1);

    engine::Node* name = fntLabel("chicken");
    if (name->getContentSize().height > 0)
        name->setScale(26 / name->getContentSize().height);
    const engine::Size nameSize{name->getContentSize().width * name->getScaleX(), 26};
    const engine::Point nameAt(barSize.width / 2, barSize.height + nameSize.height / 2);
    if (engine::Scale9Sprite* nameBack = engine::Scale9Sprite::create("ui/common/labelBG.png")) {
        nameBack->setPreferredSize(nameSize);
        nameBack->setPosition(nameAt);
        layer->addChild(nameBack, 0, 102);
    }
    name->setPosition(nameAt);
    layer->addChild(name, 0, 100);

    engine::LabelTTF* time = engine::LabelTTF::create("12:12", FONT_ZH_USE, 18, {barSize.width, 0},
                                                      engine::TextHAlignment::Center);
    time->setColor({0, 0, 0});
    time->setAnchorPoint({0, 0});
    time->setPosition(0, 14);
    layer->addChild(time, 0, 101);

    MenuItemSingleImage* speedUp = speedUpButton(callback);
    const engine::Size buttonSize = speedUp->getContentSize();
    speedUp->setPosition(134 + buttonSize.width / 2, 3 + buttonSize.height / 2);
    engine::Menu* menu = engine::Menu::createWithItems({speedUp});
    menu->setPosition(0, 0);
    layer->addChild(menu, 0, kMenuTag);

    NumWithIconLayer* price = moneyTag();
    price->setPosition(184, 11);
    layer->addChild(price, 0, 3);
    return layer;
}

engine::Layer* ViewCreateHelper::createNeedMoneyWithSpeedBtnLayer(const engine::MenuCallback& callback) {
    engine::Layer* layer = sizedLayer({111, 50});
    MenuItemSingleImage* speedUp = speedUpButton(callback);
    speedUp->setAnchorPoint({0, 0});
    speedUp->setPosition(0, 0);
    engine::Menu* menu = engine::Menu::createWithItems({speedUp});
    menu->setPosition(0, 0);
    layer->addChild(menu, -1, kMenuTag);
    NumWithIconLayer* price = moneyTag();
    price->setPosition(50, 8);
    layer->addChild(price, 0, 100);
    return layer;
}

engine::Layer* ViewCreateHelper::createSelectProgress(engine::FiniteTimeAction* actions) {
    engine::Layer* layer = sizedLayer({406, 112});
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint({0, 0});
    layer->setScale(0.5f);
    layer->setRotation(-90);
    placed(layer, "ui/dialog/013008c.png", {26, 20});
    placed(layer, "ui/dialog/013008a.png", {0, 0}, 2);
    if (engine::Sprite* fill = CustomerSprite::create("ui/dialog/013008b.png")) {
        engine::ProgressTimer* bar = engine::ProgressTimer::create(fill);
        bar->setType(engine::ProgressTimer::Type::Bar);
        bar->setAnchorPoint({0, 0});
        bar->setPosition(26, 23);
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        layer->addChild(bar, 1);
        if (actions)
            bar->runAction(actions);
    }
    return layer;
}

engine::Layer* ViewCreateHelper::createBtnWithMoneyAndIconAndDesc(const engine::MenuCallback& callback) {
    MenuItemSingleImage* button = MenuItemSingleImage::create("ui/dialog/004023b.png", callback);
    const engine::Size size = button->getContentSize();
    button->setAnchorPoint({0, 0});
    button->setPosition(0, 0);
    button->setTag(1);
    for (auto [x, tag] : {std::pair{32.f, 100}, std::pair{180.f, 101}}) {
        engine::Node* digits = fntLabel("0000");
        digits->setPosition(x, size.height / 2);
        button->addChild(digits, 1, tag);
    }
    if (CustomerSprite* icon = CustomerSprite::create("var/item/2.png")) {
        fitTo(icon, 34, 34);
        icon->setPosition(83, 24);
        button->addChild(icon);
    }
    engine::Menu* menu = engine::Menu::createWithItems({button});
    menu->setPosition(0, 0);
    engine::Layer* layer = sizedLayer(size);
    layer->addChild(menu, 0, kMenuTag);
    return layer;
}

engine::Layer* ViewCreateHelper::createProgressWithLabel() {
    engine::Layer* layer = sizedLayer({});
    CustomerSprite* back = placed(layer, "ui/dialog/004010b.png", {0, 0});
    const engine::Size size = sizeOf(back);
    layer->setContentSize(size);
    CustomerProgress* bar = CustomerProgress::create();
    bar->initWithImageByName("ui/dialog/004010a.png", 117);
    bar->setPosition(9, 8);
    bar->setCurScale(1);
    layer->addChild(bar, 0, 1);
    engine::Node* name = fntLabel("name");
    name->setAnchorPoint({0.5f, 0});
    name->setPosition(size.width / 2, size.height);
    layer->addChild(name, 0, 100);
    engine::Node* time = fntLabel("time");
    time->setPosition(size.width / 2, size.height / 2);
    layer->addChild(time, 1, 101);
    return layer;
}

engine::Layer* ViewCreateHelper::createThreeStarLayer(int gap) {
    gap = std::max(gap, kMinStarGap);
    engine::Layer* layer = sizedLayer({2.f * gap + kMinStarGap, static_cast<float>(kMinStarGap)});
    for (int i = 0; i < 3; ++i) {
        const engine::Point at(static_cast<float>(i * gap), 0);
        placed(layer, "ui/dialog/004016b.png", at);
        placed(layer, "ui/dialog/004016a.png", at, 0, i + 1);
    }
    return layer;
}

engine::MenuItem* ViewCreateHelper::createEffectLayer(const engine::MenuCallback& callback) {
    MenuItemSingleImage* button = MenuItemSingleImage::create("ui/dialog/004023.png", callback);
    button->setAnchorPoint({0, 0});
    button->setPosition(0, 0);
    engine::Layer* stars = createThreeStarLayer(39);
    stars->ignoreAnchorPointForPosition(false);
    stars->setAnchorPoint({0, 0});
    stars->setPosition(7, 49);
    fitTo(stars, 64, 20);
    button->addChild(stars, 1, 200);
    for (auto [image, side, at, tag] : {std::tuple{"var/item/1.png", 36.f, engine::Point(19, 11), 102},
                                        std::tuple{"defaultImage.png", 58.f, engine::Point(62, 9), 103}}) {
        if (CustomerSprite* picture = CustomerSprite::create(image)) {
            fitTo(picture, side, side);
            picture->setAnchorPoint({0, 0});
            picture->setPosition(at);
            button->addChild(picture, 0, tag);
        }
    }
    engine::Node* text = fntLabel("+10%");
    text->setAnchorPoint({0.5f, 0});
    text->setPosition(40, 0);
    if (text->getContentSize().height > 0)
        text->setScale(16 / text->getContentSize().height);
    button->addChild(text, 0, 101);
    return button;
}

CustomerLabelAtlas* ViewCreateHelper::getLabelImage(const std::string& text, const std::string& atlasImage,
                                                    int glyphWidth, int glyphHeight, int firstChar) {
    return CustomerLabelAtlas::create(text, atlasImage, glyphWidth, glyphHeight, firstChar);
}
