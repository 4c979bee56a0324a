/*
 * Builds one dialog in init, which a second call then fills: initWithConfig for a level or
 * initWithBuildingGid for a building's stars. The level path turns the config tables into entries,
 * lays them out as tiles in a scroll view and plays a clip. Tiles and their ids are kept in two
 * parallel lists, so a tile's index finds its id. The window hands its touches on to the scroll
 * view, while a timer started on touch down opens a tooltip unless the finger lifts or moves away
 * first.
 */
#include "views/economy/LevelUpWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/FeedAnimalConfig.h"
#include "model/ItemConfig.h"
#include "model/LevelRewardConfig.h"
#include "model/Player.h"
#include "net/KPResourceCenter.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/BuildingTipInfo.h"
#include "ui/CustomerSprite.h"
#include "ui/GameView.h"
#include "ui/ItemInfoTip.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/LevelUpAniFinishListenerWithStop.h"
#include "views/economy/PanelPieces.h"
#include "world/HomeLayer.h"
#include "world/WindowPanel.h"

namespace {

constexpr const char* kFrame = "ui/dialog/002004.png";
const engine::Rect kFrameRect(0, 58, 372, 340);
constexpr const char* kDescPanel = "ui/dialog/002005.png";
const engine::Rect kDescRect(37, 286, 300, 90);
constexpr float kDescFont = 20;
const engine::Color3B kBodyColour{140, 60, 60};
constexpr const char* kOkImage = "ui/dialog/004036.png";
const engine::Point kOkAt(80, 24);
const engine::Point kGridAt(24, 88);
constexpr int kGridZ = 100;
constexpr const char* kNewBadge = "ui/dialog/003022.png";
const engine::Point kClipAt(39, 394);
const engine::Point kStarsAt(111, 240);
constexpr int kStarGap = 50;
constexpr int kStarsZ = 200;
constexpr int kStars = 3;
constexpr float kIconSide = 100;
const engine::Point kIconAt(135, 101);
constexpr float kTipSide = 200;
const engine::Point kTipOffset(-100, 30);
constexpr const char* kTipKey = "showTipCallBack";
constexpr const char* kTapSound = "Menu_Tap.wav";
constexpr const char* kRoundEvent = "EVENT_ROUND";
// The showType value that collectEntries leaves out of the new-building counts.
constexpr int kAnimalTab = 2;

// Asks exists() first and answers null without GameData; callers must test the result.
mox::Player* host() {
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

// Adds an entry, or moves the one of that id to the end with the new parts added to it.
void addEntry(std::vector<LevelUpWindow::Entry>& entries, LevelUpWindow::Entry entry) {
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const LevelUpWindow::Entry& e) { return e.id == entry.id; });
    if (found != entries.end()) {
        // Zero means that no count was given, so the older one stays; any other count replaces it
        // and is not summed. Reward 7 with count 2, then an unlock of 7 with count 0, leaves one
        // new entry with count 2.
        if (entry.count == 0)
            entry.count = found->count;
        entry.isNew = entry.isNew || found->isNew;
        // The old entry's count and flag must be read before this, as erasing invalidates the
        // iterator.
        entries.erase(found);
    }
    entries.push_back(std::move(entry));
}

// Calls visit for each row of the table that has the type Row. Within one table the tiles follow
// the order that snapshot() gives.
template <typename Row, typename Visit>
void forEachRow(Visit visit) {
    engine::Dictionary* table = GameConfig::getConfig(Row::kTableName);
    if (!table)
        return;
    for (const auto& entry : table->snapshot()) {
        // An entry that is null or of another type fails the cast and is passed over.
        if (auto* row = dynamic_cast<Row*>(entry.second))
            visit(row);
    }
}

}  // namespace

// Made at once, so getTiles returns an empty array and not null while there is no grid.
LevelUpWindow::LevelUpWindow() : tiles_(engine::Array::create()) {}

LevelUpWindow::~LevelUpWindow() {
    // Any level-up window's end lets the waiting buildings go on.
    if (GameData::exists())
        GameData::getInstance()->isLevelUpShown = false;
}

bool LevelUpWindow::init() {
    if (!CustomerLayer::init())
        return false;
    // Both form calls write into dialog_ and desc_, so these must exist before either runs.
    createLevelUpDialog();
    AudioManager::getInstance()->addSoundToList(kSound);
    return true;
}

void LevelUpWindow::createLevelUpDialog() {
    dialog_ = engine::Layer::create();
    dialog_->setContentSize({kDialogWidth, kDialogHeight});
    panel_pieces::addStretched(dialog_, kFrame, kFrameRect);
    panel_pieces::addStretched(dialog_, kDescPanel, kDescRect);
    desc_ = engine::LabelTTF::create("", FONT_ZH_USE, kDescFont, kDescRect.size,
                                     engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    desc_->setColor(kBodyColour);
    // Anchored at the lower left, the label's box lies exactly on kDescRect; the text is centred
    // inside it.
    desc_->setAnchorPoint({0, 0});
    desc_->setPosition(kDescRect.origin);
    dialog_->addChild(desc_, 1, kDescTag);
    std::vector<engine::MenuItem*> items;
    window_panel::addButton(items, getLocalizedString("sureBtn", "确定"), kOkImage,
                            engine::menuSelector(this, &LevelUpWindow::menuCallback), kOkAt, kOkTag);
    window_panel::addMenu(dialog_, items, getTouchPriority(), kMenuTag);
    window_panel::centre(this, dialog_, dialog_->getContentSize());
}

// --- Player form ------------------------------------------------------------------------------------

std::vector<LevelUpWindow::Entry> LevelUpWindow::collectEntries(LevelRewardConfig* row, int level) {
    // Four passes in a fixed order: rewards, buildings, items, animals. Besides building the list,
    // this raises the player's new-building counts, so a second call for the same level would
    // count its buildings twice.
    std::vector<Entry> entries;
    if (row) {
        for (const auto& [id, count] : GameConfig::parseItemList(row->rewards)) {
            const int item = std::atoi(id.c_str());
            addEntry(entries, {item, ItemNameWithNum::itemImage(item), count, false});
        }
    }
    mox::Player* player = host();
    forEachRow<BuildingConfig>([&](BuildingConfig* building) {
        if (building->lockLevel == level) {
            addEntry(entries, {building->gid, building->getIcon(), 0, true});
            const int tab = building->showType;
            // Two buildings unlocked in tab 1 raise that tab's count by 2. Without a player the
            // entries are still collected and just the counting is skipped.
            if (player && tab > 0 && tab != kAnimalTab)
                player->setHasNewBuilding(tab, player->getNewBuildCount(tab) + 1);
            // Leaves the lambda, not the loop: a building unlocked now is shown as new, without a
            // look at its limits.
            return;
        }
        const int before = GameConfig::getMaxNumByLevel(building->numLimits, level - 1);
        const int now = GameConfig::getMaxNumByLevel(building->numLimits, level);
        // The tile shows the gain, not the total: a limit of 2 at the level before and 3 now gives
        // x1. A limit that was 0 before, or did not rise, gives no tile.
        if (before > 0 && before < now)
            addEntry(entries, {building->gid, building->getIcon(), now - before, false});
    });
    forEachRow<ItemConfig>([&](ItemConfig* item) {
        // The count of 0 lets an item that is also a reward keep its reward count, while the new
        // flag is added.
        if (item->lockLevel == level)
            addEntry(entries, {item->gid, item->getImage(), 0, true});
    });
    forEachRow<FeedAnimalConfig>([&](FeedAnimalConfig* animal) {
        if (animal->lockLevel == level)
            addEntry(entries, {animal->gid, animal->getImage(), 0, true});
    });
    return entries;
}

float LevelUpWindow::containerHeight(std::size_t tiles) {
    // Rounds up to whole rows: 7 tiles give (7 + 2) / 3 = 3 rows and 3 * 100 - 10 = 290, as no gap
    // follows the last row. Up to 6 tiles need 190 at most, so the view's own height is used, also
    // for none.
    const auto rows = static_cast<float>((tiles + kColumns - 1) / kColumns);
    return std::max(kGridHeight, rows * kRowStep - (kRowStep - kTileSide));
}

void LevelUpWindow::initWithConfig(LevelRewardConfig* row) {
    // Stays set until the destructor clears it, thus for the whole life of the window. The star
    // form does not set it.
    GameData::getInstance()->isLevelUpShown = true;
    mox::Player* player = host();
    // A row's level wins over the player's. With neither row nor player the level is 0, and rows
    // whose lockLevel is 0 then count as unlocked.
    const int level = row ? row->gid : player ? player->level : 0;
    form_ = kPlayerForm;
    desc_->setString(getLocalizedFormat("LevelDesc", "您现在第%d级农场主", {level}));
    showTiles(collectEntries(row, level));
    playClip();
}

void LevelUpWindow::showTiles(const std::vector<Entry>& entries) {
    // Needed before any tile is placed, because the tiles are measured from the container's top
    // edge downwards.
    const float height = containerHeight(entries.size());
    container_ = engine::Layer::create();
    container_->setContentSize({kGridWidth, height});
    scroll_ = engine::ScrollView::create({kGridWidth, kGridHeight}, container_);
    scroll_->setDirection(engine::ScrollView::Direction::Vertical);
    scroll_->setDelegate(this);
    // The window claims its touches and hands them on.
    scroll_->setTouchEnabled(false);
    scroll_->setPosition(kGridAt);
    dialog_->addChild(scroll_, kGridZ);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        engine::Layer* tile = engine::Layer::create();
        tile->setContentSize({kTileSide, kTileSide});
        const auto column = static_cast<float>(i % kColumns);
        const auto row = static_cast<float>(i / kColumns);
        // Rows fill from left to right, the top row first. With 7 tiles the height is 290, so
        // index 4 is column 1, row 1: x = 116 and y = 290 - 90 - 100 = 100.
        tile->setPosition(column * kColumnStep, height - kTileSide - kRowStep * row);
        // Without a picture the tile stays empty but keeps its place in the grid and its tooltip.
        if (CustomerSprite* picture = CustomerSprite::create(entry.image)) {
            ViewCreateHelper::fitTo(picture, kTileSide, kTileSide);
            picture->setAnchorPoint({0, 0});
            tile->addChild(picture);
        }
        if (entry.count > 0) {
            std::string text = "x";
            text += std::to_string(entry.count);
            engine::Node* count = panel_pieces::labelFnt(text, kDescFont);
            // Anchored at its upper right corner, the number grows to the left as it gets longer.
            count->setAnchorPoint({1, 1});
            count->setPosition(kTileSide, kTileSide);
            tile->addChild(count, 1);
        }
        if (entry.isNew) {
            if (CustomerSprite* badge = CustomerSprite::create(kNewBadge)) {
                badge->setAnchorPoint({1, 0});
                badge->setPosition(kTileSide, 0);
                tile->addChild(badge, 1);
            }
        }
        container_->addChild(tile);
        // The two lists must grow together, once for each tile: showTipCallBack uses the index of
        // one to read the other.
        tiles_->addObject(tile);
        tileIds_.push_back(entry.id);
    }
    // Starts at the first row: a height of 290 gives 190 - 290 = -100, which moves the lowest 100
    // out of the view. A height of 190 gives 0.
    scroll_->setContentOffset({0, kGridHeight - height});
}

void LevelUpWindow::playClip() {
    KPXMovieClipStage* stage = KPResourceCenter::sharedInstance()->loadKpxAniNode(kMovie, true);
    // The clip is decoration: without its stage or instance the window still opens, and nothing
    // here waits for an end.
    if (!stage)
        return;
    stage->setPosition(kClipAt);
    dialog_->addChild(stage, 1);
    if (KPXMovieClipInstance* instance = stage->createMovieClipInstanceByName(kClip)) {
        instance->setRepeat(-1);
        instance->addEventListener(kRoundEvent,
                                   kpx_event_selector(LevelUpAniFinishListenerWithStop::onEventListener),
                                   LevelUpAniFinishListenerWithStop::create());
    }
}

// --- Star form --------------------------------------------------------------------------------------

void LevelUpWindow::initWithBuildingGid(int objectId) {
    form_ = kStarForm;
    mox::Player* player = host();
    Building* building = player ? player->getBuildByOid(objectId) : nullptr;
    // Null is passed down the chain, so a missing player or building also gives a null row. A row
    // therefore implies a building, which the star count below relies on.
    BuildingConfig* row = building ? building->getConfig() : nullptr;
    // An object the host does not own shows neither name nor stars.
    desc_->setString(
        getLocalizedFormat("LevelDesc1", "恭喜您%s等级提升", {row ? row->getName() : std::string()}));
    const int stars = row ? building->curStarLevel(false) : 0;
    engine::Layer* starRow = ViewCreateHelper::createThreeStarLayer(kStarGap);
    starRow->setPosition(kStarsAt);
    dialog_->addChild(starRow, kStarsZ, kStarsTag);
    for (int star = 1; star <= kStars; ++star) {
        // Children tagged 1 to 3 are the stars that light up: with 2 stars, tags 1 and 2 show and
        // tag 3 is hidden.
        if (engine::Node* lit = starRow->getChildByTag(star))
            lit->setVisible(stars >= star);
    }
    if (row)
        window_panel::addIcon(dialog_, row->getIcon(), kIconSide, kIconAt);
}

// --- Closing ------------------------------------------------------------------------------------------

void LevelUpWindow::menuCallback(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList(kTapSound);
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->getTag() != kOkTag)
        return;
    // Closing every window removes this one again while its own button runs.
    engine::RefPtr<LevelUpWindow> self(this);
    removeFromParent();
    // The star form just goes away and leaves other windows open.
    if (form_ != kPlayerForm)
        return;
    WindowManager::getInstance()->removeAllWindow();
    if (HomeLayer* home = GameView::exists() ? GameView::getInstance()->getHomeLayer() : nullptr)
        home->hideChild();
    // Comes last, once the windows are gone and the home layer has been told to hide its child.
    TutoLayerSeam::get()->checkTuto(true);
}

// --- Tooltips -----------------------------------------------------------------------------------------

bool LevelUpWindow::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    // The star form still claims the touch, but has no grid to scroll and no tile to explain.
    if (form_ != kPlayerForm || !scroll_)
        return true;
    scroll_->touchBegan(touch, event);
    // Kept in screen space, as the timer fires later without a touch at hand.
    touchStart_ = touch->getLocation();
    scheduleOnce([this](float) { showTipCallBack(); }, kTipDelay, kTipKey);
    return true;
}

void LevelUpWindow::touchMoved(engine::Touch* touch, engine::Event* event) {
    if (!scroll_)
        return;
    const engine::Point now = touch->getLocation();
    // Each axis is judged alone: 30 across and 30 up keeps the tooltip, 41 across drops it. A
    // timer still waiting is stopped too, so a scroll does not open one.
    if (std::fabs(now.x - touchStart_.x) > kTipCancelDistance ||
        std::fabs(now.y - touchStart_.y) > kTipCancelDistance)
        hideTipInfo();
    scroll_->touchMoved(touch, event);
}

void LevelUpWindow::touchEnded(engine::Touch* touch, engine::Event* event) {
    if (!scroll_)
        return;
    scroll_->touchEnded(touch, event);
    hideTipInfo();
}

void LevelUpWindow::touchCancelled(engine::Touch* touch, engine::Event* event) {
    // For the scroll view as well a cancelled touch counts as an ended one.
    touchEnded(touch, event);
}

void LevelUpWindow::showTipCallBack() {
    if (!container_)
        return;
    // Tile boxes are in the container's space. Converting now, and not at touch down, takes in any
    // scrolling since then.
    const engine::Point point = container_->convertToNodeSpace(touchStart_);
    for (std::size_t i = 0; i < tiles_->count(); ++i) {
        auto* tile = static_cast<engine::Node*>(tiles_->objectAtIndex(i));
        if (tile->boundingBox().containsPoint(point)) {
            showItemInfo(tileIds_[i], touchStart_);
            return;
        }
    }
}

void LevelUpWindow::showItemInfo(int id, const engine::Point& point) {
    hideTipInfo();
    // The tip becomes a child of the window and not of the container, so it neither scrolls nor
    // gets clipped with the grid. A touch at (200, 300) in the window puts it at (100, 330).
    const engine::Point at = convertToNodeSpace(point) + kTipOffset;
    // Gold, premium money and experience have no row: they get no tooltip.
    if (GameConfig::getRow<ItemConfig>(id) || GameConfig::getRow<FeedAnimalConfig>(id)) {
        ItemInfoTip* tip = ItemInfoTip::create();
        tip->initWithNameAndDesc(id, kTipSide, kTipSide);
        tip->setPosition(at);
        addChild(tip, kTipZ);
        itemTip_ = tip;
    } else if (GameConfig::getRow<BuildingConfig>(id)) {
        BuildingTipInfo* tip = BuildingTipInfo::create();
        tip->initWithNameAndDesc(id, kTipSide, kTipSide);
        tip->setPosition(at);
        addChild(tip, kTipZ);
        buildingTip_ = tip;
    }
}

void LevelUpWindow::hideTipInfo() {
    // Stops a long press still waiting for its delay; otherwise a tooltip would open after the
    // finger had gone.
    unschedule(kTipKey);
    // Loops over the members' addresses so that each can be set to null, and a repeated call finds
    // nothing to remove.
    for (engine::Node** tip : {&itemTip_, &buildingTip_}) {
        if (*tip) {
            (*tip)->removeFromParent();
            *tip = nullptr;
        }
    }
}
