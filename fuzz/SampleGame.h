#pragma once

// The sample content the build serves, for targets whose subject needs a game around it: the
// configuration tables (rows for buildings, animals and items), a sample player and the farm map.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/FileUtils.h"
#include "model/ConfigPackage.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "net/codec/MoxASObject.h"

namespace fuzz {

// Loads the served configuration package once and makes it the current configuration, and puts the
// served folder in the file lookup (after the folders already there).
inline void loadSampleGame() {
    static const bool loaded = [] {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->addSearchPath(FARM_SERVED_DIR, false);
        ConfigLoadResult config = ConfigPackage::load(files->getFileData(FARM_SAMPLE_CONFIG));
        if (!config.ok())
            __builtin_trap();                               // the build serves a package that loads
        GameConfig::setCurrentConfig(config.tables.get());  // held there for the whole run
        return true;
    }();
    (void)loaded;
}

// A sample player of the served folder ("rich", "new", ...), read fresh; null when it is not served.
inline engine::RefPtr<mox::Player> samplePlayer(const std::string& name) {
    std::string error;
    const std::vector<std::uint8_t> packet = engine::FileUtils::getInstance()->getFileData(
        std::string(FARM_SERVED_DIR) + "/players/" + name + ".amf");
    engine::RefPtr<mox::MoxASObject> record = ConfigPackage::decode(packet, error);
    return record ? engine::RefPtr<mox::Player>(mox::Player::generateByAmf(record.get())) : nullptr;
}

}  // namespace fuzz
