#pragma once

#include <vector>

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class MenuItem;
class Ref;
}  // namespace engine

// The currency purchase window. Type 1 (gold): six offers that change premium money into gold, each
// after a confirmation. Type 2 (premium money): six store packs bought through the store, their prices
// "???" until the store reports them, and a button to the free premium-money page while free claims
// are left today. A press selects the cell it began on only when it ends on the same cell.
class BuyGoldOrMoneyWindow : public CustomerLayer {
public:
    static constexpr int kGoldType = 1;
    static constexpr int kMoneyType = 2;
    static constexpr int kCells = 6;
    static constexpr int kCloseTag = 0;
    static constexpr int kFreeTag = 1;
    static constexpr int kTitleTag = 100;
    static constexpr int kMenuTag = 300;
    // Children of a cell.
    static constexpr int kNameTag = 100;
    static constexpr int kIconTag = 1;
    static constexpr int kAmountTag = 101;
    static constexpr int kPictureTag = 2;
    static constexpr int kPriceTag = 102;
    static constexpr int kBadgeTag = 3;
    static constexpr int kMoneyIconTag = 4;
    static constexpr int kValueTag = 103;
    static constexpr float kPressedScale = 0.8f;
    static constexpr float kPressSeconds = 0.1f;
    // The usage-log event of a cell tap: value 1 in gold mode, 0 for a store pack.
    static constexpr int kUsageEvent = 10;

    static BuyGoldOrMoneyWindow* create(int priority) {
        return createWithPriority<BuyGoldOrMoneyWindow>(priority);
    }
    ~BuyGoldOrMoneyWindow() override;

    bool init() override;
    void initWithType(int type);
    void refreshView();
    // A chosen cell (1-6); the point is the map point under the cell's centre.
    void itemSelect(int row, const engine::Point& point);
    void menuCallback(engine::Ref* sender);
    void update(float dt) override;

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    // A cancelled press buys nothing: the cell only returns to its size.
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    int getType() const { return type_; }
    engine::Layer* getWindowLayer() const { return layer_; }
    engine::Layer* getCell(int number) const;
    engine::Layer* getPressedCell() const { return pressed_; }
    engine::MenuItem* getFreeButton() const { return freeButton_; }

protected:
    friend class engine::Layer;
    BuyGoldOrMoneyWindow();

private:
    engine::Layer* makeCell();
    // The number (1-6) of the first cell under a screen point; 0 for none.
    int cellAt(const engine::Point& screen) const;
    void releasePressed();
    void confirmMoneyToGold(int button, int row, const engine::Point& point);

    int type_ = kGoldType;
    engine::Layer* layer_ = nullptr;  // children
    std::vector<engine::Layer*> cells_;
    engine::Layer* pressed_ = nullptr;
    engine::MenuItem* freeButton_ = nullptr;
    engine::Size plateSize_;
};
