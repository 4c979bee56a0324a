/*
 * A test bench that puts the map, movie clips, a table, an advert view and a connect button on one
 * layer. init prepares the game data and the grid, then fills the scene; what happens afterwards
 * is driven by callbacks. The end of the first clip's round goes through ChainListener to
 * movieClipFinish, which swaps in the next effect, and WaitActionListener1 freezes that one.
 * touchBegan stores the touch point that tableCellTouched later tests against a cell's icon.
 */
#include "app/TestScene.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "net/KPResourceCenter.h"
#include "net/MoxWebSocketManager.h"
#include "platform/GameSettings.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "ui/GameView.h"
#include "views/economy/ShowAdView.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MapScrollView.h"

namespace {

constexpr float kMapZoom = 1;
// Where the machine clips stand, and the effect each plays beside its idle loop.
constexpr float kClipTiles[][2] = {{59, 53}, {59, 49}, {59, 44}};
constexpr float kClipSide = 5;
constexpr int kClipCount = 3;
constexpr int kLastChainClip = 3;
const engine::Point kChainPosition(100, 100);
const engine::Point kTablePosition(20, 20);
const engine::Size kTableSize(100, 400);
constexpr std::uint8_t kCellAlpha = 128;
const engine::Color4B kCellColours[] = {
    {255, 0, 0, kCellAlpha}, {0, 255, 0, kCellAlpha}, {0, 0, 255, kCellAlpha}};
constexpr const char* kTickKey = "TestScene::tick";

// Holds the chained clip on frame 9 once its round has ended.
class WaitActionListener1 : public engine::Ref {
public:
    static WaitActionListener1* create() {
        auto* listener = new WaitActionListener1();
        listener->autorelease();
        return listener;
    }
    // Stops the clip although it was set to repeat without end. It does not call movieClipFinish,
    // so the chain rests here after one step.
    bool onEventListener(KPXMovieClipInstance* instance, const char*, const char*, int, const kpxEventExData*,
                         _kpxContinueEventState, void*) {
        instance->gotoAndStop(TestScene::kHoldFrame);
        return true;
    }
};

// Starts the chain when the first test clip's round ends. It points at the scene without holding
// it: the clip lives on a stage inside the scene.
class ChainListener : public engine::Ref {
public:
    static ChainListener* create(TestScene* scene) {
        auto* listener = new ChainListener(scene);
        listener->autorelease();
        return listener;
    }
    bool onEventListener(KPXMovieClipInstance*, const char*, const char*, int, const kpxEventExData*,
                         _kpxContinueEventState, void*) {
        // Reports clip 1 as finished, so the chain continues with eef2.
        scene_->movieClipFinish(1);
        return true;
    }

private:
    explicit ChainListener(TestScene* scene) : scene_(scene) {}
    TestScene* scene_;
};

}  // namespace

engine::Scene* TestScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (TestScene* layer = TestScene::create())
        scene->addChild(layer);
    return scene;
}

TestScene* TestScene::create() {
    auto* layer = new TestScene();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TestScene::TestScene() = default;

TestScene::~TestScene() {
    // Clears the registry only if it still names this scene's grid. A scene built later may have
    // registered its own, and that entry has to survive this destructor.
    if (GameView::exists() && GameView::getInstance()->getGridLayer() == grid_)
        GameView::getInstance()->setGridLayer(nullptr);
}

// The game data is prepared before the grid, and the grid before the clips, because placeClips
// hangs its stages on grid_ without testing it. The advert view is optional: when it cannot be
// created, the rest of the scene still stands.
bool TestScene::init() {
    if (!engine::Layer::init())
        return false;
    setKeypadEnabled(true);
    setTouchPriority(kTouchPriority);
    // The scene claims every touch through touchBegan and swallows it, so layers with a later
    // priority do not get it.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    GameData* data = GameData::getInstance();
    data->initGameInfo();
    data->initialize();

    grid_ = mox::GridLayer::create();
    addChild(grid_, kGridZ);
    GameView::getInstance()->setGridLayer(grid_);
    grid_->initInfo();
    if (MapScrollView* view = grid_->getScrollView())
        view->setZoomScale(kMapZoom);
    placeClips();
    buildTable();
    buildMenu();
    if (ShowAdView* advert = ShowAdView::create(kAdvertPriority))
        addChild(advert, kAdvertZ);
    schedule([](float) {}, kTickInterval, kTickKey);
    return true;
}

// Sets up three stages, each with the looping wait1 clip and its own effect. Stage 0 stands on the
// 5 by 5 tile area at 59, 53 and plays eef1, stage 1 plays eef2 and stage 2 plays eef3.
void TestScene::placeClips() {
    for (int i = 0; i < kClipCount; ++i) {
        KPXMovieClipStage* stage = KPResourceCenter::sharedInstance()->loadKpxAniNode(kClipFile, true);
        // A stage that fails to load is left out and the others are still placed. If it is the
        // first one, no chain listener is attached.
        if (!stage)
            continue;
        stage->setPosition(GameMapUtil::getLeftBottomPoint(
            engine::Rect(kClipTiles[i][0], kClipTiles[i][1], kClipSide, kClipSide)));
        grid_->addMoveAnimal(stage);
        if (KPXMovieClipInstance* idle = stage->createMovieClipInstanceByName("wait1"))
            idle->setRepeat(-1);
        KPXMovieClipInstance* effect = stage->createMovieClipInstanceByName("eef" + std::to_string(i + 1));
        if (i == 0) {
            // The first stage's effect starts the clip chain when its round ends.
            testStage_ = stage;
            testInstance_ = effect;
            if (effect) {
                effect->addEventListener(KPXMovieClipInstance::kEventRound,
                                         kpx_event_selector(ChainListener::onEventListener),
                                         ChainListener::create(this));
            }
        }
    }
}

// The scene is both data source and delegate. reloadData comes last, so the cells are requested
// once delegate, position and priority are set.
void TestScene::buildTable() {
    table_ = engine::TableView::create(this, kTableSize);
    table_->setTableDelegate(this);
    table_->setPosition(kTablePosition);
    // Served before the scene's own claim, which does not swallow it from the table.
    table_->setTouchPriority(kTouchPriority - 1);
    addChild(table_, kGridZ + 1);
    table_->reloadData();
}

void TestScene::buildMenu() {
    engine::MenuItem* connect =
        engine::MenuItemSprite::create(engine::LabelTTF::create("connect", "", 24), nullptr, nullptr,
                                       [this](engine::Ref* sender) { menuCallback(sender); });
    engine::Menu* menu = engine::Menu::createWithItems({connect});
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    menu->setPosition(visible.width - 80, visible.height - 40);
    // Lower than the table's priority, which is only one below the scene's, so the button is asked
    // before both.
    menu->setTouchPriority(kTouchPriority - 128);
    addChild(menu, kGridZ + 1);
}

bool TestScene::touchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // Kept for tableCellTouched, which is handed the cell but not the touch position.
    lastTouch_ = touch->getLocation();
    engine::log("%f,%f", static_cast<double>(lastTouch_.x), static_cast<double>(lastTouch_.y));
    return true;
}

// Passes the cancellation on to the table and the grid, so neither is left in the middle of a drag
// or press that will get no end.
void TestScene::touchCancelled(engine::Touch* touch, engine::Event* event) {
    engine::log("TestScene touch cancelled %d", touch->getID());
    if (table_)
        table_->touchCancelled(touch, event);
    if (grid_)
        grid_->touchCancelled(touch, event);
}

engine::Size TestScene::cellSizeForTable(engine::TableView* /*table*/) {
    return {kCellSide, kCellSide};
}

// Reuses a cell the table has given back, or makes a new one when there is none, and then builds
// its content from scratch for the index.
engine::TableViewCell* TestScene::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell)
        cell = engine::TableViewCell::create();
    // A reused cell still carries the background, icon and label of its former index; without this
    // they would pile up under the new ones.
    cell->removeAllChildren();
    // The three colours repeat: index 4 gives 4 % 3 = 1, which is green.
    engine::LayerColor* back = engine::LayerColor::create(kCellColours[idx % 3], kCellSide, kCellSide);
    cell->addChild(back);
    if (engine::Sprite* icon = engine::Sprite::create(kIconPicture)) {
        icon->setPosition(kCellSide / 2, kCellSide / 2);
        // The tag is how tableCellTouched finds the icon again among the cell's children.
        icon->setTag(kIconTag);
        cell->addChild(icon);
    }
    engine::LabelTTF* label = engine::LabelTTF::create(std::to_string(idx), "", 20);
    label->setPosition(kCellSide / 2, kCellSide / 2);
    cell->addChild(label);  // over the icon
    return cell;
}

unsigned TestScene::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return kCellCount;
}

void TestScene::tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    engine::Node* icon = cell->getChildByTag(kIconTag);
    // The icon's box is in the cell's coordinates while the stored touch is not, so the point is
    // converted first. A touch beside the icon, or a cell whose picture did not load, logs
    // nothing.
    if (icon && icon->boundingBox().containsPoint(cell->convertToNodeSpace(lastTouch_)))
        engine::log("TestScene click %u", cell->getIdx());
}

void TestScene::tableCellHighlight(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    engine::log("TestScene highlight %u", cell->getIdx());
}

void TestScene::tableCellUnhighlight(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    engine::log("TestScene unhighlight %u", cell->getIdx());
}

// Replaces the current effect on the first stage with the one after n, and does nothing when that
// stage was never loaded.
void TestScene::movieClipFinish(int n) {
    engine::log("TestScene::movieClipFinish %d", n);
    if (!testStage_)
        return;
    // This may run inside the current clip's own round end: removeSelf lets its update finish first.
    if (testInstance_)
        testInstance_->removeSelf();
    // Wraps after the last clip: 1 leads to 2, 2 to 3, and 3 back to 1.
    const int next = n + 1 > kLastChainClip ? 1 : n + 1;
    // Overwrites the pointer to the removed clip even when creation fails; it is then null, and
    // the next call skips the removal.
    testInstance_ = testStage_->createMovieClipInstanceByName("eef" + std::to_string(next));
    if (!testInstance_)
        return;
    testInstance_->setRepeat(-1);
    testInstance_->setPosition(kChainPosition);
    testInstance_->addEventListener(KPXMovieClipInstance::kEventRound,
                                    kpx_event_selector(WaitActionListener1::onEventListener),
                                    WaitActionListener1::create());
}

// The address comes from the current settings at the time of the click, so a change to them takes
// effect without rebuilding the menu.
void TestScene::menuCallback(engine::Ref* /*sender*/) {
    const std::string& url = GameSettings::current().devSocketUrl;
    engine::log("TestScene connects to %s", url.c_str());
    MoxWebSocketManager::getInstance()->startConnect(url.c_str());
}
