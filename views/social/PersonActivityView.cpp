/*
 * Builds a page about the host player's current event and lets the player act on it. init picks
 * the mode from the event, builds that mode's nodes, then calls refresView and schedules update,
 * which keeps the countdown running. refresView reads the event afresh and fills the nodes, some
 * without a null check, so building has to come before it. Button presses arrive in menuCallback,
 * which claims a phase reward, changes the chosen count, or sends that count through the material
 * check to contributeItemsCallback. A claim or a successful hand-in ends in refresView, which
 * resets the count.
 */
#include "views/social/PersonActivityView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "model/ConsumeHelper.h"
#include "model/GameConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemActivity.h"
#include "model/SystemActivityConfig.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/PicturePlacing.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kContentSize(724, 490);
const engine::Color3B kBody{140, 60, 60};
const engine::Color3B kBlack{0, 0, 0};
constexpr const char* kClock = "ui/dialog/004025.png";
constexpr const char* kMainImage = "ui/dialog/004036.png";
const engine::Point kMainAt(433, 28);
// Score bar of a contribution event.
const engine::Size kBarLayerSize(525, 160);
const engine::Point kBarLayerAt(155, 297);
const engine::Point kBarAt(25, 38);
const engine::Point kBarFrameAt(0, 16);
// Equal to the x of kBarAt, so marks and bubble are measured from the fill's left edge; moving the
// bar means changing both.
constexpr float kBarStart = 25;
constexpr float kBarLength = 475;
const engine::Size kBubbleSize(89, 47);
constexpr float kBubbleShift = 45;
constexpr float kMarkSide = 62;
constexpr float kMarkY = 129;
constexpr const char* kUnreachedMark = "ui/dialog/013009.png";
constexpr const char* kNoRewardPicture = "var/item/1.png";
// Item contribution.
const engine::Point kNeedBarAt(421, 167);
const float kNeedIconX[PersonActivityView::kNeedIcons] = {3, 81, 155};
constexpr float kNeedIconSide = 54;
const engine::Point kBasketAt(485, 62);
const engine::Point kPileAt[PersonActivityView::kNeedIcons] = {{16, 44}, {43, 44}, {26, 26}};
const engine::Point kMinusAt(410, 88);
const engine::Point kPlusAt(616, 88);
constexpr const char* kDefaultExplorePicture = "var/explore/1012.png";
const engine::Rect kExplorePicture(384, 61, 308, 136);

engine::LabelTTF* textLabel(engine::Node* parent, const std::string& text, float size,
                            const engine::Rect& box,
                            engine::TextVAlignment vertical = engine::TextVAlignment::Center) {
    engine::LabelTTF* label =
        engine::LabelTTF::create(text, FONT_ZH_USE, size, box.size, engine::TextHAlignment::Center, vertical);
    label->setColor(kBody);
    label->setAnchorPoint({0, 0});
    label->setPosition(box.origin);
    parent->addChild(label);
    return label;
}

// An empty text is built as "0" first, so that the height fit has a glyph to measure; the text
// asked for replaces it afterwards.
engine::Node* fntLabel(engine::Node* parent, const std::string& text, float height,
                       const engine::Point& anchor, const engine::Point& at) {
    engine::Node* label = panel_pieces::labelFnt(text.empty() ? "0" : text, height);
    node_fit::toHeight(label, height);
    setLabelText(label, text);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// A text of a list; empty past its end or for an entry of another type.
std::string textAt(const engine::Array* list, int i) {
    auto* text =
        list ? dynamic_cast<engine::String*>(list->objectAtIndex(static_cast<std::size_t>(i))) : nullptr;
    return text ? text->getString() : std::string();
}

int intAtOrZero(const engine::Array* list, int i) {
    auto* value =
        list ? dynamic_cast<engine::Integer*>(list->objectAtIndex(static_cast<std::size_t>(i))) : nullptr;
    return value ? value->getValue() : 0;
}

}  // namespace

PersonActivityView::~PersonActivityView() = default;

SystemActivity* PersonActivityView::currentEvent() {
    mox::Player* host = model::hostPlayer();
    return host ? host->curActivity.get() : nullptr;
}

bool PersonActivityView::init() {
    if (!CustomerLayer::init())
        return false;
    content_ = engine::Layer::create();
    content_->setContentSize(kContentSize);
    addChild(content_);
    SystemActivity* event = currentEvent();
    SystemActivityConfig* row = event ? event->getActivityConfig() : nullptr;
    // An event that is present but not in action counts as no event. mode_ is not changed after
    // init, so an open page keeps the nodes built here even if its event ends.
    if (!event || !event->isInAction()) {
        mode_ = kNoEvent;
    } else if (row && row->type == SystemActivityConfig::kBonusType) {
        mode_ = kBonus;
    } else {
        // Also taken when the event has no config row; worldType_ is then 0, which is
        // kExplorationWorld. It has to be set before buildContribution, which branches on it.
        mode_ = kContribution;
        worldType_ = row ? row->worldType : 0;
    }
    switch (mode_) {
        case kNoEvent:
            buildNoEvent();
            break;
        case kBonus:
            buildBonus();
            break;
        case kContribution:
            buildContribution();
            break;
    }
    refresView();
    scheduleUpdate();
    return true;
}

void PersonActivityView::buildNoEvent() {
    panel_pieces::addStretched(content_, dialog_frame::kInnerImage, {217, 125, 379, 193});
    fntLabel(content_, getLocalizedString("noactivity", "无活动"), 26, {0.5f, 0}, {407, 319});
    textLabel(content_, getLocalizedString("noactivityDesc", "无活动的描述"), 16, {227, 124, 359, 194});
}

void PersonActivityView::buildBonus() {
    panel_pieces::addStretched(content_, dialog_frame::kInnerImage, {119, 30, 300, 402});
    name_ = textLabel(content_, "", 22, {119, 394, 300, 0});
    desc_ = textLabel(content_, "", 20, {129, 30, 280, 335}, engine::TextVAlignment::Top);
    picture_placing::addPicture(content_, kClock, {546, 381});
    fntLabel(content_, getLocalizedString("retainTime", "剩余时间:"), 22, {0.5f, 0.5f}, {564, 350});
    countdown_ = fntLabel(content_, "", 22, {0.5f, 0.5f}, {564, 321});
    factor_ = fntLabel(content_, "", 18, {1, 0}, {638, 260});
    for (auto [mark, file, y] :
         {std::tuple{&goldMark_, "var/item/1.png", 291.f}, {&expMark_, "var/item/3.png", 255.f}}) {
        // A picture that cannot be loaded becomes an empty node, because refreshBonus uses both
        // marks without a null check.
        engine::Sprite* sprite = engine::Sprite::create(file);
        *mark = sprite ? static_cast<engine::Node*>(sprite) : engine::Node::create();
        ViewCreateHelper::fitTo(*mark, 30, 30);
        (*mark)->setAnchorPoint({0.5f, 0.5f});
        (*mark)->setPosition(661, y);
        content_->addChild(*mark);
    }
}

// Builds what both kinds of contribution share, the score bar and the event's texts, then the part
// that depends on worldType_. The phase marks are not made here: showMark adds them to barLayer_
// during a refresh.
void PersonActivityView::buildContribution() {
    barLayer_ = engine::Layer::create();
    barLayer_->setContentSize(kBarLayerSize);
    barLayer_->setPosition(kBarLayerAt);
    content_->addChild(barLayer_);
    picture_placing::addPicture(barLayer_, "ui/dialog/013008c.png", kBarAt);
    // Anchored at its lower-left corner, so the horizontal scale set in refreshContribution makes
    // it grow to the right. That scaling has no null check, hence the empty node below when the
    // picture is missing.
    bar_ = picture_placing::addPicture(barLayer_, "ui/dialog/013008b.png", kBarAt);
    if (!bar_) {
        bar_ = engine::Node::create();
        bar_->setPosition(kBarAt);
        barLayer_->addChild(bar_);
    }
    picture_placing::addPicture(barLayer_, "ui/dialog/013008a.png", kBarFrameAt,
                                -1);  // behind the fill, which it frames
    bubble_ = engine::Layer::create();
    bubble_->setContentSize(kBubbleSize);
    panel_pieces::addStretched(bubble_, "ui/dialog/008008.png", {{0, 0}, kBubbleSize});
    bubbleText_ = engine::LabelTTF::create("", FONT_ZH_USE, 16, kBubbleSize, engine::TextHAlignment::Center,
                                           engine::TextVAlignment::Center);
    bubbleText_->setColor(kBlack);
    bubbleText_->setAnchorPoint({0, 0});
    bubble_->addChild(bubbleText_);
    // Above the marks: showMark adds those later with order 0, and at the same order they would
    // cover the bubble.
    barLayer_->addChild(bubble_, 2);

    picture_placing::addPicture(content_, "ui/dialog/013012.png", {114, 26});
    name_ = textLabel(content_, getLocalizedString("activityName", "活动名称"), 12, {168, 231, 153, 0});
    desc_ = textLabel(content_, "", 12, {170, 114, 164, 78});
    picture_placing::addPicture(content_, kClock, {456, 231});
    fntLabel(content_, getLocalizedString("retainTime", "剩余时间:"), 22, {0, 0}, {493, 248});
    countdown_ = fntLabel(content_, "", 20, {0, 0}, {493, 228});
    if (worldType_ == kExplorationWorld)
        buildExploration();
    else
        buildItemContribution();
}

void PersonActivityView::buildItemContribution() {
    engine::Layer* needBar = engine::Layer::create();
    needBar->setContentSize({234, 61});
    needBar->setPosition(kNeedBarAt);
    content_->addChild(needBar, 1);  // over the basket's panel, which it overlaps
    panel_pieces::addStretched(needBar, "ui/dialog/003009.png", {0, 0, 234, 60});
    for (int i = 0; i < kNeedIcons; ++i) {
        ItemNameWithNum* icon = ItemNameWithNum::create();
        icon->setPosition(kNeedIconX[i], 0);
        icon->setVisible(false);
        needBar->addChild(icon);
        needIcons_[static_cast<std::size_t>(i)] = icon;
    }
    panel_pieces::addStretched(content_, dialog_frame::kInnerImage, {381, 40, 313, 158});
    engine::Sprite* basket = picture_placing::addPicture(content_, "ui/dialog/005023.png", kBasketAt);
    // A layer of its own over the basket picture, so that refreshContribution can empty the pile
    // and leave the basket standing.
    pile_ = engine::Layer::create();
    pile_->setContentSize(basket ? basket->getContentSize() : engine::Size());
    pile_->setPosition(kBasketAt);
    content_->addChild(pile_, 1);

    const engine::MenuCallback callback = engine::menuSelector(this, &PersonActivityView::menuCallback);
    std::vector<engine::MenuItem*> items;
    main_ = MenuItemImageLabelFnt::create(getLocalizedString("gongxian", "gongxian"), kMainImage, callback);
    if (main_) {
        main_->setAnchorPoint({0, 0});
        main_->setPosition(kMainAt);
        main_->setTag(kMainTag);
        items.push_back(main_);
    }
    dialog_frame::addImageButton(items, "ui/dialog/008024.png", callback, kMinusAt, kMinusTag);
    dialog_frame::addImageButton(items, "ui/dialog/003005.png", callback, kPlusAt, kPlusTag);
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    menu_ = content_->getChildByTag(kMenuTag);
}

void PersonActivityView::buildExploration() {
    SystemActivity* event = currentEvent();
    SystemActivityConfig* row = event ? event->getActivityConfig() : nullptr;
    std::string file = row ? row->getExploreImage() : std::string();
    if (file.empty())
        file = kDefaultExplorePicture;
    if (engine::Sprite* site = picture_placing::addPicture(content_, file, kExplorePicture.origin))
        ViewCreateHelper::fitTo(site, kExplorePicture.size.width, kExplorePicture.size.height);
    std::vector<engine::MenuItem*> items;
    main_ = MenuItemImageLabelFnt::create(getLocalizedString("take_it", "take it"), kMainImage,
                                          engine::menuSelector(this, &PersonActivityView::menuCallback));
    if (main_) {
        main_->setAnchorPoint({0, 0});
        main_->setPosition(kMainAt);
        main_->setTag(kMainTag);
        items.push_back(main_);
    }
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    menu_ = content_->getChildByTag(kMenuTag);
}

// Null when no menu was built or the tag is absent, as plus and minus are in exploration; callers
// have to check.
engine::MenuItem* PersonActivityView::getButton(int tag) const {
    return menu_ ? dynamic_cast<engine::MenuItem*>(menu_->getChildByTag(tag)) : nullptr;
}

// Spreads the thresholds linearly over the bar: with a last threshold of 200, a threshold of 50
// sits at 25 + 475 * 50 / 200 = 143.75, and 200 itself at 500.
float PersonActivityView::markX(int threshold, int last) {
    // A zero last threshold from the table puts every mark at the bar's start.
    return kBarStart + (last > 0 ? kBarLength * static_cast<float>(threshold) / static_cast<float>(last) : 0);
}

std::string PersonActivityView::rewardPicture(const std::string& rewardText) {
    const auto entries = GameConfig::parseItemList(rewardText);
    if (entries.empty())
        return kNoRewardPicture;
    return ItemNameWithNum::rewardImage(std::atoi(entries.front().first.c_str()));
}

void PersonActivityView::refresView() {
    // Reset before the early return, so the choice is dropped even when there is nothing to draw.
    // Code that still needs the count, such as contributeItemsCallback, has to use it before
    // calling refresView.
    contributeCount_ = 0;
    SystemActivity* event = currentEvent();
    SystemActivityConfig* row = event ? event->getActivityConfig() : nullptr;
    if (mode_ == kNoEvent || !row)
        return;
    setLabelText(name_, row->getName());
    setLabelText(desc_, row->getDesc());
    if (mode_ == kBonus)
        refreshBonus(row);
    else
        refreshContribution(event, row);
}

// Prefers resourceId when it is 1 or more and otherwise uses gid: resourceId 0 with gid 12 gives
// var/activity/12.png. The old picture is removed first, or a refresh would stack a second one on
// it.
void PersonActivityView::showEventPicture(SystemActivityConfig* row, const engine::Point& at) {
    char file[64];
    std::snprintf(file, sizeof file, "var/activity/%d.png",
                  row->resourceId >= 1 ? row->resourceId : row->gid);
    eventPicture_ = model::fileExists(file) ? file : "var/activity/1.png";
    if (picture_)
        picture_->removeFromParentAndCleanup(true);
    picture_ = picture_placing::addPicture(content_, eventPicture_, at);
}

void PersonActivityView::refreshBonus(SystemActivityConfig* row) {
    // personalAddType is a set of bits: 1 stands for experience, 2 for gold, 3 for both, and 0
    // hides both marks.
    const bool gold = (row->personalAddType & 2) != 0;
    const bool exp = (row->personalAddType & 1) != 0;
    goldMark_->setVisible(gold);
    expMark_->setVisible(exp);
    constexpr float kAloneY = 275;
    // True when just one bonus applies; its mark then moves to a height between the two rows set
    // in buildBonus.
    if (gold != exp)
        (gold ? goldMark_ : expMark_)->setPositionY(kAloneY);
    showEventPicture(row, {437, 59});
    char text[32];
    // addFactor is in hundredths: 150 gives "1.50x".
    std::snprintf(text, sizeof text, "%.2fx", static_cast<double>(row->addFactor) / 100);
    setLabelText(factor_, text);
}

// Replaces the mark of one phase. mark is a reference into marks_, so the slot receives the new
// sprite, or null when the file cannot be read. The old sprite is removed first, since barLayer_
// would go on drawing it after the slot is overwritten.
void PersonActivityView::showMark(int i, const std::string& file, float x) {
    engine::Sprite*& mark = marks_[static_cast<std::size_t>(i)];
    if (mark)
        mark->removeFromParentAndCleanup(true);
    markPictures_[static_cast<std::size_t>(i)] = file;
    mark = picture_placing::addPicture(barLayer_, file, {x, kMarkY}, 0, {0.5f, 0.5f});
    if (mark)
        ViewCreateHelper::fitTo(mark, kMarkSide, kMarkSide);
}

void PersonActivityView::refreshContribution(SystemActivity* event, SystemActivityConfig* row) {
    const int thresholds = row->personalNums ? static_cast<int>(row->personalNums->count()) : 0;
    // Thresholds past the fifth are left out, and the last one shown sets the scale: of seven
    // thresholds, the fifth stands at the bar's right end.
    const int shown = std::min(kPhases, thresholds);
    const int last = shown > 0 ? intAtOrZero(row->personalNums.get(), shown - 1) : 0;
    for (int i = 0; i < kPhases; ++i) {
        if (i >= shown) {
            // Emptied so that a config with fewer phases than at the last refresh leaves no old
            // marks behind.
            if (marks_[static_cast<std::size_t>(i)])
                marks_[static_cast<std::size_t>(i)]->removeFromParentAndCleanup(true);
            marks_[static_cast<std::size_t>(i)] = nullptr;
            markPictures_[static_cast<std::size_t>(i)].clear();
            continue;
        }
        showMark(i,
                 event->checkCanGetPhaseReward(i) ? rewardPicture(textAt(row->personalRewards.get(), i))
                                                  : kUnreachedMark,
                 markX(intAtOrZero(row->personalNums.get(), i), last));
    }
    // Capped at 1 so that a score beyond the last threshold does not stretch the bar; a last
    // threshold of 0 gives 0 and avoids the division. A score of 150 against 600 gives 0.25, which
    // puts the bubble at 25 + 118.75 - 45 = 98.75, its middle near the end of the fill.
    const float share =
        last > 0 ? std::min(1.0f, static_cast<float>(event->myScore) / static_cast<float>(last)) : 0;
    bar_->setScaleX(share);
    bubble_->setPositionX(kBarStart + kBarLength * share - kBubbleShift);
    // The target is the current phase's threshold; a phase outside those shown, such as 5 after
    // five phases, falls back to the last one. The score in the text is not capped, so it can read
    // "700/600".
    const int phaseTarget = event->myPhase >= 0 && event->myPhase < shown
                                ? intAtOrZero(row->personalNums.get(), event->myPhase)
                                : last;
    bubbleText_->setString(std::to_string(event->myScore) + "/" + std::to_string(phaseTarget));

    const bool reached = event->checkCanGetPhaseReward(event->myPhase);
    // Exploration ends here: its button is hidden rather than disabled, and the code below uses
    // needIcons_ and pile_, which that variant leaves null.
    if (worldType_ == kExplorationWorld) {
        if (main_)
            main_->setVisible(reached);
        return;
    }
    if (main_) {
        // With no reward waiting the button starts disabled, since the count is 0;
        // enableCountButtons turns it on with the first plus.
        main_->setEnabled(reached);
        main_->setString(reached ? getLocalizedString("getRewad", "getRewad")
                                 : getLocalizedString("gongxian", "gongxian"));
    }
    // Locked while a reward waits, so no count can be built up and a press of the main button
    // means claiming.
    if (engine::MenuItem* plus = getButton(kPlusTag))
        plus->setEnabled(!reached);
    const auto needs = GameConfig::parseItemList(row->targetIds);
    for (int i = 0; i < kNeedIcons; ++i) {
        ItemNameWithNum* icon = needIcons_[static_cast<std::size_t>(i)];
        const bool has = i < static_cast<int>(needs.size());
        icon->setVisible(has);
        if (has) {
            const auto& [id, count] = needs[static_cast<std::size_t>(i)];
            icon->initWithSpAndNum(ItemNameWithNum::rewardImage(std::atoi(id.c_str())), count, kNeedIconSide,
                                   kNeedIconSide, ItemNameWithNum::kRight, 2, true);
        }
    }
    if (engine::MenuItem* minus = getButton(kMinusTag))
        minus->setEnabled(false);
    // fillBasket adds pictures to an empty pile only, so clearing it here lets the next plus fill
    // it from the current needs.
    pile_->removeAllChildren();
}

// Follows a change of the count. It can judge the main button by the count alone because plus is
// disabled while a reward waits, the one case that needs the main button enabled at 0.
void PersonActivityView::enableCountButtons() {
    const bool any = contributeCount_ > 0;
    if (engine::MenuItem* minus = getButton(kMinusTag))
        minus->setEnabled(any);
    if (main_)
        main_->setEnabled(any);
}

// The pile shows which items are asked for, not how many: the first plus adds one picture for each
// of up to three needs, and later presses find the pile filled.
void PersonActivityView::fillBasket(SystemActivityConfig* row) {
    if (pile_->getChildrenCount() > 0)
        return;
    const auto needs = GameConfig::parseItemList(row->targetIds);
    for (int i = 0; i < kNeedIcons && i < static_cast<int>(needs.size()); ++i) {
        if (engine::Sprite* item = picture_placing::addPicture(
                pile_,
                ItemNameWithNum::rewardImage(std::atoi(needs[static_cast<std::size_t>(i)].first.c_str())),
                kPileAt[i]))
            ViewCreateHelper::fitTo(item, kNeedIconSide, kNeedIconSide);
    }
}

void PersonActivityView::menuCallback(engine::Ref* sender) {
    // Closing the page drops its parent's hold on it; this reference keeps the object alive until
    // the method returns.
    engine::RefPtr<PersonActivityView> self(this);
    dialog_frame::tapSound();
    auto* item = dynamic_cast<engine::Node*>(sender);
    SystemActivity* event = currentEvent();
    SystemActivityConfig* row = event ? event->getActivityConfig() : nullptr;
    if (!item)
        return;
    switch (item->getTag()) {
        case kCloseTag:
            removeFromParentAndCleanup(true);
            return;
        case kMainTag:
            if (mode_ != kContribution || !event)
                return;
            // A waiting reward comes before a hand-in. The same check picks the button's text in
            // refreshContribution, so text and action agree.
            if (event->checkCanGetPhaseReward(event->myPhase)) {
                PlayerManager::getInstance()->getSystemActivityPersonlRewardAction();
                refresView();
            } else if (contributeCount_ > 0 && row) {
                // Covers the chosen number of contributions in one check. The callback captures
                // self, so the page object still exists when the answer comes, even if it has been
                // closed meanwhile.
                engine::RefPtr<engine::Dictionary> need(row->getNeedItems(contributeCount_));
                ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
                    need.get(), [self](int result) { self->contributeItemsCallback(result); }, 0, true);
            }
            return;
        case kMinusTag:
            contributeCount_ = std::max(0, contributeCount_ - 1);
            enableCountButtons();
            return;
        case kPlusTag:
            ++contributeCount_;
            enableCountButtons();
            if (row && pile_)
                fillBasket(row);
            return;
        default:
            return;
    }
}

void PersonActivityView::contributeItemsCallback(int result) {
    // An answer below 1 leaves the page and the chosen count as they are.
    if (result < 1)
        return;
    // The page may close itself here, inside the gate's callback.
    engine::RefPtr<PersonActivityView> self(this);
    // The count goes out before refresView sets it back to 0. A result other than kDone closes the
    // page instead of redrawing it.
    if (PlayerManager::getInstance()->putItemToSystemActivityAction(contributeCount_) == PlayerManager::kDone)
        refresView();
    else
        removeFromParentAndCleanup(true);
}

void PersonActivityView::update(float /*dt*/) {
    SystemActivity* event = currentEvent();
    // countdown_ is null when the page was built without an event, even if one starts later.
    if (!event || !countdown_)
        return;
    // Clamped at 0 below: an end time of 1000 at time 1010 gives -10, which is shown as 0.
    const long left = static_cast<long>(event->endTime - model::now());
    setLabelText(countdown_, stringFromTimeR(std::max(0L, left)));
}
