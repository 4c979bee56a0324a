/*
 * Drives a clipped, draggable list through simulated touches and checks where its rows and its
 * content layer end up. SetUp puts a 400 x 300 list into the scene, and the tests fill it with
 * rows of known height, so row positions and the drag range can be worked out by hand. The last
 * two tests look at what the list does to its surroundings: which pixels it draws and which
 * touches it keeps from a layer behind it.
 */
#include "ui/CustomerScissorLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Array.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/ui/UiFixture.h"

namespace {

class CustomerScissorLayerTest : public ui::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        list = CustomerScissorLayer::create(-801000);
        ASSERT_NE(list, nullptr);
        list->setScissorSize(engine::Size(400, 300));
        scene()->addChild(list);
    }
    // n nodes of height 40.
    engine::Array* rows(int n) {
        engine::Array* nodes = engine::Array::create();
        for (int i = 0; i < n; ++i) {
            engine::Node* row = engine::Node::create();
            row->setContentSize(engine::Size(300, 40));
            nodes->addObject(row);
        }
        return nodes;
    }
    float rowY(engine::Array* nodes, std::size_t i) const {
        return static_cast<engine::Node*>(nodes->objectAtIndex(i))->getPositionY();
    }
    float contentY() const { return list->getContentLayer()->getPositionY(); }
    // A drag of dy starting at the screen centre.
    void drag(float dy) {
        // The whole distance is covered in a single move, so a drag is either taken or refused in
        // one step.
        touchBegan({480, 320});
        touchMoved({480, 320 + dy});
        touchEnded({480, 320 + dy});
    }

    CustomerScissorLayer* list = nullptr;
};

TEST_F(CustomerScissorLayerTest, ShortListHangsFromTheTopAndDoesNotMove) {
    engine::Array* nodes = rows(3);
    list->addChildList(nodes);
    EXPECT_EQ(list->getTotalHeight(), 120);
    // The last entry is the top row: 300 - 40 = 260. Earlier entries follow below it in steps of
    // 40, so entry 0 is the lowest at 180.
    EXPECT_FLOAT_EQ(rowY(nodes, 2), 260);
    EXPECT_FLOAT_EQ(rowY(nodes, 1), 220);
    EXPECT_FLOAT_EQ(rowY(nodes, 0), 180);
    EXPECT_FLOAT_EQ(static_cast<engine::Node*>(nodes->objectAtIndex(0))->getPositionX(), 5);
    drag(-50);
    EXPECT_FLOAT_EQ(contentY(), 0);
}

TEST_F(CustomerScissorLayerTest, LongListDragsBetweenItsEndsAndIgnoresOvershoot) {
    engine::Array* nodes = rows(10);
    list->addChildList(nodes);
    // Ten rows of 40 exceed the 300 of the view by 100, so the content may move between -100 and
    // 0. Entry 0 now starts at the bottom edge.
    EXPECT_EQ(list->getTotalHeight(), 400);
    EXPECT_FLOAT_EQ(rowY(nodes, 0), 0);
    EXPECT_FLOAT_EQ(rowY(nodes, 9), 360);

    drag(30);  // up from the start: would pass 0
    EXPECT_FLOAT_EQ(contentY(), 0);
    drag(-50);
    EXPECT_FLOAT_EQ(contentY(), -50);
    drag(-60);  // would reach -110, past -(400 - 300): ignored as a whole
    EXPECT_FLOAT_EQ(contentY(), -50);
    // Landing exactly on the limit is allowed, here at -100 and with the next drag at 0.
    drag(-50);
    EXPECT_FLOAT_EQ(contentY(), -100);
    drag(100);
    EXPECT_FLOAT_EQ(contentY(), 0);

    // A new list starts over at the bottom; an empty one only empties.
    list->getContentLayer()->setPositionY(-20);
    // Eight rows make 320, still more than the view, so the return to 0 comes from loading a new
    // list and not from the list being short.
    list->addChildList(rows(8));
    EXPECT_FLOAT_EQ(contentY(), 0);
    list->addChildList(nullptr);
    EXPECT_EQ(list->getTotalHeight(), 0);
    EXPECT_EQ(list->getContentLayer()->getChildrenCount(), 0u);
}

TEST_F(CustomerScissorLayerTest, AppendedNodeGoesToTheBottom) {
    engine::Array* nodes = rows(2);
    list->addChildList(nodes);
    engine::Node* extra = engine::Node::create();
    extra->setContentSize(engine::Size(300, 25));
    list->appendChild(extra);
    EXPECT_EQ(list->getTotalHeight(), 105);
    EXPECT_EQ(extra->getPosition(), engine::Point(0, 0));
    // The rows already present are lifted by the height of the new node: 220 + 25 = 245 and 260 +
    // 25 = 285.
    EXPECT_FLOAT_EQ(rowY(nodes, 0), 260 - 40 + 25);
    EXPECT_FLOAT_EQ(rowY(nodes, 1), 260 + 25);
}

TEST_F(CustomerScissorLayerTest, DrawsOnlyInsideItsClip) {
    if (!startDrawing())
        GTEST_SKIP() << "no offscreen GL context";
    // In world coordinates the clip now spans x 100 to 500 and y 100 to 200. The ten rows reach up
    // to y 500, so without clipping the probe at y 250 would be red.
    list->setPosition(100, 100);
    list->setScissorSize(engine::Size(400, 100));
    engine::Array* nodes = engine::Array::create();
    for (int i = 0; i < 10; ++i)
        nodes->addObject(engine::LayerColor::create({255, 0, 0, 255}, 300, 40));
    list->addChildList(nodes);
    stepFrames(1);
    EXPECT_TRUE(engine::test::colorNear(pixelAt(200, 150), 0xFF0000FF));
    EXPECT_TRUE(engine::test::colorNear(pixelAt(200, 250), 0x000000FF));  // a row above the clip
    EXPECT_TRUE(engine::test::colorNear(pixelAt(200, 90), 0x000000FF));
}

// Counts the touches that reach it.
class CountingLayer : public CustomerLayer {
public:
    static CountingLayer* create(int priority) { return createWithPriority<CountingLayer>(priority); }
    bool touchBegan(engine::Touch* touch, engine::Event* event) override {
        // A touch counts only if the base class accepts it, but it is claimed either way.
        began += CustomerLayer::touchBegan(touch, event) ? 1 : 0;
        return true;
    }
    int began = 0;
};

TEST_F(CustomerScissorLayerTest, ClaimsTouchesEvenWhenHidden) {
    // Priority 0 is served after the list's -801000, so this layer sees a touch only when the list
    // lets it through.
    CountingLayer* behind = CountingLayer::create(0);
    scene()->addChild(behind);
    list->setVisible(false);
    tap({480, 320});
    EXPECT_EQ(behind->began, 0);
    list->removeFromParent();
    tap({480, 320});
    // This tap does arrive, which shows that the earlier zero was the list's doing.
    EXPECT_EQ(behind->began, 1);
}

}  // namespace
