/*
 * Lists the achievements in a table fed from an array of config rows sorted by gid, under a total
 * of claimed phases. The array is filled first; the table then pulls its count, sizes and cells
 * through the data source methods. Touches reach the table through the window, which holds the
 * touch in touch_ while it passes on a press or a release, so the cell callbacks can ask which
 * part was hit. A press can open a tip, and a release on the take button claims and then refreshes
 * the cell and the total.
 */
#include "views/social/AchievementWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "model/AchievementConfig.h"
#include "model/PlayerManager.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "views/social/AchievementCell.h"
#include "world/GameMapUtil.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kFrameSize(655, 522);
const engine::Rect kBackground(0, 0, 630, 490);
const engine::Point kTitleAt(20, 466);
const engine::Rect kInner(22, 24, 584, 400);
const engine::Point kCloseAt(592, 452);
const engine::Size kListSize(560, 380);
const engine::Point kListAt(33, 33);
const engine::Point kRateAt(32, 431);
constexpr float kRateGap = 5;
constexpr float kTextSize = 16;
const engine::Color3B kBlack{0, 0, 0};
constexpr const char* kTipFrame = "ui/dialog/005026.png";
const engine::Size kTipSize(200, 200);
constexpr float kTipTextSize = 20;
constexpr float kTipLeftShift = 250;

engine::LabelTTF* blackLabel(const std::string& text, float size) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, FONT_ZH_USE, size);
    label->setColor(kBlack);
    label->setAnchorPoint({0, 0});
    return label;
}

}  // namespace

AchievementWindow::~AchievementWindow() = default;

bool AchievementWindow::init() {
    if (!CustomerLayer::init())
        return false;
    frame_ = dialog_frame::centredContent(this, kFrameSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kBackground);
    dialog_frame::addTitle(frame_, getLocalizedString("archieveTitle", "成就版"), kTitleAt, 1, kTitleTag);
    panel_pieces::addStretched(frame_, dialog_frame::kInnerImage, kInner);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage,
                                 engine::menuSelector(this, &AchievementWindow::menuCallback), kCloseAt,
                                 kCloseTag);
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);

    // The array has to exist before the table does, because the data source methods read
    // achievements_ without a null check.
    listAchievements();
    table_ = engine::TableView::create(this, kListSize);
    table_->setDirection(engine::ScrollView::Direction::Vertical);
    table_->setTableDelegate(this);
    table_->setTouchEnabled(false);  // the window hands it the touches
    table_->setPosition(kListAt);
    frame_->addChild(table_);
    table_->reloadData();

    engine::LabelTTF* caption = blackLabel(getLocalizedString("finishRate", "完成率:"), kTextSize);
    caption->setPosition(kRateAt);
    frame_->addChild(caption);
    rate_ = blackLabel("", kTextSize);
    // The caption's width changes with the language, so the rate is placed from the measured
    // width: a caption 60 wide puts it at x 32 + 60 + 5 = 97.
    rate_->setPosition(kRateAt.x + caption->getContentSize().width + kRateGap, kRateAt.y);
    frame_->addChild(rate_);
    refreshView();
    scrollToClaimable();
    return true;
}

// Values of another type are dropped here, which is what lets refreshView and scrollToClaimable
// use static_cast on the array. Without a config table the array is empty but not null, so the
// window opens with no cells and a rate of 000/000.
void AchievementWindow::listAchievements() {
    std::vector<AchievementConfig*> rows;
    if (engine::Dictionary* table = GameConfig::getConfig(AchievementConfig::kTableName)) {
        for (const auto& [key, value] : table->snapshot()) {
            if (auto* row = dynamic_cast<AchievementConfig*>(value))
                rows.push_back(row);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->gid < b->gid; });
    achievements_ = engine::Array::create();
    for (AchievementConfig* row : rows)
        achievements_->addObject(row);
}

// Short numbers are padded and long ones are not cut: 7 and 120 give 007/120, and 1200 stays 1200.
// Two ints of at most 11 characters, the slash and the terminator fit in the 32 bytes.
std::string AchievementWindow::rateText(int rewarded, int phases) {
    char text[32];
    std::snprintf(text, sizeof text, "%03d/%03d", rewarded, phases);
    return text;
}

// Index 0 is the lowest row, so row n - 1 needs no shift and each row further down raises the
// offset by one row height. With 10 rows and an offset of -950, row 4 gives -950 + 5 * 133 = -285,
// while row 0 would give 247 and is held at 0. The offset passed in must be the one that shows the
// top row.
float AchievementWindow::scrollTarget(float offsetY, int k, int n) {
    return std::min(0.0f, offsetY + static_cast<float>(n - k - 1) * kRowHeight);
}

void AchievementWindow::refreshView() {
    int rewarded = 0;
    int phases = 0;
    for (engine::Ref* value : *achievements_) {
        auto* row = static_cast<AchievementConfig*>(value);
        rewarded += row->getAlreadyRewardPhase();
        phases += row->maxPhase();
    }
    rate_->setString(rateText(rewarded, phases));
}

// The search starts at index 0 and stops at the first hit, so the claimable row with the lowest
// gid wins. With none the list stays where it is.
void AchievementWindow::scrollToClaimable() {
    const int n = static_cast<int>(achievements_->count());
    for (int k = 0; k < n; ++k) {
        if (!static_cast<AchievementConfig*>(achievements_->objectAtIndex(static_cast<std::size_t>(k)))
                 ->canReward())
            continue;
        engine::Point offset = table_->getContentOffset();
        offset.y = scrollTarget(offset.y, k, n);
        table_->setContentOffsetInDuration(offset, kScrollSeconds);
        return;
    }
}

void AchievementWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item && item->getTag() == kCloseTag)
        removeFromParentAndCleanup(true);
}

engine::Size AchievementWindow::cellSizeForTable(engine::TableView* /*table*/) {
    return {kListSize.width, kRowHeight};
}

unsigned AchievementWindow::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return static_cast<unsigned>(achievements_->count());
}

engine::TableViewCell* AchievementWindow::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<AchievementCell*>(table->dequeueCell());
    if (!cell)
        cell = AchievementCell::create();
    cell->initWithConfig(dynamic_cast<AchievementConfig*>(achievements_->objectAtIndex(idx)));
    return cell;
}

// Runs while touchBegan hands the press to the table, so touch_ is set for onClick and showTip.
// The medal place number is also the phase whose description is shown.
void AchievementWindow::tableCellHighlight(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    auto* row = dynamic_cast<AchievementCell*>(cell);
    const int place = row ? row->onClick(touch_) : AchievementCell::kNothing;
    if (place >= 1 && place <= AchievementCell::kMedalPlaces)
        showTip(place, cell);
}

void AchievementWindow::tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    auto* row = dynamic_cast<AchievementCell*>(cell);
    if (!row || row->onClick(touch_) != AchievementCell::kTakeButton)
        return;
    PlayerManager::getInstance()->getRewardFromArchiveAction(GameMapUtil::getMapPositionInScreenCenter(),
                                                             row->getConfig()->gid);
    row->refreshView();
    refreshView();
}

void AchievementWindow::showTip(int phase, engine::TableViewCell* cell) {
    removeTip();
    auto* row = static_cast<AchievementCell*>(cell)->getConfig();
    tip_ = engine::Layer::create();
    tip_->setContentSize(kTipSize);
    panel_pieces::addStretched(tip_, kTipFrame, {{0, 0}, kTipSize});
    engine::LabelTTF* text =
        engine::LabelTTF::create(row->getDesc(phase), FONT_ZH_USE, kTipTextSize, kTipSize,
                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    text->setColor(kBlack);
    text->setAnchorPoint({0, 0});
    tip_->addChild(text);
    const engine::Point at = frame_->convertToNodeSpace(touch_->getLocation());
    // The shift is larger than the tip's width of 200, which keeps the tip clear of the finger: a
    // touch at x 400 puts it at 150.
    tip_->setPosition(at.x - kTipLeftShift, at.y);
    frame_->addChild(tip_, kTipZ);
}

void AchievementWindow::removeTip() {
    if (tip_)
        tip_->removeFromParentAndCleanup(true);
    tip_ = nullptr;
}

bool AchievementWindow::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    removeTip();
    touch_ = touch;
    table_->touchBegan(touch, event);
    touch_ = nullptr;
    return true;
}

void AchievementWindow::touchMoved(engine::Touch* touch, engine::Event* event) {
    table_->touchMoved(touch, event);
}

void AchievementWindow::touchEnded(engine::Touch* touch, engine::Event* event) {
    // Keeps the window alive if a table callback removes it from its parent, since touch_ is still
    // written after the call.
    engine::RefPtr<AchievementWindow> self(this);
    removeTip();
    touch_ = touch;
    table_->touchEnded(touch, event);
    touch_ = nullptr;
}

void AchievementWindow::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}
