// Player records: a received AMF packet read as a player record over the served configuration (so
// buildings and animals are checked with their rows), then the tree texts and the sorting the reply
// dispatch runs after it. The first byte chooses: bit 0, the record is merged into one long-lived
// player, as replies update the host in place; bit 1, the player is then placed on the farm as the
// game enters it (its buildings, obstacles and animals on the sample map).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SampleGame.h"
#include "model/ConfigPackage.h"
#include "model/Player.h"
#include "net/KPResourceCenter.h"
#include "net/codec/MoxASObject.h"
#include "state/GameData.h"
#include "world/GridLayer.h"
#include "world/MoveAbleManager.h"

namespace {

void placeOnTheFarm(mox::Player* player) {
    GameData* state = GameData::getInstance();
    state->setHostPlayer(player);
    {
        engine::RefPtr<mox::GridLayer> grid = mox::GridLayer::create();
        grid->initInfo();
        grid->initBuildList(player->buildList.get());
        for (int frame = 0; frame < 8; ++frame)
            grid->tick(1.0f / 30);
        grid->cleanup();
    }
    state->setHostPlayer(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::RefPtr<mox::Player> kept = [] {
        fuzz::quiet();
        fuzz::loadSampleGame();
        // The singletons a farm load makes, made once here so that no run seems to keep memory.
        GameData::getInstance();
        MoveAbleManager::getInstance();
        KPResourceCenter::sharedInstance();
        return engine::RefPtr<mox::Player>(mox::Player::create());
    }();
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> packet(data + 1, data + size);
    std::string error;
    engine::RefPtr<mox::MoxASObject> root = ConfigPackage::decode(packet, error);
    if (root) {
        mox::Player* player = mox::Player::generateByAmf(root.get(), (data[0] & 1) ? kept.get() : nullptr);
        if (player) {
            player->handlerTreeInfo();
            player->handlerBuldingInfo();
            player->notifyBuildings();
            if (data[0] & 2)
                placeOnTheFarm(player);
        }
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
