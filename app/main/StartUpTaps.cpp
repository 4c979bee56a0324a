/*
 * Each tick searches the loading layer's direct children for a button and hands it to tapNode,
 * which touches its centre and restarts the wait between taps.
 */
#include "app/main/StartUpTaps.h"

#include "app/GameLoadingLayer.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "onboarding/ChooseLoginView.h"
#include "onboarding/ServerSelectViewController.h"
#include "ui/GameView.h"
#include "ui/MenuItemImageLabel.h"

void StartUpTaps::tick() {
    ++frame_;
    GameLoadingLayer* loading = GameView::exists() ? GameView::getInstance()->getLoadingLayer() : nullptr;
    // With a gap of 15, a tap on frame 20 holds the next until frame 35; the initial -1000 lets
    // frame 1 tap.
    if (!loading || frame_ - lastTapFrame_ < framesBetweenTaps_)
        return;
    engine::Node* button = nullptr;
    for (engine::Node* child : loading->getChildren()) {
        if (auto* servers = dynamic_cast<ServerSelectViewController*>(child))
            button = servers->getOkButton();
        if (auto* choice = dynamic_cast<ChooseLoginView*>(child)) {
            MenuItemImageLabel* newUser = choice->getButton(ChooseLoginView::kNewUserTag);
            // A missing or hidden button keeps the one an earlier child gave.
            button = newUser && newUser->isVisible() ? newUser : button;
        }
    }
    // Tapped after the search: the tap takes the screen away.
    if (button)
        tapNode(button);
}

void StartUpTaps::tapNode(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Point centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // Both calls share id 0 and one point, making a tap without movement.
    touches->touchesBegan({{0, centre}});
    touches->touchesEnded({{0, centre}});
    lastTapFrame_ = frame_;
}
