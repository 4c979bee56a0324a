/*
 * Samples path functions at chosen times and compares the point each returns with one worked out
 * by hand. A path is called with a time and gives an offset whose y is negated, so a line to (0,
 * 100) ends at (0, -100).
 */
#include "runtime/KPShade.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Point;

TEST(KPShadeTest, ShapesAtTheirTimes) {
    const KPShade::Path up = KPShade::Line(Point(0, 100), 2);
    const KPShade::Path arc = KPShade::Line(Point(10, 0), Point(10, 0), 1, 8);
    const KPShade::Path curve = KPShade::Bezier(Point(100, 0), Point(50, 100), 1);
    const KPShade::Path chained = KPShade::combi(up, KPShade::Line(Point(0, 100), 2), 2);
    const KPShade::Path border = KPShade::Rectangle(engine::Size(10, 5), 1);
    struct Case {
        const char* what;
        // A reference, so the named paths are not copied; the Ellipse temporary bound to it in the
        // braces lives as long as the array.
        const KPShade::Path& path;
        float t;
        Point expected;
    };
    // The border's perimeter is 30 and the distance run equals t: 12 is 10 along the bottom and 2
    // up, 29 is 25 plus 4 down to y -1, 34 wraps to 4. The chained path at 3 adds the second
    // line's -50 to the first's -100.
    const Case cases[] = {
        {"line halfway, y negated", up, 1, {0, -50}},
        {"line after its end", up, 5, {0, -100}},
        {"line before its start", up, -1, {0, 0}},
        {"arc bends both coordinates", arc, 0.5f, {9, -1}},
        {"curve at its start", curve, 0, {0, 0}},
        {"curve halfway", curve, 0.5f, {50, -50}},
        {"curve at its end", curve, 1, {100, 0}},
        {"second piece continues from the first's end", chained, 3, {0, -150}},
        {"rectangle along the bottom", border, 4, {4, 0}},
        {"rectangle up the right side", border, 12, {10, -2}},
        {"rectangle back along the top", border, 17, {8, -5}},
        {"rectangle down the left side", border, 29, {0, -1}},
        {"rectangle wraps", border, 34, {4, 0}},
        {"ellipse is the origin", KPShade::Ellipse(engine::Size(5, 5), 3), 2, {0, 0}},
    };
    for (const Case& c : cases) {
        Point p = c.path(c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.what;
    }
}

// A piece of no duration is over at once (s = 1) instead of dividing by zero.
TEST(KPShadeTest, PieceOfZeroOrNegativeDurationIsAtItsEnd) {
    for (float duration : {0.0f, -1.0f}) {
        for (float t : {0.0f, 0.5f}) {
            // At t = 0 a path of positive duration would still be at the origin, so both times
            // must already give the end point.
            Point line = KPShade::Line(Point(30, 40), duration)(t);
            Point curve = KPShade::Bezier(Point(30, 40), Point(0, 0), duration)(t);
            EXPECT_EQ(line, Point(30, -40));
            EXPECT_EQ(curve, Point(30, -40));
        }
    }
    EXPECT_EQ(KPShade::Rectangle(engine::Size(0, 0), 1)(3), Point(0, 0)) << "no perimeter";
}

}  // namespace
