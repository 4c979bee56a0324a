// The server list comes from the content server: any bytes must be refused or read into the global
// state as the start-up reads it (the content address and socket time-out of the list, then each
// server row chosen in turn: its addresses and the web pages built from them).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/PropertyList.h"
#include "fuzz/FuzzSupport.h"
#include "onboarding/ServerListInfo.h"
#include "state/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const std::string xml(reinterpret_cast<const char*>(data), size);
    auto* list = dynamic_cast<engine::Dictionary*>(engine::PropertyList::parse(xml));
    // As the start-up does: a list without a server to choose is no list.
    if (ServerListInfo::gameServers(list)) {
        GameData* state = GameData::getInstance();
        state->initWithDic(list);
        if (state->socketTimeout < 0)
            __builtin_trap();  // a time-out of the list is taken only when it is positive
        for (int row = 0; row < ServerListInfo::count(list); ++row) {
            engine::Dictionary* server = ServerListInfo::serverAt(list, row);
            (void)ServerListInfo::text(server, "id");
            (void)ServerListInfo::status(server);
            state->initWithServerSelect(server);
        }
        state->initWithServerSelect(nullptr);
        GameData::purgeGameState();
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
