/*
 * Fills one panel in either of two forms: texts built by buildTipPanel, or a picture with a count.
 * Each init method clears the pointers of the form it does not use, and the count methods check
 * their label, so they may be called in both forms.
 */
#include "ui/ItemInfoTip.h"

#include "engine/scene/LabelTTF.h"
#include "model/FeedAnimalConfig.h"
#include "model/ItemConfig.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/TipPanel.h"
#include "ui/ViewCreateHelper.h"

namespace {
constexpr float kCountFont = 24;
constexpr float kCountBox = 200;
}  // namespace

ItemInfoTip* ItemInfoTip::create() {
    auto* tip = new ItemInfoTip();
    if (!tip->init()) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

void ItemInfoTip::initWithNameAndDesc(int id, float w, float h) {
    cid_ = id;
    icon_ = nullptr;
    countLabel_ = nullptr;
    ItemConfig* item = GameConfig::getRow<ItemConfig>(id);
    // An item row wins over an animal row with the same id. With neither, the panel gets empty
    // texts; without an item row the time passed is 0.
    GameConfig* row = item ? static_cast<GameConfig*>(item) : GameConfig::getRow<FeedAnimalConfig>(id);
    const TipPanelLabels labels =
        buildTipPanel(this, w, h, row ? row->getName() : std::string(), row ? row->getDesc() : std::string(),
                      item ? item->curProductNeedTime() : 0);
    nameLabel_ = labels.name;
    descLabel_ = labels.desc;
    timeLabel_ = labels.time;
}

void ItemInfoTip::initWithItemAndNum(int id, int num, float w, float h) {
    removeAllChildren();
    cid_ = id;
    // The children were just removed, so the old label pointers must not be kept.
    nameLabel_ = descLabel_ = timeLabel_ = nullptr;
    setContentSize({w, h});
    icon_ = CustomerSprite::create(ItemNameWithNum::itemImage(id));
    if (icon_) {
        ViewCreateHelper::fitTo(icon_, w, h);
        icon_->setPosition(w / 2, h / 2);
        addChild(icon_);
    }
    countLabel_ =
        engine::LabelTTF::create("", FONT_ZH_USE, kCountFont, {kCountBox, 0}, engine::TextHAlignment::Right);
    countLabel_->setColor({0, 0, 0});
    countLabel_->setAnchorPoint({1, 0});
    countLabel_->setPosition(0, 0);
    addChild(countLabel_);
    // The label is created empty and gets its text here, which also stores num_.
    changeNum(num);
}

void ItemInfoTip::changeNum(int num) {
    // The number is kept even when there is no label to show it.
    num_ = num;
    if (countLabel_)
        countLabel_->setString(std::to_string(num));
}

void ItemInfoTip::showNumLabel(bool show) {
    if (countLabel_)
        countLabel_->setVisible(show);
}
