// Player records: a received AMF packet read as a player record, then the tree texts and the sorting
// the reply dispatch runs after it. Half the inputs are merged into one long-lived player, as replies
// update the host in place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "model/ConfigPackage.h"
#include "model/Player.h"
#include "net/codec/MoxASObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::RefPtr<mox::Player> kept = mox::Player::create();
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
        }
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
