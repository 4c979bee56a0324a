/*
 * Builds a name box and a password box over the start-up background and sends what was typed to
 * PlayerManager as a log-in. The constructor subscribes to the reply of the command and the
 * destructor unsubscribes, so loginSucc can run for as long as the view exists. init lays down the
 * background alone; initWithType has to follow it to create the boxes and the menu. Each edit
 * callback leads to checkOkBtn, which decides whether OK can be pressed, and menuCallback starts
 * the request.
 */
#include "onboarding/LoadingInputView.h"

#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "model/GameError.h"
#include "model/PlayerManager.h"
#include "net/codec/MoxASObject.h"
#include "onboarding/GameLoadingLayerSeam.h"
#include "onboarding/StartUpLayout.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "state/CommandManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/MenuItemImageLabel.h"

namespace {

constexpr int kLoginByNameCommand = 1006;
constexpr const char* kBoxFrame = "ui/loading/new_user_label.png";
constexpr const char* kButtonNormal = "ui/common/130X48_1.png";
constexpr const char* kButtonSelected = "ui/common/130X48_2.png";
constexpr const char* kButtonDisabled = "ui/common/130X48_3.png";
constexpr const char* kTapSound = "Menu_Tap.wav";
constexpr float kFontSize = 28;
constexpr float kNameFrameY = 370;
constexpr float kPasswordFrameY = 270;
// Each box sits 10 above its frame picture: 380 over 370 for the name, 280 over 270 for the
// password.
constexpr float kNameBoxY = 380;
constexpr float kPasswordBoxY = 280;
// Offsets from the screen centre: both buttons lie 200 below it, 80 to the left for OK and 80 to
// the right for Back.
constexpr engine::Point kOkOffset{-80, -200};
constexpr engine::Point kBackOffset{80, -200};
constexpr int kMenuPriorityOffset = 129;

}  // namespace

LoadingInputView::LoadingInputView() {
    // The observer is registered under the Ref address of this view. The view has several bases,
    // so the cast fixes which address is meant, and the destructor has to pass the same one. The
    // lambda holds a bare pointer and does not keep the view alive.
    engine::NotificationCenter::getInstance()->addObserver(
        static_cast<engine::Ref*>(this), [this](engine::Ref* object) { loginSucc(object); },
        CommandManager::getCommandTypeListner(kLoginByNameCommand), nullptr);
}

LoadingInputView::~LoadingInputView() {
    // Without this the notification centre would keep a lambda that points to a destroyed view,
    // and the next reply would call it.
    engine::NotificationCenter::getInstance()->removeAllObservers(static_cast<engine::Ref*>(this));
}

bool LoadingInputView::init() {
    if (!CustomerLayer::init())
        return false;
    StartUpLayout::addBackground(this);
    setKeypadEnabled(true);
    return true;
}

// Places a box y units above the bottom centre of the screen and makes this view its delegate,
// which is what brings edits to checkOkBtn. The box is already a child when it is returned, so the
// caller keeps a plain pointer and releases nothing.
engine::EditBox* LoadingInputView::createBox(const char* placeholderKey, const char* placeholder, float y,
                                             int maxLength) {
    const engine::Point bottomCentre = StartUpLayout::bottomCentre();
    engine::EditBox* box = engine::EditBox::create(kBoxSize, nullptr);
    box->setPosition({bottomCentre.x, bottomCentre.y + y});
    box->setFont("", kFontSize);
    box->setFontColor(kTextColour);
    box->setPlaceHolder(getLocalizedString(placeholderKey, placeholder));
    box->setMaxLength(maxLength);
    box->setReturnType(engine::EditBox::ReturnType::Done);
    box->setDelegate(this);
    addChild(box);
    return box;
}

void LoadingInputView::initWithType(int type) {
    // Stored before the early return, because checkOkBtn and menuCallback read it. For other types
    // the box and button pointers stay null, and those methods test for that.
    type_ = type;
    if (type != kNameAndPasswordType)
        return;
    const engine::Point centre = StartUpLayout::centre();
    const engine::Point bottomCentre = StartUpLayout::bottomCentre();
    // A frame whose picture cannot be loaded is skipped; the boxes are created separately and do
    // not depend on it.
    for (float y : {kNameFrameY, kPasswordFrameY}) {
        if (engine::Sprite* frame = engine::Sprite::create(kBoxFrame)) {
            frame->setPosition({bottomCentre.x, bottomCentre.y + y});
            addChild(frame);
        }
    }
    nameBox_ = createBox("USER_INPUT_NAME", "请输入用户名", kNameBoxY, kNameMaxLength);
    passwordBox_ = createBox("USER_InputPwd", "请输入密码", kPasswordBoxY, kPasswordMaxLength);
    passwordBox_->setInputFlag(engine::EditBox::InputFlag::Password);

    // Both buttons share this callback, so the tags set below are what tells them apart.
    auto callback = engine::menuSelector(this, &LoadingInputView::menuCallback);
    okButton_ = MenuItemImageLabel::create(getLocalizedString("UI:N:OK", "OK"), kButtonNormal,
                                           kButtonSelected, kButtonDisabled, callback, 0);
    MenuItemImageLabel* back =
        MenuItemImageLabel::create(getLocalizedString("UI:N:Back", "Back"), kButtonNormal, kButtonSelected,
                                   kButtonDisabled, callback, 0);
    engine::Menu* menu = engine::Menu::create();
    if (okButton_) {
        okButton_->setTag(kOkTag);
        okButton_->setPosition({centre.x + kOkOffset.x, centre.y + kOkOffset.y});
        // The boxes start without typed text, so OK starts disabled; checkOkBtn turns it on after
        // an edit leaves both filled.
        okButton_->setEnabled(false);
        menu->addChild(okButton_);
    }
    if (back) {
        back->setTag(kBackTag);
        back->setPosition({centre.x + kBackOffset.x, centre.y + kBackOffset.y});
        menu->addChild(back);
    }
    // With the menu at the origin, the item positions computed from the screen centre hold
    // unchanged.
    menu->setPosition({0, 0});
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    addChild(menu);
}

void LoadingInputView::menuCallback(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList(kTapSound);
    // Keeps the view alive until the method returns, since Back removes it from its parent and
    // that may drop the last other reference.
    engine::RefPtr<LoadingInputView> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kOkTag: {
            if (type_ != kNameAndPasswordType || !nameBox_ || !passwordBox_)
                return;
            // The login call receives the result of decodePassword and not the typed password; the
            // name is passed as typed.
            const std::string digest = PlayerManager::decodePassword(passwordBox_->getText());
            // A name holding "," or "|" is refused with a tip; the host stays as it is.
            if (PlayerManager::getInstance()->loginByNameAndPasswordActioin(nameBox_->getText(), digest) ==
                PlayerManager::kDone) {
                // Happens as soon as the call returns kDone, not when loginSucc receives the
                // reply. Code that runs after this must cope with a null host.
                GameData::getInstance()->setHostPlayer(nullptr);
            }
            return;
        }
        case kBackTag:
            removeFromParent();
            return;
        default:
            return;
    }
}

// Recomputes the state from the boxes at every call and keeps no history. For type 2 the name
// "ann" with an empty password gives false, and adding one character to the password gives true.
// Only emptiness is tested, so a single space counts as text.
void LoadingInputView::checkOkBtn() {
    if (!okButton_)
        return;
    const bool filled = nameBox_ && !nameBox_->getText().empty() &&
                        (type_ != kNameAndPasswordType || (passwordBox_ && !passwordBox_->getText().empty()));
    okButton_->setEnabled(filled);
}

// Chooses by the runtime type of the notification object. A player record must be a MoxASObject of
// type kAmfObject; everything else goes to the message branch. A dynamic_cast of null yields null,
// so a null object also ends there, with an empty text.
void LoadingInputView::loginSucc(engine::Ref* object) {
    auto* reply = dynamic_cast<mox::MoxASObject*>(object);
    if (reply && reply->getType() == mox::kAmfObject) {
        // Reading the player removes the choice screen, and this screen with it.
        engine::RefPtr<LoadingInputView> self(this);
        GameLoadingLayerSeam::get()->loginPlayerSucc(reply, commitOnEnter_);
        return;
    }
    auto* error = dynamic_cast<mox::GameError*>(object);
    DialogManagerSeam::get()->showMessageFromServer(error ? error->errorMessage : std::string(), 0, 0);
}

void LoadingInputView::editBoxEditingDidEnd(engine::EditBox*) {
    checkOkBtn();
}

void LoadingInputView::editBoxTextChanged(engine::EditBox*, const std::string&) {
    checkOkBtn();
}

void LoadingInputView::editBoxReturn(engine::EditBox*) {
    checkOkBtn();
}

// Each box is asked separately and its answer is kept in its own flag, so later moves and the end
// go just to a box that accepted the start. A touch refused by the base class reaches neither box.
bool LoadingInputView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    nameTouched_ = nameBox_ && nameBox_->touchBegan(touch, event);
    passwordTouched_ = passwordBox_ && passwordBox_->touchBegan(touch, event);
    return true;
}

void LoadingInputView::touchMoved(engine::Touch* touch, engine::Event* event) {
    // A set flag implies a non-null box, because touchBegan sets it only after testing the
    // pointer.
    if (nameTouched_)
        nameBox_->touchMoved(touch, event);
    if (passwordTouched_)
        passwordBox_->touchMoved(touch, event);
}

void LoadingInputView::touchEnded(engine::Touch* touch, engine::Event* event) {
    // The flag is cleared before the box is called, so the box gets one end for each start, even
    // if its handler leads back here.
    if (std::exchange(nameTouched_, false))
        nameBox_->touchEnded(touch, event);
    if (std::exchange(passwordTouched_, false))
        passwordBox_->touchEnded(touch, event);
}

// Sharing touchEnded also clears both flags, so no later move is sent to a box whose touch was
// cancelled.
void LoadingInputView::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}
