/*
 * Builds a tooltip whose size follows from its number of materials. Both initWithConfig forms work
 * out the grid height, let layGrid empty the tip and place the icons, then put a background of the
 * resulting size behind them. The form for an item also adds a name above the grid and a time
 * below it. Because layGrid removes all children, it has to run before the background and the
 * labels are added.
 */
#include "views/economy/NeedMaterialInfoTip.h"

#include <cstdlib>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scale9Sprite.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "ui/ItemNameWithNum.h"

namespace {

constexpr int kColumns = 3;
// The columns are 63 apart, which leaves 7 between icons 56 wide.
constexpr float kColumnXs[kColumns] = {7, 70, 133};
// Height of the strip under the grid that holds the time; the other half of the 60 label points
// lies above the grid, for the name.
constexpr float kTextsBelowGrid = 30;
constexpr engine::Color3B kBlack{0, 0, 0};

int countOf(engine::Ref* value) {
    auto* count = dynamic_cast<engine::Integer*>(value);
    return count ? count->getValue() : 0;
}

// Rounds up: 3 materials take one row, 4 take (4 + 2) / 3 = 2, and none take 0.
int rowsFor(int materials) {
    return (materials + kColumns - 1) / kColumns;
}

}  // namespace

NeedMaterialInfoTip* NeedMaterialInfoTip::create() {
    auto* tip = new NeedMaterialInfoTip();
    if (!tip->init()) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

// One material gives 66, two give 133, three or more give 200.
int NeedMaterialInfoTip::widthFor(int materials) {
    if (materials <= 0)
        return widthFor(2);
    if (materials >= kColumns)
        return static_cast<int>(kFullWidth);
    return static_cast<int>(static_cast<double>(materials) / kColumns * kFullWidth);
}

float NeedMaterialInfoTip::columnX(int i) {
    return kColumnXs[i % kColumns];
}

// The label pointers are reset along with the children they point to, so a tip filled again from a
// bare need reports no labels. Without a host the owned counts show as 0.
float NeedMaterialInfoTip::layGrid(engine::Dictionary* need, float topY) {
    removeAllChildren();
    icons_.clear();
    nameLabel_ = nullptr;
    timeLabel_ = nullptr;
    const int n = need ? static_cast<int>(need->count()) : 0;
    mox::Player* host = model::hostPlayer();
    int i = 0;
    if (need) {
        for (const auto& [key, value] : need->snapshot()) {
            const int id = std::atoi(key.c_str());
            ItemNameWithNum* icon = ItemNameWithNum::create();
            icon->initWithItemNumAndNeedNum1(id, host ? host->getItems(id) : 0, countOf(value), kIconSide,
                                             kIconSide);
            // With four materials and topY 190, the first three icons sit at y 110 and the fourth
            // at y 30, right above the time strip.
            icon->setPosition(columnX(i), topY - static_cast<float>(i / kColumns + 1) * kRowHeight);
            addChild(icon);
            icons_.push_back(icon);
            ++i;
        }
    }
    return static_cast<float>(widthFor(n));
}

// Drawn at z -1 because the icons are already in place. The content size is set even when the
// picture cannot be loaded, so callers can still position the tip by it.
void NeedMaterialInfoTip::addBackground(float w, float h) {
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create(kBackImage)) {
        back->setPreferredSize({w, h});
        back->setAnchorPoint({0, 0});
        back->setPosition(0, 0);
        addChild(back, -1);
    }
    setContentSize({w, h});
}

// A null item leaves the tip as it was. Four materials make a grid of 160 and a tip 220 high.
void NeedMaterialInfoTip::initWithConfig(ItemConfig* item, int count) {
    if (!item)
        return;
    engine::RefPtr<engine::Dictionary> need(item->getMaterial());
    const int n = need ? static_cast<int>(need->count()) : 0;
    const float grid = static_cast<float>(rowsFor(n)) * kRowHeight;
    const float w = layGrid(need.get(), grid + kTextsBelowGrid);
    addBackground(w, grid + kLabelsHeight);

    std::string title = item->getName();
    if (count > 1)
        title.append(" X").append(std::to_string(count));
    nameLabel_ = engine::LabelTTF::create(title, FONT_ZH_USE, kNameFontSize);
    nameLabel_->setColor(kBlack);
    nameLabel_->setAnchorPoint({0.5f, 0});
    nameLabel_->setPosition(w / 2, grid + kTextsBelowGrid);
    const float nameWidth = nameLabel_->getContentSize().width;
    // Shrinks the font in proportion to the overflow: a name 250 wide in a tip of 200 goes from
    // size 16 to 12.8.
    if (nameWidth > w)
        nameLabel_->setFontSize(w * kNameFontSize / nameWidth);
    addChild(nameLabel_);

    timeLabel_ = engine::LabelTTF::create(stringFromTimeR(item->curProductNeedTime(), false), FONT_ZH_USE,
                                          kTimeFontSize, {w, kTextsBelowGrid}, engine::TextHAlignment::Center,
                                          engine::TextVAlignment::Center);
    timeLabel_->setColor(kBlack);
    timeLabel_->setAnchorPoint({0, 0});
    timeLabel_->setPosition(0, 0);
    addChild(timeLabel_);
}

// Without labels the grid starts at the bottom edge, so the tip is exactly as high as its rows; an
// empty or null need gives height 0.
void NeedMaterialInfoTip::initWithConfig(engine::Dictionary* need) {
    const int n = need ? static_cast<int>(need->count()) : 0;
    const float grid = static_cast<float>(rowsFor(n)) * kRowHeight;
    const float w = layGrid(need, grid);
    addBackground(w, grid);
}
