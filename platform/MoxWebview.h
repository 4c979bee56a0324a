#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "platform/SingletonSeam.h"

// The native web view the Java side places over the game (terms, privacy, help, news): shown,
// updated and closed under a tag, with a rectangle given in design units converted to screen pixels.
// Remembers whether a view is showing, so that an in-game message can close it and restore the flag.
// Lives until the process ends (a game restart keeps it).
class MoxWebview : public engine::Ref, public SingletonSeam<MoxWebview> {
public:
    // What the conversion reads of the screen: the viewport's origin in pixels, the device frame in
    // pixels, the window in design units and the design-to-pixel scale factors.
    struct ScreenGeometry {
        float viewportX = 0, viewportY = 0;
        float frameWidth = 0, frameHeight = 0;
        float winWidth = 0, winHeight = 0;
        float scaleX = 1, scaleY = 1;

        // The engine's screen now.
        static ScreenGeometry current();
    };
    // A rectangle in screen pixels with the origin at the top left.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const PixelRect&) const = default;
    };
    // The design rectangle (origin at the bottom left) in screen pixels.
    static PixelRect toScreen(float x, float y, float width, float height, const ScreenGeometry& screen);

    // Shows the page in the design rectangle under the tag; the view is then showing.
    void showWebView(const std::string& url, float x, float y, float width, float height, int tag);
    // Closes the view under the tag (shown or not); no view is then showing.
    void removeWebView(int tag);
    void updateURL(const std::string& url, int tag);
    // The flag alone: the native view is not touched.
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    void setScrollEabled(bool /*enabled*/) {}

private:
    bool visible_ = false;
};
