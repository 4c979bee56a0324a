#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Layer;
}  // namespace engine

// One chat line: its channel, text and sender, and its view, built on first display and kept, so
// that the chat window can re-parent the same view whenever it rebuilds its list.
class ChatMessage : public engine::Ref {
public:
    // Channels; any other type shows like an event line.
    static constexpr int kSystem = 0;
    static constexpr int kWorld = 1;
    static constexpr int kGuild = 2;
    static constexpr int kEvent = 10;
    // The view's font size, the wrap width of the text and the view's width.
    static constexpr float kFontSize = 20;
    static constexpr float kWrapWidth = 530;
    static constexpr float kLineWidth = 550;
    static constexpr float kTextX = 5;
    // The view's labels, by tag.
    static constexpr int kCategoryTag = 1;
    static constexpr int kSenderTag = 2;
    static constexpr int kContentTag = 3;
    // Follows the sender's name in `sender` (a full-width colon).
    static constexpr const char* kSenderMark = "：";

    static ChatMessage* create();  // auto-released
    ~ChatMessage() override;

    int type = kSystem;
    bool gm = false;
    std::string content;
    std::string sender;  // the name followed by kSenderMark; empty for own and local lines
    bool isMultiLine = false;

    std::string getCategory() const;
    engine::Color3B getColor() const;
    engine::Color3B getCategoryColor() const;
    engine::Color3B getSendNameColor() const;
    // The content behind as many spaces as the category and sender labels are wide, computed once.
    const std::string& getShowContent();
    // The line's view (550 wide, as tall as its wrapped text), built on the first call and kept.
    engine::Layer* creteMessageLayer();
    engine::Layer* getMessageLayer() const { return messageLayer_.get(); }

private:
    ChatMessage() = default;

    std::string showContent_;
    engine::RefPtr<engine::Layer> messageLayer_;
};
