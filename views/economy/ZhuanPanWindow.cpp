/*
 * Runs each spin as a chain of taps, clip events and one touch. A free tap, or a paid tap whose
 * payment went through, sets busy_ and plays the "run" clip; the end of its round draws the prize
 * and starts the "gain" clip, whose own round end sets prizeReady_. The next touch collects the
 * prize, and refresh returns the wheel to the "wait" clip. busy_ blocks the buttons and
 * prizeReady_ admits the collecting touch, so the two flags keep the steps in order.
 */
#include "views/economy/ZhuanPanWindow.h"

#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/IntegerConversions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "model/ModelHelpers.h"
#include "model/MyTurntable.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "net/KPResourceCenter.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/economy/ZhuanPanWindowMovieListener.h"
#include "world/GameMapUtil.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(752, 523);
const engine::Rect kFrame(94, 0, 630, 490);
const engine::Point kTitleAt(114, 466);
constexpr const char* kBallPicture = "ui/dialog/013043.png";
const engine::Point kBallPictureAt(-2, 17);
constexpr const char* kButtonImage = "ui/dialog/004023b.png";
const engine::Point kButtonAt(549, 66);
const engine::Point kPriceCorner(54, 9);
constexpr float kLabelHeight = 22;
const engine::Point kMoneyIconAt(59, 7);
constexpr float kMoneyIconSide = 35;
const engine::Point kTryAgainAt(191, 9);
const engine::Point kCloseAt(686, 452);
const engine::Point kHeadingAt(553, 407);
constexpr float kLampX[] = {499, 542, 585};
constexpr float kLampY = 357;
constexpr const char* kLitStar = "ui/dialog/004016a.png";
constexpr const char* kStarSlot = "ui/dialog/004016b.png";
const engine::Rect kLuckBox(438, 263, 242, 66);
const engine::Point kLuckGoldCorner(622, 281);
const engine::Point kLuckIconAt(629, 279);
constexpr float kGoldIconSide = 34;
constexpr float kRowY[] = {129, 169, 209};
constexpr float kRowStarX[] = {545, 501, 458};
constexpr float kRowIconX = 645;
constexpr float kRowGoldX = 615;
constexpr const char* kGoldImage = "var/item/1.png";
constexpr const char* kMoneyImage = "var/item/2.png";
const engine::Point kClipAt(378, 141);
const engine::Point kPrizeAt(198, 233);
constexpr float kPrizeSide = 100;
constexpr int kPrizeZ = 10;
// A drawn free retry.
constexpr int kRetryId = 0;

// Null when there is no host player or the player has no turntable, so callers check the result
// before reading from it.
MyTurntable* wheel() {
    mox::Player* host = model::hostPlayer();
    return host ? host->myTurntable.get() : nullptr;
}

// The anchor decides which point stays fixed as the text changes. With {1, 0} an amount grows to
// the left and keeps its right edge beside the icon, as with the price ending at 54 and its icon
// starting at 59.
engine::Node* addLabel(engine::Node* parent, const std::string& text, const engine::Point& at,
                       const engine::Point& anchor, int z = 1) {
    engine::Node* label = panel_pieces::labelFnt(text, kLabelHeight);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    node_fit::toHeight(label, kLabelHeight);
    parent->addChild(label, z);
    return label;
}

void addPicture(engine::Node* parent, const char* image, const engine::Point& at, int z = 1) {
    if (CustomerSprite* picture = CustomerSprite::create(image)) {
        picture->setAnchorPoint({0, 0});
        picture->setPosition(at);
        parent->addChild(picture, z);
    }
}

}  // namespace

bool ZhuanPanWindow::init() {
    if (!CustomerLayer::init())
        return false;
    panel_ = dialog_frame::centredContent(this, kSize);
    panel_pieces::addStretched(panel_, dialog_frame::kFrameImage, kFrame);
    dialog_frame::addTitle(panel_, getLocalizedString("LuckBallTitle", "功能"), kTitleAt, 1,
                           dialog_frame::kTitleTag);
    addPicture(panel_, kBallPicture, kBallPictureAt, 0);
    buildButtons();
    buildJackpots();
    ball_ = KPResourceCenter::sharedInstance()->loadKpxAniNode(kMovie, true);
    if (ball_)
        panel_->addChild(ball_, 1);
    // refresh writes to the buttons, labels and lamps, so it must follow both build calls. Without
    // a turntable it is skipped, which leaves the free button hidden and the price at 0.
    if (wheel())
        refresh();
    return true;
}

void ZhuanPanWindow::buildButtons() {
    auto callback = engine::menuSelector(this, &ZhuanPanWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    window_panel::addButton(items, getLocalizedString("FREEOPEN", "本次免费"), kButtonImage, callback,
                            kButtonAt, kFreeTag);
    // addButton appends to the list, so the new button is taken from the end before anything else
    // is added.
    free_ = items.back();
    // Both spin buttons sit at the same point; refresh shows one and hides the other according to
    // the price.
    free_->setVisible(false);
    paid_ = dialog_frame::addImageButton(items, kButtonImage, callback, kButtonAt, kPaidTag);
    price_ = addLabel(paid_, "0", kPriceCorner, {1, 0});
    window_panel::addIcon(paid_, kMoneyImage, kMoneyIconSide, kMoneyIconAt);
    addLabel(paid_, getLocalizedString("tryAgain", "try again"), kTryAgainAt, {0.5f, 0});
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    window_panel::addMenu(panel_, items, getTouchPriority(), kMenuTag);
}

void ZhuanPanWindow::buildJackpots() {
    addLabel(panel_, getLocalizedString("toujiang", "幸运星头奖"), kHeadingAt, {0.5f, 0.5f});
    for (float x : kLampX) {
        // The empty slot lies at depth 1 and the lit star over it at depth 2, so hiding the star
        // uncovers the slot.
        addPicture(panel_, kStarSlot, {x, kLampY});
        engine::Node* star = CustomerSprite::create(kLitStar);
        // An empty node stands in for an unreadable picture, so lamps_ still gets its kLamps
        // entries, which refresh indexes without a check.
        if (!star)
            star = engine::Node::create();
        star->setAnchorPoint({0, 0});
        star->setPosition(x, kLampY);
        panel_->addChild(star, 2);
        lamps_.push_back(star);
    }
    panel_pieces::addStretched(panel_, dialog_frame::kInnerImage, kLuckBox);
    luckGold_ = addLabel(panel_, "0", kLuckGoldCorner, {1, 0});
    window_panel::addIcon(panel_, kGoldImage, kGoldIconSide, kLuckIconAt);
    MyTurntable* today = wheel();
    // Row r shows r stars, filled from the right, and the gold for r lucky stars. Row 2, for
    // example, sits at y 169 with stars at x 545 and 501. These amounts are set once here; refresh
    // updates only the separate gold label above.
    for (int r = 1; r <= kLamps; ++r) {
        const float y = kRowY[r - 1];
        for (int s = 0; s < r; ++s)
            addPicture(panel_, kLitStar, {kRowStarX[s], y});
        window_panel::addIcon(panel_, kGoldImage, kGoldIconSide, {kRowIconX, y});
        addLabel(panel_, std::to_string(today ? today->getLuckGold(r) : 0), {kRowGoldX, y}, {0.5f, 0});
    }
}

void ZhuanPanWindow::playClip(const char* name, int listenerKind) {
    if (clip_)
        clip_->removeSelf();
    // Cleared before the new clip is made, so an early return below leaves null here and not a
    // pointer to the removed clip.
    clip_ = nullptr;
    clipName_ = name;
    if (!ball_)
        return;
    clip_ = ball_->createMovieClipInstanceByName(name);
    if (!clip_)
        return;
    clip_->setPosition(kClipAt);
    clip_->setRepeat(-1);
    // The "wait" clip passes 0 and gets no listener, so its rounds change nothing. "run" and
    // "gain" move the spin forward through theirs.
    if (listenerKind != 0)
        clip_->addEventListener(KPXMovieClipInstance::kEventRound,
                                kpx_event_selector(ZhuanPanWindowMovieListener::onEventListener),
                                ZhuanPanWindowMovieListener::create(this, listenerKind));
}

void ZhuanPanWindow::refresh() {
    // The last prize is forgotten even when there is no turntable, so this comes before the null
    // check.
    prizeId_ = 0;
    prizeCount_ = 0;
    MyTurntable* today = wheel();
    if (!today)
        return;
    // The turntable brings itself up to date before its price and star count are read.
    today->refresh();
    const int price = today->retryNeedMoney();
    // A price of 0 shows the free button, and a price of 1 or more shows the paid one.
    paid_->setVisible(price > 0);
    free_->setVisible(price < 1);
    setLabelText(price_, std::to_string(price));
    // The height is fitted again because the text has just changed.
    node_fit::toHeight(price_, kLabelHeight);
    setLabelText(luckGold_, std::to_string(today->getLuckGold(today->luckTimes)));
    node_fit::toHeight(luckGold_, kLabelHeight);
    playClip("wait", 0);
    busy_ = false;
    // With luckTimes at 2, lamps 0 and 1 are lit and lamp 2 is dark; 3 or more lights all three.
    for (int i = 0; i < kLamps; ++i)
        lamps_[i]->setVisible(i < today->luckTimes);
}

void ZhuanPanWindow::menuCallback(engine::Ref* sender) {
    // The guard stands before the switch, so the close button is ignored during a spin as well.
    if (busy_)
        return;
    dialog_frame::tapSound();
    // Keeps the window alive until the end of this method, since removeFromParent may drop the
    // last other reference.
    engine::RefPtr<ZhuanPanWindow> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            removeFromParent();
            break;
        case kFreeTag:
            free_->setEnabled(false);
            showOpenAni();
            break;
        case kPaidTag: {
            // Payment comes before the animation. A result other than kShort or kDone leaves the
            // window as it was, with the button still enabled.
            const int result = PlayerManager::getInstance()->addTruntableTime();
            if (result == PlayerManager::kShort) {
                removeFromParent();  // the premium shop is open
            } else if (result == PlayerManager::kDone) {
                paid_->setEnabled(false);
                showOpenAni();
            }
            break;
        }
        default:
            break;
    }
}

void ZhuanPanWindow::showOpenAni() {
    AudioManager::getInstance()->addSoundToList(kSpinSound);
    // Stays set through the spin and the prize display until refresh clears it after collection.
    busy_ = true;
    playClip("run", ZhuanPanWindowMovieListener::kSpin);
}

void ZhuanPanWindow::showOpenAniFinish() {
    // The reference holds the drawn dictionary while showGetAni reads it.
    engine::RefPtr<engine::Dictionary> prize;
    PlayerManager::getInstance()->openTruntable(&prize);
    showGetAni(prize.get());
}

void ZhuanPanWindow::showGetAni(engine::Dictionary* prize) {
    if (!prize)
        return;  // out of step: the restart dialog is up and the wheel stays busy
    // Null and empty differ here: null stops the chain above, while an empty dictionary is a drawn
    // free retry and keeps these defaults of id 0 and count 1.
    int id = kRetryId;
    int count = 1;
    if (!prize->empty()) {
        const auto& [key, value] = prize->snapshot().front();
        id = engine::leadingInt(key.c_str());
        auto* amount = dynamic_cast<engine::Integer*>(value);
        count = amount ? amount->getValue() : 0;
    }
    const std::string image = id == kRetryId ? std::string(kRetryImage) : ItemNameWithNum::rewardImage(id);
    // A retry is not stored, so prizeId_ keeps the 0 from refresh and showGetItem sends nothing to
    // the counters.
    if (id != kRetryId) {
        prizeId_ = id;
        prizeCount_ = count;
    }
    if (prize_)
        prize_->removeFromParent();
    prize_ = ItemNameWithNum::create();
    prize_->initWithSpAndNum(image, count, kPrizeSide, kPrizeSide, ItemNameWithNum::kRight, 0, true);
    prize_->setPosition(kPrizeAt);
    panel_->addChild(prize_, kPrizeZ);
    if (id == kRetryId)
        prize_->showLabel(false);
    AudioManager::getInstance()->addSoundToList(kPrizeSound);
    playClip("gain", ZhuanPanWindowMovieListener::kPrize);
}

void ZhuanPanWindow::showGetAniFinish() {
    // Only marks the prize as collectable; the work waits for touchEnded.
    prizeReady_ = true;
}

void ZhuanPanWindow::showGetItem() {
    // Cleared first, so a further touch cannot collect the same prize again.
    prizeReady_ = false;
    if (prize_) {
        if (prizeId_ > 0) {
            // The screen position is taken while the widget is still in the scene, because the
            // conversion depends on its parents.
            const engine::Point screen = prize_->convertToWorldSpace({0, 0});
            GameViewSeam::get()->showGetItem(prizeId_, prizeCount_,
                                             GameMapUtil::screenPositionToMapLocation(screen));
        }
        prize_->removeFromParent();
        prize_ = nullptr;
    }
    // showOpenAni's callers disabled the tapped button, and refresh changes only visibility, so
    // both are enabled here.
    free_->setEnabled(true);
    paid_->setEnabled(true);
    // Comes last because it resets the prize id and count used above.
    refresh();
}

void ZhuanPanWindow::touchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (prizeReady_)
        showGetItem();
}
