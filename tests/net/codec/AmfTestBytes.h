#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxASObject.h"

namespace amftest {

// Bytes from hexadecimal text such as "00 03 0a"; blanks are ignored.
inline std::vector<std::uint8_t> hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            continue;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    return bytes;
}

inline std::string toHex(const std::uint8_t* data, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (i)
            text += ' ';
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

inline std::string written(const mox::MoxAMFCodec* codec) {
    return toHex(codec->getData(), codec->getLength());
}

// A codec holding the given bytes to read.
inline mox::MoxAMFCodec* codecWith(const std::vector<std::uint8_t>& bytes) {
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->writeBytes(bytes.data(), bytes.size());
    return codec;
}

// A value tree as text (type, member name, class name, value bytes, children), for comparing trees.
inline void treeText(const mox::MoxASObject* node, std::string& out) {
    if (!node) {
        out += "-;";
        return;
    }
    out += std::to_string(node->getType());
    out += node->getMemberName();
    out += '|';
    out += node->getClassName();
    out += '|';
    if (!node->getChildren() && node->getValue())
        out.append(static_cast<const char*>(node->getValue()), node->getValueLength());
    out += '(';
    for (std::size_t i = 0; i < node->getChildCount(); ++i)
        treeText(node->getChildAt(i), out);
    out += ");";
}

inline std::string treeText(const mox::MoxASObject* node) {
    std::string out;
    treeText(node, out);
    return out;
}

// The envelope of a packet without headers whose single body (target "", response "/1") holds the
// AMF3 value that follows.
constexpr std::string_view kBodyPrefix = "00 03 00 00 00 01 00 00 00 02 2f 31 00 00 00 00 11";

// The value of the first keep-alive before log-in: [empty token, sequence 1, command 2, empty
// argument]. With kBodyPrefix it is the whole 28-byte packet.
constexpr std::string_view kFirstKeepAliveValue = "09 09 01 06 01 04 01 04 02 06 01";

}  // namespace amftest
