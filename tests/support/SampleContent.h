#pragma once

// The sample game as the content build serves it (build/<preset>/content/served): the configuration
// package and the player records. Header only: the suites that use it link the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "model/ConfigPackage.h"
#include "net/codec/MoxASObject.h"

namespace testsupport {

inline std::string servedFolder() {
    return std::string(FARM_BINARY_DIR) + "/content/served/";
}

inline std::vector<std::uint8_t> readServedFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(servedFolder()) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tables of the sample package "amf/1.amf"; null (with a test failure) when it does not load.
inline engine::RefPtr<engine::Dictionary> sampleTables() {
    ConfigLoadResult result = ConfigPackage::load(readServedFile("amf/1.amf"));
    EXPECT_TRUE(result.ok()) << result.error;
    return result.tables;
}

// The decoded record of a sample player ("players/<name>.amf"), auto-released.
inline mox::MoxASObject* sampleRecord(const std::string& name) {
    std::string error;
    engine::RefPtr<mox::MoxASObject> root =
        ConfigPackage::decode(readServedFile("players/" + name + ".amf"), error);
    EXPECT_TRUE(root) << name << ": " << error;
    if (root) {
        root->retain();
        root->autorelease();
    }
    return root.get();
}

}  // namespace testsupport
