#pragma once

#include <array>

#include "ui/CustomerLayer.h"

namespace engine {
class Ref;
}  // namespace engine
class MenuItemImageLabel;

// The log-in choice at start-up: a new guest account, Facebook or Google+, back to the server list
// (and a name-and-password log-in whose button stays hidden). A child of the start-up layer, not a
// window; every way out goes through the start-up layer.
class ChooseLoginView : public CustomerLayer {
public:
    enum thirdPartTypeInfo { kNoThirdPart = 0, kFacebook = 1, kGooglePlus = 2 };
    static constexpr int kNewUserTag = 1;
    static constexpr int kNameLoginTag = 2;
    static constexpr int kBackTag = 4;
    static constexpr int kFacebookTag = 5;
    static constexpr int kGooglePlusTag = 6;
    // Top edges of the visible buttons, from the top.
    static constexpr std::array<float, 4> kButtonTops{470, 374, 278, 182};

    static ChooseLoginView* create(int priority) { return createWithPriority<ChooseLoginView>(priority); }
    ~ChooseLoginView() override;

    bool init() override;
    // New user only for a server that takes players (status above 0), back only when the server list
    // was shown; the visible buttons stacked from the top.
    void refreshPosition(int serverStatus, bool showBack);
    void btnClick(engine::Ref* sender);
    void thirdPartLogin(thirdPartTypeInfo kind);
    // The social sign-in finished: look the account up (command 1005), one look-up at a time.
    void onOnThridPartLoginSucc(engine::Ref* object);
    // The reply of 1005: a player logs in; "no such account" creates one bound to the profile; a
    // server error shows its message with a retry of the look-up.
    void getPlayerInfoByThirdPartBack(engine::Ref* object);
    void enterCreateView(thirdPartTypeInfo kind, engine::Ref* object = nullptr);
    void enterPasswordView();
    void backToSerVerList();

    MenuItemImageLabel* getButton(int tag) const;
    thirdPartTypeInfo getThirdPartType() const { return kind_; }
    bool isLookUpPending() const { return lookUpPending_; }

protected:
    ChooseLoginView();
    friend class engine::Layer;

private:
    // Buttons in stacking order: new user, Facebook, Google+, name, back.
    std::array<MenuItemImageLabel*, 5> buttons_{};  // children of the menu
    thirdPartTypeInfo kind_ = kNoThirdPart;
    bool lookUpPending_ = false;
};
