#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// How the design resolution fills the frame (the window or offscreen surface).
enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedHeight, FixedWidth };

// The frame in pixels, the design resolution and the mapping between them: scale factors and the
// viewport (in pixels, origin bottom-left). Works without GL (touch mapping, visible size).
class GLView {
public:
    void setFrameSize(int width, int height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Pixel rectangle that shows the design area.
    Rect getViewportRect() const { return viewport_; }
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;

    // A frame pixel position (origin top-left, as windows report mouse positions) in design units.
    Point frameToDesign(Point framePixel) const;
    // A design rectangle in frame pixels (origin bottom-left, as GL scissor takes it).
    Rect designToFrame(const Rect& design) const;

private:
    void update();

    Size frameSize_{960, 640};
    Size requestedDesignSize_{960, 640};
    Size designSize_{960, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Rect viewport_{0, 0, 960, 640};
};

}  // namespace engine
