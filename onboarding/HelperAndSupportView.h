#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Ref;
}  // namespace engine

// The help window: the chosen server's help page in the platform's web view (tag 0). Its forum and
// e-mail buttons are hidden; the e-mail options panel they would open carries no actions.
class HelperAndSupportView : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kForumTag = 1;
    static constexpr int kEmailTag = 2;
    static constexpr int kFirstProblemTag = 10;
    static constexpr int kProblemCount = 5;
    static constexpr int kMenuTag = 300;
    static constexpr int kWebViewTag = 0;

    static HelperAndSupportView* create(int priority) {
        return createWithPriority<HelperAndSupportView>(priority);
    }

    bool init() override;
    void menuCallback(engine::Ref* sender);
    // The e-mail options over the page, which is marked hidden meanwhile; and back.
    void showEmailOptLayer();
    void hideEmailOptLayer();

    // Every claimed touch hides the e-mail options.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Layer* getContent() const { return content_; }
    engine::Layer* getEmailOptLayer() const { return emailOptions_; }

protected:
    HelperAndSupportView() = default;
    friend class engine::Layer;

private:
    engine::Layer* content_ = nullptr;       // a child
    engine::Layer* emailOptions_ = nullptr;  // in the content while shown
};
