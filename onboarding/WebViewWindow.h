#pragma once

#include <string>

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Ref;
}  // namespace engine

// A titled window over one web page: the platform's web view (tag 0) lies over its inner panel until
// the window closes.
class WebViewWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kMenuTag = 300;
    static constexpr int kWebViewTag = 0;

    static WebViewWindow* create(int priority) { return createWithPriority<WebViewWindow>(priority); }

    bool init() override;
    // The title shows title; the web view opens the address over the inner panel.
    void showWebView(const std::string& title, const std::string& address);
    void menuCallback(engine::Ref* sender);

    engine::Layer* getContent() const { return content_; }

protected:
    WebViewWindow() = default;
    friend class engine::Layer;

private:
    engine::Layer* content_ = nullptr;  // a child
};
