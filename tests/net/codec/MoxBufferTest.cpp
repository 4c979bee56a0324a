/*
 * Checks a byte buffer that is written at its end and read from a moving position, covering
 * growth, byte order, compaction and line splitting. Reads that ask for more than is left report
 * failure through -1 or false.
 */
#include "net/codec/MoxBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/AutoreleasePool.h"

using mox::MoxBuffer;

namespace {

class MoxBufferTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(MoxBufferTest, GrowsFrom1024InSteps) {
    MoxBuffer* buffer = MoxBuffer::create();
    EXPECT_EQ(buffer->getCapacity(), 0u);
    buffer->writeByte(1);
    EXPECT_EQ(buffer->getCapacity(), 1024u);
    std::string block(3000, 'x');
    buffer->writeBytes(block.data(), block.size());
    EXPECT_EQ(buffer->getCapacity(), 3072u);  // (3001 / 512 + 1) * 512
    // 3101 bytes no longer fit in 3072. Rounding up in steps of 512 would give 3584, so doubling
    // to 6144 wins.
    buffer->writeBytes(block.data(), 100);
    EXPECT_EQ(buffer->getCapacity(), 6144u);  // at least doubling once full
    EXPECT_EQ(buffer->getLength(), 3101u);
    // A zero follows the content without counting in the length, which lets the data be read as a
    // C string.
    EXPECT_EQ(buffer->getData()[buffer->getLength()], 0);
}

TEST_F(MoxBufferTest, ReadsBigAndLittleEndianAndRefusesPastTheEnd) {
    MoxBuffer* buffer = MoxBuffer::create();
    buffer->writeShort(0x0102, true);
    buffer->writeShort(0x0102, false);
    buffer->writeByte(7);
    EXPECT_EQ(buffer->readShort(true), 0x0102);
    EXPECT_EQ(buffer->readShort(false), 0x0102);
    // One byte is left, too few for a short. The failed read must not consume it, as the next line
    // still gets 7.
    EXPECT_EQ(buffer->readShort(true), -1);
    EXPECT_EQ(buffer->readByte(), 7);
    EXPECT_EQ(buffer->readByte(), -1);
    char out[2];
    EXPECT_FALSE(buffer->readBytes(out, 1));
    EXPECT_FALSE(buffer->skip(1));
}

TEST_F(MoxBufferTest, WritingAfterReadingMovesTheUnreadBytesToTheStart) {
    MoxBuffer* buffer = MoxBuffer::create();
    buffer->writeBytes("abcde", 5);
    EXPECT_EQ(buffer->readByte(), 'a');
    EXPECT_EQ(buffer->readByte(), 'b');
    // Two of five bytes are read, so "cde" moves to the front before 'f' is appended. Positions
    // noted before a write are therefore stale afterwards.
    buffer->writeByte('f');
    EXPECT_EQ(buffer->getReadPosition(), 0u);
    EXPECT_EQ(buffer->getLength(), 4u);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer->getData()), "cdef");
    buffer->pack(0);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer->getData()), "cdef");
}

TEST_F(MoxBufferTest, GetLineTakesLinesEndingInNewlineOrCarriageReturnNewline) {
    MoxBuffer* buffer = MoxBuffer::create();
    const char* text = "HTTP/1.1 200 OK\r\nContent-Length: 3\n\r\npartial";
    buffer->writeBytes(text, std::strlen(text));
    std::string line;
    ASSERT_TRUE(buffer->getLine(line));
    EXPECT_EQ(line, "HTTP/1.1 200 OK");
    ASSERT_TRUE(buffer->getLine(line));
    EXPECT_EQ(line, "Content-Length: 3");
    ASSERT_TRUE(buffer->getLine(line));
    EXPECT_EQ(line, "");
    // False means no complete line yet, whereas an empty line returns true. The 7 bytes of
    // "partial" stay unread until their ending arrives.
    EXPECT_FALSE(buffer->getLine(line));
    EXPECT_EQ(buffer->getAvailable(), 7u);
}

}  // namespace
