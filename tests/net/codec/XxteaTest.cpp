/*
 * Checks the block cipher against fixed cipher texts, then the two wrappers that choose a key for
 * it. One wrapper uses the same key in both directions, while the other switches keys with its
 * direction flag, so it cannot undo its own output. Data is changed in place, and the return value
 * is 0 on success and 1 when the buffer is too short.
 */
#include "net/codec/Xxtea.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/net/codec/AmfTestBytes.h"

using amftest::hex;
using amftest::toHex;
using mox::CipherKeys;

namespace {

std::vector<std::uint8_t> counting(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    return bytes;
}

TEST(XxteaTest, PublishedVector) {
    // All-zero key and two zero words give the words 0x053704ab 0x575d8c80.
    std::vector<std::uint8_t> data(8, 0);
    EXPECT_EQ(mox::xxtea(data.data(), 8, true, mox::CipherKey{0, 0, 0, 0}), 0);
    // Words are laid out with the lowest byte first: 0x053704ab appears as ab 04 37 05.
    EXPECT_EQ(toHex(data.data(), data.size()), "ab 04 37 05 80 8c 5d 57");
    EXPECT_EQ(mox::xxtea(data.data(), 8, false, mox::CipherKey{0, 0, 0, 0}), 0);
    EXPECT_EQ(data, std::vector<std::uint8_t>(8, 0));
}

TEST(XxteaTest, EachKeyEnciphersTheBytes1To16AsTheServerDoes) {
    // The keys are shared by the whole process, so they are put back to the defaults before the
    // wrappers are compared with the table.
    CipherKeys::shared().resetToDefaults();
    struct Case {
        const char* name;
        mox::CipherKey key;
        const char* cipherText;
    };
    const Case cases[] = {
        {"record", CipherKeys::kDefaultRecordKey, "f8 e8 6d 6c 9d 46 8c 26 45 f0 d6 dd 9c 43 50 17"},
        {"outgoing", CipherKeys::kDefaultOutgoingKey, "0a 01 7e de cd 39 64 70 3c c8 0c cc ae a3 f2 89"},
        {"incoming", CipherKeys::kDefaultIncomingKey, "19 f8 4f aa 93 ef 1f e5 87 b7 5e 40 b1 9e a6 63"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data = counting(16);
        mox::xxtea(data.data(), 16, true, c.key);
        EXPECT_EQ(toHex(data.data(), 16), c.cipherText) << c.name;
        mox::xxtea(data.data(), 16, false, c.key);
        EXPECT_EQ(data, counting(16)) << c.name;
    }
    // The wrappers pick those keys: records both ways, traffic outgoing out and incoming in.
    std::vector<std::uint8_t> data = counting(16);
    beta1(data.data(), 16, true);
    EXPECT_EQ(toHex(data.data(), 16), cases[0].cipherText);
    EXPECT_EQ(beta1(data.data(), 16, false), 0);
    EXPECT_EQ(data, counting(16));
    btea(data.data(), 16, true);
    EXPECT_EQ(toHex(data.data(), 16), cases[1].cipherText);
    // Starts from the table's incoming cipher text, because what btea has just enciphered used the
    // outgoing key and would not decipher here.
    data = hex(cases[2].cipherText);
    btea(data.data(), 16, false);
    EXPECT_EQ(data, counting(16));
}

TEST(XxteaTest, ShortBuffersAndTails) {
    std::vector<std::uint8_t> seven = counting(7);
    // The cipher needs at least two 32-bit words, and 7 bytes hold only one. The call returns 1
    // and leaves the buffer as it was.
    EXPECT_EQ(btea(seven.data(), 7, true), 1);
    EXPECT_EQ(beta1(seven.data(), 7, true), 1);
    EXPECT_EQ(seven, counting(7));

    // Ten bytes: two words are enciphered, the last two bytes stay plain, and deciphering restores all.
    std::vector<std::uint8_t> ten = counting(10);
    EXPECT_EQ(beta1(ten.data(), 10, true), 0);
    EXPECT_NE(std::vector<std::uint8_t>(ten.begin(), ten.begin() + 8),
              std::vector<std::uint8_t>(counting(8)));
    // 10 % 4 leaves two bytes outside the words, so they remain readable in the output.
    EXPECT_EQ(ten[8], 9);
    EXPECT_EQ(ten[9], 10);
    EXPECT_EQ(beta1(ten.data(), 10, false), 0);
    EXPECT_EQ(ten, counting(10));
}

TEST(XxteaTest, TrafficDirectionsUseDifferentKeys) {
    std::vector<std::uint8_t> data = counting(32);
    btea(data.data(), 32, true);
    btea(data.data(), 32, false);
    EXPECT_NE(data, counting(32));
}

TEST(XxteaTest, RecordRoundTripsOverAnyLength) {
    const std::string record = "{\n   \"PLAYER_SERVER_KEY\" : \"1\",\n   \"PLAYER_UUID\" : \"abc\"\n}\n";
    // Steps of 5 from 8 give 8, 13, 18 and 23, which covers tails of 0, 1, 2 and 3 bytes.
    for (std::size_t length = 8; length <= record.size(); length += 5) {
        std::string data = record.substr(0, length);
        beta1(data.data(), static_cast<int>(length), true);
        // Compares only the first 8 bytes, since those two words are enciphered at every length
        // tried, while a tail stays plain.
        EXPECT_NE(data.substr(0, 8), record.substr(0, 8));
        beta1(data.data(), static_cast<int>(length), false);
        EXPECT_EQ(data, record.substr(0, length)) << length;
    }
}

}  // namespace
