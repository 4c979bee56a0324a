/*
 * Builds an image button with a text label on it and drives its press feedback. The shorter create
 * overloads all end in the one taking every image name, which runs initWithNormalImage to load the
 * images, make the label and pick the select type. selected, unselected and activate then branch
 * on that type: scale the button, recolour the label, or leave both alone. The setters keep the
 * shadow label in step with the main one while it is shown, and they use the main label without a
 * null test, so a button must never lose it.
 */
#include "ui/MenuItemImageLabel.h"

#include "engine/scene/LabelTTF.h"
#include "ui/CustomerSprite.h"

namespace {

// Shadow label offset below the label.
constexpr float kShadowOffsetY = -1;

// An empty name and an image that fails to load both come out as null, so the init has one case to
// handle.
engine::Node* imageOrNull(const std::string& name) {
    return name.empty() ? nullptr : CustomerSprite::create(name);
}

}  // namespace

MenuItemImageLabel* MenuItemImageLabel::create(const std::string& text, const std::string& normal,
                                               const std::string& selected, const std::string& disabled,
                                               engine::MenuCallback callback, int labelMode) {
    auto* item = new MenuItemImageLabel();
    if (!item->initWithNormalImage(text, normal, selected, disabled, std::move(callback), labelMode)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemImageLabel* MenuItemImageLabel::create(const std::string& text, engine::MenuCallback callback,
                                               int labelMode) {
    // No disabled image is passed, so a disabled default button is shown grey by setEnabled.
    return create(text, kDefaultNormalImage, kDefaultSelectedImage, {}, std::move(callback), labelMode);
}

MenuItemImageLabel* MenuItemImageLabel::create(const std::string& text, const std::string& normal,
                                               const std::string& selected, int labelMode) {
    return create(text, normal, selected, {}, engine::MenuCallback(), labelMode);
}

MenuItemImageLabel* MenuItemImageLabel::create(const std::string& text, const std::string& normal,
                                               const std::string& selected, engine::MenuCallback callback,
                                               int labelMode) {
    return create(text, normal, selected, {}, std::move(callback), labelMode);
}

MenuItemImageLabel* MenuItemImageLabel::create(const std::string& text, const std::string& normal,
                                               const std::string& selected, const std::string& disabled,
                                               int labelMode) {
    return create(text, normal, selected, disabled, engine::MenuCallback(), labelMode);
}

bool MenuItemImageLabel::initWithNormalImage(const std::string& text, const std::string& normal,
                                             const std::string& selected, const std::string& disabled,
                                             engine::MenuCallback callback, int labelMode) {
    // An image that cannot be loaded is left out rather than failing the whole button.
    engine::Node* normalImage = imageOrNull(normal);
    engine::Node* selectedImage = imageOrNull(selected);
    engine::Node* disabledImage = imageOrNull(disabled);
    // The base takes the images before the label exists, and any of the three may be null here.
    if (!initWithImages(normalImage, selectedImage, disabledImage, std::move(callback)))
        return false;

    // Without a normal image this is a default size, and the label is placed by that.
    const engine::Size size = normalImage ? normalImage->getContentSize() : engine::Size();
    if (labelMode != 0) {
        label_ = engine::LabelTTF::create(text, fontName_, fontSize_);
        if (!label_)
            return false;
        label_->setVerticalAlignment(engine::TextVAlignment::Center);
        // On an image of 135 by 46 points the label goes to (67.5, 23).
        label_->setPosition(size.width / 2, size.height / 2);
    } else {
        label_ = engine::LabelTTF::create(text, fontName_, fontSize_, size, engine::TextHAlignment::Center,
                                          engine::TextVAlignment::Center);
        if (!label_)
            return false;
        // The label box is as large as the image, so its lower-left corner at (0, 0) makes it
        // cover the image exactly, and the alignment does the centring.
        label_->setAnchorPoint(engine::Point(0, 0));
        label_->setPosition(0, 0);
    }
    label_->setColor(kReleasedLabelColor);
    addChild(label_, kLabelZOrder);
    // The image that really loaded decides, not the name: a selected name that fails to load gives
    // type 0, and the button scales instead. setSelectType can still override this afterwards.
    selectType_ = selectedImage ? 1 : 0;
    return true;
}

void MenuItemImageLabel::setString(const std::string& text) {
    label_->setString(text);
    if (shadowLabel_ && shadowLabel_->isVisible())
        shadowLabel_->setString(text);
}

// The size is also stored, so that a shadow label made later starts with the current one.
void MenuItemImageLabel::setFontSize(float size) {
    fontSize_ = size;
    label_->setFontSize(size);
    if (shadowLabel_ && shadowLabel_->isVisible())
        shadowLabel_->setFontSize(size);
}

void MenuItemImageLabel::setFontName(const std::string& name) {
    fontName_ = name;
    label_->setFontName(name);
    if (shadowLabel_ && shadowLabel_->isVisible())
        shadowLabel_->setFontName(name);
}

void MenuItemImageLabel::setHasShadowLabel(bool on) {
    // Hiding a shadow that was never made creates nothing.
    if (!shadowLabel_) {
        if (!on)
            return;
        // The shadow starts empty and receives its text from setString once it is visible. It
        // copies the current font and label size, so both texts are centred in boxes of equal
        // size.
        shadowLabel_ =
            engine::LabelTTF::create("", fontName_, fontSize_, label_->getContentSize(),
                                     engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        if (!shadowLabel_)
            return;
        shadowLabel_->setAnchorPoint(engine::Point(0, 0));
        shadowLabel_->setPosition(0, kShadowOffsetY);
        addChild(shadowLabel_, kShadowZOrder);
    }
    shadowLabel_->setVisible(on);
}

// Taking the pointer by reference lets one routine serve both label slots. The new label keeps the
// position its caller gave it; only the anchor is set here.
void MenuItemImageLabel::replaceLabel(engine::LabelTTF*& slot, engine::LabelTTF* label) {
    // Setting the same label again must stop here, since removing it could drop its last reference
    // before it is added back.
    if (label == slot)
        return;
    if (slot)
        removeChild(slot, true);
    slot = label;
    if (label) {
        label->setAnchorPoint(engine::Point(0, 0));
        addChild(label, kShadowZOrder);
    }
}

void MenuItemImageLabel::setLabel(engine::LabelTTF* label) {
    if (label)  // the item always has a label
        replaceLabel(label_, label);
}

void MenuItemImageLabel::setLabel1(engine::LabelTTF* label) {
    replaceLabel(shadowLabel_, label);
}

// Only the image changes: the select type stays as it was, so a type 0 button goes on scaling when
// pressed.
void MenuItemImageLabel::setSelectedSpriteFrame(engine::SpriteFrame* frame) {
    setSelectedImage(CustomerSprite::createWithSpriteFrame(frame));
}

void MenuItemImageLabel::setDisabledSpriteFrame(engine::SpriteFrame* frame) {
    setDisabledImage(CustomerSprite::createWithSpriteFrame(frame));
}

void MenuItemImageLabel::selected() {
    if (!isEnabled())
        return;
    engine::MenuItemSprite::selected();
    // Type 2 matches neither branch, which leaves just the base's image change.
    if (selectType_ == 0) {
        press_.press(this, true);
    } else if (selectType_ == 1) {
        label_->setColor(kPressedLabelColor);
    }
}

void MenuItemImageLabel::unselected() {
    if (!isEnabled())
        return;
    engine::MenuItemSprite::unselected();
    if (selectType_ == 0) {
        press_.release(this);
    } else if (selectType_ == 1) {
        label_->setColor(kReleasedLabelColor);
    }
}

void MenuItemImageLabel::activate() {
    if (!isEnabled())
        return;
    // Only type 0 has a press scale to undo before the callback; the other types go straight to
    // the base.
    if (selectType_ == 0) {
        restoreAndActivate();
    } else {
        engine::MenuItemSprite::activate();
    }
}

void MenuItemImageLabel::setEnabled(bool enabled) {
    // Returning on an unchanged state keeps the grey effect from being applied twice.
    if (enabled == isEnabled())
        return;
    engine::MenuItemSprite::setEnabled(enabled);
    // Grey stands in for a missing disabled image; with one present, the picture itself shows the
    // state.
    if (!getDisabledImage())
        setGray(!enabled);
}
