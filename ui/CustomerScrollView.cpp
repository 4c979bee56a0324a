/*
 * Builds the view in two steps, construction then initialisation, and registers it for targeted
 * touches at the priority in force when registerTouch runs.
 */
#include "ui/CustomerScrollView.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

CustomerScrollView* CustomerScrollView::create(engine::Size viewSize, engine::Node* container) {
    auto* view = new CustomerScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        // Gives up the reference from new, as a failed view never reaches autorelease.
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

void CustomerScrollView::registerTouch() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                               false);
}
