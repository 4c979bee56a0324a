#pragma once

#include <functional>
#include <string>

#include "engine/render/TextTypes.h"
#include "engine/scene/Layer.h"

namespace engine {

class EditBox;
class LabelTTF;
class Scale9Sprite;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox*) = 0;
};

// A one-line text field over a nine-slice background. A tap on it starts editing (the host's text
// input then goes to it); the return key, or a tap elsewhere, ends editing. Headless tests type with
// insertText. Shows the placeholder while empty and dots in password mode; maxLength counts
// characters (0 = no limit).
class EditBox : public Layer {
public:
    enum class InputFlag {
        Sensitive,
        Password,
        InitialCapsWord,
        InitialCapsSentence,
        InitialCapsAllCharacters
    };
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class ReturnType { Default, Done, Send, Search, Go };
    // Below the menus of windows, like a button.
    static constexpr int kDefaultTouchPriority = -128;

    static EditBox* create(Size size, Scale9Sprite* background);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setFont(const std::string& fontName, float fontSize);
    void setFontColor(const Color3B& color);
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderFontColor(const Color3B& color);
    void setMaxLength(int length) { maxLength_ = length; }
    int getMaxLength() const { return maxLength_; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // Editing: one box at a time takes typed text.
    void beginEditing();
    void endEditing();
    bool isEditing() const { return editing_ == this; }
    static EditBox* getEditingBox() { return editing_; }
    // Typed text; "\n" is the return key.
    void insertText(const std::string& utf8);
    void deleteBackward();
    // The host opens and closes its text input with this (SDL text input in a window).
    static void setKeyboardHook(std::function<void(bool open)> hook);

    // The text as displayed (dots in password mode, the placeholder while empty).
    std::string displayedText() const;
    LabelTTF* getLabel() const { return label_; }

    bool touchBegan(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void onExit() override;

private:
    EditBox() = default;
    bool initWithSize(Size size, Scale9Sprite* background);
    void refreshLabel();

    static EditBox* editing_;
    std::string text_;
    std::string placeholder_;
    Color3B fontColor_{255, 255, 255};
    Color3B placeholderColor_{200, 200, 200};
    int maxLength_ = 0;
    InputFlag inputFlag_ = InputFlag::InitialCapsSentence;
    InputMode inputMode_ = InputMode::Any;
    ReturnType returnType_ = ReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    LabelTTF* label_ = nullptr;  // a child
};

}  // namespace engine
