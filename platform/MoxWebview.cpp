/*
 * Converts a rectangle in design units to frame pixels and hands it to the Java bridge with the
 * page's address and tag. Showing a view reads the screen geometry afresh and converts first;
 * closing and updating need no geometry. One flag covers every tag: showing sets it, closing
 * clears it and updating leaves it alone.
 */
#include "platform/MoxWebview.h"

#include "engine/core/Director.h"
#include "platform/JavaBridge.h"

MoxWebview::ScreenGeometry MoxWebview::ScreenGeometry::current() {
    // The engine's screen keeps the design height and fills the frame: the viewport is the whole
    // frame and one scale serves both axes.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();
    const engine::Size win = director->getWinSize();
    const float scale = 1 / director->getFrameZoom();
    return {0, 0, frame.width, frame.height, win.width, win.height, scale, scale};
}

MoxWebview::PixelRect MoxWebview::toScreen(float x, float y, float width, float height,
                                           const ScreenGeometry& screen) {
    const float vx = static_cast<float>(static_cast<int>(screen.viewportX));
    const float vy = static_cast<float>(static_cast<int>(screen.viewportY));
    float left = 0;
    float bottom = 0;
    // When the frame is relatively wider than the window, x is spread over the frame width inside
    // the viewport margins and y takes the plain scale; otherwise the roles swap. With no margin,
    // a 1200-pixel frame and a 600-unit window, x 30 becomes 60.
    if (screen.frameWidth / screen.winWidth > screen.frameHeight / screen.winHeight) {
        left = vx + x * (screen.frameWidth - 2 * vx) / screen.winWidth;
        bottom = vy + y * screen.scaleY;
    } else {
        left = vx + x * screen.scaleX;
        bottom = vy + y * (screen.frameHeight - 2 * vy) / screen.winHeight;
    }
    PixelRect rect;
    rect.x = static_cast<int>(left);
    const int pixelBottom = static_cast<int>(bottom);
    rect.width = static_cast<int>(width * screen.scaleX);
    rect.height = static_cast<int>(height * screen.scaleY);
    // Flips to the top-left origin: frame height 1000, height 200 and bottom 100 give y 700.
    rect.y = static_cast<int>(screen.frameHeight - static_cast<float>(rect.height) -
                              static_cast<float>(pixelBottom));
    return rect;
}

void MoxWebview::showWebView(const std::string& url, float x, float y, float width, float height, int tag) {
    const PixelRect rect = toScreen(x, y, width, height, ScreenGeometry::current());
    zelk_showWebUrl(url.c_str(), rect.x, rect.y, rect.width, rect.height, tag);
    visible_ = true;
}

void MoxWebview::removeWebView(int tag) {
    zelk_closeWebView(tag);
    visible_ = false;
}

void MoxWebview::updateURL(const std::string& url, int tag) {
    zelk_updateWebUrl(url.c_str(), tag);
}
