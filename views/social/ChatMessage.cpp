/*
 * Turns one chat line into a layer of up to three labels: category, sender and wrapped content.
 * Category and sender lie over the content's first row, and getShowContent keeps that room free by
 * starting the content with spaces. Both the padded text and the layer are built once and kept, so
 * type, gm, sender and content have to be set before the first call; later changes do not reach
 * them.
 */
#include "views/social/ChatMessage.h"

#include <cmath>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "platform/I18nLocal.h"

namespace {

// The platform's default font.
constexpr const char* kSystemFont = "";
constexpr const char* kGmCategory = "【GM】";
constexpr engine::Color3B kGmColor{255, 127, 0};
constexpr engine::Color3B kSystemColor{249, 69, 49};
constexpr engine::Color3B kWorldCategoryColor{9, 215, 31};
constexpr engine::Color3B kGuildCategoryColor{18, 192, 246};
constexpr engine::Color3B kTextColor{241, 229, 175};
constexpr engine::Color3B kSenderColor{255, 215, 31};

float textWidth(const std::string& text) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, kSystemFont, ChatMessage::kFontSize);
    return label ? std::trunc(label->getContentSize().width) : 0;
}

// One space of the view's font, measured once; 1 when the font gives it no width.
int spaceWidth() {
    // The result is a divisor in getShowContent, so it must not be 0.
    static const int width = [] {
        const int measured = static_cast<int>(textWidth(" "));
        return measured > 0 ? measured : 1;
    }();
    return width;
}

engine::LabelTTF* addLabel(engine::Layer* layer, const std::string& text, const engine::Color3B& color,
                           int tag) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, kSystemFont, ChatMessage::kFontSize,
                                                       engine::Size(), engine::TextHAlignment::Left);
    label->setColor(color);
    layer->addChild(label, 0, tag);
    return label;
}

}  // namespace

ChatMessage* ChatMessage::create() {
    auto* message = new ChatMessage();
    message->autorelease();
    return message;
}

ChatMessage::~ChatMessage() = default;

std::string ChatMessage::getCategory() const {
    if (gm)
        return kGmCategory;
    switch (type) {
        case kSystem:
            return getLocalizedString("CHAT_SYSTEM", "【系统】");
        case kWorld:
            return getLocalizedString("CHAT_WORLD", "【世界】");
        case kGuild:
            return getLocalizedString("CHAT_GUILD", "【公会】");
        default:
            return getLocalizedString("CHAT_HD", "【活动】");
    }
}

// Goes by the channel alone: a GM line shows its GM mark in the channel's colour, while its name
// and text take the GM colour. Guild and event lines share one colour.
engine::Color3B ChatMessage::getCategoryColor() const {
    switch (type) {
        case kSystem:
            return kSystemColor;
        case kWorld:
            return kWorldCategoryColor;
        default:
            return kGuildCategoryColor;
    }
}

engine::Color3B ChatMessage::getColor() const {
    if (gm)
        return kGmColor;
    return type == kSystem ? kSystemColor : kTextColor;
}

engine::Color3B ChatMessage::getSendNameColor() const {
    return gm ? kGmColor : kSenderColor;
}

const std::string& ChatMessage::getShowContent() {
    // Empty can stand for not yet computed, because the result holds at least one space even when
    // the content is empty.
    if (showContent_.empty()) {
        // The division rounds down and the extra space makes up for it: labels 125 wide with a
        // space of 6 give 20 + 1 = 21 spaces, 126 wide.
        const int spaces = static_cast<int>(textWidth(getCategory() + sender)) / spaceWidth() + 1;
        showContent_ = std::string(static_cast<std::size_t>(spaces), ' ') + content;
    }
    return showContent_;
}

engine::Layer* ChatMessage::creteMessageLayer() {
    if (messageLayer_)
        return messageLayer_.get();
    engine::Layer* layer = engine::Layer::create();
    engine::LabelTTF* category = addLabel(layer, getCategory(), getCategoryColor(), kCategoryTag);
    engine::LabelTTF* name =
        sender.empty() ? nullptr : addLabel(layer, sender, getSendNameColor(), kSenderTag);

    engine::LabelTTF* text =
        engine::LabelTTF::create(getShowContent(), kSystemFont, kFontSize, engine::Size(kWrapWidth, 0),
                                 engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    text->setColor(getColor());
    text->setAnchorPoint({0, 0});
    text->setPosition(kTextX, 0);
    layer->addChild(text, 0, kContentTag);
    // The top row's height is known only once the content has wrapped, so the category and the
    // name are placed after it.
    const float height = std::trunc(text->getContentSize().height);

    category->setAnchorPoint({0, 1});
    category->setPosition(0, height);
    if (name) {
        name->setAnchorPoint({0, 1});
        name->setPosition(category->getContentSize().width, height);
    }
    layer->setContentSize({kLineWidth, height});
    isMultiLine = height > category->getContentSize().height;
    // This reference keeps the layer alive while it has no parent, as between two rebuilds of the
    // chat list.
    messageLayer_ = layer;
    return layer;
}
