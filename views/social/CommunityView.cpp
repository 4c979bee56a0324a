/*
 * Shows sign-in buttons and a label that follow the host player's social binding. A tap passes the
 * button's tag to the third-party bridge, the sign-in notice is forwarded to the game data, and
 * the reply to the bind command brings the view back to refreshView. init has to build the menu
 * and the label before its own refreshView, which uses them untested.
 */
#include "views/social/CommunityView.h"

#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/CommandManager.h"
#include "state/GameData.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/DialogFrame.h"
#include "views/social/FriendGridTab.h"

namespace {

constexpr int kBindCommand = 2003;
constexpr const char* kFacebookImage = "ui/thirdpart/009053.png";
constexpr const char* kGooglePlusImage = "ui/thirdpart/009053b.png";
const engine::Point kFacebookCentre(309, 287);
const engine::Point kGooglePlusCentre(309, 225);
constexpr float kLabelSize = 20;
const engine::Size kLabelBox(590, 0);
constexpr float kLabelX = 20;

}  // namespace

CommunityView::~CommunityView() {
    // The callbacks registered in init capture this and must not outlive it.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool CommunityView::init() {
    if (!CustomerLayer::init())
        return false;
    container_ = engine::Node::create();
    container_->setContentSize(FriendGridTab::kContainerSize);
    addChild(container_);

    auto callback = engine::menuSelector(this, &CommunityView::menuCallback);
    MenuItemSingleImage* facebook = MenuItemSingleImage::create(kFacebookImage, callback);
    facebook->setPosition(kFacebookCentre);
    // menuCallback passes this tag to the bridge as the account to sign in to, so it is more than
    // a lookup key and cannot be renumbered freely.
    facebook->setTag(kFacebookTag);
    MenuItemSingleImage* googlePlus = MenuItemSingleImage::create(kGooglePlusImage, callback);
    googlePlus->setPosition(kGooglePlusCentre);
    googlePlus->setTag(kGooglePlusTag);
    engine::Menu* menu = engine::Menu::createWithItems({facebook, googlePlus});
    // With the menu at the origin, the buttons' centres are plain container coordinates.
    menu->setPosition(0, 0);
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    container_->addChild(menu, 1, kMenuTag);

    label_ = engine::LabelTTF::create(getLocalizedString("loginToGet", "登陆来........"), FONT_ZH_USE,
                                      kLabelSize, kLabelBox, engine::TextHAlignment::Center);
    label_->setColor({0, 0, 0});
    label_->setAnchorPoint({0, 0});
    label_->setPosition(kLabelX, kLabelY);
    container_->addChild(label_, 1);

    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    center->addObserver(
        this, [this](engine::Ref* object) { thirdPartLoginSucc(object); }, kLoginNotice, nullptr);
    // The notice's name is derived from the command number, so this observer hears the reply to
    // the bind command.
    center->addObserver(
        this, [this](engine::Ref* object) { resultComeBack(object); },
        CommandManager::getCommandTypeListner(kBindCommand), nullptr);
    refreshView();
    return true;
}

engine::MenuItem* CommunityView::getButton(int tag) const {
    engine::Node* menu = container_->getChildByTag(kMenuTag);
    // Null for a tag the menu does not hold, or for a child that is no menu item.
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

void CommunityView::refreshView() {
    mox::Player* host = model::hostPlayer();
    // Without a host player the account counts as unbound and both buttons show.
    const int bound = host ? host->thirdPartType : 0;
    ThirdPartyManager* bridge = ThirdPartyManager::getInstance();
    engine::MenuItem* facebook = getButton(kFacebookTag);
    engine::MenuItem* googlePlus = getButton(kGooglePlusTag);
    if (bound < 1) {
        facebook->setVisible(true);
        googlePlus->setVisible(true);
    } else if (bound == ThirdPartyManager::kFacebook) {
        label_->setString(getLocalizedString("ALREADY_BIND_FB", "已经绑定FACEBOOK账号:"));
        googlePlus->setVisible(false);
        // The bound account's own button stays as long as the bridge reports it as not signed in,
        // so the player can still sign in to it. The other network's button is hidden either way.
        facebook->setVisible(!bridge->isThirdPartLogined(ThirdPartyManager::kFacebook));
    } else if (bound == ThirdPartyManager::kGooglePlus) {
        label_->setString(getLocalizedString("ALREADY_BIND_GPLUS", "已经绑定GOOGLE PLUS 账号:"));
        facebook->setVisible(false);
        googlePlus->setVisible(!bridge->isThirdPartLogined(ThirdPartyManager::kGooglePlus));
    } else {
        label_->setString("");
    }
    // Placed, not moved: a second refresh must not raise the label again.
    const bool noButton = !facebook->isVisible() && !googlePlus->isVisible();
    // With a button on show the label stands at 152, with none at 152 + 100 = 252.
    label_->setPositionY(noButton ? kLabelY + kLabelRise : kLabelY);
}

void CommunityView::resultComeBack(engine::Ref* /*object*/) {
    refreshView();
}

void CommunityView::thirdPartLoginSucc(engine::Ref* /*object*/) {
    // Nothing is redrawn here; the view changes when the bind reply reaches resultComeBack.
    GameData::getInstance()->thirdPartLoginSucc();
}

void CommunityView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // The cast relies on the sender being one of the two buttons, the only items this menu has.
    ThirdPartyManager::getInstance()->thirdPartAccess(static_cast<engine::Node*>(sender)->getTag());
}
