/*
 * Builds the row's children once in init and afterwards only rewrites them, so initWithConfig can
 * give the same cell another achievement. refreshView derives texts, rewards, medals and the lower
 * area from the achievement's current phase and its claimable and finished states. onClick changes
 * nothing in the cell: it turns a touch into a code by testing the children's boxes and leaves
 * acting on that code to its caller.
 */
#include "views/social/AchievementCell.h"

#include <algorithm>
#include <string>

#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "model/AchievementConfig.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/PicturePlacing.h"
#include "world/LabelText.h"

namespace {

constexpr const char* kBackground = "ui/dialog/005026.png";
const engine::Rect kBackgroundRect(0, 0, AchievementCell::kWidth, AchievementCell::kHeight);
constexpr const char* kIconFrame = "ui/dialog/010004.png";
const engine::Point kIconFrameAt(15, 13);
const engine::Point kNameAt(130, 88);
constexpr float kNameHeight = 22;
const engine::Point kDescAt(130, 64);
constexpr float kTextSize = 16;
const engine::Color3B kBlack{0, 0, 0};
constexpr const char* kMoneyImage = "var/item/2.png";
constexpr const char* kExpImage = "var/item/3.png";
constexpr float kRewardIcon = 26;
constexpr float kRewardGap = 2;
const engine::Point kMoneyAt(417, 90);
const engine::Point kExpAt(515, 90);
const engine::Point kProgressAt(118, 11);
constexpr const char* kProgressGround = "ui/dialog/004010b.png";
const engine::Rect kProgressGroundRect(0, 0, 199, 37);
constexpr const char* kProgressBar = "ui/dialog/004010a.png";
const engine::Rect kProgressBarRect(9, 8, 180, 21);
const engine::Point kCountAt(13, 9);
constexpr float kCountWidth = 173;
constexpr const char* kTakeImage = "ui/dialog/003016.png";
const engine::Size kTakeSize(101, 38);
const engine::Point kTakeAt(387, 30);
constexpr const char* kMedalPlace = "ui/dialog/010007.png";
constexpr const char* kMedalImages[AchievementCell::kMedalPlaces] = {
    "ui/dialog/005086b.png", "ui/dialog/005086a.png", "ui/dialog/010006.png"};
const engine::Point kMedalAt[AchievementCell::kMedalPlaces] = {{477, 48}, {500, 32}, {524, 53}};

// A picture with its lower-left corner at the point; an empty sprite when the file cannot be read, so
// the place still exists.
engine::Sprite* addPlace(engine::Node* parent, const char* file, const engine::Point& at, int z = 0) {
    if (engine::Sprite* sprite = picture_placing::addPicture(parent, file, at, z))
        return sprite;
    engine::Sprite* empty = engine::Sprite::create();
    empty->setAnchorPoint({0, 0});
    empty->setPosition(at);
    parent->addChild(empty, z);
    return empty;
}

// boundingBox is expressed in the parent's space, so the touch is converted to that space and not
// to the node's own. A node without a parent is never hit.
bool touches(const engine::Node* node, engine::Touch* touch) {
    const engine::Node* parent = node->getParent();
    return parent && node->boundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()));
}

}  // namespace

AchievementCell* AchievementCell::create() {
    auto* cell = new AchievementCell();
    // This init returns true on its only path, so the result is not checked.
    cell->init();
    cell->autorelease();
    return cell;
}

// Defined here, where AchievementConfig is a complete type, because the header only
// forward-declares it and the RefPtr member has to release it.
AchievementCell::~AchievementCell() = default;

bool AchievementCell::init() {
    setContentSize({kWidth, kHeight});
    panel_pieces::addStretched(this, kBackground, kBackgroundRect);
    addPlace(this, kIconFrame, kIconFrameAt);

    // A sample text gives the font's line height, so the scale is fixed for every name shown later.
    name_ = panel_pieces::labelFnt("0", kNameHeight);
    name_->setAnchorPoint({0, 0});
    name_->setPosition(kNameAt);
    node_fit::toHeight(name_, kNameHeight);
    setLabelText(name_, "");
    addChild(name_);

    desc_ = engine::LabelTTF::create("", FONT_ZH_USE, kTextSize);
    desc_->setColor(kBlack);
    desc_->setAnchorPoint({0, 0});
    desc_->setPosition(kDescAt);
    addChild(desc_);

    money_ = ItemNameWithNum::create();
    money_->setPosition(kMoneyAt);
    addChild(money_);
    exp_ = ItemNameWithNum::create();
    exp_->setPosition(kExpAt);
    addChild(exp_);

    buildProgress();

    // No callback is given, since taps on this button are found by onClick.
    take_ = MenuItemImageLabelFnt::create(getLocalizedString("take_it", "take it"), kTakeImage, nullptr);
    // The button may be missing, so refreshView and onClick test the pointer too.
    if (take_) {
        ViewCreateHelper::fitTo(take_, kTakeSize.width, kTakeSize.height);
        take_->setAnchorPoint({0, 0});
        take_->setPosition(kTakeAt);
        take_->setVisible(false);
        addChild(take_);
    }

    for (int i = 0; i < kMedalPlaces; ++i) {
        places_[static_cast<std::size_t>(i)] = addPlace(this, kMedalPlace, kMedalAt[i]);
        // The medal shares its place's point but lies one level higher, so showing it covers the
        // empty place.
        medals_[static_cast<std::size_t>(i)] = addPlace(this, kMedalImages[i], kMedalAt[i], 1);
        medals_[static_cast<std::size_t>(i)]->setVisible(false);
    }
    return true;
}

void AchievementCell::buildProgress() {
    progress_ = engine::Layer::create();
    progress_->setPosition(kProgressAt);
    addChild(progress_);
    panel_pieces::addStretched(progress_, kProgressGround, kProgressGroundRect);
    bar_ = panel_pieces::addStretched(progress_, kProgressBar, kProgressBarRect);
    // A bare node replaces a missing bar picture, which lets refreshView scale bar_ without a null
    // check.
    if (!bar_) {
        bar_ = engine::Node::create();
        bar_->setPosition(kProgressBarRect.origin);
        progress_->addChild(bar_);
    }
    // The fixed width of 173 keeps the count centred however many digits it has.
    count_ = engine::LabelTTF::create("", FONT_ZH_USE, kTextSize, {kCountWidth, 0},
                                      engine::TextHAlignment::Center);
    count_->setColor(kBlack);
    count_->setAnchorPoint({0, 0});
    count_->setPosition(kCountAt);
    progress_->addChild(count_, 1);
}

void AchievementCell::initWithConfig(AchievementConfig* achievement) {
    achievement_ = achievement;
    refreshView();
}

void AchievementCell::refreshView() {
    AchievementConfig* row = achievement_.get();
    // Without an achievement the cell keeps whatever it showed before.
    if (!row)
        return;
    const int phase = row->getCurPhase();
    const bool finished = row->isFinishAll();
    money_->initWithSpAndNum(kMoneyImage, row->getMoney(phase), kRewardIcon, kRewardIcon,
                             ItemNameWithNum::kRight, kRewardGap, false);
    exp_->initWithSpAndNum(kExpImage, row->getExp(phase), kRewardIcon, kRewardIcon, ItemNameWithNum::kRight,
                           kRewardGap, false);
    // The rewards are filled in either case but hidden once every phase is finished.
    money_->setVisible(!finished);
    exp_->setVisible(!finished);
    setLabelText(name_, row->getName(phase));
    desc_->setString(row->getDesc(phase));
    // Medal i stands for a phase already passed, so phase 1 shows none, phase 3 shows medals 1 and
    // 2, and a phase of 4 would show all three.
    for (int i = 1; i <= kMedalPlaces; ++i)
        getMedal(i)->setVisible(i < phase);

    const bool claimable = row->canReward();
    if (take_)
        take_->setVisible(claimable);
    // The bar gives way both to a claimable reward and to a finished achievement, and its values
    // are only updated while it is visible.
    progress_->setVisible(!claimable && !finished);
    if (!claimable && !finished) {
        // With 3 done of 10 the bar scales to 0.3 and the text reads "3/10". With 12 of 10 the
        // scale stops at 1 while the text still reads "12/10". The casts to float matter, because
        // integer division would give 0 until the target is reached.
        const int target = row->targetTimes(phase);
        const int done = row->curTimes();
        // A target of 0 from the table shows an empty bar.
        bar_->setScaleX(target > 0 ? std::min(1.0f, static_cast<float>(done) / static_cast<float>(target))
                                   : 0);
        count_->setString(std::to_string(done) + "/" + std::to_string(target));
    }
}

int AchievementCell::onClick(engine::Touch* touch) {
    if (!achievement_ || !touch)
        return kNothing;
    // The button is tested before the medals because they can overlap: it starts at x 387 and,
    // fitted to a width of 101, can reach 488, while the first medal place starts at 477. When
    // hidden it is passed over, and the touch can reach the medal.
    if (take_ && take_->isVisible() && touches(take_, touch)) {
        dialog_frame::tapSound();
        return kTakeButton;
    }
    for (int i = 1; i <= kMedalPlaces; ++i) {
        // The place is tested and not the medal, so a phase that has not been rewarded yet also
        // answers. Where places overlap, the lowest number wins.
        if (touches(getMedalPlace(i), touch))
            return i;
    }
    return kNothing;
}
