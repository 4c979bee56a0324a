/*
 * Checks the layer that presents a received item: its holder, its count label and the way it
 * closes. SetUp writes the star movie and the item picture first, since initWith works with files
 * that must already exist. The tests then inspect the layer directly or put it into the scene and
 * touch it.
 */
#include "ui/GetItemEffectLayer.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "tests/ui/EffectFixture.h"
#include "ui/CommandEffectLayer.h"

namespace {

class GetItemEffectLayerTest : public ui::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ui::test::writeMovie(writablePath(), CommandEffectLayer::kMovie, {{"star6", 10}});
        writeArt("var/item/101.png", 60, 60);
    }
    // Searches the holder's direct children by type and returns the first text label; null means
    // that the layer shows no count.
    static engine::LabelTTF* countLabel(GetItemEffectLayer* layer) {
        for (engine::Node* child : layer->getHolder()->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child))
                return label;
        }
        return nullptr;
    }
};

TEST_F(GetItemEffectLayerTest, CountLabelOnlyForTwoOrMore) {
    GetItemEffectLayer* one = GetItemEffectLayer::create(-801000);
    one->initWith("var/item/101.png", 1);
    EXPECT_EQ(countLabel(one), nullptr);
    EXPECT_EQ(one->getHolder()->getPosition(), engine::Point(480, 320));
    EXPECT_EQ(one->getHolder()->getContentSize(), engine::Size(185, 185));

    GetItemEffectLayer* three = GetItemEffectLayer::create(-801000);
    three->initWith("var/item/101.png", 3);
    engine::LabelTTF* label = countLabel(three);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "x3");
    // The anchor is the upper left corner, so the label's position fixes that corner however long
    // the number gets.
    EXPECT_EQ(label->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(label->getPosition(), engine::Point(90, 85));
    EXPECT_EQ(label->getColor(), (engine::Color3B{0, 0, 0}));
}

TEST_F(GetItemEffectLayerTest, TapClosesItWithItsSound) {
    // The reference keeps the layer alive after it leaves the scene, so its parent can still be
    // read.
    engine::RefPtr<GetItemEffectLayer> layer(GetItemEffectLayer::create(-801000));
    layer->initWith("var/item/101.png", 2);
    scene()->addChild(layer.get());
    stepSeconds(1);  // the star loops meanwhile
    EXPECT_EQ(layer->getParent(), scene());
    touchBegan({10, 10});
    touchMoved({20, 10});
    EXPECT_EQ(layer->getParent(), scene());
    // The layer closes when the touch ends, not when it begins, and a small movement in between
    // does not cancel it.
    touchEnded({20, 10});
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(queuedSounds(), std::vector<std::string>{GetItemEffectLayer::kCloseSound});
    stepFrames(2);
}

}  // namespace
