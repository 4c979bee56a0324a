// Reply frames come from the game server: any deciphered packet must decode and dispatch without a
// fault (errors end in dialogs, unknown replies in posts).
#include <cstddef>
#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "state/DataManager.h"
#include "state/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameData::getInstance()->initialize();
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->writeBytes(data, size);
    if (mox::MoxAMFMessage* message = codec->outputMessage()) {
        mox::MoxAMFMessageBody* body = (*message)[0];
        GameData::getInstance()->getDataManager()->handleSocketReply(body ? body->getValue() : nullptr);
    }
    // Every input starts from a fresh global state (a handler may have queued commands).
    GameData::purgeGameState();
    engine::AutoreleasePool::current().drain();
    return 0;
}
