/*
 * Builds a fixed-size dialog that offers to open a box for a price, and carries out the player's
 * answer. init lays out the panel, the price, the question and the buttons once; menuCallback then
 * serves the taps and tells them apart by tag. Both answers are passed to PlayerManager with the
 * place and tile stored by initWithPlace, so that method has to run before a button is tapped.
 */
#include "world/OpenMySteryWindow.h"

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/GameConfig.h"
#include "model/MysteryBoxConfig.h"
#include "model/PlayerManager.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/ViewCreateHelper.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

constexpr const char* kTapSound = "Menu_Tap.wav";
constexpr const char* kOpenImage = "ui/dialog/003016.png";
constexpr const char* kMoneyIcon = "var/item/2.png";
const engine::Point kPriceAt(202, 103);
constexpr float kMoneySide = 32;
constexpr float kMoneyGap = 4;
const engine::Point kQuestionAt(80, 220);
const engine::Size kQuestionSize(300, 85);
constexpr float kQuestionFontSize = 20;
const engine::Color3B kQuestionColour{140, 60, 60};
const engine::Point kOpenAt(150, 50);

// The bitmap font label is tried first, and a TTF label of size 24 stands in when it cannot be
// created. The shared Node base lets init place either kind the same way.
engine::Node* priceLabel(const std::string& text) {
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(text, LABEL_FNT_FILE))
        return label;
    return engine::LabelTTF::create(text, FONT_NUM_USE, 24);
}

}  // namespace

bool OpenMySteryWindow::init() {
    if (!CustomerLayer::init())
        return false;
    panel_ = engine::Layer::create();
    panel_->setContentSize({kPanelWidth, kPanelHeight});
    auto callback = engine::menuSelector(this, &OpenMySteryWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    ViewCreateHelper::createCommandDialog(panel_, 0, callback, items);
    setLabelText(panel_->getChildByTag(ViewCreateHelper::kTitleTag),
                 getLocalizedString("LuckGachaTitle", "幸运宝箱"));

    // Without a config row the window still opens and the price reads "0x"; a needMoney of 5 reads
    // "5x".
    MysteryBoxConfig* row = GameConfig::getRow<MysteryBoxConfig>(MysteryBoxConfig::kRowId);
    engine::Node* price = priceLabel(std::to_string(row ? row->needMoney : 0) + "x");
    price->setAnchorPoint({0.5f, 0});
    price->setPosition(kPriceAt);
    panel_->addChild(price, 1, kPriceTag);
    // The price is anchored at its middle, so half its scaled width lies to the right of x 202. A
    // label 40 wide gives the icon x = 202 + 20 + 4 = 226.
    window_panel::addIcon(
        panel_, kMoneyIcon, kMoneySide,
        {kPriceAt.x + price->getContentSize().width * price->getScaleX() / 2 + kMoneyGap, kPriceAt.y});
    engine::LabelTTF* question = engine::LabelTTF::create(
        getLocalizedString("USE_MONEY_TO_OPEN", "是否花费宝石打开?"), FONT_ZH_USE, kQuestionFontSize,
        kQuestionSize, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    question->setColor(kQuestionColour);
    // The top left corner is pinned at (80, 220), so the 300 by 85 text box covers x 80 to 380 and
    // y 135 to 220.
    question->setAnchorPoint({0, 1});
    question->setPosition(kQuestionAt);
    panel_->addChild(question, 1, kQuestionTag);
    window_panel::addButton(items, getLocalizedString("OPEN", "打开"), kOpenImage, callback, kOpenAt,
                            kOpenTag);
    window_panel::addMenu(panel_, items, getTouchPriority(), kMenuTag);
    window_panel::centre(this, panel_, {kPanelWidth, kPanelHeight});
    return true;
}

void OpenMySteryWindow::initWithPlace(int place, int x, int y) {
    place_ = place;
    x_ = x;
    y_ = y;
}

void OpenMySteryWindow::menuCallback(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList(kTapSound);
    // removeFromParent may drop the last outside reference while this callback is still running;
    // self keeps the window alive until it returns.
    engine::RefPtr<OpenMySteryWindow> self(this);
    PlayerManager* actions = PlayerManager::getInstance();
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kOpenTag:
            // A refused opening (too little premium money: its purchase window is open) keeps the box
            // on offer.
            if (actions->openMySteryBox(place_, 1, static_cast<float>(x_), static_cast<float>(y_)) ==
                PlayerManager::kDone)
                removeFromParent();
            break;
        case kCloseTag:
            actions->cancelOpenMySteryBox(place_, x_, y_);
            removeFromParent();
            break;
        default:
            break;
    }
}
