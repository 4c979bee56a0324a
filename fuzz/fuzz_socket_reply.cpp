// Reply frames come from the game server: any deciphered packet must decode and dispatch without a
// fault (errors end in dialogs, unknown replies in posts), with a host player in the game so that the
// rows the dispatcher applies (items, daily info, name, activities, roadside slots and newspaper, reward
// letters, the player record) reach the player, and a purchase reply answers the report in flight; and
// read as the log-in's player-info reply.
#include <cstddef>
#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "fuzz/FuzzSupport.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "state/DataManager.h"
#include "state/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    GameData* state = GameData::getInstance();
    state->initialize();
    state->setHostPlayer(mox::Player::create());
    // A purchase report is in flight, so that a purchase reply (alone or in a batch) answers it and
    // its record is cleared; without a save folder nothing is removed anywhere.
    PlayerManager::getInstance()->buyIngotAction("farm.gems.100", "1700000000.000000",
                                                 R"({"orderId":"GPA.0001","productId":"farm.gems.100"})",
                                                 "c2ln");
    state->getDataManager()->commitToServer();
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->writeBytes(data, size);
    if (mox::MoxAMFMessage* message = codec->outputMessage()) {
        mox::MoxAMFMessageBody* body = (*message)[0];
        mox::MoxASObject* reply = body ? body->getValue() : nullptr;
        state->getDataManager()->handleSocketReply(reply);
        // The log-in replies' observers read the same bodies as player info.
        if (reply)
            DataManager::onPlayerInfoRead(reply->valueForKey("o"));
    }
    // Every input starts from a fresh global state (a handler may have queued commands).
    GameData::purgeGameState();
    engine::AutoreleasePool::current().drain();
    return 0;
}
