// Fitting a node to a height or width never divides by an empty side.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "tests/support/HeadlessRuntime.h"
#include "views/economy/NodeFit.h"

namespace {

// Runs a table of content sizes through node_fit::toHeight or node_fit::toWidth and expects the
// same factor on both axes, so a fitted node keeps its proportions.
class NodeFitTest : public engine::test::HeadlessRuntime {};

TEST_F(NodeFitTest, ScalesByTheContentAndLeavesAnEmptyNodeAtOne) {
    struct Case {
        engine::Size content;
        bool byHeight;
        float to;
        float scale;
    };
    // Height 10 fitted to 20 gives 2, width 40 to 20 gives 0.5. A node empty on the fitted side
    // keeps 1.
    for (const Case& c :
         {Case{{40, 10}, true, 20, 2}, Case{{40, 10}, false, 20, 0.5f}, Case{{0, 0}, true, 20, 1},
          Case{{30, 0}, true, 20, 1}, Case{{0, 12}, false, 118, 1}}) {
        engine::Layer* node = engine::Layer::create();
        node->setContentSize(c.content);
        if (c.byHeight)
            node_fit::toHeight(node, c.to);
        else
            node_fit::toWidth(node, c.to);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scale);
    }
}

}  // namespace
