#pragma once

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Node;
class Ref;
}  // namespace engine
class BuildingLayer;

// The gold repair of a broken function building: its name, the gold it costs, what the repair does
// and a start button. Too little gold opens the gold window over it and leaves the building broken.
// During tutorial sub-stage 1601 its close button advances the tutorial; in any other tutorial step
// it does not close.
class BuildNeedRepairWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kStartTag = 1;
    static constexpr int kTitleTag = 100;
    static constexpr int kCostTag = 101;
    static constexpr int kDescTag = 102;
    static constexpr int kMenuTag = 300;
    static constexpr int kCloseStage = 1601;
    static constexpr float kPanelWidth = 500;
    static constexpr float kPanelHeight = 350;

    static BuildNeedRepairWindow* create(int priority) {
        return createWithPriority<BuildNeedRepairWindow>(priority);
    }
    ~BuildNeedRepairWindow() override;

    void initWithOid(BuildingLayer* layer);
    // Builds the panel for the gold price.
    void initWithDict(int gold);
    void menuCallback(engine::Ref* sender);

    engine::Layer* getPanel() const { return panel_; }
    BuildingLayer* getBuildingLayer() const { return layer_.get(); }

protected:
    friend class engine::Layer;
    BuildNeedRepairWindow();

private:
    engine::RefPtr<BuildingLayer> layer_;
    engine::Layer* panel_ = nullptr;  // a child
};
