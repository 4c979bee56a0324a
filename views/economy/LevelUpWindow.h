#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/ScrollView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class LabelTTF;
class Layer;
class Node;
class Ref;
}  // namespace engine
class LevelRewardConfig;

// The level-up window. Its player form names the new farm level and shows, in a scrolling grid, what
// the level brought: the reward items, what it unlocks and the buildings of which more may be built;
// its OK returns to the bare farm and lets the tutorial start the level's script. Its star form names
// a building that reached a new star level and lights its stars. A long press on a tile shows its
// tooltip.
class LevelUpWindow : public CustomerLayer, public engine::ScrollViewDelegate {
public:
    static constexpr int kPlayerForm = 0;
    static constexpr int kStarForm = 1;
    static constexpr int kOkTag = 0;
    static constexpr int kDescTag = 101;
    static constexpr int kStarsTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr int kMenuPriorityStep = 128;
    static constexpr float kDialogWidth = 400;
    static constexpr float kDialogHeight = 500;
    static constexpr float kTileSide = 90;
    static constexpr float kColumnStep = 116;
    static constexpr float kRowStep = 100;
    static constexpr int kColumns = 3;
    static constexpr float kGridWidth = 360;
    static constexpr float kGridHeight = 190;
    static constexpr float kTipDelay = 0.4f;
    static constexpr float kTipCancelDistance = 40;
    static constexpr int kTipZ = 1000;
    static constexpr const char* kSound = "Levelup.mp3";
    static constexpr const char* kMovie = "ui/animation/level_up";
    static constexpr const char* kClip = "levelup";

    static LevelUpWindow* create(int priority) { return createWithPriority<LevelUpWindow>(priority); }
    ~LevelUpWindow() override;
    bool init() override;

    // The player form for a level's row; null: the player's level, without reward items.
    void initWithConfig(LevelRewardConfig* row);
    // The star form for the host's building with that object id.
    void initWithBuildingGid(int objectId);

    void menuCallback(engine::Ref* sender);
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    void showTipCallBack();
    void showItemInfo(int id, const engine::Point& point);
    void hideTipInfo();
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}

    // One tile of the player form's grid.
    struct Entry {
        int id = 0;
        std::string image;
        int count = 0;
        bool isNew = false;
    };
    // What a level brought, in the grid's order.
    static std::vector<Entry> collectEntries(LevelRewardConfig* row, int level);
    // The grid's container height for that many tiles.
    static float containerHeight(std::size_t tiles);

    int getForm() const { return form_; }
    engine::Layer* getDialog() const { return dialog_; }
    engine::LabelTTF* getDescLabel() const { return desc_; }
    engine::ScrollView* getScrollView() const { return scroll_; }
    engine::Layer* getContainer() const { return container_; }
    engine::Array* getTiles() const { return tiles_.get(); }
    const std::vector<int>& getTileIds() const { return tileIds_; }
    engine::Node* getItemTip() const { return itemTip_; }
    engine::Node* getBuildingTip() const { return buildingTip_; }

protected:
    friend class engine::Layer;
    LevelUpWindow();

private:
    void createLevelUpDialog();
    void showTiles(const std::vector<Entry>& entries);
    void playClip();

    int form_ = kPlayerForm;
    engine::Layer* dialog_ = nullptr;  // children
    engine::LabelTTF* desc_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    engine::Layer* container_ = nullptr;
    engine::RefPtr<engine::Array> tiles_;
    std::vector<int> tileIds_;
    engine::Point touchStart_;
    engine::Node* itemTip_ = nullptr;  // children while shown
    engine::Node* buildingTip_ = nullptr;
};
