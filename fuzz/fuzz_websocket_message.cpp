// Frames of the command channel come from the game server enciphered: any bytes must be deciphered
// and read as the channel reads them (refused with a reason, or a reply handed to the dispatcher).
// The first byte chooses what the rest is: even, the frame as received; odd, the packet, enciphered
// here with the incoming key as the server does, so that mutations reach the packet reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "net/MoxWebSocketManager.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/Xxtea.h"
#include "state/DataManager.h"
#include "state/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::string frame(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) != 0)
        mox::xxtea(frame.data(), static_cast<int>(frame.size()), true,
                   mox::CipherKeys::shared().getIncomingKey());
    mox::MoxASObject* reply = nullptr;
    std::string error;
    if (MoxWebSocketManager::readReply(frame.data(), frame.size(), reply, error)) {
        GameData::getInstance()->initialize();
        GameData::getInstance()->getDataManager()->handleSocketReply(reply);
        GameData::purgeGameState();
    } else if (error.empty()) {
        __builtin_trap();  // a refusal says why
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
