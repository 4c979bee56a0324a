// The farm map comes with the downloaded content: the map grid must read any bytes as its map file
// "map/mytest2.tmx" without a fault, leave an empty grid when they are refused (or have no ground
// layer "ditu"), and answer its geometry, placement and scrolling for any map and tile size the file
// gives, with the buildings of a sample player placed on it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/FileUtils.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SampleGame.h"
#include "net/KPResourceCenter.h"
#include "state/GameData.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MapScrollView.h"
#include "world/MoveAbleManager.h"

namespace {

// The map file, in a folder of this run first in the file lookup.
std::string mapFile() {
    static const std::string file = [] {
        fuzz::quiet();  // refusals are expected
        const std::string folder = fuzz::scratchFolder();
        std::filesystem::create_directories(folder + "map");
        engine::FileUtils::getInstance()->addSearchPath(folder, true);
        fuzz::loadSampleGame();
        // The singletons a farm load makes, made once here so that no run seems to keep memory.
        GameData::getInstance()->setHostPlayer(fuzz::samplePlayer("rich").get());
        MoveAbleManager::getInstance();
        KPResourceCenter::sharedInstance();
        return folder + "map/mytest2.tmx";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream(mapFile(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        engine::RefPtr<mox::GridLayer> grid = mox::GridLayer::create();
        grid->initInfo();
        if (!grid->getMap() && GameMapUtil::getMap())
            __builtin_trap();  // a refused map leaves no geometry behind
        for (const engine::Rect& rect : {engine::Rect(0, 0, 1, 1), engine::Rect(57, 51, 5, 5),
                                         engine::Rect(-3, 200, 2, 4), engine::Rect(100000, -100000, 3, 3)}) {
            const engine::Point corner = GameMapUtil::getLeftBottomPoint(rect);
            GameMapUtil::tilePosFromLeftMapPostion(corner, static_cast<int>(rect.size.width),
                                                   static_cast<int>(rect.size.height));
            GameMapUtil::getZOrder(rect);
            GameMapUtil::getScreenRect(rect);
            GameMapUtil::tilePosFromLocation(GameMapUtil::getScreenPositionByTileRect(rect, 1));
            grid->checkRegionPlaceable(static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y), 2,
                                       2);
            grid->centerTileMapOnTileCoord(rect, true);
        }
        GameMapUtil::getTheCenterTilePoint();
        grid->getScrollView()->setZoomScaleByWorldPoint(1.0f, engine::Point(480, 320), 0.5f, true);
        mox::Player* host = GameData::getInstance()->getPlayer();
        grid->initBuildList(host ? host->buildList.get() : nullptr);
        for (int frame = 0; frame < 8; ++frame)
            grid->tick(1.0f / 30);
        // As when it leaves the scene: its scrolls in flight end (they hold the scroll view).
        grid->cleanup();
    }
    engine::AutoreleasePool::current().drain();
    if (GameMapUtil::getMap())
        __builtin_trap();  // the grid that went took its map with it
    return 0;
}
