#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class MenuItem;
class Ref;
}  // namespace engine
class Building;
class CapacityProgressLayer;
class NeedItemAndBuyLayer;

// The next storage level of the granary (kind 1) or the warehouse: its materials owned against
// needed, each missing one with a buy button, the storage bar and the upgrade button, enabled while
// every material is there. At the top level the row stays empty and the upgrade is disabled. The
// back button returns to the contents window.
class CapacityAddWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kUpgradeTag = 1;
    static constexpr int kBackTag = 2;
    static constexpr int kTitleTag = 100;
    static constexpr int kMenuTag = 300;
    static constexpr const char* kUpgradeSound = "ExpandCapacity.mp3";

    static CapacityAddWindow* create(int priority) { return createWithPriority<CapacityAddWindow>(priority); }

    bool init() override;
    void initWithType(int kind);
    // Fills the window from the host's store and the next level's row.
    void refresh();
    void buyMenuCallback(engine::Ref* sender);
    void menuCallback(engine::Ref* sender);

    int getKind() const { return kind_; }
    engine::Layer* getDialog() const { return dialog_; }
    NeedItemAndBuyLayer* getMaterialRow() const { return row_; }
    CapacityProgressLayer* getProgress() const { return progress_; }
    engine::MenuItem* getUpgradeButton() const { return upgrade_; }

protected:
    friend class engine::Layer;
    CapacityAddWindow() = default;

private:
    Building* store() const;

    int kind_ = 1;
    engine::Layer* dialog_ = nullptr;  // children
    engine::MenuItem* upgrade_ = nullptr;
    CapacityProgressLayer* progress_ = nullptr;
    NeedItemAndBuyLayer* row_ = nullptr;
};
