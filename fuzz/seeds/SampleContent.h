#pragma once

// The sample content as the content tools read it, for the seed writers that start from it.
#include <json/value.h>

#include <string>

#include "content/tools/TablePacker.h"
#include "engine/core/JsonReader.h"
#include "fuzz/seeds/SeedFiles.h"

namespace seeds {

inline constexpr const char* kSamplePlayers[] = {"new", "rich"};

// The sample player record players/<name>.json as the value tree the content build packs (auto-released).
inline mox::MoxASObject* samplePlayer(const std::string& players, const char* name) {
    Json::Value record;
    std::string error;
    if (!engine::readJsonFile(players + "/" + name + ".json", record, &error))
        fail(error);
    return TablePacker::toNode(record);
}

// Every table of the sample tables folder.
inline TablePacker sampleTables(const std::string& tables) {
    TablePacker sample;
    std::string error;
    if (!sample.readFolder(tables, error))
        fail(error);
    return sample;
}

}  // namespace seeds
