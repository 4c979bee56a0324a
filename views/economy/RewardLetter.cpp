/*
 * Shows a reward as a letter whose text layer stays hidden until its opening clip reports a
 * finished round. First init builds the clip, the labels, a default icon and the button; then
 * initWithReward fills them from a Reward, and a listener on the clip calls showTitleView. The
 * button works only once the texts are visible: it hands the kept reward to PlayerManager and
 * removes the letter. Labels, icon and button are plain pointers to children, while the reward
 * itself is held by a counted reference.
 */
#include "views/economy/RewardLetter.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/PlayerManager.h"
#include "model/Reward.h"
#include "net/KPResourceCenter.h"
#include "platform/I18nLocal.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/DialogButton.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/economy/RewardLetterFinishListener.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(665, 430);
const engine::Point kClipAt(340, 190);
const engine::Point kTitleAt(539, 379);
constexpr float kTitleHeight = 26;
constexpr float kMessageSize = 12;
const engine::Rect kMessageBox(434, 258, 214, 102);
const engine::Color3B kMessageColour{140, 60, 60};
const engine::Point kSignatureAt(440, 208);
constexpr float kSignatureHeight = 18;
// The right end of the count, which therefore grows to the left and stays 6 short of the icon at
// 548.
const engine::Point kCountCorner(542, 82);
constexpr float kCountHeight = 22;
const engine::Point kIconAt(548, 75);
constexpr float kIconSide = 100;
constexpr const char* kDefaultIcon = "var/item/2.png";
const engine::Point kButtonAt(409, 14);

void fitText(engine::Node* label, const std::string& text, float height) {
    setLabelText(label, text);
    // Fitting comes after the text is set, because a new text changes the size the label has to be
    // fitted from.
    node_fit::toHeight(label, height);
}

}  // namespace

RewardLetter::RewardLetter() = default;
RewardLetter::~RewardLetter() = default;

bool RewardLetter::init() {
    if (!CustomerLayer::init())
        return false;
    letter_ = dialog_frame::centredContent(this, kSize);
    if (KPXMovieClipStage* stage = KPResourceCenter::sharedInstance()->loadKpxAniNode(kMovie, true)) {
        stage->setPosition(kClipAt);
        // Added below the text layer, which has order 1, so the texts are drawn over the paper.
        letter_->addChild(stage);
        if (KPXMovieClipInstance* clip = stage->createMovieClipInstanceByName(kClip)) {
            clip->setRepeat(-1);
            // The listener gets this letter as a plain pointer and uses it when the clip ends a
            // round, by which time init has made the text layer.
            clip->addEventListener(KPXMovieClipInstance::kEventRound,
                                   kpx_event_selector(RewardLetterFinishListener::onEventListener),
                                   RewardLetterFinishListener::create(this));
        }
    }
    text_ = engine::Layer::create();
    // The labels, the icon and the menu all hang on this one layer, so a single switch in
    // showTitleView brings them up together.
    text_->setVisible(false);
    letter_->addChild(text_, 1);
    title_ = panel_pieces::labelFnt(getLocalizedString("Sorry", "Sorry"), kTitleHeight);
    title_->setAnchorPoint({0.5f, 0});
    title_->setPosition(kTitleAt);
    node_fit::toHeight(title_, kTitleHeight);
    text_->addChild(title_);
    auto* message = engine::LabelTTF::create("", FONT_ZH_USE, kMessageSize, kMessageBox.size,
                                             engine::TextHAlignment::Left);
    message->setColor(kMessageColour);
    message->setAnchorPoint({0, 0});
    message->setPosition(kMessageBox.origin);
    text_->addChild(message);
    // Kept as a plain node, but initWithReward casts it back to LabelTTF, so it must remain a
    // label of that type.
    message_ = message;
    engine::Node* signature =
        panel_pieces::labelFnt(getLocalizedString("gameName", "霜岚谣"), kSignatureHeight);
    signature->setAnchorPoint({0, 0});
    signature->setPosition(kSignatureAt);
    node_fit::toHeight(signature, kSignatureHeight);
    text_->addChild(signature);
    count_ = panel_pieces::labelFnt("", kCountHeight);
    count_->setAnchorPoint({1, 0});
    count_->setPosition(kCountCorner);
    text_->addChild(count_);
    // Gives icon_ a node from the start, as initWithReward sets its visibility before it places
    // the reward's own picture.
    placeIcon(kDefaultIcon);
    std::vector<engine::MenuItem*> items;
    window_panel::addButton(items, getLocalizedString("take_it", "take it"), dialog_frame::kLabelButtonImage,
                            engine::menuSelector(this, &RewardLetter::menuCallback), kButtonAt, kClaimTag);
    // The list holds just the button added above; it is kept so that initWithReward can change its
    // text.
    button_ = items.back();
    window_panel::addMenu(text_, items, getTouchPriority(), kMenuTag);
    return true;
}

// Swaps the icon for a new one, and needs text_ to exist. When the picture cannot be created an
// empty node takes its place, so icon_ is never left null for the code that uses it.
void RewardLetter::placeIcon(const std::string& image) {
    if (icon_)
        icon_->removeFromParent();
    icon_ = CustomerSprite::create(image);
    if (!icon_)
        icon_ = engine::Node::create();
    ViewCreateHelper::fitTo(icon_, kIconSide, kIconSide);
    icon_->setAnchorPoint({0, 0});
    icon_->setPosition(kIconAt);
    text_->addChild(icon_);
}

// Must come after init, as it writes into the labels made there. A null reward is stored too,
// leaving the default texts, and the button then only closes the letter.
void RewardLetter::initWithReward(Reward* reward) {
    reward_ = reward;
    if (!reward)
        return;
    // The keys come from the server: their texts are shown as they stand, never as formats.
    fitText(title_, getLocalizedString(reward->title.c_str(), reward->title.c_str()), kTitleHeight);
    static_cast<engine::LabelTTF*>(message_)->setString(
        getLocalizedString(reward->message.c_str(), reward->message.c_str()));
    int id = 0;
    int count = 0;
    reward->getRewardinfo(id, count);
    // Both numbers start at 0, so a reward that fills in neither counts as one without an item. Id
    // 5 with count 3 shows its picture and "x3"; id 5 with count 0 hides both and gives the button
    // its confirm text.
    const bool item = id >= 1 && count > 0;
    icon_->setVisible(item);
    count_->setVisible(item);
    if (item) {
        // The new node replaces the one whose visibility was just set, and is visible as nodes are
        // by default.
        placeIcon(ItemNameWithNum::itemImage(id));
        std::string times = "x";
        times += std::to_string(count);
        fitText(count_, times, kCountHeight);
    } else {
        setDialogButtonText(static_cast<engine::MenuItem*>(button_), getLocalizedString("sureBtn", "确定"));
    }
}

void RewardLetter::showTitleView() {
    text_->setVisible(true);
}

void RewardLetter::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // The texts (and the button with them) are shown only once the letter is open.
    if (!text_->isVisible() || static_cast<engine::Node*>(sender)->getTag() != kClaimTag)
        return;
    // Removal may drop the last other reference to the letter while its own button callback is
    // still running, so this one keeps it alive until the function returns.
    engine::RefPtr<RewardLetter> self(this);
    if (reward_)
        PlayerManager::getInstance()->getRewardAction(reward_.get());
    removeFromParent();
}
