/*
 * Implements a one-line text field whose label shows the typed text, the unfinished composition or
 * the placeholder. Editing runs from beginEditing to endEditing, and the static editing_ lets only
 * one box edit at a time. Input arrives through setComposition, insertText and deleteBackward;
 * each change passes through refreshLabel, which updates the label and the caret together. The
 * keyboard hook and the delegate are called after the box's own state has been updated.
 */
#include "engine/scene/EditBox.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/render/FontRasterizer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"

namespace engine {

namespace {

// Left margin of the text inside the box.
constexpr float kTextMargin = 5;
constexpr float kDefaultFontSize = 20;
constexpr const char* kPasswordDot = "\u25CF";
constexpr const char* kCaretBlinkKey = "EditBox::caret";

// One hook serves all boxes. It is empty until set, so callers test it before calling, and it is
// never destroyed.
std::function<void(bool)>& keyboardHook() {
    static auto* hook = new std::function<void(bool)>();
    return *hook;
}

// Byte length of the first n characters of UTF-8 text.
std::size_t prefixBytes(const std::string& utf8, std::size_t characters) {
    // Bytes of the form 10xxxxxx continue a character, so they are taken along with its first
    // byte. For an e with acute accent followed by a, one character is 2 bytes and two are 3;
    // asking for more than there are gives the full size.
    std::size_t i = 0;
    for (std::size_t count = 0; i < utf8.size() && count < characters; ++count) {
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

}  // namespace

// Not a retained reference; the destructor clears it so that the next beginEditing does not call
// into a destroyed box.
EditBox* EditBox::editing_ = nullptr;

void EditBox::setKeyboardHook(std::function<void(bool open)> hook) {
    keyboardHook() = std::move(hook);
}

EditBox* EditBox::create(Size size, Scale9Sprite* background) {
    auto* box = new EditBox();
    if (!box->initWithSize(size, background)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

EditBox::~EditBox() {
    if (editing_ == this)
        editing_ = nullptr;
}

bool EditBox::initWithSize(Size size, Scale9Sprite* background) {
    if (!Layer::init())
        return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(size);
    if (background) {
        background->setPreferredSize(size);
        background->setAnchorPoint(Point());
        background->setPosition(Point());
        addChild(background, -1);
    }
    label_ = LabelTTF::create("", "", kDefaultFontSize);
    label_->setAnchorPoint(Point(0, 0.5f));
    label_->setPosition(Point(kTextMargin, size.height / 2));
    addChild(label_);
    caret_ = LayerColor::create(Color4B{fontColor_.r, fontColor_.g, fontColor_.b, 255}, kCaretWidth,
                                kDefaultFontSize);
    caret_->ignoreAnchorPointForPosition(false);
    caret_->setAnchorPoint(Point(0, 0.5f));
    caret_->setVisible(false);
    addChild(caret_);
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
    // Needs both label_ and caret_, so it comes after their creation.
    refreshLabel();
    return true;
}

// In a password field the composition is masked as well: the text ab with the composition c shows
// three dots. The placeholder is shown unmasked.
std::string EditBox::displayedText() const {
    const std::string shown = text_ + composition_;
    if (shown.empty())
        return placeholder_;
    if (inputFlag_ != InputFlag::Password)
        return shown;
    std::string dots;
    for (std::size_t i = 0, n = decodeUtf8(shown).size(); i < n; ++i)
        dots += kPasswordDot;
    return dots;
}

void EditBox::refreshLabel() {
    const bool placeholder = text_.empty() && composition_.empty();
    label_->setString(displayedText());
    label_->setColor(placeholder ? placeholderColor_ : fontColor_);
    // The caret stands after what was typed (at the start while the placeholder shows).
    const float end = placeholder ? 0 : label_->getContentSize().width * label_->getScaleX();
    caret_->setPosition(Point(label_->getPositionX() + end, label_->getPositionY()));
    caret_->changeWidthAndHeight(kCaretWidth, label_->getFontSize());
}

// Removing the old timer first means a repeated call restarts the blinking instead of adding a
// second timer. Input calls this again so the caret is visible right after a change.
void EditBox::showCaret(bool editing) {
    unschedule(kCaretBlinkKey);
    caret_->setVisible(editing);
    if (editing)
        schedule([this](float) { caret_->setVisible(!caret_->isVisible()); }, kCaretBlinkInterval,
                 kCaretBlinkKey);
}

void EditBox::setText(const std::string& text) {
    // maxLength_ counts characters, not bytes, and 0 or less means no limit. The delegate is not
    // told about text set here.
    text_ = maxLength_ > 0 ? text.substr(0, prefixBytes(text, static_cast<std::size_t>(maxLength_))) : text;
    refreshLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    label_->setFontName(fontName);
    label_->setFontSize(fontSize);
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    caret_->setColor(color);
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

void EditBox::beginEditing() {
    if (editing_ == this)
        return;
    // The other box finishes first, so the hook hears the close before the open and the final
    // state is an open keyboard.
    if (editing_)
        editing_->endEditing();
    editing_ = this;
    showCaret(true);
    if (keyboardHook())
        keyboardHook()(true);
    if (delegate_)
        delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (editing_ != this)
        return;
    // Keeps the box alive through the hook and delegate calls, which may drop the last other
    // reference.
    RefPtr<EditBox> hold(this);
    // Cleared before the calls below, so an endEditing made from within them returns at once.
    editing_ = nullptr;
    showCaret(false);
    // An unfinished composition is discarded; text_ holds only what insertText or setText put
    // there.
    if (!composition_.empty()) {
        composition_.clear();
        refreshLabel();
    }
    if (keyboardHook())
        keyboardHook()(false);
    if (delegate_)
        delegate_->editBoxEditingDidEnd(this);
}

void EditBox::setComposition(const std::string& utf8) {
    if (!isEditing() || utf8 == composition_)
        return;
    composition_ = utf8;
    refreshLabel();
    showCaret(true);
}

void EditBox::insertText(const std::string& utf8) {
    // The delegate may release the box, and members are still used after its calls.
    RefPtr<EditBox> hold(this);
    // Typed text ends a composition: it is what the input method chose.
    if (!composition_.empty()) {
        composition_.clear();
        refreshLabel();
    }
    // Only the part before the first newline is inserted, and the rest is dropped. For ab,
    // newline, cd, the text gains ab, then the delegate hears of the change, the return and the
    // end of editing, in that order.
    const std::size_t newline = utf8.find('\n');
    std::string typed = utf8.substr(0, newline);
    if (!typed.empty()) {
        if (maxLength_ > 0) {
            const std::size_t have = decodeUtf8(text_).size();
            // With a limit of 5 and 3 characters present, 2 more fit. Comparing before subtracting
            // keeps the unsigned result from wrapping when the text is already over the limit.
            const std::size_t room = have < static_cast<std::size_t>(maxLength_) ? maxLength_ - have : 0;
            typed = typed.substr(0, prefixBytes(typed, room));
        }
        if (!typed.empty()) {
            text_ += typed;
            refreshLabel();
            if (isEditing())
                showCaret(true);
            if (delegate_)
                delegate_->editBoxTextChanged(this, text_);
        }
    }
    if (newline != std::string::npos) {
        if (delegate_)
            delegate_->editBoxReturn(this);
        endEditing();
    }
}

void EditBox::deleteBackward() {
    if (text_.empty())
        return;
    // Steps back over continuation bytes to remove a whole character. For a followed by an
    // accented e of 2 bytes, end moves from 2 to 1 and the erase leaves a.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
        --end;
    text_.erase(end);
    refreshLabel();
    if (delegate_)
        delegate_->editBoxTextChanged(this, text_);
}

bool EditBox::touchBegan(Touch* touch, Event*) {
    if (!isVisibleWithAncestors())
        return false;
    const bool inside = Rect(Point(), getContentSize()).containsPoint(convertTouchToNodeSpace(touch));
    // A tap elsewhere ends this box's editing but is not claimed.
    if (!inside && isEditing())
        endEditing();
    return inside;
}

// Editing starts on release and only if the finger is still inside, so sliding off the box cancels
// the tap.
void EditBox::touchEnded(Touch* touch, Event*) {
    if (Rect(Point(), getContentSize()).containsPoint(convertTouchToNodeSpace(touch)))
        beginEditing();
}

void EditBox::onExit() {
    // Closes the keyboard when the box leaves the scene; does nothing if another box, or none, is
    // being edited.
    endEditing();
    Layer::onExit();
}

}  // namespace engine
