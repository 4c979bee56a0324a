/*
 * Reads the server list without trusting its shape. gameServers checks the whole array, and
 * serverAt and count both go through it, so one bad entry makes the list count as empty. text and
 * integer then read a single member of an entry, whether it is held as a text or as an integer
 * object.
 */
#include "onboarding/ServerListInfo.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

engine::Array* ServerListInfo::gameServers(engine::Dictionary* serverList) {
    auto* servers =
        serverList ? dynamic_cast<engine::Array*>(serverList->objectForKey("gameserver")) : nullptr;
    if (!servers || servers->empty())
        return nullptr;
    // One entry that is not a dictionary rejects the whole list. This check is what allows
    // serverAt and the server table to use static_cast on entries.
    for (engine::Ref* entry : *servers) {
        if (!dynamic_cast<engine::Dictionary*>(entry))
            return nullptr;
    }
    return servers;
}

engine::Dictionary* ServerListInfo::serverAt(engine::Dictionary* serverList, int row) {
    engine::Array* servers = gameServers(serverList);
    if (!servers || row < 0 || static_cast<std::size_t>(row) >= servers->count())
        return nullptr;
    return static_cast<engine::Dictionary*>(servers->objectAtIndex(static_cast<std::size_t>(row)));
}

int ServerListInfo::count(engine::Dictionary* serverList) {
    engine::Array* servers = gameServers(serverList);
    return servers ? static_cast<int>(servers->count()) : 0;
}

std::string ServerListInfo::text(engine::Dictionary* entry, const char* key) {
    engine::Ref* value = entry ? entry->objectForKey(key) : nullptr;
    if (auto* s = dynamic_cast<engine::String*>(value))
        return s->getString();
    if (auto* n = dynamic_cast<engine::Integer*>(value))
        return std::to_string(n->getValue());
    return {};
}

// A null entry or a missing key falls through both casts and gives 0.
int ServerListInfo::integer(engine::Dictionary* entry, const char* key) {
    engine::Ref* value = entry ? entry->objectForKey(key) : nullptr;
    if (auto* n = dynamic_cast<engine::Integer*>(value))
        return n->getValue();
    if (auto* s = dynamic_cast<engine::String*>(value))
        return s->intValue();
    return 0;
}
