#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"

namespace mox {
class MoxASObject;
}

// Result of loading a configuration package: the new configuration dictionary, or why it was refused.
struct ConfigLoadResult {
    engine::RefPtr<engine::Dictionary> tables;
    std::string error;

    bool ok() const { return static_cast<bool>(tables); }
};

// Reads the configuration package as the server serves it: enciphered with the incoming-data key,
// zlib-compressed, an AMF packet whose body is the object of the tables. Every step refuses what it
// cannot read with a message; nothing of a refused package reaches the game.
class ConfigPackage {
public:
    // Largest inflated package accepted; a package is a few megabytes at most.
    static constexpr std::size_t kMaxInflatedBytes = 64u * 1024u * 1024u;

    // The whole load of a fetched file.
    static ConfigLoadResult load(std::vector<std::uint8_t> file);

    // The steps of a load, in order.
    static bool decipher(std::vector<std::uint8_t>& bytes, std::string& error);
    static bool inflate(const std::vector<std::uint8_t>& compressed, std::vector<std::uint8_t>& packet,
                        std::string& error);
    static engine::RefPtr<mox::MoxASObject> decode(const std::vector<std::uint8_t>& packet,
                                                   std::string& error);
    // Checks the shape (an object of tables whose rows are objects) and builds the dictionary.
    static ConfigLoadResult build(mox::MoxASObject* root);

    // The inverse, for the content build, the tests and the benchmark: the root of the tables as the
    // server serves it (encode, then compress, then encipher).
    static std::vector<std::uint8_t> pack(mox::MoxASObject* root);
    static std::vector<std::uint8_t> encode(mox::MoxASObject* root);
    static std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& packet);
    static void encipher(std::vector<std::uint8_t>& bytes);

private:
    static bool validate(mox::MoxASObject* root, std::string& error);
};
