#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/TableView.h"

namespace engine {
class Dictionary;
class LabelTTF;
class Layer;
class Node;
}  // namespace engine
class CustomerSprite;
class GameConfig;

// One card of the shop: a building row (or, on the animal tab, an animal row) with its picture, name,
// description, owned count against the limit, and its price or the number waiting in storage. A card
// is draggable when its row is unlocked and under its limit; otherwise its picture is grey.
class ShowViewTableCell : public engine::TableViewCell {
public:
    static constexpr float kWidth = 237;
    static constexpr float kHeight = 119;
    static constexpr int kAnimalTab = 2;
    static constexpr float kTitleHeight = 20;
    static constexpr float kTitleMaxWidth = 118;
    static constexpr float kPriceWidth = 110;
    static constexpr float kPriceIcon = 28;
    static constexpr float kPriceGap = 2;
    static constexpr float kPictureSide = 100;
    static constexpr float kPressedScale = 1.2f;
    static constexpr float kPulseSeconds = 0.2f;

    static ShowViewTableCell* create();
    ~ShowViewTableCell() override;

    // Fills the card for a row (BuildingConfig or FeedAnimalConfig) of the tab.
    void initWithConfig(GameConfig* row, int tab);
    // The press point (cell coordinates) lies on the picture of a draggable card.
    bool isClickInImage(const engine::Point& point) const;
    void inSelect(const engine::Point& point);
    void unSelect();
    // The picture pulses until the card is filled again.
    void showAniForWaitClick();

    GameConfig* getConfig() const { return row_.get(); }
    int getTab() const { return tab_; }
    bool isDragable() const { return draggable_; }
    bool isUnlocked() const { return unlocked_; }
    engine::Node* getTitle() const { return title_; }
    engine::LabelTTF* getDesc() const { return desc_; }
    engine::LabelTTF* getOwnedLabel() const { return owned_; }
    engine::LabelTTF* getStockLabel() const { return stock_; }
    CustomerSprite* getPicture() const { return picture_; }
    engine::Layer* getPriceLayer() const { return price_; }

protected:
    ShowViewTableCell() = default;
    bool init() override;

private:
    void showPicture(const std::string& image);
    void showTitle(const std::string& name);
    void showPrice(engine::Dictionary* price);
    void showStock(int stored);

    engine::RefPtr<GameConfig> row_;
    int tab_ = 0;
    bool draggable_ = false;
    bool unlocked_ = false;
    engine::Node* title_ = nullptr;  // children
    engine::LabelTTF* desc_ = nullptr;
    engine::LabelTTF* owned_ = nullptr;
    engine::LabelTTF* stock_ = nullptr;
    CustomerSprite* picture_ = nullptr;
    engine::Layer* price_ = nullptr;
};
