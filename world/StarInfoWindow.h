#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Menu;
class Node;
class Ref;
}  // namespace engine
class Building;
class BuildingLayer;
class MenuItemSingleImage;

// A production building's stars: the star level, the effect of each star (its description shown
// while the finger holds the effect's button), the star experience towards the next star and a
// button that buys that star's experience at once. At the highest star neither the bar nor the
// button shows.
class StarInfoWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kIconTag = 1;
    static constexpr int kBuyTag = 200;
    static constexpr int kProgressTag = 201;
    static constexpr int kStarsTag = 202;
    static constexpr int kFirstEffectTag = 203;
    static constexpr int kEffectMenuTag = 300;
    static constexpr float kPanelWidth = 500;
    static constexpr float kPanelHeight = 350;

    static StarInfoWindow* create(int priority) { return createWithPriority<StarInfoWindow>(priority); }
    ~StarInfoWindow() override;

    void initWithBuild(BuildingLayer* layer);
    void refreshView();
    void setEffectLayer();
    void setStarLayer();
    void setTimeLayer();
    void setBtnLayer();
    // The effect description above a point of the panel, until hideTip.
    void showTip(const std::string& text, const engine::Point& at);
    void hideTip();
    void menuCallback(engine::Ref* sender);
    void speedMenuCallback(engine::Ref* sender);
    // Press and release of an effect button.
    void starCallback(MenuItemSingleImage* item, int state);

    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    engine::Layer* getPanel() const { return panel_; }
    engine::Layer* getTip() const { return tip_; }
    engine::Node* getPriceLabel() const { return priceLabel_; }

protected:
    friend class engine::Layer;
    StarInfoWindow();

private:
    void buildPanel();
    int starLevel() const;
    int maxStar() const;

    engine::RefPtr<BuildingLayer> layer_;
    engine::RefPtr<Building> building_;
    engine::Layer* panel_ = nullptr;      // a child
    engine::Node* priceLabel_ = nullptr;  // in the buy button
    engine::Layer* progress_ = nullptr;   // in the panel
    engine::Layer* tip_ = nullptr;        // in the panel while shown
};
