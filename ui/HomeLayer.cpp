/*
 * Hosts three panels over the map and keeps at most one of them open. Each show method first
 * closes whatever is open through hideChild, then creates its panel, adds it and stores it in a
 * member. A panel can also remove itself, which leaves its member set, so the getters treat a
 * panel without a parent as closed.
 */
#include "ui/HomeLayer.h"

#include "ui/GameView.h"
#include "views/economy/ProductSelectView.h"
#include "world/GridLayer.h"
#include "world/OperateLayer.h"
#include "world/ShowCreateTime.h"

namespace {

// Takes a panel off the screen; it lives to the end of the frame, since it may be what is closing
// itself from its own touch or update.
template <typename Panel>
void closePanel(engine::RefPtr<Panel>& panel) {
    if (!panel)
        return;
    // The member is emptied before the removal, so anything that asks for the panel while it is
    // being removed already finds it closed.
    engine::RefPtr<Panel> closing = std::move(panel);
    closing->retain();
    closing->autorelease();
    closing->removeFromParent();
}

}  // namespace

HomeLayer::HomeLayer() = default;
HomeLayer::~HomeLayer() = default;

void HomeLayer::tick(float dt) {
    if (OperateLayer* overlay = getOperateLayer())
        overlay->tick(dt);
}

OperateLayer* HomeLayer::getOperateLayer() const {
    // The reference alone does not prove the overlay is open: one that removed itself is still
    // held here until the next close.
    return operate_ && operate_->getParent() ? operate_.get() : nullptr;
}

ShowCreateTime* HomeLayer::getCreateTimeView() const {
    return createTime_ && createTime_->getParent() ? createTime_.get() : nullptr;
}

ProductSelectView* HomeLayer::getProductView() const {
    return productView_ && productView_->getParent() ? productView_.get() : nullptr;
}

void HomeLayer::hideChild() {
    closeOperateLayer();
    showTimeClose();
    closeProductView();
}

void HomeLayer::closeProductView() {
    closePanel(productView_);
}

void HomeLayer::showProductView(BuildingLayer* layer) {
    // Runs before the creation, so the other panels are closed even when the new one cannot be
    // created.
    hideChild();
    ProductSelectView* view = ProductSelectView::create(getTouchPriority() - kPanelStep);
    if (!view)
        return;
    addChild(view, kPanelZ);
    productView_ = view;
    view->initWithBuildLayer(layer);
    // The window opens without a game view too; there is just no grid to switch back.
    if (GameView::exists()) {
        if (mox::GridLayer* grid = GameView::getInstance()->getGridLayer())
            grid->enterNormalMode();
    }
}

void HomeLayer::closeOperateLayer() {
    closePanel(operate_);
}

void HomeLayer::showTimeClose() {
    closePanel(createTime_);
}

void HomeLayer::showOperateLayer(BuildingLayer* layer, engine::Array* items, int mode) {
    hideChild();
    OperateLayer* overlay = OperateLayer::create(getTouchPriority() - kPanelStep);
    if (!overlay)
        return;
    addChild(overlay, kPanelZ);
    operate_ = overlay;
    overlay->initWithBuildLayer(layer, items, mode);
    if (GameView::exists()) {
        if (mox::GridLayer* grid = GameView::getInstance()->getGridLayer())
            grid->enterNormalMode();
    }
}

void HomeLayer::showBuildCreateTime(BuildingLayer* layer) {
    openCreateTime(layer, false);
}

void HomeLayer::showExporeTime(BuildingLayer* layer) {
    openCreateTime(layer, true);
}

void HomeLayer::openCreateTime(BuildingLayer* layer, bool exploration) {
    hideChild();
    ShowCreateTime* bubble = ShowCreateTime::create(getTouchPriority() - kPanelStep);
    if (!bubble)
        return;
    // The bubble is filled before it joins the layer, unlike the other two panels, which are added
    // first and filled afterwards.
    if (exploration)
        bubble->initWithExplore(layer);
    else
        bubble->initWithBuild(layer);
    addChild(bubble, kPanelZ);
    createTime_ = bubble;
}
