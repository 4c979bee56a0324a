/*
 * Builds a button from one image and a bitmap-font label, and refits the label to the image each
 * time the text changes. create runs initWithImage, which installs the image, adds an empty label
 * and then hands the text to setString, where the fitting is done. No selected image is ever
 * passed, so feedback is always the press scale, started in selected and undone in unselected or
 * activate.
 */
#include "ui/MenuItemImageLabelFnt.h"

#include "engine/scene/LabelBMFont.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"

MenuItemImageLabelFnt* MenuItemImageLabelFnt::create(const std::string& text, const std::string& image,
                                                     engine::MenuCallback callback) {
    auto* item = new MenuItemImageLabelFnt();
    if (!item->initWithImage(text, image, std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImageLabelFnt::initWithImage(const std::string& text, const std::string& image,
                                          engine::MenuCallback callback) {
    engine::Node* normal = image.empty() ? nullptr : CustomerSprite::create(image);
    // The image has to be installed before setString runs, because the fit reads it back through
    // getNormalImage.
    if (!initWithImages(normal, nullptr, nullptr, std::move(callback)))
        return false;
    label_ = engine::LabelBMFont::create("", LABEL_FNT_FILE);
    if (!label_)
        return false;
    const engine::Size size = normal ? normal->getContentSize() : engine::Size();
    label_->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // The offset is chosen by comparing file names. On an image 60 points high the label centre is
    // at 30, or at 27 on the low-label image.
    label_->setPosition(size.width / 2, size.height / 2 - (image == kLowLabelImage ? kLowImageOffset : 0));
    addChild(label_, kLabelZOrder);
    // Going through setString rather than creating the label with its text makes the first text
    // fit as well.
    setString(text);
    return true;
}

void MenuItemImageLabelFnt::setString(const std::string& text) {
    label_->setString(text);
    const float width = label_->getContentSize().width;
    // Without an image, or on one no wider than its margins, there is no room to fit into (a scale of
    // 0 or less would hide or mirror the label), so the label keeps its factor.
    const engine::Node* normal = getNormalImage();
    const float room = normal ? normal->getContentSize().width - kLabelMargin : 0;
    // On an image 120 points wide the room is 110: a text 220 wide is scaled to 0.5, while one 80
    // wide gets the label factor.
    label_->setScale(room > 0 && width > room ? room / width : labelFactor_);
}

void MenuItemImageLabelFnt::setStringLabelFactor(float factor) {
    labelFactor_ = factor;
    label_->setScale(factor);
}

void MenuItemImageLabelFnt::selected() {
    if (!isEnabled())
        return;
    engine::MenuItemSprite::selected();
    press_.press(this, true);
}

void MenuItemImageLabelFnt::unselected() {
    if (!isEnabled())
        return;
    engine::MenuItemSprite::unselected();
    press_.release(this);
}

void MenuItemImageLabelFnt::activate() {
    if (isEnabled())
        restoreAndActivate();
}

void MenuItemImageLabelFnt::setEnabled(bool enabled) {
    if (enabled == isEnabled())
        return;
    engine::MenuItemSprite::setEnabled(enabled);
    // As create passes no disabled image, grey marks the disabled state unless one is set later.
    if (!getDisabledImage())
        setGray(!enabled);
}
