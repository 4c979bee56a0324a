#include "net/codec/MoxAMFCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/MoxNodePool.h"
#include "tests/net/codec/AmfTestBytes.h"

using amftest::codecWith;
using amftest::hex;
using amftest::kBodyPrefix;
using amftest::written;
using mox::MoxAMFCodec;
using mox::MoxAMFMessage;
using mox::MoxAMFMessageBody;
using mox::MoxAMFMessageHeader;
using mox::MoxASObject;

namespace {

class MoxAMFCodecTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    // The value of body 0 of a packet with the standard envelope and the given AMF3 value bytes.
    static MoxASObject* readBody(std::string_view valueHex) {
        MoxAMFCodec* codec = codecWith(hex(std::string(kBodyPrefix) + " " + std::string(valueHex)));
        MoxAMFMessage* message = codec->outputMessage();
        EXPECT_NE(message, nullptr) << codec->getError();
        if (!message || !(*message)[0])
            return nullptr;
        return (*message)[0]->getValue();
    }

    static std::string errorOf(std::string_view packetHex) {
        MoxAMFCodec* codec = codecWith(hex(packetHex));
        EXPECT_EQ(codec->outputMessage(), nullptr);
        return codec->getError();
    }

    // A codec holding the bytes the writer makes of the message, to read them back.
    static MoxAMFCodec* rewritten(const MoxAMFMessage* message) {
        MoxAMFCodec* writer = MoxAMFCodec::create();
        writer->inputMessage(message);
        return codecWith(
            std::vector<std::uint8_t>(writer->getData(), writer->getData() + writer->getLength()));
    }

    static std::string writeValue(MoxASObject* node) {
        MoxAMFCodec* codec = MoxAMFCodec::create();
        codec->inputASObject(node);
        return written(codec);
    }
};

TEST_F(MoxAMFCodecTest, IntegersUseU29AtEveryBoundaryAndDoublesBeyond) {
    struct Case {
        long long value;
        const char* bytes;
    };
    const Case cases[] = {
        {0, "04 00"},
        {0x7F, "04 7f"},
        {0x80, "04 81 00"},
        {300, "04 82 2c"},
        {0x3FFF, "04 ff 7f"},
        {0x4000, "04 81 80 00"},
        {0x1FFFFF, "04 ff ff 7f"},
        {0x200000, "04 80 c0 80 00"},
        {0x0FFFFFFF, "04 bf ff ff ff"},
        {-1, "04 ff ff ff ff"},
        {-0x10000000, "04 c0 80 80 00"},
        {0x10000000, "05 41 b0 00 00 00 00 00 00"},
        {-0x10000001, "05 c1 b0 00 00 01 00 00 00"},
    };
    for (const Case& c : cases) {
        MoxASObject* node = MoxASObject::objectWithInt(c.value);
        EXPECT_EQ(writeValue(node), c.bytes) << c.value;
        MoxAMFCodec* reader = codecWith(hex(c.bytes));
        MoxASObject* back = reader->getASObject();
        ASSERT_NE(back, nullptr) << c.value << ": " << reader->getError();
        EXPECT_EQ(back->getType(), node->getType()) << c.value;
        EXPECT_EQ(static_cast<long long>(back->getType() == mox::kAmfInteger ? back->getIntValue()
                                                                             : back->getDoubleValue()),
                  c.value);
        EXPECT_EQ(reader->getAvailable(), 0u) << c.value;
    }
}

TEST_F(MoxAMFCodecTest, WritesScalarsAndContainersAsTheServerReadsThem) {
    MoxASObject* one = MoxASObject::create();
    one->setValue<double>(1.0);
    EXPECT_EQ(writeValue(one), "05 3f f0 00 00 00 00 00 00");
    MoxASObject* yes = MoxASObject::create();
    yes->setValue<bool>(true);
    EXPECT_EQ(writeValue(yes), "03");
    EXPECT_EQ(writeValue(MoxASObject::create()), "01");
    EXPECT_EQ(writeValue(MoxASObject::objectWithString("")), "06 01");
    EXPECT_EQ(writeValue(MoxASObject::objectWithString("\x01\x02", 2)), "0c 05 01 02");

    // Objects are written inline and dynamic, with every name inline.
    MoxASObject* object = MoxASObject::objectWithClassname("C", 2);
    MoxASObject* a = MoxASObject::objectWithInt(1);
    a->setMemberName("a");
    object->getChildren()->addObject(a);
    MoxASObject* list = MoxASObject::objectArrayWithCapacity(1);
    list->setMemberName("a");
    list->getChildren()->addObject(MoxASObject::objectWithString("x"));
    object->getChildren()->addObject(list);
    EXPECT_EQ(writeValue(object), "0a 0b 03 43 03 61 04 01 03 61 09 03 01 06 03 78 01");
}

TEST_F(MoxAMFCodecTest, StringNodeWrittenTwiceBecomesAReference) {
    MoxASObject* shared = MoxASObject::objectWithString("ab");
    MoxASObject* array = MoxASObject::objectArrayWithCapacity(4);
    array->getChildren()->addObject(MoxASObject::objectWithString("cd"));
    array->getChildren()->addObject(shared);
    array->getChildren()->addObject(MoxASObject::objectWithString("ab"));  // equal text, other node
    array->getChildren()->addObject(shared);
    EXPECT_EQ(writeValue(array), "09 09 01 06 05 63 64 06 05 61 62 06 05 61 62 06 02");
}

TEST_F(MoxAMFCodecTest, StringReferencesCountTheNamesWrittenInlineAsAReaderDoes) {
    struct Case {
        const char* what;
        const char* read;     // a value whose second object refers to the first
        const char* written;  // the first object's string is referred to by its place among all texts
    };
    const Case cases[] = {
        // [ {k: "vv"}, ref ]: the reader's table holds "k", "vv", then "k" again.
        {"member name", "09 05 01 0a 0b 01 03 6b 06 05 76 76 01 0a 02",
         "09 05 01 0a 0b 01 03 6b 06 05 76 76 01 0a 0b 01 03 6b 06 02 01"},
        // [ C{k: "vv"}, ref ]: "C", "k", "vv", then "C" and "k" again.
        {"class name", "09 05 01 0a 0b 03 43 03 6b 06 05 76 76 01 0a 02",
         "09 05 01 0a 0b 03 43 03 6b 06 05 76 76 01 0a 0b 03 43 03 6b 06 04 01"},
    };
    for (const Case& c : cases) {
        MoxAMFCodec* reader = codecWith(hex(c.read));
        MoxASObject* tree = reader->getASObject();
        ASSERT_NE(tree, nullptr) << c.what << ": " << reader->getError();
        EXPECT_EQ(writeValue(tree), c.written) << c.what;
        MoxASObject* again = codecWith(hex(c.written))->getASObject();
        ASSERT_NE(again, nullptr) << c.what;
        EXPECT_STREQ(again->getChildAt(1)->valueForKey("k")->getStringValue(), "vv") << c.what;
        EXPECT_EQ(amftest::treeText(again), amftest::treeText(tree)) << c.what;
    }
}

TEST_F(MoxAMFCodecTest, PacketWithSharedStringsObjectsAndTraitsRoundTrips) {
    // Header "h": [ "ab", ref "ab", C{a: "x"} sealed, C by traits reference {a: ref "x"}, ref object 2 ];
    // body: { "ab": "ab", "list": [ ref "ab", {"ab": 1}, ref object 2 ] }. The body's tables start
    // afresh.
    const std::string packet =
        "00 03 00 01 00 01 68 00 00 00 00 00 11"
        " 09 0b 01 06 05 61 62 06 00 0a 13 03 43 03 61 06 03 78 0a 01 06 06 0a 04"
        " 00 01 00 00 00 02 2f 31 00 00 00 00 11"
        " 0a 0b 01 05 61 62 06 00 09 6c 69 73 74 09 07 01 06 00 0a 0b 01 00 04 01 01 0a 04 01";
    MoxAMFCodec* reader = codecWith(hex(packet));
    MoxAMFMessage* first = reader->outputMessage();
    ASSERT_NE(first, nullptr) << reader->getError();
    EXPECT_STREQ(first->getHeaderDataByName("h")->getChildAt(3)->valueForKey("a")->getStringValue(), "x");
    MoxAMFCodec* again = rewritten(first);
    MoxAMFMessage* second = again->outputMessage();
    ASSERT_NE(second, nullptr) << again->getError();
    EXPECT_EQ(amftest::treeText((*second)(0)->getValue()), amftest::treeText((*first)(0)->getValue()));
    EXPECT_EQ(amftest::treeText((*second)[0]->getValue()), amftest::treeText((*first)[0]->getValue()));
}

TEST_F(MoxAMFCodecTest, FirstKeepAliveRequestIs28Bytes) {
    // [session token (empty before log-in), sequence 1, command 2, empty argument]
    MoxASObject* request = MoxASObject::objectArrayWithCapacity(4);
    request->getChildren()->addObject(MoxASObject::objectWithString(""));
    request->getChildren()->addObject(MoxASObject::objectWithInt(1));
    request->getChildren()->addObject(MoxASObject::objectWithInt(2));
    request->getChildren()->addObject(MoxASObject::objectWithString(""));
    MoxAMFMessage* message = MoxAMFMessage::create();
    message->addBody(MoxAMFMessageBody::messageBodyWithTarget("", 1, request));
    MoxAMFCodec* codec = MoxAMFCodec::create();
    codec->inputMessage(message);
    EXPECT_EQ(codec->getLength(), 28u);
    EXPECT_EQ(written(codec), std::string(kBodyPrefix) + " " + std::string(amftest::kFirstKeepAliveValue));
}

TEST_F(MoxAMFCodecTest, PacketWithHeadersRoundTrips) {
    MoxAMFMessage* message = MoxAMFMessage::create();
    message->addHeader(
        MoxAMFMessageHeader::messageHeaderWithName("token", MoxASObject::objectWithString("t1"), true));
    MoxASObject* object = MoxASObject::objectWithoutClassName(1);
    MoxASObject* member = MoxASObject::objectWithString("v");
    member->setMemberName("k");
    object->getChildren()->addObject(member);
    message->addBody(MoxAMFMessageBody::messageBodyWithTarget("game.call", 7, object));
    MoxAMFCodec* reader = rewritten(message);
    MoxAMFMessage* back = reader->outputMessage();
    ASSERT_NE(back, nullptr) << reader->getError();
    EXPECT_EQ(back->getVersion(), 3);
    ASSERT_EQ(back->getHeaderCount(), 1u);
    EXPECT_TRUE((*back)(0)->getMustUnderstand());
    EXPECT_STREQ(back->getHeaderDataByName("token")->getStringValue(), "t1");
    EXPECT_EQ(back->getHeaderDataByName("other"), nullptr);
    ASSERT_EQ(back->getBodyCount(), 1u);
    EXPECT_EQ((*back)[0]->getTarget(), "game.call");
    EXPECT_EQ((*back)[0]->getResponse(), "/7");
    EXPECT_STREQ((*back)[0]->getValue()->valueForKey("k")->getStringValue(), "v");
}

TEST_F(MoxAMFCodecTest, ReadsStringsEmptyStringsAndStringReferences) {
    // ["ab", "", ref 0, "cd", ref 1]
    MoxASObject* array = readBody("09 0b 01 06 05 61 62 06 01 06 00 06 05 63 64 06 02");
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->getChildCount(), 5u);
    const char* expected[] = {"ab", "", "ab", "cd", "cd"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(array->getChildAt(i)->getType(), mox::kAmfString);
        EXPECT_STREQ(array->getChildAt(i)->getStringValue(), expected[i]) << i;
    }
    EXPECT_EQ(array->getChildAt(0)->getValueLength(), 2u);
    EXPECT_NE(array->getChildAt(0), array->getChildAt(2));  // a reference is copied into a new node
}

TEST_F(MoxAMFCodecTest, ReadsObjectArrayAndTraitsReferences) {
    // [ {k: 5}, ref object 1, [1], ref object 2 ]: the outer array is object 0; references add none.
    MoxASObject* array = readBody("09 09 01 0a 0b 01 03 6b 04 05 01 0a 02 09 03 01 04 01 09 04");
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->getChildCount(), 4u);
    EXPECT_EQ(array->getChildAt(1)->valueForKey("k")->getIntValue(), 5);
    EXPECT_EQ(array->getChildAt(1)->getChildren(), array->getChildAt(0)->getChildren());
    EXPECT_EQ(array->getChildAt(3)->getType(), mox::kAmfArray);
    EXPECT_EQ(array->getChildAt(3)->getChildAt(0)->getIntValue(), 1);

    // Two objects of class "C" with the sealed member "a"; the second refers to the first's traits.
    MoxASObject* pair = readBody("09 05 01 0a 13 03 43 03 61 04 01 0a 01 04 02");
    ASSERT_NE(pair, nullptr);
    for (int i = 0; i < 2; ++i) {
        MoxASObject* object = pair->getChildAt(static_cast<std::size_t>(i));
        EXPECT_EQ(object->getClassName(), "C");
        EXPECT_FALSE(object->isDynamic());
        EXPECT_EQ(object->valueForKey("a")->getIntValue(), i + 1);
    }
}

TEST_F(MoxAMFCodecTest, ReadsSealedThenDynamicMembersInOrder) {
    MoxASObject* object = readBody("0a 1b 01 03 61 04 01 03 62 04 02 01");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isDynamic());
    EXPECT_EQ(object->getClassName(), "");
    ASSERT_EQ(object->getChildCount(), 2u);
    EXPECT_EQ(object->getChildAt(0)->getMemberName(), "a");
    EXPECT_EQ(object->getChildAt(1)->getMemberName(), "b");
    EXPECT_EQ(object->valueForKey("b")->getIntValue(), 2);
}

TEST_F(MoxAMFCodecTest, ReadsTheFullLengthOfLongStringsAndTheIndexedPartOfMixedArrays) {
    // A text of 70000 bytes is read whole (its length is not cut to 16 bits), and the value after it
    // is still found.
    std::string text(70000, 'x');
    MoxAMFCodec* writer = MoxAMFCodec::create();
    MoxASObject* array = MoxASObject::objectArrayWithCapacity(2);
    array->getChildren()->addObject(MoxASObject::objectWithString(text.c_str()));
    array->getChildren()->addObject(MoxASObject::objectWithInt(9));
    writer->inputASObject(array);
    MoxAMFCodec* reader =
        codecWith(std::vector<std::uint8_t>(writer->getData(), writer->getData() + writer->getLength()));
    MoxASObject* back = reader->getASObject();
    ASSERT_NE(back, nullptr) << reader->getError();
    EXPECT_EQ(back->getChildAt(0)->getValueLength(), 70000u);
    EXPECT_EQ(back->getChildAt(1)->getIntValue(), 9);

    // [ mixed {k: 7; 9}, 5 ]: the named entry is a member, the indexed one an unnamed child, and the
    // stream stays in step.
    MoxASObject* outer = readBody("09 05 01 09 03 03 6b 04 07 01 04 09 04 05");
    ASSERT_NE(outer, nullptr);
    MoxASObject* mixed = outer->getChildAt(0);
    EXPECT_EQ(mixed->getType(), mox::kAmfObject);
    EXPECT_EQ(mixed->valueForKey("k")->getIntValue(), 7);
    ASSERT_EQ(mixed->getChildCount(), 2u);
    EXPECT_EQ(mixed->getChildAt(1)->getMemberName(), "");
    EXPECT_EQ(mixed->getChildAt(1)->getIntValue(), 9);
    EXPECT_EQ(outer->getChildAt(1)->getIntValue(), 5);
}

TEST_F(MoxAMFCodecTest, HeaderWithAnAmf0StringValueAndPacketWithTwoBodies) {
    // Header "h" (must understand 0) whose value is the AMF0 string "hi"; then two bodies.
    MoxAMFCodec* codec =
        codecWith(hex("00 03 00 01 00 01 68 00 00 00 00 00 02 00 02 68 69"
                      " 00 02 00 01 61 00 02 2f 31 00 00 00 00 11 04 01"
                      " 00 01 62 00 02 2f 32 00 00 00 00 11 04 02"));
    MoxAMFMessage* message = codec->outputMessage();
    ASSERT_NE(message, nullptr) << codec->getError();
    MoxASObject* header = message->getHeaderDataByName("h");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getType(), mox::kAmfString);
    EXPECT_STREQ(header->getStringValue(), "hi");
    ASSERT_EQ(message->getBodyCount(), 1u);
    EXPECT_EQ((*message)[0]->getTarget(), "a");
    EXPECT_EQ((*message)[0]->getValue()->getIntValue(), 1);
    EXPECT_EQ((*message)[1], nullptr);
}

TEST_F(MoxAMFCodecTest, ReadsScalarsWithTheirValueBytes) {
    MoxASObject* array = readBody("09 09 01 01 02 03 08 01 40 14 00 00 00 00 00 00");
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->getChildCount(), 4u);
    EXPECT_EQ(array->getChildAt(0)->getType(), mox::kAmfNull);
    EXPECT_EQ(array->getChildAt(0)->getValue(), nullptr);
    for (std::size_t i : {1u, 2u}) {
        ASSERT_EQ(array->getChildAt(i)->getValueLength(), 1u);
        EXPECT_EQ(*static_cast<const unsigned char*>(array->getChildAt(i)->getValue()), i - 1);
        EXPECT_EQ(array->getChildAt(i)->getIntValue(), static_cast<int>(i - 1));
    }
    EXPECT_EQ(array->getChildAt(3)->getType(), mox::kAmfDate);
    EXPECT_EQ(array->getChildAt(3)->getDoubleValue(), 5.0);
}

TEST_F(MoxAMFCodecTest, UndefinedValuesYieldNoNode) {
    MoxASObject* array = readBody("09 07 01 04 01 00 04 02");
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->getChildCount(), 2u);
    EXPECT_EQ(array->getChildAt(1)->getIntValue(), 2);
}

TEST_F(MoxAMFCodecTest, RefusesMalformedPackets) {
    const std::string body(kBodyPrefix);
    struct Case {
        const char* name;
        std::string packet;
        const char* error;
    };
    const Case cases[] = {
        {"string reference", body + " 06 02", "string reference out of range"},
        {"object reference", body + " 09 02", "object reference out of range"},
        {"traits reference", body + " 0a 05", "traits reference out of range"},
        // An index equal to the size of its table: one string, one object (the open array), one traits.
        {"string reference at the table size", body + " 09 05 01 06 03 61 06 02",
         "string reference out of range"},
        {"object reference at the table size", body + " 09 03 01 09 02", "object reference out of range"},
        {"traits reference at the table size", body + " 09 05 01 0a 13 03 43 03 61 04 01 0a 05",
         "traits reference out of range"},
        {"self reference", body + " 0a 0b 01 03 61 0a 00 01", "contains it"},
        {"reference to the enclosing array", body + " 09 03 01 09 00", "contains it"},
        {"string length", body + " 06 81 01 61 62", "string longer than the data"},
        {"byte-array length", body + " 0c 09 01", "byte array longer than the data"},
        {"array count", body + " 09 ff ff ff ff 01", "array longer than the data"},
        {"sealed count", body + " 0a ff ff ff f3 01", "sealed members longer than the data"},
        {"envelope text", "00 03 00 01 00 10 61", "text longer than the data"},
        {"XML document marker", body + " 07 01", "unreadable value marker 0x07"},
        {"XML marker", body + " 0b 01", "unreadable value marker 0x0b"},
        {"vector marker", body + " 0d 01", "unreadable value marker 0x0d"},
        {"envelope marker", "00 03 00 00 00 01 00 00 00 00 00 00 00 00 05",
         "unreadable envelope marker 0x05"},
        {"externalizable", body + " 0a 07 03 43", "externalizable"},
        // It would be an unnamed child, which an object has no form for when written back.
        {"sealed member without a name", body + " 0a 1b 01 01 04 2e 01", "sealed member without a name"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(errorOf(c.packet).find(c.error), std::string::npos) << c.name << ": " << errorOf(c.packet);
    }
}

TEST_F(MoxAMFCodecTest, RefusesEveryTruncationOfAValidPacket) {
    const std::vector<std::uint8_t> packet =
        hex(std::string(kBodyPrefix) +
            " 09 09 01 0a 13 03 43 03 61 04 01 0a 01 05 3f f0 00 00 00 00 00 00"
            " 06 05 61 62 0c 03 ff");
    ASSERT_NE(codecWith(packet)->outputMessage(), nullptr);
    for (std::size_t size = 0; size < packet.size(); ++size) {
        MoxAMFCodec* codec =
            codecWith(std::vector<std::uint8_t>(packet.begin(), packet.begin() + static_cast<long>(size)));
        EXPECT_EQ(codec->outputMessage(), nullptr) << size;
        EXPECT_TRUE(codec->hasError()) << size;
        EXPECT_EQ(codec->getReadPosition(), 0u) << size;
    }
}

TEST_F(MoxAMFCodecTest, CapsNesting) {
    auto nested = [](int depth) {
        std::string value;
        for (int i = 0; i < depth; ++i)
            value += "09 03 01 ";
        value += "01";
        return codecWith(hex(std::string(kBodyPrefix) + " " + value));
    };
    MoxAMFCodec* deepest = nested(MoxAMFCodec::kMaxDepth);
    EXPECT_NE(deepest->outputMessage(), nullptr) << deepest->getError();
    MoxAMFCodec* tooDeep = nested(MoxAMFCodec::kMaxDepth + 1);
    EXPECT_EQ(tooDeep->outputMessage(), nullptr);
    EXPECT_NE(tooDeep->getError().find("nested too deeply"), std::string::npos);
}

TEST_F(MoxAMFCodecTest, RefusesReferencesThatRepeatAHugeTree) {
    // [X0, X1, ...] where X0 = [1] and each next one holds its predecessor twice by reference.
    auto doubling = [](int levels) {
        char text[48];
        std::snprintf(text, sizeof text, "09 %02x 01", (levels + 1) << 1 | 1);
        std::string value = text;
        value += " 09 03 01 04 01";
        for (int k = 1; k <= levels; ++k) {
            std::snprintf(text, sizeof text, " 09 05 01 09 %02x 09 %02x", k << 1, k << 1);
            value += text;
        }
        return codecWith(hex(std::string(kBodyPrefix) + " " + value));
    };
    MoxAMFCodec* small = doubling(10);
    EXPECT_NE(small->outputMessage(), nullptr) << small->getError();
    MoxAMFCodec* huge = doubling(30);
    EXPECT_EQ(huge->outputMessage(), nullptr);
    EXPECT_NE(huge->getError().find("references repeat too many values"), std::string::npos);
}

TEST_F(MoxAMFCodecTest, ReferenceTablesRestartWithEachPacket) {
    // The second packet's string reference would be valid only within the first packet.
    MoxAMFCodec* codec =
        codecWith(hex(std::string(kBodyPrefix) + " 06 05 61 62 " + std::string(kBodyPrefix) + " 06 00"));
    ASSERT_NE(codec->outputMessage(), nullptr);
    EXPECT_EQ(codec->outputMessage(), nullptr);
    EXPECT_NE(codec->getError().find("string reference out of range"), std::string::npos);
}

// A packet whose body is an array of `count` objects {k: i}, and its bytes without the last one.
std::vector<std::uint8_t> packetOfRows(std::size_t count) {
    MoxASObject* rows = MoxASObject::objectArrayWithCapacity(count);
    for (std::size_t i = 0; i < count; ++i) {
        MoxASObject* row = MoxASObject::objectWithoutClassName(1);
        MoxASObject* value = MoxASObject::objectWithInt(static_cast<long long>(i));
        value->setMemberName("k");
        row->getChildren()->addObject(value);
        rows->getChildren()->addObject(row);
    }
    MoxAMFMessage* message = MoxAMFMessage::create();
    message->addBody(MoxAMFMessageBody::messageBodyWithTarget("", 1, rows));
    MoxAMFCodec* writer = MoxAMFCodec::create();
    writer->inputMessage(message);
    std::vector<std::uint8_t> bytes(writer->getData(), writer->getData() + writer->getLength());
    engine::AutoreleasePool::current().drain();
    return bytes;
}

TEST_F(MoxAMFCodecTest, ADecodedTreeWaitsForNoAutoreleasePool) {
    const std::vector<std::uint8_t> packet = packetOfRows(2000);
    engine::AutoreleasePool& pool = engine::AutoreleasePool::current();
    pool.drain();
    MoxAMFCodec* codec = codecWith(packet);
    MoxAMFMessage* message = codec->outputMessage();
    ASSERT_NE(message, nullptr) << codec->getError();
    // The codec, the message with its lists and its body, not the 4001 nodes: each is held by its parent
    // alone.
    EXPECT_LE(pool.size(), 8u);
    MoxASObject* rows = (*message)[0]->getValue();
    ASSERT_EQ(rows->getChildCount(), 2000u);
    EXPECT_EQ(rows->getChildAt(1999)->getReferenceCount(), 1u);
    EXPECT_EQ(rows->getChildAt(1999)->valueForKey("k")->getIntValue(), 1999);

    EXPECT_EQ(codec->getAvailable(), 0u);

    // Bytes held elsewhere read the same, and the buffer is left as it was.
    MoxAMFMessage* again = codec->outputMessage(packet.data(), packet.size());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ((*again)[0]->getValue()->getChildAt(7)->valueForKey("k")->getIntValue(), 7);
    EXPECT_EQ(codec->getReadPosition(), packet.size());
}

TEST_F(MoxAMFCodecTest, RefusedPacketLeavesNoHalfBuiltTreeBehind) {
    std::vector<std::uint8_t> packet = packetOfRows(20000);
    packet.pop_back();  // the end of the last row is missing
    mox::MoxNodePool::flush();
    const std::size_t before = mox::MoxNodePool::bytesInUse();
    EXPECT_EQ(codecWith(packet)->outputMessage(), nullptr);
    mox::MoxNodePool::flush();
    // Freed at once, not at the end of the frame; the chunk being cut may stay.
    EXPECT_LE(mox::MoxNodePool::bytesInUse(), before + mox::MoxNodePool::kChunkSize);

    // The same for a bare value, whose refused read must not leave its objects in the table.
    MoxAMFCodec* values = codecWith(hex("09 05 01 0a 0b 01 03 6b 04 01 01 09"));
    EXPECT_EQ(values->getASObject(), nullptr);
    mox::MoxNodePool::flush();
    EXPECT_LE(mox::MoxNodePool::bytesInUse(), before + mox::MoxNodePool::kChunkSize);
}

TEST_F(MoxAMFCodecTest, AValueReadAfterAnotherMayReferToItsObjects) {
    // [{k: 5}] then a reference to the object, read one value at a time with the pool drained between.
    MoxAMFCodec* codec = codecWith(hex("09 03 01 0a 0b 01 03 6b 04 05 01 0a 02"));
    MoxASObject* first = codec->getASObject();
    ASSERT_NE(first, nullptr) << codec->getError();
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(first));
    codec->retain();
    engine::AutoreleasePool::current().drain();
    MoxASObject* second = codec->getASObject();
    ASSERT_NE(second, nullptr) << codec->getError();
    EXPECT_EQ(second->valueForKey("k")->getIntValue(), 5);
    codec->release();
}

TEST_F(MoxAMFCodecTest, ANodeKeptBeyondItsTreeOutlivesIt) {
    // [{k: "ab"}, a reference to it, 3]
    MoxASObject* rows = readBody("09 07 01 0a 0b 01 03 6b 06 05 61 62 01 0a 02 04 03");
    ASSERT_NE(rows, nullptr);
    engine::RefPtr<MoxASObject> kept(rows->getChildAt(0));
    engine::RefPtr<MoxASObject> alias(rows->getChildAt(1));
    engine::AutoreleasePool::current().drain();  // the message and the rest of the tree go
    EXPECT_STREQ(kept->valueForKey("k")->getStringValue(), "ab");
    EXPECT_STREQ(alias->valueForKey("k")->getStringValue(), "ab");
    kept = nullptr;
    EXPECT_EQ(alias->getChildCount(), 1u) << "the children stay while a node shares them";
}

// [A0, A1, ...] where A0 = [1] and each next A holds, inline, an array of its predecessor twice by
// reference: what an inner container repeats must count for every container around it.
TEST_F(MoxAMFCodecTest, RefusesAReferenceBombNestedInsideInlineArrays) {
    auto varint = [](std::uint32_t value) {
        char text[16];
        if (value < 0x80)
            std::snprintf(text, sizeof text, " %02x", value);
        else
            std::snprintf(text, sizeof text, " %02x %02x", value >> 7 | 0x80, value & 0x7F);
        return std::string(text);
    };
    auto nested = [&](std::uint32_t levels) {
        std::string value = " 09" + varint((levels + 1) << 1 | 1) + " 01 09 03 01 04 01";
        for (std::uint32_t k = 1; k <= levels; ++k) {
            // Objects: the outer array 0, A0 1, then Ak at 2k and its inner array at 2k + 1.
            const std::uint32_t previous = k == 1 ? 1 : 2 * (k - 1);
            value += " 09 03 01 09 05 01 09" + varint(previous << 1) + " 09" + varint(previous << 1);
        }
        return codecWith(hex(std::string(kBodyPrefix) + value));
    };
    MoxAMFCodec* small = nested(10);
    EXPECT_NE(small->outputMessage(), nullptr) << small->getError();
    MoxAMFCodec* bomb = nested(40);
    EXPECT_EQ(bomb->outputMessage(), nullptr);
    EXPECT_NE(bomb->getError().find("references repeat too many values"), std::string::npos);
}

// A short text is copied as one block only where the block lies inside the bytes: a packet that ends
// in a text of 15 bytes, read where it lies in a buffer of exactly its size, reads nothing beyond it.
TEST_F(MoxAMFCodecTest, AShortTextAtTheVeryEndOfAnExactBufferIsReadWithinIt) {
    for (std::size_t length : {1u, 14u, 15u, 16u}) {
        char text[24];
        std::snprintf(text, sizeof text, " 06 %02zx", length << 1 | 1);
        std::string value = text;
        for (std::size_t i = 0; i < length; ++i)
            value += " 41";
        const std::vector<std::uint8_t> packet = hex(std::string(kBodyPrefix) + value);
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[packet.size()]);
        std::memcpy(exact.get(), packet.data(), packet.size());
        MoxAMFCodec* codec = MoxAMFCodec::create();
        MoxAMFMessage* message = codec->outputMessage(exact.get(), packet.size());
        ASSERT_NE(message, nullptr) << length << ": " << codec->getError();
        EXPECT_EQ(std::string((*message)[0]->getValue()->getStringValue()), std::string(length, 'A'));
    }
}

// The reader starts its string table afresh for the body: a text written in a header and again in
// the body goes out whole the second time, not as a reference into the header's table.
TEST_F(MoxAMFCodecTest, TheBodyWritesNoStringReferenceIntoTheHeadersTable) {
    MoxASObject* shared = MoxASObject::objectWithString("shared");
    MoxAMFMessage* message = MoxAMFMessage::create();
    message->addHeader(MoxAMFMessageHeader::messageHeaderWithName("h", shared, false));
    MoxASObject* array = MoxASObject::objectArrayWithCapacity(2);
    array->getChildren()->addObject(shared);
    array->getChildren()->addObject(shared);
    message->addBody(MoxAMFMessageBody::messageBodyWithTarget("t", 1, array));
    MoxAMFCodec* reader = rewritten(message);
    MoxAMFMessage* back = reader->outputMessage();
    ASSERT_NE(back, nullptr) << reader->getError();
    EXPECT_STREQ(back->getHeaderDataByName("h")->getStringValue(), "shared");
    MoxASObject* body = (*back)[0]->getValue();
    ASSERT_EQ(body->getChildCount(), 2u);
    EXPECT_STREQ(body->getChildAt(0)->getStringValue(), "shared");
    EXPECT_STREQ(body->getChildAt(1)->getStringValue(), "shared");
}

// [ mixed {k: 7; 9}, 5 ] decodes to an object holding a member and an unnamed child; written again
// it is the same mixed array, so a decoded tree re-encodes to itself.
TEST_F(MoxAMFCodecTest, AMixedArrayIsWrittenBackAsTheMixedArrayItWas) {
    const char* mixed = "09 05 01 09 03 03 6b 04 07 01 04 09 04 05";
    MoxASObject* tree = readBody(mixed);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(writeValue(tree), mixed);
    MoxASObject* again = codecWith(hex(mixed))->getASObject();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(amftest::treeText(again), amftest::treeText(tree));

    // [ mixed {k: undefined; 0} ]: the undefined entry is dropped, leaving no member; the array is a
    // plain one then, as it is written back (an object of unnamed children read back as an array).
    const char* undefinedOnly = "09 03 01 09 03 03 6b 00 01 04 00";
    MoxASObject* plain = readBody(undefinedOnly);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->getChildCount(), 1u);
    EXPECT_EQ(plain->getChildAt(0)->getType(), mox::kAmfArray);
    EXPECT_EQ(writeValue(plain), "09 03 01 09 03 01 04 00");
    EXPECT_EQ(amftest::treeText(codecWith(hex(writeValue(plain)))->getASObject()), amftest::treeText(plain));

    // A class-named object has no form for unnamed children: they are left out as before.
    MoxASObject* named = MoxASObject::objectWithClassname("C", 2);
    MoxASObject* member = MoxASObject::objectWithInt(7);
    member->setMemberName("k");
    named->getChildren()->addObject(member);
    named->getChildren()->addObject(MoxASObject::objectWithInt(9));
    EXPECT_EQ(writeValue(named), "0a 0b 03 43 03 6b 04 07 01");
}

}  // namespace
