#pragma once

#include <array>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/ScrollView.h"
#include "ui/CustomerLayer.h"
#include "views/economy/ItemTipHolder.h"

namespace engine {
class Array;
class LabelTTF;
class Layer;
class Node;
class Ref;
class Touch;
}  // namespace engine
class BuildingLayer;
class CustomerSprite;
class ExploreConfig;

// The difficulty of an exploration building's next exploration: three level boxes (only the levels
// the site has opened can be chosen), and for the chosen one its time, gold and experience and the
// items it can yield, each held 0.4 s for its tooltip. The go button opens the party window at the
// chosen level.
class NpcExploreLevelSelectWindow : public CustomerLayer, public engine::ScrollViewDelegate {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kGoTag = 1;
    static constexpr int kMenuTag = 300;
    static constexpr int kFirstBoxTag = 10;
    static constexpr int kBoxGroundTag = 1;
    static constexpr int kLevels = 3;
    static constexpr float kTipDelay = 0.4f;
    // A finger moving farther than this from where it went down drops the tooltip.
    static constexpr float kTipSlop = 40;
    static constexpr float kRowHeight = 74;
    static constexpr float kIconSide = 64;
    static constexpr float kColumnX[2] = {32, 146};
    static constexpr const char* kBoxImage = "ui/dialog/005010b.png";
    static constexpr const char* kChosenBoxImage = "ui/dialog/005010c.png";

    static NpcExploreLevelSelectWindow* create(int priority) {
        return createWithPriority<NpcExploreLevelSelectWindow>(priority);
    }
    ~NpcExploreLevelSelectWindow() override;
    bool init() override;

    void initWithBuildLayer(BuildingLayer* layer);
    void refreshInfo();
    void levelSelect(int level);
    void menuCallback(engine::Ref* sender);
    void showItemInfo(int itemId, const engine::Point& screen);
    void showTipCallBack();
    void hideTipInfo();
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    int getLevel() const { return level_; }
    engine::Layer* getFrame() const { return frame_; }
    engine::ScrollView* getScroll() const { return scroll_; }
    engine::Node* getScrollContent() const { return content_; }
    const std::vector<CustomerSprite*>& getIcons() const { return icons_; }
    const std::vector<int>& getItemIds() const { return itemIds_; }
    engine::Node* getBox(int level) const { return boxes_[static_cast<std::size_t>(level - 1)]; }
    engine::LabelTTF* getTitleLabel() const { return levelTitle_; }
    engine::LabelTTF* getTimeLabel() const { return time_; }
    engine::LabelTTF* getGoldLabel() const { return gold_; }
    engine::LabelTTF* getExpLabel() const { return exp_; }
    engine::LabelTTF* getNameLabel() const { return name_; }
    ItemTipHolder& getTip() { return tip_; }

protected:
    friend class engine::Layer;
    NpcExploreLevelSelectWindow();

private:
    engine::Node* buildBox(int level);
    void fillItems(int level);

    engine::RefPtr<BuildingLayer> layer_;
    ExploreConfig* row_ = nullptr;  // a table row, alive while the tables are
    int level_ = 1;
    engine::Point touchStart_;
    engine::Layer* frame_ = nullptr;  // children
    engine::ScrollView* scroll_ = nullptr;
    engine::Node* content_ = nullptr;
    std::vector<CustomerSprite*> icons_;  // children of the content
    std::vector<int> itemIds_;
    std::array<engine::Node*, kLevels> boxes_{};
    CustomerSprite* site_ = nullptr;
    engine::LabelTTF* name_ = nullptr;
    engine::LabelTTF* desc_ = nullptr;
    engine::LabelTTF* levelTitle_ = nullptr;
    engine::LabelTTF* time_ = nullptr;
    engine::LabelTTF* gold_ = nullptr;
    engine::LabelTTF* exp_ = nullptr;
    ItemTipHolder tip_;
};
