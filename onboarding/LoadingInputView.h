#pragma once

#include "engine/scene/EditBox.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Ref;
}  // namespace engine
class MenuItemImageLabel;

// Log-in with an account name and a password (command 1006). Opened by the log-in choice screen
// (its button is hidden, so only when that button is shown). OK is enabled while both boxes hold
// text; a refused log-in shows the server's message and keeps the boxes as typed.
class LoadingInputView : public CustomerLayer, public engine::EditBoxDelegate {
public:
    static constexpr int kNameAndPasswordType = 2;
    static constexpr int kOkTag = 1;
    static constexpr int kBackTag = 2;
    static constexpr int kNameMaxLength = 8;
    static constexpr int kPasswordMaxLength = 12;
    static constexpr engine::Size kBoxSize{324, 52};
    static constexpr engine::Color3B kTextColour{255, 247, 231};

    static LoadingInputView* create(int priority) { return createWithPriority<LoadingInputView>(priority); }
    ~LoadingInputView() override;

    bool init() override;
    // Type 2: the name and password boxes with OK and Back (other types build nothing).
    void initWithType(int type);
    void menuCallback(engine::Ref* sender);
    void checkOkBtn();
    // The reply of 1006: a player record logs in; a server error shows its message.
    void loginSucc(engine::Ref* object);

    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    // A claimed touch also goes to the boxes (a cancel as an end).
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    void keyBackClicked() override {}

    engine::EditBox* getNameBox() const { return nameBox_; }
    engine::EditBox* getPasswordBox() const { return passwordBox_; }
    MenuItemImageLabel* getOkButton() const { return okButton_; }

protected:
    LoadingInputView();
    friend class engine::Layer;

private:
    engine::EditBox* createBox(const char* placeholderKey, const char* placeholder, float y, int maxLength);

    int type_ = 0;
    engine::EditBox* nameBox_ = nullptr;      // children
    engine::EditBox* passwordBox_ = nullptr;  // type 2
    MenuItemImageLabel* okButton_ = nullptr;
    bool commitOnEnter_ = true;
    // Which boxes took the touch being handed on.
    bool nameTouched_ = false;
    bool passwordTouched_ = false;
};
