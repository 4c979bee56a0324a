#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Array;
}
class BuildingLayer;

// The buttons of edit mode over the building being edited: turn (when the row may be turned) and
// store (decorations). It stands above the building, scrolling the map to keep the building on
// screen, and hands a tap on a button to the map grid (mox::GridLayer::editOpt). It takes only the
// touches that begin on a button.
class MapEditLayer : public engine::Layer {
public:
    // Operations of the buttons (mox::GridLayer::editOpt).
    static constexpr int kTurn = 1;
    static constexpr int kStore = 2;
    static constexpr int kTouchPriority = -2200000;
    static constexpr const char* kTurnPicture = "ui/rotation_button.png";
    static constexpr const char* kStorePicture = "ui/getBack.png";
    static constexpr const char* kBackground = "ui/dialog/003009.png";
    static constexpr float kButtonSide = 100;
    static constexpr float kSecondButtonX = 160;
    static constexpr float kTwoButtonsWidth = 220;

    static MapEditLayer* create();
    ~MapEditLayer() override;
    bool init() override;

    // Lays the buttons out for the building and places the overlay centred above it.
    void initWithBuild(BuildingLayer* layer);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}

    BuildingLayer* getBuilding() const { return building_.get(); }
    // The button sprites in order; each one's tag is its operation.
    engine::Array* getButtons() const { return buttons_.get(); }

protected:
    MapEditLayer();

private:
    void placeAbove();
    engine::Node* buttonAt(const engine::Point& screen) const;

    engine::RefPtr<BuildingLayer> building_;
    engine::RefPtr<engine::Array> buttons_;
};
