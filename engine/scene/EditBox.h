#pragma once

#include <functional>
#include <string>

#include "engine/render/TextTypes.h"
#include "engine/scene/Layer.h"

namespace engine {

class EditBox;
class LabelTTF;
class LayerColor;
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
// characters (0 = no limit). While editing, a blinking caret stands after the text shown.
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
    // The caret shows and hides for this long each.
    static constexpr float kCaretBlinkInterval = 0.5f;
    static constexpr float kCaretWidth = 2;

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
    // An input method's composition in progress (pinyin on its way to characters): shown after the
    // text while editing, but not part of it; the chosen characters then come as insertText. Empty
    // ends it; ending the editing drops it.
    void setComposition(const std::string& utf8);
    const std::string& getComposition() const { return composition_; }
    // The host opens and closes its text input with this (SDL text input in a window).
    static void setKeyboardHook(std::function<void(bool open)> hook);

    // The text as displayed: the text and the composition (dots in password mode), or the
    // placeholder while both are empty.
    std::string displayedText() const;
    LabelTTF* getLabel() const { return label_; }
    LayerColor* getCaret() const { return caret_; }

    bool touchBegan(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void onExit() override;

private:
    EditBox() = default;
    bool initWithSize(Size size, Scale9Sprite* background);
    void refreshLabel();
    void showCaret(bool editing);

    static EditBox* editing_;
    std::string text_;
    std::string composition_;
    std::string placeholder_;
    Color3B fontColor_{255, 255, 255};
    Color3B placeholderColor_{200, 200, 200};
    int maxLength_ = 0;
    InputFlag inputFlag_ = InputFlag::InitialCapsSentence;
    InputMode inputMode_ = InputMode::Any;
    ReturnType returnType_ = ReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    LabelTTF* label_ = nullptr;    // a child
    LayerColor* caret_ = nullptr;  // a child
};

}  // namespace engine
