/*
 * Checks the rectangle and point arithmetic on small values worked out by hand. Each rectangle
 * pair is tested both ways round, since neither relation may depend on which side asks.
 */
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

namespace {

using engine::Point;
using engine::Rect;

// Touching is what separates the two relations: a rectangle starting at x = 10, where r ends,
// intersects it but does not strictly overlap it.
TEST(GeometryTest, RectangleTests) {
    const Rect r(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool intersects;
        bool overlapsStrictly;
    };
    const Case cases[] = {
        {{5, 5, 10, 10}, true, true},   {{10, 0, 5, 5}, true, false},  // shares an edge
        {{10, 10, 5, 5}, true, false},                                 // shares a corner
        {{11, 0, 5, 5}, false, false},  {{2, 2, 1, 1}, true, true},    // inside
        {{-5, -5, 30, 30}, true, true},                                // around
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.intersectsRect(c.other), c.intersects) << c.other.origin.x << "," << c.other.origin.y;
        EXPECT_EQ(c.other.intersectsRect(r), c.intersects);
        EXPECT_EQ(r.overlapsStrictly(c.other), c.overlapsStrictly)
            << c.other.origin.x << "," << c.other.origin.y;
        EXPECT_EQ(c.other.overlapsStrictly(r), c.overlapsStrictly);
    }
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    // The union spans x from 0 to 21 and y from -5 to 10, hence width 21 and height 15.
    EXPECT_EQ(r.unionWith({20, -5, 1, 1}), Rect(0, -5, 21, 15));
}

TEST(GeometryTest, PointArithmetic) {
    Point p(3, 4);
    EXPECT_FLOAT_EQ(p.length(), 5);
    EXPECT_EQ(p + Point(1, 1), Point(4, 5));
    EXPECT_EQ(p * 2, Point(6, 8));
    EXPECT_TRUE(p.fuzzyEquals({3.05f, 3.95f}, 0.1f));
}

}  // namespace
