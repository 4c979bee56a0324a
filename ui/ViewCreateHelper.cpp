/*
 * Builds ready-made groups of nodes for dialogs, progress bars, buttons and the home screen, and
 * leaves behavior to the caller through callbacks, actions and tags. Small helpers load a picture
 * or label, place it and cope with missing art, and the public builders combine them into a layer
 * or button that is returned, or into nodes added to the layer passed in. Placeholder texts such
 * as "12:12" give the labels a size until the caller finds them by tag and sets real values. The
 * home screen goes through a short-lived builder object, because its pieces share a sprite batch,
 * the screen corners and a list of buttons that has to be added last.
 */
#include "ui/ViewCreateHelper.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerProgress.h"
#include "ui/CustomerSprite.h"
#include "ui/HomeViewTypes.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"

namespace {

constexpr const char* kFrameImage = "ui/dialog/002004.png";
constexpr const char* kInnerImage = "ui/dialog/002005.png";
constexpr const char* kCloseImage = "ui/util/001036.png";
constexpr engine::Size kFrameSize{440, 282};
// Inside the 440 x 282 frame this panel spans x 15 to 425 and y 40 to 230, so both sides keep a
// margin of 15 and a strip of 52 stays free at the top for the title and the close button.
constexpr engine::Rect kInnerRect{15, 40, 410, 190};
constexpr engine::Point kClosePosition{402, 243};
constexpr float kTitleX = 20;
// Distance from the frame's top edge down to the title's lower edge: in the standard frame the
// title sits at y = 282 - 24 = 258.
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
    // The two label classes share only the node interface here, so callers receive a plain Node
    // and must not assume which class they hold when they change the text later.
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(text, LABEL_FNT_FILE))
        return label;
    return engine::LabelTTF::create(text, FONT_ZH_USE, 20);
}

// Gives the layer an explicit size, which callers can use for layout; pieces placed outside that
// size are still added.
engine::Layer* sizedLayer(engine::Size size) {
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(size);
    return layer;
}

// A null node counts as 0 x 0, so a builder whose background picture is missing can go on
// computing positions without a check of its own.
engine::Size sizeOf(const engine::Node* node) {
    return node ? node->getContentSize() : engine::Size();
}

}  // namespace

void ViewCreateHelper::addStretched(engine::Node* layer, const char* image, engine::Rect rect) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(image);
    if (!sprite)
        return;
    sprite->setPreferredSize(rect.size);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(rect.origin);
    layer->addChild(sprite);
}

engine::Node* ViewCreateHelper::titleLabel(const std::string& text) {
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(text, TITLE_FNT_FILE))
        return label;
    return engine::LabelTTF::create(text, FONT_ZH_USE, 24);
}

// The factors come from the unscaled content size, so calling this twice does not compound the
// scale. Width and height are scaled independently and the proportions may change: a 100 x 50
// picture fitted to 34 x 34 gets factors 0.34 and 0.68. The early return also prevents a division
// by zero.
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

// Only the frame, title and inner panel become children of the layer. The close button is merely
// appended to items, so it stays invisible and untouchable until the caller puts that list into a
// menu. Existing entries of items are kept.
void ViewCreateHelper::createCommandDilaog(engine::Node* layer, const engine::MenuCallback& callback,
                                           std::vector<engine::MenuItem*>& items, engine::Size frameSize,
                                           engine::Rect /*titleRect*/, engine::Rect innerRect,
                                           engine::Point closePosition) {
    addStretched(layer, kFrameImage, {{0, 0}, frameSize});
    engine::Node* title = titleLabel(getLocalizedString("TITLE", "TITLE"));
    title->setAnchorPoint({0, 0});
    // Measured from the top edge, so the title follows a frame of another height, while the close
    // button's position has to be chosen by the caller to match.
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

// The layer starts with no size because its size is that of the background, known only once the
// picture is loaded. If the background is missing, the size stays zero and the other pieces are
// still placed at their fixed points.
engine::Layer* ViewCreateHelper::createCapacityProgress() {
    engine::Layer* layer = sizedLayer({});
    CustomerSprite* back = placed(layer, "ui/dialog/004034a.png", {0, 0});
    layer->setContentSize(sizeOf(back));
    placed(layer, "ui/dialog/004034b.png", {11, 13});
    int tag = 1;
    // Marks run from left to right, tag 1 at x 20 up to tag 4 at x 165. The tag advances even when
    // a picture cannot be loaded, so a tag keeps naming the same slot.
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
    // The exists() test comes first so that the instance is only asked for when there is game
    // data; without game data the button acts on the first tap.
    button->setNeedSecondConfirm(GameData::exists() && GameData::getInstance()->needSecondConfirm());
    // This tag is looked up inside the menu, not the layer, so it does not clash with a progress
    // bar that carries tag 1 on the layer itself.
    button->setTag(1);
    return button;
}

// The price starts at 0 and has no position or tag yet; each caller places it and adds it under a
// tag of its own.
NumWithIconLayer* moneyTag() {
    NumWithIconLayer* price = NumWithIconLayer::create();
    price->initForMoneyBG(0);
    return price;
}

}  // namespace

// Coordinates are worked out from the background's size: the bar and time lie on it, the name sits
// above it, and the button and price use fixed points further right. The button is reached through
// the menu, the other tagged pieces directly through the layer.
engine::Layer* ViewCreateHelper::createProductingLayer(const engine::MenuCallback& callback) {
    engine::Layer* layer = sizedLayer({300, 100});
    CustomerSprite* back = placed(layer, "ui/dialog/004010b.png", {0, 8});
    const engine::Size barSize = sizeOf(back);
    CustomerProgress* bar = CustomerProgress::create();
    bar->initWithImageByName("ui/dialog/004010a.png", 117);
    bar->setPosition(9, 16);
    // The bar begins at scale 0 here, whereas createProgressWithLabel begins at 1.
    bar->setCurScale(0);
    layer->addChild(bar, 0, 1);

    engine::Node* name = fntLabel("chicken");
    // Brings the name to a height of 26 whatever the font's own size; a label without height keeps
    // its scale, which avoids dividing by zero.
    if (name->getContentSize().height > 0)
        name->setScale(26 / name->getContentSize().height);
    // The content size ignores scaling, so the width is multiplied by the scale to get the drawn
    // width. A label of 80 x 40 is scaled by 0.65 and gets a plate of 52 x 26. The plate is
    // measured from the placeholder text and is not resized here when another name is set.
    const engine::Size nameSize{name->getContentSize().width * name->getScaleX(), 26};
    const engine::Point nameAt(barSize.width / 2, barSize.height + nameSize.height / 2);
    // Added before the name and at the same z, so the text is drawn over its plate; both use the
    // same point.
    if (engine::Scale9Sprite* nameBack = engine::Scale9Sprite::create("ui/common/labelBG.png")) {
        nameBack->setPreferredSize(nameSize);
        nameBack->setPosition(nameAt);
        layer->addChild(nameBack, 0, 102);
    }
    name->setPosition(nameAt);
    layer->addChild(name, 0, 100);

    // The text box is as wide as the bar's background, so centered text stays in the middle of the
    // bar when the remaining time changes length.
    engine::LabelTTF* time = engine::LabelTTF::create("12:12", FONT_ZH_USE, 18, {barSize.width, 0},
                                                      engine::TextHAlignment::Center);
    time->setColor({0, 0, 0});
    time->setAnchorPoint({0, 0});
    time->setPosition(0, 14);
    layer->addChild(time, 0, 101);

    MenuItemSingleImage* speedUp = speedUpButton(callback);
    const engine::Size buttonSize = speedUp->getContentSize();
    // Adding half the size turns a lower-left corner at (134, 3) into the button's center; a 40 x
    // 30 button would be positioned at (154, 18).
    speedUp->setPosition(134 + buttonSize.width / 2, 3 + buttonSize.height / 2);
    engine::Menu* menu = engine::Menu::createWithItems({speedUp});
    // With the menu at the origin, the button's coordinates are also coordinates of the layer.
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
    // The price tag overlaps the button, and z -1 keeps the menu beneath it.
    layer->addChild(menu, -1, kMenuTag);
    NumWithIconLayer* price = moneyTag();
    price->setPosition(50, 8);
    layer->addChild(price, 0, 100);
    return layer;
}

// The bar is laid out horizontally and the whole layer is then turned and halved, so the 406 x 112
// area appears about 56 wide and 203 high. Positions inside the layer are therefore given in the
// unturned, full-size layout.
engine::Layer* ViewCreateHelper::createSelectProgress(engine::FiniteTimeAction* actions) {
    engine::Layer* layer = sizedLayer({406, 112});
    // Makes the anchor count for positioning, so the point the caller sets is the lower-left
    // corner about which the layer is also scaled and rotated.
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint({0, 0});
    layer->setScale(0.5f);
    layer->setRotation(-90);
    placed(layer, "ui/dialog/013008c.png", {26, 20});
    // z 2 puts this picture over the fill at z 1, although it is added earlier.
    placed(layer, "ui/dialog/013008a.png", {0, 0}, 2);
    // The actions run on the fill, so without its picture they never start, and anything the
    // caller chained to their end does not happen. Null actions leave a bar that does not move.
    if (engine::Sprite* fill = CustomerSprite::create("ui/dialog/013008b.png")) {
        engine::ProgressTimer* bar = engine::ProgressTimer::create(fill);
        bar->setType(engine::ProgressTimer::Type::Bar);
        bar->setAnchorPoint({0, 0});
        bar->setPosition(26, 23);
        // A midpoint at the left with change in x only makes the fill grow from left to right in
        // the unturned layout, which appears as a rise along the upright bar.
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        layer->addChild(bar, 1);
        if (actions)
            bar->runAction(actions);
    }
    return layer;
}

// The digits and icon are children of the button, so they move and scale with it. The layer is
// created last because it takes the button's size.
engine::Layer* ViewCreateHelper::createBtnWithMoneyAndIconAndDesc(const engine::MenuCallback& callback) {
    MenuItemSingleImage* button = MenuItemSingleImage::create("ui/dialog/004023b.png", callback);
    const engine::Size size = button->getContentSize();
    button->setAnchorPoint({0, 0});
    button->setPosition(0, 0);
    button->setTag(1);
    // Each pair holds an x position and the tag for the label placed there; both labels are
    // centered vertically on the button.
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

// Similar to the bar of createProductingLayer, but without button or price. The name stands on the
// background's upper edge and so lies above the layer's content size; callers stacking these
// layers must leave room for it.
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
    // z 1 keeps the time readable over the bar, which is at z 0.
    layer->addChild(time, 1, 101);
    return layer;
}

// A small gap is raised to 35 so that neighboring slots do not overlap within their 35 wide cells.
// The width is two gaps plus one cell: a gap of 39 gives a 113 x 35 layer with stars at x 0, 39
// and 78, and a gap of 20 gives 105 x 35.
engine::Layer* ViewCreateHelper::createThreeStarLayer(int gap) {
    gap = std::max(gap, kMinStarGap);
    engine::Layer* layer = sizedLayer({2.f * gap + kMinStarGap, static_cast<float>(kMinStarGap)});
    for (int i = 0; i < 3; ++i) {
        const engine::Point at(static_cast<float>(i * gap), 0);
        // Two pictures share each point, and only the upper one has a tag. Hiding it by its tag
        // uncovers the one beneath, so a rating can change without adding nodes.
        placed(layer, "ui/dialog/004016b.png", at);
        placed(layer, "ui/dialog/004016a.png", at, 0, i + 1);
    }
    return layer;
}

// Returns the bare button with its decorations as children; the caller has to put it into a menu
// before it can be tapped.
engine::MenuItem* ViewCreateHelper::createEffectLayer(const engine::MenuCallback& callback) {
    MenuItemSingleImage* button = MenuItemSingleImage::create("ui/dialog/004023.png", callback);
    button->setAnchorPoint({0, 0});
    button->setPosition(0, 0);
    engine::Layer* stars = createThreeStarLayer(39);
    // Anchoring the row at its lower-left corner makes the scaling below shrink it toward (7, 49).
    // The 113 x 35 row is fitted to 64 x 20 and covers the button from (7, 49) to (71, 69).
    stars->ignoreAnchorPointForPosition(false);
    stars->setAnchorPoint({0, 0});
    stars->setPosition(7, 49);
    fitTo(stars, 64, 20);
    button->addChild(stars, 1, 200);
    // Each entry gives the picture, the side of the square it is fitted to, its lower-left corner
    // and its tag. The fit uses the size of the picture loaded here.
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
    // Brings the text to a height of 16, so a label 32 high is scaled by 0.5.
    if (text->getContentSize().height > 0)
        text->setScale(16 / text->getContentSize().height);
    button->addChild(text, 0, 101);
    return button;
}

// In ASCII '.', '/' and '0' to '9' follow one another, so an atlas whose first character is '.'
// covers texts such as "12/90000" but not a comma. The builders check the result for null before
// using it.
CustomerLabelAtlas* ViewCreateHelper::getLabelImage(const std::string& text, const std::string& atlasImage,
                                                    int glyphWidth, int glyphHeight, int firstChar) {
    return CustomerLabelAtlas::create(text, atlasImage, glyphWidth, glyphHeight, firstChar);
}

// --- The home HUD ------------------------------------------------------------------------------------

namespace {

using namespace home_view;

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Moves the node so that that corner of its box as drawn (in its parent's space) sits at the point.
void placeCorner(engine::Node* node, engine::Point at, Corner corner) {
    // Works from the drawn box, so it holds for any anchor, but the scale must be set beforehand:
    // fitTo comes first. For example, a 100 x 100 box at (0, 0) whose node is at (50, 50) and
    // whose top-left corner should be at (10, 300) needs its origin at (10, 200), and the node
    // moves to (60, 250).
    const engine::Rect box = node->boundingBox();
    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
    const engine::Point wanted(at.x - (right ? box.size.width : 0), at.y - (top ? box.size.height : 0));
    node->setPosition(node->getPosition() + (wanted - box.origin));
}

// Unlike placeCorner this changes the anchor, so the given point stays fixed when the node is
// scaled afterwards.
void placeAnchored(engine::Node* node, engine::Point anchor, engine::Point at) {
    node->setAnchorPoint(anchor);
    node->setPosition(at);
}

constexpr engine::Point kTopLeftAnchor{0, 1};
constexpr engine::Point kTopRightAnchor{1, 1};
constexpr engine::Point kCentreAnchor{0.5f, 0.5f};
// Labels are children of the layer one step above the batch, so the buttons, which enter the batch
// last, still cannot cover them.
constexpr int kLabelZ = 1;
constexpr float kAmountFontSize = 20;
constexpr float kAmountBoxWidth = 120;
constexpr engine::Color3B kAmountColour{255, 255, 0};
constexpr float kAdvertScale = 0.8f;
// What the scale takes off each side, as a fraction of the width.
constexpr float kAdvertShift = 0.1f;
constexpr float kAdvertLabelScale = 0.56f;
constexpr engine::Point kAdvertLabelOffset{-27, 0};

// Builds the pieces in the order of the layout; see createHomeView.
class HomeViewBuilder {
public:
    // Stores the corners of the visible area, with y growing upward. Pieces are placed by offsets
    // from the nearest corner, which keeps them at the edges on any screen size: with an origin of
    // (0, 0) and a size of 800 x 480 the top-left corner is (0, 480), and the player panel at
    // offset (24, -13) lands at (24, 467).
    HomeViewBuilder(engine::Node* layer, engine::Array* buttons) : layer_(layer), buttons_(buttons) {
        const engine::Director* director = engine::Director::getInstance();
        const engine::Point origin = director->getVisibleOrigin();
        const engine::Size size = director->getVisibleSize();
        tl_ = origin + engine::Point(0, size.height);
        bl_ = origin;
        tr_ = origin + engine::Point(size.width, size.height);
        br_ = origin + engine::Point(size.width, 0);
    }

    void build() {
        // The batch draws sprites from one sheet together and must exist before any piece is
        // built, since batchPiece and button return null without it. Labels and the separate
        // pictures go straight onto the layer and appear even if the sheet is missing.
        batch_ = engine::SpriteBatchNode::create(ViewCreateHelper::kHomeSheet,
                                                 ViewCreateHelper::kHomeBatchCapacity);
        if (batch_)
            layer_->addChild(batch_, 0, kBatch);
        buildPlayerPanel();
        buildStores();
        buildEdgeButtons();
        buildCurrencies();
        // Buttons go in after all other sheet pieces at the same z, so panels and bars never cover
        // them. Without a batch the list is empty, because button() adds nothing to it, and the
        // null batch is not touched.
        for (CustomerSprite* button : made_)
            batch_->addChild(button, 0, button->getTag());
    }

private:
    void buildPlayerPanel() {
        batchPiece("ui/home/no.010002b.png", kPlayerPanel, kTopLeftAnchor, tl_ + engine::Point(24, -13));
        CustomerSprite* bar =
            batchPiece("ui/home/no.010003.png", kExpBar, kTopLeftAnchor, tl_ + engine::Point(90, -26));
        // The frame, head and badge are added to the layer instead of the batch, and each is
        // checked separately, so one missing picture does not stop the others.
        if (CustomerSprite* frame = CustomerSprite::create("ui/util/001021.png")) {
            ViewCreateHelper::fitTo(frame, 91, 90);
            placeCorner(frame, tl_, Corner::TopLeft);
            layer_->addChild(frame, 0, kHeadFrame);
        }
        if (engine::Sprite* head = engine::Sprite::create("var/npc/head/1000.png")) {
            ViewCreateHelper::fitTo(head, kHeadImageWidth, kHeadImageHeight);
            placeAnchored(head, kTopLeftAnchor, tl_ + engine::Point(12, -11));
            layer_->addChild(head, 0, kHeadImage);
        }
        if (CustomerSprite* badge = CustomerSprite::create("ui/home/no.010002a.png")) {
            ViewCreateHelper::fitTo(badge, 56, 57);
            placeAnchored(badge, kCentreAnchor, tl_ + engine::Point(86, -64.5f));
            layer_->addChild(badge, 0, kLevelBadge);
        }
        // The cap continues the bar at its right end, so it needs the bar's position and width and
        // is left out with it. For a bar 120 wide, the cap's x offset from the screen corner is 90
        // + 120 = 210.
        if (bar) {
            batchPiece("ui/home/no.010001.png", kExpBarCap, kTopLeftAnchor,
                       bar->getPosition() + engine::Point(bar->getContentSize().width, 5));
        }
        digits("12/90000", kExpLabel, tl_ + engine::Point(184, -35), kExpLabelWidth);
        // A maximum width of 0 means the level is never shrunk.
        digits("00", kLevelLabel, tl_ + engine::Point(82, -62.5f), 0);
    }

    // The second store repeats the first 68 units lower for the panel, bar and label, and 70 lower
    // for the button. Shifting one row means changing its four offsets together.
    void buildStores() {
        batchPiece("ui/home/no.020003.png", kGranaryPanel, kTopLeftAnchor, tl_ + engine::Point(39, -92));
        batchPiece("ui/home/no.020002.png", kGranaryBar, kTopLeftAnchor, tl_ + engine::Point(64, -100));
        button("ui/home/no.020001.png", kGranaryButton, Corner::TopLeft, tl_ + engine::Point(6, -78));
        digits("000/000", kGranaryLabel, tl_ + engine::Point(115, -110), kStoreLabelWidth);
        batchPiece("ui/home/no.020003.png", kWarehousePanel, kTopLeftAnchor, tl_ + engine::Point(39, -160));
        // Anchored at its lower-left corner like a growing bar, but its top-left corner sits at the
        // point, as the granary bar's does, so that it lies in its panel.
        if (CustomerSprite* bar = batchPiece("ui/home/no.030002.png", kWarehouseBar, {0, 0}, {}))
            placeCorner(bar, tl_ + engine::Point(64, -168), Corner::TopLeft);
        button("ui/home/no.030001.png", kWarehouseButton, Corner::TopLeft, tl_ + engine::Point(6, -148));
        digits("000/000", kWarehouseLabel, tl_ + engine::Point(115, -178), kStoreLabelWidth);
    }

    // The order of these calls is the order in the caller's array, which follows the tags and not
    // the screen: the button at x 186 comes before the one at x 97.
    void buildEdgeButtons() {
        button("ui/home/no.040001.png", kSettingsButton, Corner::TopLeft, tl_ + engine::Point(12, -210));
        button("ui/home/no.050001.png", kChatButton, Corner::BottomLeft, bl_ + engine::Point(0, 188));
        button("ui/home/no.060001.png", kShopButton, Corner::BottomLeft, bl_);
        button("ui/home/no.070001.png", kPaperButton, Corner::BottomLeft, bl_ + engine::Point(186, 0));
        button("ui/home/no.080001.png", kFriendsButton, Corner::BottomLeft, bl_ + engine::Point(97, 0));
        button("ui/home/no.090001.png", kScreenshotButton, Corner::BottomRight, br_);
    }

    // The plates behind the amounts carry the invalid tag because nothing needs to find them
    // later; the buttons and amount labels have tags of their own.
    void buildCurrencies() {
        batchPiece("ui/home/no.130002.png", engine::Node::kInvalidTag, kTopRightAnchor,
                   tr_ + engine::Point(-26, -11));
        button("ui/home/no.120001.png", kBuyGoldButton, Corner::TopRight, tr_ + engine::Point(0, -2));
        // The text box starts 180 left of the screen edge and is 120 wide, so it ends 60 before
        // the edge.
        amount("999,999,999", kGoldLabel, tr_ + engine::Point(-180, -19));
        batchPiece("ui/home/no.120002.png", engine::Node::kInvalidTag, kTopRightAnchor,
                   tr_ + engine::Point(-21, -67));
        button("ui/home/no.120001.png", kBuyMoneyButton, Corner::TopRight, tr_ + engine::Point(0, -61));
        amount("999,999", kMoneyLabel, tr_ + engine::Point(-180, -73));
        batchPiece("ui/home/no.110002.png", engine::Node::kInvalidTag, kTopRightAnchor,
                   tr_ + engine::Point(-18, -166));
        button("ui/home/no.110001.png", kVoucherButton, Corner::TopRight, tr_ + engine::Point(0, -166));
        // Placed unscaled, then shrunk about its centre and moved right so that it ends at the edge.
        CustomerSprite* advert =
            button("ui/home/no.140001.png", kAdvertButton, Corner::TopRight, tr_ + engine::Point(0, -100));
        // The label is placed relative to this button, so it is dropped with it. The return leaves
        // the whole method, so a piece that does not depend on the button has to be built before
        // this point.
        if (!advert)
            return;
        advert->setScale(kAdvertScale);
        // A button 100 wide shrinks to 80 about its center and leaves 10 free on the right, which
        // the shift of 0.1 x 100 closes. Rounding down keeps the shift whole: for a width of 95 it
        // is 9, not 9.5.
        advert->setPositionX(advert->getPositionX() +
                             std::floor(kAdvertShift * advert->getContentSize().width));
        engine::Node* label = fntLabel(getLocalizedString("freeDiamond", "FREE DIAMOND"));
        label->setScale(kAdvertLabelScale);
        // Read after the shift, so the label follows the button's final place.
        label->setPosition(advert->getPosition() + kAdvertLabelOffset);
        layer_->addChild(label, kLabelZ, kAdvertLabel);
    }

    // A frame of the sheet in the batch; null (nothing added) without the sheet or the frame.
    CustomerSprite* batchPiece(const char* frame, int tag, engine::Point anchor, engine::Point at) {
        if (!batch_)
            return nullptr;
        CustomerSprite* sprite = CustomerSprite::create(frame);
        if (!sprite)
            return nullptr;
        placeAnchored(sprite, anchor, at);
        batch_->addChild(sprite, 0, tag);
        return sprite;
    }

    // A touchable button of the sheet: appended to the caller's array now, added to the batch last.
    CustomerSprite* button(const char* frame, int tag, Corner corner, engine::Point at) {
        if (!batch_)
            return nullptr;
        CustomerSprite* sprite = CustomerSprite::create(frame);
        if (!sprite)
            return nullptr;
        // The sprite is added to the batch only at the end of build(), which reads the tag back
        // from it, so the tag has to be stored on the sprite now.
        sprite->setTag(tag);
        placeCorner(sprite, at, corner);
        // The array is optional; without it the button is still drawn. A button whose art is
        // missing leaves no empty entry, so later ones move up and callers should identify buttons
        // by tag, not by index.
        if (buttons_)
            buttons_->addObject(sprite);
        made_.push_back(sprite);
        return sprite;
    }

    void digits(const char* text, int tag, engine::Point at, float maxWidth) {
        CustomerLabelAtlas* label = ViewCreateHelper::getLabelImage(
            text, ViewCreateHelper::kDigitAtlas, ViewCreateHelper::kDigitWidth,
            ViewCreateHelper::kDigitHeight, ViewCreateHelper::kDigitFirstChar);
        if (!label)
            return;
        // Centered on the point, so shrinking or a text of another length spreads evenly to both
        // sides.
        placeAnchored(label, kCentreAnchor, at);
        if (maxWidth > 0)
            ViewCreateHelper::shrinkToWidth(label, maxWidth);
        layer_->addChild(label, kLabelZ, tag);
    }

    void amount(const char* placeholder, int tag, engine::Point at) {
        engine::LabelTTF* label = engine::LabelTTF::create(
            placeholder, FONT_NUM_USE, kAmountFontSize, {kAmountBoxWidth, 0}, engine::TextHAlignment::Center);
        label->setColor(kAmountColour);
        placeAnchored(label, kTopLeftAnchor, at);
        layer_->addChild(label, kLabelZ, tag);
    }

    // Not owned. The builder lives only for the duration of createHomeView, and the nodes it
    // creates stay alive through their parents.
    engine::Node* layer_;
    engine::Array* buttons_;
    engine::SpriteBatchNode* batch_ = nullptr;
    std::vector<CustomerSprite*> made_;  // held by the caller's array and by the autorelease pool
    engine::Point tl_, bl_, tr_, br_;
};

}  // namespace

// A null layer does nothing, and buttons may be null when the caller needs no list.
void ViewCreateHelper::createHomeView(engine::Node* layer, engine::Array* buttons) {
    if (layer)
        HomeViewBuilder(layer, buttons).build();
}

// Sets the scale outright, so it can be called again after each text change and lets a shortened
// text return to full size. With a maximum of 100, a width of 128 gives 0.78125 and a width of 80
// gives 1. A scale set earlier is lost.
void ViewCreateHelper::shrinkToWidth(engine::Node* node, float maxWidth) {
    const float width = node->getContentSize().width;
    node->setScale(width > maxWidth ? maxWidth / width : 1);
}
