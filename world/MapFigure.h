#pragma once

// What the mover list asks of each figure it holds (MoveAbleManager's tick and tap routing): the
// cart, visitors, the mystery box, gifts, wild animals and pets each answer for themselves.
class MapFigure {
public:
    virtual ~MapFigure() = default;
    // The figure's per-frame step from the map tick.
    virtual void tickFigure(float seconds) = 0;
    // A tap inside the figure's bounding box: true when the figure took it.
    virtual bool clickFigure(bool visiting) = 0;
};
