#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"

namespace engine {
class Scene;
}
namespace mox {
class GridLayer;
}
class KPXMovieClipInstance;
class KPXMovieClipStage;

// A scene for trying the map, movie clips and table views by hand, reached only by the developer
// option `farm --dev-test-scene`: the farm map at zoom 1 with three machine clips on it, a table of 20
// coloured cells, a clip chain (movieClipFinish), the free premium-money window and a menu button that
// opens the command channel to the development game server (GameSettings::devSocketUrl, the loopback
// server under ./farm.sh run).
// It logs touches and cell taps; nothing else in the game leads here.
class TestScene : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kTouchPriority = -100000000;
    static constexpr int kGridZ = 100;
    // The free premium-money window stands above the map and the table.
    static constexpr int kAdvertZ = 10000;
    static constexpr int kAdvertPriority = -801000;
    static constexpr float kTickInterval = 0.1f;
    static constexpr unsigned kCellCount = 20;
    static constexpr float kCellSide = 100;
    static constexpr int kIconTag = 1;
    static constexpr const char* kClipFile = "var/animation/building/10008";
    static constexpr const char* kIconPicture = "Icon-72.png";
    // The chained clip holds on this frame at the end of its round.
    static constexpr int kHoldFrame = 9;

    static engine::Scene* scene();
    static TestScene* create();
    ~TestScene() override;
    bool init() override;

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}
    void touchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    // Table view.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}

    // The clip chain: the current test clip goes and "eef<n + 1>" (4 wrapping to 1) takes its place,
    // looping at (100, 100) and holding frame 9 at the end of its round.
    void movieClipFinish(int n);
    // The menu button: opens the command channel to the development game server.
    void menuCallback(engine::Ref* sender);

    mox::GridLayer* getGrid() const { return grid_; }
    engine::TableView* getTable() const { return table_; }
    KPXMovieClipStage* getTestStage() const { return testStage_.get(); }
    KPXMovieClipInstance* getTestInstance() const { return testInstance_; }

protected:
    TestScene();
    friend class engine::Layer;

private:
    void placeClips();
    void buildTable();
    void buildMenu();

    mox::GridLayer* grid_ = nullptr;      // a child
    engine::TableView* table_ = nullptr;  // a child
    engine::RefPtr<KPXMovieClipStage> testStage_;
    KPXMovieClipInstance* testInstance_ = nullptr;  // owned by the test stage
    engine::Point lastTouch_;
};
