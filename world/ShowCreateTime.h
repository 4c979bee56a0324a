#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine
class BuildingLayer;
class MenuItemSingleImage;
class NumWithIconLayer;
class PlayerExploreNPC;

// The countdown bubble over a building while something runs there (a construction, a product, an
// exploration) or, inside the adventurer list, over a hired adventurer's cool-down: a name, the time
// left and a premium-currency speed-up button with its price. It counts down every frame, keeps its
// building on screen, and closes through the home screen (HomeLayer::showTimeClose) in the frame its
// time runs out; an adventurer's bubble hides instead. It takes no touches of its own: its button is
// served by the panel's menu, or by an owner that routes touches itself (isClickInBtn).
class ShowCreateTime : public CustomerLayer {
public:
    static constexpr int kNoMode = 0;
    static constexpr int kConstructionMode = 1;
    static constexpr int kProductionMode = 2;
    static constexpr int kExplorationMode = 3;
    static constexpr int kAdventurerMode = 4;
    // Tags of the production panel's pieces (ViewCreateHelper::createProductingLayer).
    static constexpr int kNameTag = 100;
    static constexpr int kTimeTag = 101;
    static constexpr int kNameBackTag = 102;
    static constexpr int kButtonTag = 1;
    static constexpr int kPriceTag = 3;
    // The bubble's anchor stays this far from the sides.
    static constexpr int kSideMargin = 150;
    // Tutorial sub-stages whose countdowns end without advancing the tutorial.
    static constexpr int kFirstQuietStage = 1600;
    static constexpr int kLastQuietStage = 1699;

    static ShowCreateTime* create(int priority) { return createWithPriority<ShowCreateTime>(priority); }
    ~ShowCreateTime() override;
    bool init() override;

    // Over a building: its construction (no product) or its product, or its exploration.
    void initWithBuild(BuildingLayer* layer);
    void initWithExplore(BuildingLayer* layer);
    // A hired adventurer's cool-down; none stops the countdown.
    void initWithNpcExplore(PlayerExploreNPC* npc);
    // The per-frame countdown.
    void update(float seconds) override;
    // The speed-up button.
    void menuCallback(engine::Ref* sender);
    // For an owner that routes touches: whether the point hits the button; a two-tap button answers
    // whether it was armed, and is tapped (armed, or fired).
    bool isClickInBtn(const engine::Point& screen);
    void setCurShowTime(const std::string& text);
    void setCurShowMoney(int amount);
    // Places the bubble under its building's tiles, scrolling the map to keep it on screen.
    void adjustPosition();

    bool touchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) override { return false; }

    int getMode() const { return mode_; }
    BuildingLayer* getBuildingLayer() const { return building_.get(); }
    engine::Node* getPanel() const { return panel_; }
    MenuItemSingleImage* getSpeedUpButton() const { return button_; }
    std::string getTimeText() const;
    std::string getNameText() const;
    int getShownPrice() const;

protected:
    ShowCreateTime();
    friend class engine::Layer;

private:
    void fitNameBack();
    void remaining(int& seconds, int& price) const;

    engine::RefPtr<BuildingLayer> building_;
    engine::RefPtr<PlayerExploreNPC> npc_;
    int mode_ = kNoMode;
    engine::Node* panel_ = nullptr;  // a child; the pieces below are its children
    engine::Node* nameText_ = nullptr;
    engine::Node* timeText_ = nullptr;
    engine::Node* nameBack_ = nullptr;
    MenuItemSingleImage* button_ = nullptr;
    NumWithIconLayer* price_ = nullptr;
};
