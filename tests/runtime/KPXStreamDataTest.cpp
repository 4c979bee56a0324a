/*
 * Feeds small byte arrays to the stream reader and checks the values together with the cursor,
 * because a refused read or seek must leave both the position and the output as they were.
 */
#include "runtime/KPXStreamData.h"

#include <gtest/gtest.h>

namespace {

TEST(KPXStreamDataTest, ReadsLittleEndianAndRefusesShortReads) {
    const std::uint8_t bytes[] = {0x34, 0x12, 0xfe, 0xff, 0x78, 0x56, 0x34, 0x12, 3, 0, 'a', 'b', 'c', 9};
    KPXStreamData stream(bytes, sizeof bytes);
    std::uint16_t u;
    std::int16_t s;
    std::int32_t i;
    std::string text;
    ASSERT_TRUE(stream.readUInt16(u));
    EXPECT_EQ(u, 0x1234);
    // The bytes fe ff form 0xfffe, which is -2 as a signed 16-bit value.
    ASSERT_TRUE(stream.readInt16(s));
    EXPECT_EQ(s, -2);
    ASSERT_TRUE(stream.readInt(i));
    EXPECT_EQ(i, 0x12345678);
    // A string is a 16-bit length followed by that many bytes, with no terminator, so the cursor
    // ends at 2 + 2 + 4 + 2 + 3 = 13.
    ASSERT_TRUE(stream.readString(text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(stream.readUInt16(u)) << "one byte left";
    EXPECT_EQ(stream.getPosition(), 13u);
    EXPECT_EQ(*stream.peek(), 9);
}

TEST(KPXStreamDataTest, StringLongerThanTheRestLeavesThePosition) {
    const std::uint8_t bytes[] = {5, 0, 'a', 'b'};
    KPXStreamData stream(bytes, sizeof bytes);
    std::string text = "kept";
    EXPECT_FALSE(stream.readString(text));
    // The two length bytes were readable, yet the cursor goes back before them, so a failed string
    // read can be retried from the same place.
    EXPECT_EQ(stream.getPosition(), 0u);
    EXPECT_EQ(text, "kept");
}

TEST(KPXStreamDataTest, SeekTakesOnlyPositionsInsideTheBuffer) {
    const std::uint8_t bytes[10] = {};
    KPXStreamData stream(bytes, sizeof bytes);
    // The rows share one stream, so each starts where the last one ended: 4, then 4 + 2 = 6, then
    // 10 - 3 = 7, since origin 2 counts back from the end. Position 11 and 7 - 8 = -1 are refused,
    // 10 (just past the last byte) is accepted, and the unknown origin 9 goes to 0.
    struct {
        long offset;
        int origin;
        std::size_t expected;
    } table[] = {{4, 0, 4}, {2, 1, 6}, {3, 2, 7}, {11, 0, 7}, {-8, 1, 7}, {0, 2, 10}, {5, 9, 0}, {-1, 0, 0}};
    for (const auto& row : table) {
        stream.seek(row.offset, row.origin);
        EXPECT_EQ(stream.getPosition(), row.expected) << row.offset << " from " << row.origin;
    }
}

TEST(KPXStreamDataTest, FromFileOfAMissingPathIsEmpty) {
    KPXStreamDataFromFile stream("/nonexistent/clip.ani");
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(stream.getSize(), 0u);
}

}  // namespace
