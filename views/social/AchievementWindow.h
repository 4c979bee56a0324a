#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/TableView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class LabelTTF;
class Layer;
class Ref;
class Touch;
}  // namespace engine

// Every achievement with the player's progress, one AchievementCell per row, lowest id lowest; a row
// whose phase is reached shows its take button, which claims the phase's reward. Pressing a medal
// place shows that phase's description while the finger stays down. On opening, the list scrolls to
// the first claimable achievement.
class AchievementWindow : public CustomerLayer,
                          public engine::TableViewDataSource,
                          public engine::TableViewDelegate {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kTitleTag = 100;
    static constexpr int kMenuTag = 300;
    static constexpr int kTipZ = 100;
    static constexpr float kRowHeight = 133;
    static constexpr float kScrollSeconds = 0.5f;

    static AchievementWindow* create(int priority) { return createWithPriority<AchievementWindow>(priority); }
    ~AchievementWindow() override;
    bool init() override;

    // The rate of rewarded phases against all phases.
    void refreshView();
    void menuCallback(engine::Ref* sender);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The rate text "%03d/%03d".
    static std::string rateText(int rewarded, int phases);
    // Where the list scrolls to bring row k of n to the top from the offset, never above 0.
    static float scrollTarget(float offsetY, int k, int n);

    engine::Layer* getFrame() const { return frame_; }
    engine::TableView* getTable() const { return table_; }
    engine::LabelTTF* getRateLabel() const { return rate_; }
    engine::Layer* getTip() const { return tip_; }
    engine::Array* getAchievements() const { return achievements_.get(); }

protected:
    friend class engine::Layer;
    AchievementWindow() = default;

private:
    void listAchievements();
    void scrollToClaimable();
    void showTip(int phase, engine::TableViewCell* cell);
    void removeTip();

    engine::RefPtr<engine::Array> achievements_;
    engine::Layer* frame_ = nullptr;  // children
    engine::TableView* table_ = nullptr;
    engine::LabelTTF* rate_ = nullptr;
    engine::Layer* tip_ = nullptr;    // a child of the frame while shown
    engine::Touch* touch_ = nullptr;  // the touch being handed to the list, only during that call
};
