#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mox {

// A 128-bit XXTEA key: four 32-bit words in key order.
using CipherKey = std::array<std::uint32_t, 4>;

// The three keys the client shares with the server: the record key (local records), the outgoing key
// (what the client sends) and the incoming key (what the server sends, and the configuration package).
// They default to the server's values and can be overridden at start-up.
class CipherKeys {
public:
    static constexpr CipherKey kDefaultRecordKey{0x5d1e7a30, 0x0b6c4f92, 0x7e28d1a5, 0x3f90c6b4};
    static constexpr CipherKey kDefaultOutgoingKey{0x6a0f3d81, 0x92c4e75b, 0x1d8b6a2e, 0x4c7f0395};
    static constexpr CipherKey kDefaultIncomingKey{0x8e31b7c2, 0x05d9a46f, 0x7b2e0c18, 0xa6f3914d};
    static constexpr const char* kRecordKeyVariable = "FARM_RECORD_KEY";
    static constexpr const char* kOutgoingKeyVariable = "FARM_OUTGOING_KEY";
    static constexpr const char* kIncomingKeyVariable = "FARM_INCOMING_KEY";

    // The process-wide settings; set them at start-up, before any thread ciphers.
    static CipherKeys& shared();

    const CipherKey& getRecordKey() const { return record_; }
    const CipherKey& getOutgoingKey() const { return outgoing_; }
    const CipherKey& getIncomingKey() const { return incoming_; }
    void setRecordKey(const CipherKey& key) { record_ = key; }
    void setOutgoingKey(const CipherKey& key) { outgoing_ = key; }
    void setIncomingKey(const CipherKey& key) { incoming_ = key; }
    void resetToDefaults();

    // Overrides each key whose environment variable is set. Returns false when a set variable was
    // malformed (that key keeps its value); error names it.
    bool loadFromEnvironment(std::string* error = nullptr);
    // 32 hexadecimal digits, the words in key order, most significant digit first.
    static std::optional<CipherKey> parseKey(std::string_view text);
    static std::string formatKey(const CipherKey& key);

private:
    CipherKey record_ = kDefaultRecordKey;
    CipherKey outgoing_ = kDefaultOutgoingKey;
    CipherKey incoming_ = kDefaultIncomingKey;
};

}  // namespace mox
