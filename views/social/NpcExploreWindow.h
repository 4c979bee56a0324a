#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class LabelTTF;
class Layer;
class MenuItem;
class Node;
class Ref;
class Touch;
}  // namespace engine
class BuildingLayer;
class CustomerSprite;
class ExploreConfig;
class ExploreNpcItem;
class NumWithIconLayer;
class PlayerExplore;
class PlayerExploreNPC;

// The party of one exploration building at a chosen level: the site, the level's title, time and
// reward, three own adventurers and a friend's helper on four cards, the clover booster and the start
// button. An empty card opens the choose window, a filled one the detail window, both above it. Every
// change goes through ExploreManager.
class NpcExploreWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kStartTag = 1;
    static constexpr int kBoosterTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr int kFirstCardTag = 10;
    static constexpr int kSlots = 4;
    static constexpr int kHelperSlot = 3;
    // The windows it opens take touches before it.
    static constexpr int kChildPriorityStep = 1000;

    static NpcExploreWindow* create(int priority) { return createWithPriority<NpcExploreWindow>(priority); }
    ~NpcExploreWindow() override;
    bool init() override;

    void initWithBuildLayer(BuildingLayer* layer, int level);
    void refreshInfo();
    // Opens the detail window of a filled slot, the choose window of an empty one.
    void itemSelect(int slot);
    // Takes the member of a slot out (from the detail window): 1 refreshes, 3 closes.
    void reclyNpcToExplor(int slot);
    void addNpcToExplorSucc() { refreshInfo(); }
    void useItemForExplor();
    void startExplor();
    void menuCallback(engine::Ref* sender);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The member a slot shows (the helper as a visiting copy); null for an empty slot.
    PlayerExploreNPC* memberOf(int slot) const;
    BuildingLayer* getBuildLayer() const { return layer_.get(); }
    PlayerExplore* getExplore() const { return explore_.get(); }
    int getLevel() const { return level_; }
    int getLastSlot() const { return slot_; }
    engine::Layer* getFrame() const { return frame_; }
    ExploreNpcItem* getCard(int slot) const { return cards_[static_cast<std::size_t>(slot)]; }
    engine::LabelTTF* getTitleLabel() const { return levelTitle_; }
    engine::LabelTTF* getTimeLabel() const { return time_; }
    engine::LabelTTF* getExpLabel() const { return exp_; }
    engine::LabelTTF* getGoldLabel() const { return gold_; }
    engine::LabelTTF* getCloverCount() const { return cloverCount_; }
    NumWithIconLayer* getCloverPrice() const { return cloverPrice_; }
    engine::MenuItem* getBoosterButton() const { return booster_; }
    CustomerSprite* getBoosterMark() const { return boosterMark_; }
    CustomerSprite* getSitePicture() const { return site_; }

protected:
    friend class engine::Layer;
    NpcExploreWindow();

private:
    void buildCards();
    void buildSide();
    void buildBooster();
    void setSitePicture(const std::string& image);

    engine::RefPtr<BuildingLayer> layer_;
    engine::RefPtr<PlayerExplore> explore_;
    ExploreConfig* row_ = nullptr;  // a table row, alive while the tables are
    int level_ = 1;
    int slot_ = 0;
    engine::Layer* frame_ = nullptr;  // children
    std::array<ExploreNpcItem*, kSlots> cards_{};
    CustomerSprite* site_ = nullptr;
    engine::LabelTTF* levelTitle_ = nullptr;
    engine::LabelTTF* time_ = nullptr;
    engine::LabelTTF* exp_ = nullptr;
    engine::LabelTTF* gold_ = nullptr;
    engine::LabelTTF* cloverCount_ = nullptr;
    NumWithIconLayer* cloverPrice_ = nullptr;
    engine::MenuItem* booster_ = nullptr;
    CustomerSprite* boosterMark_ = nullptr;
};
