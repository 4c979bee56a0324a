/*
 * Holds the process's cipher keys and converts them between words and hexadecimal text.
 * loadFromEnvironment writes what parseKey returns straight into the members, so the getters show
 * an override at once.
 */
#include "net/codec/CipherKeys.h"

#include <cstdio>
#include <cstdlib>

namespace mox {

CipherKeys& CipherKeys::shared() {
    static CipherKeys keys;
    return keys;
}

void CipherKeys::resetToDefaults() {
    *this = CipherKeys();
}

bool CipherKeys::loadFromEnvironment(std::string* error) {
    struct Setting {
        const char* variable;
        CipherKey* key;
    };
    const Setting settings[] = {{kRecordKeyVariable, &record_},
                                {kOutgoingKeyVariable, &outgoing_},
                                {kIncomingKeyVariable, &incoming_}};
    bool ok = true;
    // A variable set to an empty text is malformed, not unset. The loop goes on after a bad one,
    // so error gathers them all, after anything it already held.
    for (const Setting& setting : settings) {
        const char* text = std::getenv(setting.variable);
        if (!text)
            continue;
        if (auto key = parseKey(text)) {
            *setting.key = *key;
        } else {
            ok = false;
            if (error) {
                if (!error->empty())
                    *error += "; ";
                *error += std::string(setting.variable) + " is not 32 hexadecimal digits";
            }
        }
    }
    return ok;
}

std::optional<CipherKey> CipherKeys::parseKey(std::string_view text) {
    if (text.size() != 32)
        return std::nullopt;
    CipherKey key{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // Eight digits shift through each word and fill its 32 bits exactly: "0000001f" ends as 1
        // << 4 | 15 = 31.
        key[i / 8] = key[i / 8] << 4 | digit;
    }
    return key;
}

std::string CipherKeys::formatKey(const CipherKey& key) {
    // Room for 32 digits and the terminator; %08x keeps leading zeros, without which parseKey
    // would refuse the text.
    char text[33];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", key[0], key[1], key[2], key[3]);
    return text;
}

}  // namespace mox
