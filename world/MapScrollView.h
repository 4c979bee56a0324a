#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/ScrollView.h"

// The scrolling, zooming window onto the farm map: the engine's scroll view with the map's scroll
// limits (scaled by the zoom), a second finger that may join a drag already under way, and animated
// zooms onto a tile rectangle or a screen point that stop as soon as a finger lands. The map grid
// feeds it the touches it receives.
class MapScrollView : public engine::ScrollView {
public:
    static MapScrollView* create(engine::Size viewSize, engine::Node* container);

    // Offset limits from the map's minimum and maximum points at the container's scale, or at a
    // given uniform scale.
    engine::Point minContainerOffset() override;
    engine::Point maxContainerOffset() override;
    engine::Point minContainerOffset_1(float scale) const;
    engine::Point maxContainerOffset_1(float scale) const;

    // Zooms to scale while the rectangle's centre moves to the middle of the screen (to the screen's
    // origin without centre), clamped to that scale's limits, over duration seconds.
    void setZoomScaleByTile(float scale, const engine::Rect& tileRect, float duration, bool centre);
    // The same onto the tile under a screen point.
    void setZoomScaleByWorldPoint(float scale, const engine::Point& screen, float duration, bool centre);
    // Stops an animated zoom where it is.
    void stopForMoveing();
    // The end of an animated zoom.
    void updateForMove(float seconds);
    bool isAnimating() const { return animating_; }

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onExit() override;

private:
    MapScrollView() = default;
    bool isExtraTouch(const engine::Touch* touch) const;
    bool forgetExtraTouch(const engine::Touch* touch);
    float pinchLength() const;

    bool animating_ = false;
    // Fingers beyond the pair that drags or pinches: claimed, so that they reach no one else, but they
    // never move the map.
    std::vector<engine::RefPtr<engine::Touch>> extraTouches_;
};
