/*
 * Draws a picture with a number, or with a have and need pair, in several layouts. Every init
 * method starts with reset, which drops the old children and state, then stores its numbers and
 * builds the labels it wants. Later calls such as changeNum act on whichever labels exist, so the
 * null label pointers tell which form is in use. For the pair, haveForm_ selects how
 * placeHaveAndNeed lays it out. Only selectCell turns on the per-frame update, which replaces the
 * shown count with the player's current stock.
 */
#include "ui/ItemNameWithNum.h"

#include <cmath>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "model/BuildingConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ViewCreateHelper.h"

namespace {

constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr float kCountFont = 20;
constexpr float kBelowFont = 18;
constexpr float kNeedFont = 16;
constexpr float kWideBox = 200;
constexpr float kHaveNeedGap = 1;
constexpr engine::Size kSelectSize{100, 90};
constexpr engine::Size kBadgeSize{28, 30};

// A box width of 0 makes the label as wide as its text; alignment then matters only between lines.
// A positive width fixes the box and the text is aligned inside it.
engine::LabelTTF* ttf(const std::string& text, float size, engine::Color3B colour, float boxWidth = 0,
                      engine::TextHAlignment align = engine::TextHAlignment::Left) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, FONT_ZH_USE, size, {boxWidth, 0}, align);
    label->setColor(colour);
    return label;
}

std::string decimal(int n) {
    return std::to_string(n);
}

// "x12", "/30". Appended, not "x" + text: GCC 12 at -O3 reports a false overlap in "literal" + temporary
// string.
std::string prefixed(const char* prefix, const std::string& number) {
    return std::string(prefix).append(number);
}

}  // namespace

ItemNameWithNum* ItemNameWithNum::create() {
    auto* widget = new ItemNameWithNum();
    if (!widget->init()) {
        widget->release();
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

std::string ItemNameWithNum::itemImage(int id) {
    if (GameConfig* row = GameConfig::getRow<ItemConfig>(id))
        return row->getImage();
    // Gold, premium money and experience have pictures but no rows; an unknown id has neither.
    std::string path = "var/item/" + decimal(id) + ".png";
    // For example, id 7 without a row gives var/item/7.png when that file exists, else the default
    // image.
    return model::fileExists(path) ? path : GameConfig::kDefaultImage;
}

std::string ItemNameWithNum::rewardImage(int id) {
    // The building table is consulted only when no item has this id, so an item wins if both
    // tables know it. An id in neither table falls through to the path lookup in itemImage.
    if (!GameConfig::getRow<ItemConfig>(id)) {
        if (BuildingConfig* building = GameConfig::getRow<BuildingConfig>(id))
            return building->getIcon();
    }
    return itemImage(id);
}

// Brings a reused widget back to a bare picture of w by h. It does not touch num_, so callers set
// that themselves, and they set xPrefix_ and haveForm_ after this call because it clears both.
void ItemNameWithNum::reset(int id, const std::string& image, float w, float h) {
    removeAllChildren();
    // Without this, a widget once set up by selectCell would go on overwriting its next count with
    // the player's stock.
    unscheduleUpdate();
    // The labels were children and may be gone by now; a stale pointer here would be used by
    // changeNum or update.
    ttfLabel_ = nullptr;
    fntLabel_ = nullptr;
    haveLabel_ = nullptr;
    needLabel_ = nullptr;
    haveForm_ = HaveForm::None;
    need_ = 0;
    area_ = {w, h};
    cid_ = id;
    xPrefix_ = false;
    icon_ = CustomerSprite::create(image);
    if (icon_) {
        ViewCreateHelper::fitTo(icon_, w, h);
        // Rounded down to keep the centre on whole units: a width of 45 gives 22, not 22.5.
        icon_->setPosition(std::floor(w / 2), std::floor(h / 2));
        addChild(icon_);
    }
    setContentSize({w, h});
}

std::string ItemNameWithNum::numText(int n) const {
    return xPrefix_ ? prefixed("x", decimal(n)) : decimal(n);
}

void ItemNameWithNum::changeNum(int n) {
    num_ = n;
    if (ttfLabel_)
        ttfLabel_->setString(numText(n));
    if (fntLabel_)
        fntLabel_->setString(numText(n));
    // The need number stays as it was. The pair is placed again because a new have text can change
    // the width, and the shortage colour with it: going from 9 to 10 moves the need text in the
    // forms that follow the have text.
    if (haveLabel_) {
        haveLabel_->setString(decimal(n));
        placeHaveAndNeed();
    }
}

void ItemNameWithNum::changeImage(const std::string& name) {
    if (!icon_)
        return;
    // A texture that cannot be found leaves the old picture in place. The icon is not fitted
    // again, so the scale worked out for the first picture is kept.
    if (engine::Texture2D* texture = zelkGetTexture(name))
        icon_->setTexture(texture);
}

// Hides or shows the single count only; the have and need labels are left alone.
void ItemNameWithNum::showLabel(bool show) {
    if (ttfLabel_)
        ttfLabel_->setVisible(show);
    if (fntLabel_)
        fntLabel_->setVisible(show);
}

void ItemNameWithNum::update(float /*dt*/) {
    if (!GameData::exists())
        return;
    if (const mox::Player* host = GameData::getInstance()->getPlayer()) {
        // The text is written straight to the labels and num_ is left as it was. While updates
        // run, a number set through changeNum is therefore replaced at the next update.
        const std::string text = prefixed("x", decimal(host->getItems(cid_)));
        if (ttfLabel_)
            ttfLabel_->setString(text);
        if (fntLabel_)
            fntLabel_->setString(text);
    }
}

void ItemNameWithNum::initWithSpAndNumInFnt(const std::string& image, int num, float w, float h, int layout,
                                            float gap, bool xPrefix) {
    reset(0, image, w, h);
    xPrefix_ = xPrefix;
    num_ = num;
    struct Place {
        engine::Point anchor;
        engine::Point at;
        bool scaled;
    };
    Place place;
    switch (layout) {
        case kLeft:
            place = {{1, 0}, {-gap, 0}, true};
            break;
        case kTopLeft:
            place = {{0, 1}, {0, h}, true};
            break;
        case kRight:
            place = {{1, 0}, {w + gap, 0}, true};
            break;
        case kBelow:
            place = {{0.5f, 1}, {w / 2, 0}, false};
            break;
        default:
            // An unknown layout keeps the picture and has no label.
            return;
    }
    fntLabel_ = engine::LabelBMFont::create(numText(num), LABEL_FNT_FILE);
    if (!fntLabel_)
        return;
    fntLabel_->setAnchorPoint(place.anchor);
    fntLabel_->setPosition(place.at);
    const float labelHeight = fntLabel_->getContentSize().height;
    // Scales the text to kFntHeight whatever the font's own size: a label twice that tall gets
    // 0.5. The height check avoids a division by zero, and the layout below the picture keeps the
    // font's size.
    if (place.scaled && labelHeight > 0)
        fntLabel_->setScale(kFntHeight / labelHeight);
    addChild(fntLabel_);
    // The side layouts widen the widget by the gap and the scaled label, so that a row of widgets
    // can be spaced by content size. With w 50, gap 5 and a label 30.6 wide the width becomes 85.
    // The other layouts keep w by h.
    if (layout == kLeft || layout == kRight)
        setContentSize({std::floor(w + gap + fntLabel_->getContentSize().width * fntLabel_->getScale()), h});
}

void ItemNameWithNum::initWithSpAndNum(const std::string& image, int num, float w, float h, int layout,
                                       float gap, bool xPrefix) {
    reset(0, image, w, h);
    xPrefix_ = xPrefix;
    num_ = num;
    switch (layout) {
        case kLeft:
            ttfLabel_ = ttf(numText(num), kCountFont, kBlack, 0, engine::TextHAlignment::Right);
            ttfLabel_->setAnchorPoint({1, 0});
            ttfLabel_->setPosition(-gap, 0);
            break;
        case kTopLeft:
            ttfLabel_ = ttf(numText(num), kCountFont, kWhite, kWideBox);
            ttfLabel_->setAnchorPoint({0, 1});
            ttfLabel_->setPosition(0, h);
            break;
        case kRight:
            ttfLabel_ = ttf(numText(num), kCountFont, kBlack);
            ttfLabel_->setAnchorPoint({0, 0});
            ttfLabel_->setPosition(w + gap, 0);
            break;
        case kBelow:
            // The box is as wide as the picture, which centres the number under it. Its top edge
            // sits at y 0, so the text hangs below the content size, which is not enlarged.
            ttfLabel_ = ttf(numText(num), kBelowFont, kBlack, w, engine::TextHAlignment::Center);
            ttfLabel_->setAnchorPoint({0, 1});
            ttfLabel_->setPosition(0, 0);
            break;
        default:
            return;
    }
    addChild(ttfLabel_);
    if (layout == kLeft || layout == kRight)
        setContentSize({std::floor(w + gap + ttfLabel_->getContentSize().width), h});
}

void ItemNameWithNum::initWithItemAndNum(int id, int num, float w, float h) {
    reset(id, itemImage(id), w, h);
    num_ = num;
    ttfLabel_ = ttf(decimal(num), kCountFont, kWhite, kWideBox, engine::TextHAlignment::Right);
    ttfLabel_->setAnchorPoint({1, 0});
    ttfLabel_->setPosition(0, 0);
    addChild(ttfLabel_);
}

// The side only limits the size of the picture; the cell itself is 100 by 90 whatever the side is.
void ItemNameWithNum::selectCell(int id, int num, float side, engine::Point labelAnchor,
                                 engine::Point labelAt, const char* badge, engine::Point badgeAt) {
    reset(id, itemImage(id), side, side);
    num_ = num;
    // Moves the icon from the centre reset gave it, which is 40, 40 for a side of 80, so that both
    // cell variants share one centre.
    if (icon_)
        icon_->setPosition(45, 45);
    setContentSize(kSelectSize);
    auto* row = GameConfig::getRow<ItemConfig>(id);
    // Other ids stop here as a plain picture, with no count, no badge and no per-frame update.
    if (!row || (row->putType != ItemConfig::kGranaryGoods && row->putType != ItemConfig::kWarehouseGoods))
        return;
    // Must be set before numText is called, so that 3 is drawn as x3 from the start.
    xPrefix_ = true;
    fntLabel_ = engine::LabelBMFont::create(numText(num), LABEL_FNT_FILE);
    if (fntLabel_) {
        fntLabel_->setAnchorPoint(labelAnchor);
        fntLabel_->setPosition(labelAt);
        if (fntLabel_->getContentSize().height > 0)
            fntLabel_->setScale(kFntHeight / fntLabel_->getContentSize().height);
        addChild(fntLabel_);
    }
    // From the next update on, the player's stock replaces the number passed in.
    scheduleUpdate();
    if (CustomerSprite* mark = CustomerSprite::create(badge)) {
        ViewCreateHelper::fitTo(mark, kBadgeSize.width, kBadgeSize.height);
        mark->setPosition(badgeAt);
        addChild(mark);
    }
}

void ItemNameWithNum::initWithItemAndNumForSelect(int id, int num) {
    // The count's bottom right corner is at the lower right of the cell, and the badge is in the
    // upper left: at most 28 by 30 around 14, 75, it stays within x 0 to 28 and y 60 to 90.
    selectCell(id, num, 80, {1, 0}, {96, 0}, "ui/dialog/004002.png", {14, 75});
}

void ItemNameWithNum::initWithItemAndNumForSelect1(int id, int num) {
    // Here the count is at the upper right and the badge below it, within x 62 to 90 and y 0 to
    // 30.
    selectCell(id, num, 90, {1, 1}, {96, 86}, "ui/dialog/003010.png", {76, 15});
}

void ItemNameWithNum::initWithItemNumAndNeedNum(int id, int have, int need, float w, float h) {
    reset(id, itemImage(id), w, h);
    num_ = have;
    need_ = need;
    haveForm_ = HaveForm::Boxed;
    const std::string needText = prefixed("/", decimal(need));
    // This label is never added; it only measures the need text, so that the have text can end
    // where the need text begins. With w 90 and a need text 30 wide, the have box is 60 wide and
    // ends at x 60.
    const float needWidth = ttf(needText, kNeedFont, kBlack)->getContentSize().width;
    needLabel_ = ttf(needText, kNeedFont, kBlack, w, engine::TextHAlignment::Right);
    needLabel_->setAnchorPoint({1, 1});
    needLabel_->setPosition(w, h);
    addChild(needLabel_);
    haveLabel_ = ttf(decimal(have), kNeedFont, kBlack, w - needWidth, engine::TextHAlignment::Right);
    haveLabel_->setAnchorPoint({1, 1});
    haveLabel_->setPosition(w - needWidth, h);
    addChild(haveLabel_);
}

// Expects reset to have run with the same w and h, since the placement reads area_ and the icon is
// moved here.
void ItemNameWithNum::haveAndNeedBelow(int have, int need, float w, float h) {
    num_ = have;
    need_ = need;
    haveForm_ = HaveForm::Below;
    haveLabel_ = ttf(decimal(have), kNeedFont, kBlack);
    needLabel_ = ttf(prefixed("/", decimal(need)), kNeedFont, kBlack);
    for (engine::LabelTTF* label : {haveLabel_, needLabel_}) {
        label->setAnchorPoint({0, 0});
        addChild(label);
    }
    // Comes after the numbers, the form and both labels are set, because the placement reads all
    // of them.
    placeHaveAndNeed();
    const float labelHeight = haveLabel_->getContentSize().height;
    // The picture moves up to make room for the text at the bottom. With h 60 and a text 18 high
    // its centre goes from 30 to 48, and the widget becomes 78 high.
    if (icon_)
        icon_->setPosition(std::floor(w / 2), std::floor(h / 2) + labelHeight);
    setContentSize({w, h + labelHeight});
}

void ItemNameWithNum::placeHaveAndNeed() {
    // The boxed form keeps its have text black in a right-aligned box; the others show a shortage red
    // and place the need text right after the have text.
    if (haveForm_ == HaveForm::Boxed || !haveLabel_ || !needLabel_)
        return;
    // Having exactly enough is no shortage: 30 of 30 is black, 29 of 30 is red.
    haveLabel_->setColor(num_ < need_ ? kRed : kBlack);
    const float haveWidth = haveLabel_->getContentSize().width;
    if (haveForm_ == HaveForm::Beside) {
        // Only the need label moves, since the have label keeps its left edge at the picture's
        // right side. With a width of 60 and a have text 12 wide, the need text starts at 72.
        needLabel_->setPosition(area_.width + haveWidth, area_.height);
        return;
    }
    const float w = area_.width;
    const float total = haveWidth + kHaveNeedGap + needLabel_->getContentSize().width;
    // Shrinks the pair only when it is too wide. For w 60 and texts of 50 and 29 the total is 80,
    // the scale 0.75, and the need text starts at 51 * 0.75 = 38.25. Texts of 20 and 20 total 41,
    // so they keep scale 1, start at 9 and put the need text at 30.
    const float scale = total > w && total > 0 ? w / total : 1;
    const float shift = scale < 1 ? 0 : std::floor((w - total) / 2);
    // Set even when the scale is 1, so that a pair shrunk for a long number returns to full size
    // when the number gets shorter.
    haveLabel_->setScale(scale);
    needLabel_->setScale(scale);
    haveLabel_->setPosition(shift, 0);
    needLabel_->setPosition(shift + (haveWidth + kHaveNeedGap) * scale, 0);
}

void ItemNameWithNum::initWithItemNumAndNeedNum1(int id, int have, int need, float w, float h) {
    reset(id, itemImage(id), w, h);
    haveAndNeedBelow(have, need, w, h);
}

void ItemNameWithNum::initWithItemNumAndNeedNum3(const std::string& image, int have, int need, float w,
                                                 float h) {
    // An image carries no id, so cid_ becomes 0.
    reset(0, image, w, h);
    haveAndNeedBelow(have, need, w, h);
}

void ItemNameWithNum::initWithItemNumAndNeedNum2(int id, int have, int need, float w, float h) {
    reset(id, itemImage(id), w, h);
    num_ = have;
    need_ = need;
    haveForm_ = HaveForm::Beside;
    haveLabel_ = ttf(decimal(have), kNeedFont, kBlack);
    haveLabel_->setAnchorPoint({0, 1});
    haveLabel_->setPosition(w, h);
    addChild(haveLabel_);
    needLabel_ = ttf(prefixed("/", decimal(need)), kNeedFont, kBlack);
    needLabel_->setAnchorPoint({0, 1});
    // Has no position yet; placeHaveAndNeed sets it from the width of the have text.
    addChild(needLabel_);
    placeHaveAndNeed();
}

void ItemNameWithNum::initWithItemNumAndNeedNum4(const std::string& image, int num, float w, float h) {
    reset(0, image, w, h);
    num_ = num;
    // The number goes into the plain count label, so changeNum and showLabel work on it.
    ttfLabel_ = ttf(decimal(num), kBelowFont, kBlack, w, engine::TextHAlignment::Center);
    ttfLabel_->setAnchorPoint({0, 0});
    ttfLabel_->setPosition(0, 0);
    addChild(ttfLabel_);
    const float labelHeight = ttfLabel_->getContentSize().height;
    if (icon_)
        icon_->setPosition(std::floor(w / 2), std::floor(h / 2) + labelHeight);
    setContentSize({w, h + labelHeight});
}
