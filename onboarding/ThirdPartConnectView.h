#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Node;
class Ref;
}  // namespace engine

// The social connection window: one button per social account kind (1 Facebook, 2 Google+) that asks
// the Java side to start its sign-in and closes; the settings list hears of a finished sign-in.
class ThirdPartConnectView : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kFacebookTag = 1;
    static constexpr int kGooglePlusTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr float kTitleWidth = 270;
    static constexpr float kTitleRaise = 10;

    static ThirdPartConnectView* create(int priority) {
        return createWithPriority<ThirdPartConnectView>(priority);
    }

    bool init() override;
    void menuCallback(engine::Ref* sender);
    // A title this wide or wider is scaled to kTitleWidth and raised by kTitleRaise.
    static void fitTitle(engine::Node* title);

    engine::Layer* getContent() const { return content_; }

protected:
    ThirdPartConnectView() = default;
    friend class engine::Layer;

private:
    engine::Layer* content_ = nullptr;  // a child
};
