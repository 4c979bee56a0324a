#pragma once

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class LabelTTF;
class Layer;
class Node;
class Ref;
class Touch;
}  // namespace engine
class BuildingLayer;
class ExploreConfig;
class PlayerExplore;

// A finished exploration: every party member cheering or sulking by its result, the site, the level
// and the party's reward. Either button leads on to the items window, which ends the exploration.
class NpcExploreResultWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kNextTag = 1;
    static constexpr int kMenuTag = 300;
    static constexpr int kHelperSlot = 3;
    static constexpr float kCellWidth = 150;
    static constexpr float kCellHeight = 200;
    static constexpr float kCellY = 182;
    static constexpr float kCellX[4] = {25, 175, 325, 475};
    static constexpr float kClipScale = 0.7f;
    // The star effect of a big success.
    static constexpr int kStarEffect = 7;
    static constexpr int kEffectPriority = -301000;
    static constexpr int kChildPriorityStep = 1000;

    static NpcExploreResultWindow* create(int priority) {
        return createWithPriority<NpcExploreResultWindow>(priority);
    }
    ~NpcExploreResultWindow() override;
    bool init() override;

    void initWithBuildLayer(BuildingLayer* layer);
    void refreshInfo();
    void menuCallback(engine::Ref* sender);

    void touchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}
    void touchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}
    void touchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}

    engine::Layer* getFrame() const { return frame_; }
    // The member cells, in party order (each tagged with its slot).
    engine::Array* getCells() const { return cells_.get(); }
    engine::LabelTTF* getExpLabel() const { return exp_; }
    engine::LabelTTF* getGoldLabel() const { return gold_; }
    engine::LabelTTF* getLevelLabel() const { return level_; }
    engine::LabelTTF* getNameLabel() const { return name_; }

protected:
    friend class engine::Layer;
    NpcExploreResultWindow();

private:
    void addCell(int slot, int npcKind, int result);

    engine::RefPtr<BuildingLayer> layer_;
    engine::RefPtr<PlayerExplore> explore_;
    engine::RefPtr<engine::Array> cells_;
    ExploreConfig* row_ = nullptr;    // a table row, alive while the tables are
    engine::Layer* frame_ = nullptr;  // children
    engine::Node* site_ = nullptr;
    engine::LabelTTF* name_ = nullptr;
    engine::LabelTTF* level_ = nullptr;
    engine::LabelTTF* exp_ = nullptr;
    engine::LabelTTF* gold_ = nullptr;
};
