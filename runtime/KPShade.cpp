/*
 * Builds motion paths as closures that own copies of their arguments, so a path stays usable after
 * its inputs are gone. Lines and curves turn time into a clamped fraction through progress and
 * hold their end point afterwards; the rectangle keeps circling instead. combi chains two finished
 * paths.
 */
#include "runtime/KPShade.h"

#include <algorithm>
#include <cmath>

float KPShade::progress(float t, float duration) {
    // Written as a negated comparison so that a NaN duration also counts as finished, and the
    // division below never sees zero.
    if (!(duration > 0))
        return 1;
    return std::clamp(t / duration, 0.0f, 1.0f);
}

KPShade::Path KPShade::Line(engine::Point from, engine::Point to, float duration, float arc) {
    return [=](float t) {
        const float s = progress(t, duration);
        // The bend is zero at both ends and largest halfway, at arc / 8: an arc of 80 shifts both
        // coordinates by 10.
        const float bend = arc * s * (1 - s) / 2;
        return engine::Point(from.x + (to.x - from.x) * s - bend, -(from.y + (to.y - from.y) * s) - bend);
    };
}

KPShade::Path KPShade::Line(engine::Point to, float duration, float arc) {
    return Line(engine::Point(), to, duration, arc);
}

KPShade::Path KPShade::Bezier(engine::Point start, engine::Point end, engine::Point control, float duration) {
    return [=](float t) {
        const float s = progress(t, duration);
        const float a = (1 - s) * (1 - s), b = 2 * s * (1 - s), c = s * s;
        return engine::Point(a * start.x + b * control.x + c * end.x,
                             -(a * start.y + b * control.y + c * end.y));
    };
}

KPShade::Path KPShade::Bezier(engine::Point end, engine::Point control, float duration) {
    return Bezier(engine::Point(), end, control, duration);
}

KPShade::Path KPShade::combi(Path first, Path second, float split) {
    return [first = std::move(first), second = std::move(second), split](float t) {
        if (t <= split)
            return first(t);
        // With a split of 2, time 3 gives first(2) plus second(1). The second path should start at
        // the origin, or the motion jumps at the split. Both results already have y negated, so
        // they are simply added.
        const engine::Point a = first(split), b = second(t - split);
        return engine::Point(a.x + b.x, a.y + b.y);
    };
}

KPShade::Path KPShade::Rectangle(engine::Size size, float speed) {
    return [=](float t) {
        const long long w = static_cast<long long>(size.width), h = static_cast<long long>(size.height);
        const long long perimeter = 2 * (w + h);
        const float travelled = t * speed;
        // Guards the remainder against a zero divisor and the cast against values a long long
        // can't hold.
        if (perimeter <= 0 || !std::isfinite(travelled) || std::fabs(travelled) > 1e15f)
            return engine::Point();
        // The remainder keeps its sign, so a negative speed needs the correction: on a 100 by 50
        // border, -20 becomes 280, which lies on the last side at y 20 before negation.
        long long d = static_cast<long long>(travelled) % perimeter;
        if (d < 0)
            d += perimeter;
        float x = 0, y = 0;
        if (d <= w) {
            x = static_cast<float>(d);
        } else if (d <= w + h) {
            x = static_cast<float>(w), y = static_cast<float>(d - w);
        } else if (d <= 2 * w + h) {
            x = static_cast<float>(2 * w + h - d), y = static_cast<float>(h);
        } else {
            y = static_cast<float>(perimeter - d);
        }
        return engine::Point(x, -y);
    };
}

KPShade::Path KPShade::Ellipse(engine::Size, float) {
    return [](float) { return engine::Point(); };
}
