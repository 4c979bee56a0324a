#include "javaside/DesktopDialogLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "javaside/DesktopJavaHelper.h"
#include "javaside/NativeDialogRequest.h"
#include "tests/support/HeadlessRuntime.h"

namespace javaside {
namespace {

// A layer of the game under the dialog that counts the touches it is offered.
class CountingLayer : public engine::Layer {
public:
    static CountingLayer* create() { return createWithPriority<CountingLayer>(-100010000); }
    bool touchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;

protected:
    friend class engine::Layer;
    CountingLayer() = default;
};

class DesktopDialogLayerTest : public engine::test::HeadlessRuntime {
protected:
    DesktopDialogLayer* shown() const {
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* dialog = dynamic_cast<DesktopDialogLayer*>(child))
                return dialog;
        }
        return nullptr;
    }
    void tapCentreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
};

// The frames go on under the dialog (the game draws, the host handles its events); a tap goes to the
// dialog only, and a button closes it with its answer.
TEST_F(DesktopDialogLayerTest, TakesEveryTouchWhileUpAndAButtonClosesItWithItsAnswer) {
    CountingLayer* game = CountingLayer::create();
    game->setTouchEnabled(true);
    scene()->addChild(game);
    std::vector<int> answers;
    ASSERT_NE(
        DesktopDialogLayer::show("Connection failed,code:6", "Please restart", {{"Retry", 0}, {"Quit", 1}},
                                 [&](int answer) { answers.push_back(answer); }),
        nullptr);
    DesktopDialogLayer* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getButtons().size(), 2u);
    tap({5, 5});  // the dimmed screen
    stepFrames(3);
    EXPECT_EQ(game->touches, 0);
    EXPECT_TRUE(answers.empty());

    tapCentreOf(dialog->getButtons()[1]);
    EXPECT_EQ(answers, (std::vector<int>{1}));
    EXPECT_EQ(shown(), nullptr);
    tap({5, 5});
    EXPECT_EQ(game->touches, 1);
}

// The desktop's native dialog request opens it, with the request's non-empty buttons in order.
TEST_F(DesktopDialogLayerTest, TheNativeDialogRequestOpensItWithItsButtons) {
    DesktopJavaHelper desktop;
    desktop.thirdpartOpt(NativeDialogRequest::kOperationCode,
                         "Caution|Session invalid|Restart|||GAME_RESTART_EVENT");
    DesktopDialogLayer* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitle(), "Caution");
    EXPECT_EQ(dialog->getMessage(), "Session invalid");
    EXPECT_EQ(dialog->getButtons().size(), 1u);
    desktop.thirdpartOpt(NativeDialogRequest::kOperationCode, "a bad request");
    stepFrames(1);
    tapCentreOf(dialog->getButtons()[0]);
    EXPECT_EQ(shown(), nullptr);
    engine::MainThreadQueue::instance().drain();  // the answer: no game to take it here
}

}  // namespace
}  // namespace javaside
