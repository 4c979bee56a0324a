#include "engine/core/ActionManager.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

class ActionManagerTest : public test::HeadlessRuntime {
protected:
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

TEST_F(ActionManagerTest, SequenceCallbackFiresAtExactlyFrameThirty) {
    Node* node = addNode();
    unsigned long long firedAt = 0;
    node->runAction(Sequence::create(
        {MoveTo::create(1.0f, {100, 50}), CallFunc::create([&] { firedAt = framesRun(); })}));
    stepFrames(29);
    EXPECT_EQ(firedAt, 0u);
    EXPECT_LT(node->getPositionX(), 100);
    stepFrames(1);
    EXPECT_EQ(firedAt, 30u);
    EXPECT_EQ(node->getPosition(), Point(100, 50));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine
