/*
 * Keeps the scale factors and viewport in step with the frame size, design size and policy. Both
 * setters end in update(), which recomputes everything, and the conversions and visible-area
 * queries only read its results.
 */
#include "engine/render/GLView.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GLView::setFrameSize(int width, int height) {
    // At least one pixel per side keeps the scales above zero, as the conversions divide by them.
    frameSize_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    update();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0)
        return;
    requestedDesignSize_ = {width, height};
    policy_ = policy;
    update();
}

void GLView::update() {
    // Starts from the requested size because the fixed policies overwrite one side of designSize_;
    // otherwise repeated resizes would build on an earlier result.
    designSize_ = requestedDesignSize_;
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::NoBorder:
            // The larger scale covers the frame and crops the rest: a 960x640 design in a 1280x720
            // frame scales by 1.333, is 853.3 pixels high and starts at y = -66.7. ShowAll takes
            // 1.125 instead and leaves 100-pixel bars left and right.
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FixedHeight:
            scaleX_ = scaleY_;
            // Rounded up so the design never falls short of the frame: 1280 / 1.125 = 1137.8
            // becomes 1138.
            designSize_.width = std::ceil(frameSize_.width / scaleX_);
            break;
        case ResolutionPolicy::FixedWidth:
            scaleY_ = scaleX_;
            designSize_.height = std::ceil(frameSize_.height / scaleY_);
            break;
    }
    const float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
    viewport_ = {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
    }
    return designSize_;
}

Point GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        Size visible = getVisibleSize();
        // In the cropped 1280x720 example 540 of 640 units are visible, so the origin is (0, 50).
        return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
    }
    return {};
}

Point GLView::frameToDesign(Point framePixel) const {
    // Subtracting from the frame height turns the top-left origin into a bottom-left one before
    // the viewport offset is removed.
    return {(framePixel.x - viewport_.origin.x) / scaleX_,
            (frameSize_.height - framePixel.y - viewport_.origin.y) / scaleY_};
}

Rect GLView::designToFrame(const Rect& design) const {
    return {design.origin.x * scaleX_ + viewport_.origin.x, design.origin.y * scaleY_ + viewport_.origin.y,
            design.size.width * scaleX_, design.size.height * scaleY_};
}

}  // namespace engine
