/*
 * Shows a column of log-in buttons and turns each tap into a call on the start-up layer, a
 * password view or a social sign-in. The social path runs in steps: thirdPartLogin stores the
 * chosen kind, a finished or already present sign-in leads to onOnThridPartLoginSucc, which
 * requests the account look-up, and the reply reaches getPlayerInfoByThirdPartBack, which logs in,
 * creates an account or offers a retry. These steps share kind_ and lookUpPending_. init creates
 * the buttons without placing them, so refreshPosition has to run before the column is laid out.
 */
#include "onboarding/ChooseLoginView.h"

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "model/GameError.h"
#include "model/PlayerManager.h"
#include "net/codec/MoxASObject.h"
#include "onboarding/GameLoadingLayerSeam.h"
#include "onboarding/LoadingInputView.h"
#include "onboarding/StartUpLayout.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/CommandManager.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/MenuItemImageLabel.h"

namespace {

constexpr const char* kSignedInEvent = "EVENT_FACEBOOK_GETUSERID_SUCC";
constexpr int kLookUpCommand = 1005;

constexpr const char* kButtonImage = "ui/thirdpart/015017.png";
constexpr const char* kFacebookIcon = "ui/thirdpart/015018.png";
constexpr const char* kGooglePlusIcon = "ui/thirdpart/015019.png";
constexpr const char* kTapSound = "Menu_Tap.wav";
constexpr engine::Color3B kLabelColour{255, 255, 255};
constexpr float kSocialFontSize = 16;
constexpr engine::Point kIconAt{29, 25};
constexpr int kMenuPriorityOffset = 128;
constexpr int kMenuZ = 1;
constexpr int kPasswordViewPriorityOffset = 1000;
constexpr int kPasswordViewZ = 100;

struct ButtonRow {
    int tag;
    const char* key;
    const char* fallback;
    const char* icon;  // social buttons only
};
// In stacking order.
constexpr ButtonRow kButtons[] = {
    {ChooseLoginView::kNewUserTag, "USER_AddNewUser", "新建用户", nullptr},
    {ChooseLoginView::kFacebookTag, "FACE_BOOK_LOGIN", "FaceBook登录", kFacebookIcon},
    {ChooseLoginView::kGooglePlusTag, "GOOGLE_PLUS_LOGIN", "G+登录", kGooglePlusIcon},
    {ChooseLoginView::kNameLoginTag, "USER_UserNameLogin", "用户名登陆", nullptr},
    {ChooseLoginView::kBackTag, "USER_BACK_TO_SERVERLIST", "选择服务器", nullptr},
};
// These indexes point into both kButtons and buttons_, so they must be changed together with the
// order of the rows above.
constexpr std::size_t kNewUserIndex = 0;
constexpr std::size_t kNameLoginIndex = 3;
constexpr std::size_t kBackIndex = 4;

// A "player" key alone is not enough: a value of another type, such as a null, counts as no record
// and sends the caller to account creation.
bool hasPlayerRecord(mox::MoxASObject* reply) {
    mox::MoxASObject* player = reply->valueForKey("player");
    return player && player->getType() == mox::kAmfObject;
}

}  // namespace

ChooseLoginView::ChooseLoginView() {
    // The observers capture a bare this, so the destructor has to remove them under the same Ref
    // pointer; otherwise a later event would call into a destroyed screen.
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    auto* self = static_cast<engine::Ref*>(this);
    center->addObserver(
        self, [this](engine::Ref* object) { onOnThridPartLoginSucc(object); }, kSignedInEvent, nullptr);
    center->addObserver(
        self, [this](engine::Ref* object) { getPlayerInfoByThirdPartBack(object); },
        CommandManager::getCommandTypeListner(kLookUpCommand), nullptr);
}

ChooseLoginView::~ChooseLoginView() {
    engine::NotificationCenter::getInstance()->removeAllObservers(static_cast<engine::Ref*>(this));
}

bool ChooseLoginView::init() {
    if (!CustomerLayer::init())
        return false;
    StartUpLayout::addBackground(this);
    engine::Menu* menu = engine::Menu::create();
    // Row i of kButtons describes buttons_[i], so the table and the array must keep the same
    // length. A button that can't be created leaves its entry null, which the other methods check
    // for.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const ButtonRow& entry = kButtons[i];
        MenuItemImageLabel* button =
            MenuItemImageLabel::create(getLocalizedString(entry.key, entry.fallback), kButtonImage, "", "",
                                       engine::menuSelector(this, &ChooseLoginView::btnClick), 0);
        if (!button)
            continue;
        button->setTag(entry.tag);
        if (engine::LabelTTF* label = button->getLabel())
            label->setColor(kLabelColour);
        if (entry.icon) {
            button->setFontSize(kSocialFontSize);
            if (engine::Sprite* icon = engine::Sprite::create(entry.icon)) {
                icon->setAnchorPoint({0, 0});
                icon->setPosition(kIconAt);
                button->addChild(icon);
            }
        }
        menu->addChild(button);
        buttons_[i] = button;
    }
    menu->setPosition({0, 0});
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    addChild(menu, kMenuZ);
    return true;
}

// Tags are looked up in the table, not on the buttons. The result is null for an unknown tag and
// also for a button that could not be created.
MenuItemImageLabel* ChooseLoginView::getButton(int tag) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (kButtons[i].tag == tag)
            return buttons_[i];
    }
    return nullptr;
}

// Hidden buttons leave no gap, because only visible ones use up a top edge. With status 1 and
// showBack true, new user, Facebook, Google+ and back get 470, 374, 278 and 182; with status 0 and
// showBack false, Facebook moves up to 470 and Google+ to 374.
void ChooseLoginView::refreshPosition(int serverStatus, bool showBack) {
    if (buttons_[kNewUserIndex])
        buttons_[kNewUserIndex]->setVisible(serverStatus > 0);
    if (buttons_[kNameLoginIndex])
        buttons_[kNameLoginIndex]->setVisible(false);
    if (buttons_[kBackIndex])
        buttons_[kBackIndex]->setVisible(showBack);
    const float x = StartUpLayout::visibleSize().width / 2;
    std::size_t shown = 0;
    for (MenuItemImageLabel* button : buttons_) {
        // There are five buttons but four top edges, so the bound on shown keeps the index inside
        // kButtonTops should another button ever become visible.
        if (!button || !button->isVisible() || shown >= kButtonTops.size())
            continue;
        const float height = button->getContentSize().height;
        // The position refers to the anchor point, so the part of the height above the anchor is
        // taken off the top edge. A button 80 high with its anchor at 0.5 and its top at 470 gets
        // y 430.
        button->setPosition({x, kButtonTops[shown] - height * (1 - button->getAnchorPoint().y)});
        ++shown;
    }
}

void ChooseLoginView::btnClick(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList(kTapSound);
    // Each way out may remove this screen from the start-up layer while its button is still pressed.
    engine::RefPtr<ChooseLoginView> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kNewUserTag:
            enterCreateView(kNoThirdPart);
            break;
        case kNameLoginTag:
            enterPasswordView();
            break;
        case kBackTag:
            backToSerVerList();
            break;
        case kFacebookTag:
            thirdPartLogin(kFacebook);
            break;
        case kGooglePlusTag:
            thirdPartLogin(kGooglePlus);
            break;
        default:
            break;
    }
}

void ChooseLoginView::thirdPartLogin(thirdPartTypeInfo kind) {
    // Stored before the bridge is asked, because the sign-in handler takes the kind from here and
    // ignores the event's object.
    kind_ = kind;
    ThirdPartyManager* bridge = ThirdPartyManager::getInstance();
    // An existing sign-in is reused only if item 0 of its user info is filled in; otherwise the
    // sign-in is started again.
    if (bridge->isThirdPartLogined(kind) && !bridge->getThirdPartUserInfo(0, kind).empty()) {
        onOnThridPartLoginSucc(nullptr);
        return;
    }
    // The finished sign-in comes back as kSignedInEvent.
    bridge->thirdPartAccess(kind);
}

void ChooseLoginView::onOnThridPartLoginSucc(engine::Ref* /*object*/) {
    // A sign-in reported before a social button was chosen here has no kind to look up and is
    // dropped.
    if (kind_ == kNoThirdPart)
        return;
    // One look-up at a time: while one waits for its reply, a further sign-in report sends nothing.
    DataManager* queue = GameData::getInstance()->getDataManager();
    // The flag alone doesn't block. If it is still set while the queue is empty and awaits no
    // reply, the look-up is sent again, so a reply that never came can't lock the social buttons.
    if (lookUpPending_ && queue && (queue->isAwaitingReply() || !queue->getQueue().empty()))
        return;
    ThirdPartyManager* bridge = ThirdPartyManager::getInstance();
    // The flag is set only when the request returns kDone; after any other result the next sign-in
    // report may try again.
    lookUpPending_ = PlayerManager::getInstance()->requestThirdPartPlayerAction(
                         kind_, bridge->getThirdPartUserInfo(0, kind_),
                         bridge->getThirdPartUserInfo(1, kind_)) == PlayerManager::kDone;
}

void ChooseLoginView::getPlayerInfoByThirdPartBack(engine::Ref* object) {
    // Cleared before the reply is examined, so that the retry below isn't held back by the look-up
    // that has just ended.
    lookUpPending_ = false;
    // Keeps the screen alive through calls that may remove it. The dialog's callback copies this
    // reference, so the screen also outlives its removal for as long as the dialog holds the
    // callback.
    engine::RefPtr<ChooseLoginView> self(this);
    auto* reply = dynamic_cast<mox::MoxASObject*>(object);
    if (reply && reply->getType() == mox::kAmfObject) {
        if (hasPlayerRecord(reply)) {
            GameLoadingLayerSeam::get()->loginPlayerSuccByThirdPart(reply);
        } else {
            // No account bound to this profile yet.
            enterCreateView(kind_, reply);
        }
        return;
    }
    // A server error: its message, and the look-up again on retry (never an account in its place).
    auto* error = dynamic_cast<mox::GameError*>(object);
    // A reply that is neither an AMF object nor a GameError with a message is shown as "ERROR".
    // Button 1 repeats the look-up with the kind still stored; another button changes nothing
    // here.
    DialogManagerSeam::get()->showCommonMessage(
        "", error && !error->errorMessage.empty() ? error->errorMessage : std::string("ERROR"),
        [self](int button) {
            if (button == 1)
                self->onOnThridPartLoginSucc(nullptr);
        },
        DialogManagerSeam::kStyleRetryCancel);
}

// Without a social kind this asks for a guest account. Otherwise it reads the profile from the
// bridge again, items 0 to 2, whereas the look-up sent only items 0 and 1; the object passed in is
// not used.
void ChooseLoginView::enterCreateView(thirdPartTypeInfo kind, engine::Ref* /*object*/) {
    if (kind == kNoThirdPart) {
        GameLoadingLayerSeam::get()->createPlayer();
        return;
    }
    ThirdPartyManager* bridge = ThirdPartyManager::getInstance();
    GameLoadingLayerSeam::get()->createPlayerByThirdPartInfo(kind, bridge->getThirdPartUserInfo(0, kind),
                                                             bridge->getThirdPartUserInfo(1, kind),
                                                             bridge->getThirdPartUserInfo(2, kind));
}

// If the view can't be created, the screen stays as it is and no "LOGIN" event is logged.
void ChooseLoginView::enterPasswordView() {
    LoadingInputView* view = LoadingInputView::create(getTouchPriority() - kPasswordViewPriorityOffset);
    if (!view)
        return;
    addChild(view, kPasswordViewZ);
    view->initWithType(LoadingInputView::kNameAndPasswordType);
    ThirdPartyManager::getInstance()->logEvent("LOGIN");
}

void ChooseLoginView::backToSerVerList() {
    GameLoadingLayerSeam::get()->backToSerVerList();
}
