/*
 * Checks that hexadecimal text turns into cipher keys and back, and that environment variables
 * replace the defaults one key at a time.
 */
#include "net/codec/CipherKeys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using mox::CipherKeys;

namespace {

TEST(CipherKeysTest, DefaultsParsingAndEnvironmentOverrides) {
    EXPECT_EQ(CipherKeys::parseKey("5d1e7a300b6c4f927e28d1a53f90c6b4"), CipherKeys::kDefaultRecordKey);
    EXPECT_EQ(CipherKeys::parseKey("5D1E7A300B6C4F927E28D1A53F90C6B4"), CipherKeys::kDefaultRecordKey);
    EXPECT_EQ(CipherKeys::formatKey(CipherKeys::kDefaultIncomingKey), "8e31b7c205d9a46f7b2e0c18a6f3914d");
    // Eight digits are too few; the next text has all 32 characters but ends in one that is no
    // digit.
    EXPECT_FALSE(CipherKeys::parseKey("5d1e7a30"));
    EXPECT_FALSE(CipherKeys::parseKey("5d1e7a300b6c4f927e28d1a53f90c6bx"));

    CipherKeys keys;
    setenv(CipherKeys::kOutgoingKeyVariable, "00000000000000000000000000000001", 1);
    setenv(CipherKeys::kIncomingKeyVariable, "not a key", 1);
    std::string error;
    // The bad variable makes the load fail and is named in the error, yet the good one still takes
    // effect.
    EXPECT_FALSE(keys.loadFromEnvironment(&error));
    // Unset at once so that later tests in this process do not see them.
    unsetenv(CipherKeys::kOutgoingKeyVariable);
    unsetenv(CipherKeys::kIncomingKeyVariable);
    EXPECT_NE(error.find(CipherKeys::kIncomingKeyVariable), std::string::npos);
    EXPECT_EQ(keys.getOutgoingKey(), (mox::CipherKey{0, 0, 0, 1}));
    EXPECT_EQ(keys.getIncomingKey(), CipherKeys::kDefaultIncomingKey);
    EXPECT_EQ(keys.getRecordKey(), CipherKeys::kDefaultRecordKey);
}

}  // namespace
