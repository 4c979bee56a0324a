/*
 * Collects the packet files of a folder, then reads them in path order and offers each to the
 * account store under the uuid and name found inside it.
 */
#include "devserver/SamplePlayers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "model/GameConfig.h"
#include "net/codec/MoxASObject.h"

namespace devserver {

namespace {

constexpr const char* kNewPlayerPacket = "new.amf";

}  // namespace

int seedSamplePlayers(AccountStore& store, const std::string& playersDir) {
    std::error_code error;
    std::vector<std::filesystem::path> packets;
    // With the error code given, a folder that cannot be opened yields an empty range, so the
    // function answers 0 instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(playersDir, error)) {
        const std::filesystem::path& path = entry.path();
        if (entry.is_regular_file(error) && path.extension() == ".amf" && path.filename() != kNewPlayerPacket)
            packets.push_back(path);
    }
    // Directory order is unspecified; sorting offers the accounts to the store in a repeatable
    // order.
    std::sort(packets.begin(), packets.end());
    int added = 0;
    for (const std::filesystem::path& path : packets) {
        mox::MoxASObject* record = GameChannel::readPlayerPacket(path.string());
        if (!record) {
            std::fprintf(stderr, "sample player %s cannot be read; left out\n", path.c_str());
            continue;
        }
        const std::string uuid = GameConfig::textValue(record->valueForKey("uuid"));
        const std::string name = GameConfig::textValue(record->valueForKey("name"));
        if (store.addSamplePlayer(uuid, name, GameChannel::recordBytes(record)))
            ++added;
    }
    return added;
}

}  // namespace devserver
