/*
 * Checks how value nodes convert to int and double, report their kind, find members by name, count
 * references and share decoded children. Each test builds nodes through factory functions, which
 * leave them to the current autorelease pool, and the fixture drains that pool after the test. A
 * node that has to outlive a drain therefore needs a retain or a parent that is itself retained.
 * The last test feeds bytes through the codec, so its nodes are decoded rather than built by hand.
 */
#include "net/codec/MoxASObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "net/codec/MoxAMFCodec.h"

using mox::MoxASObject;

namespace {

class MoxASObjectTest : public ::testing::Test {
protected:
    // Nodes that were neither retained nor added to a surviving parent die here, so a test must
    // not keep node pointers in static state.
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    static MoxASObject* doubleNode(double value) {
        MoxASObject* node = MoxASObject::create();
        node->setValue<double>(value);
        return node;
    }
    static MoxASObject* boolNode(bool value) {
        MoxASObject* node = MoxASObject::create();
        node->setValue<bool>(value);
        return node;
    }
    // The children as forEachChild visits them.
    static std::vector<MoxASObject*> visited(const MoxASObject* node) {
        // The pointers are borrowed, not retained. Keeping them in visiting order lets a plain
        // vector comparison check identity, order and count together.
        std::vector<MoxASObject*> children;
        node->forEachChild([&children](MoxASObject* child) { children.push_back(child); });
        return children;
    }
};

TEST_F(MoxASObjectTest, IntegerRule) {
    struct Case {
        const char* name;
        MoxASObject* node;
        int expected;
    };
    // Doubles are cut toward zero, so -3.9 gives -3 and not -4, and values out of range stop at
    // the int limits. A bare cast of 1e20 or NaN to int is undefined in C++, so getIntValue has to
    // sort these out before casting. Strings are read up to the first character that does not fit,
    // which gives 12 for "12abc".
    const Case cases[] = {
        {"null", MoxASObject::create(), 0},
        {"false", boolNode(false), 0},
        {"true", boolNode(true), 1},
        {"integer", MoxASObject::objectWithInt(-42), -42},
        {"3.9", doubleNode(3.9), 3},
        {"-3.9", doubleNode(-3.9), -3},
        {"huge double", doubleNode(1e20), INT_MAX},
        {"huge negative double", doubleNode(-1e20), INT_MIN},
        {"NaN", doubleNode(std::nan("")), 0},
        {"digits then letters", MoxASObject::objectWithString("12abc"), 12},
        {"blanks and sign", MoxASObject::objectWithString("  -7"), -7},
        {"no number", MoxASObject::objectWithString("abc"), 0},
        {"beyond int", MoxASObject::objectWithString("99999999999"), INT_MAX},
        {"array", MoxASObject::objectArrayWithCapacity(0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.node->getIntValue(), c.expected) << c.name;
}

TEST_F(MoxASObjectTest, DoubleRuleWidensSinglePrecision) {
    // 16777217 is 2^24 + 1, one more bit than a float's significand holds, so it comes back as
    // 16777216. This pins the detour through single precision for integers.
    EXPECT_EQ(MoxASObject::objectWithInt(16777217)->getDoubleValue(), 16777216.0);
    EXPECT_EQ(MoxASObject::objectWithInt(-5)->getDoubleValue(), -5.0);
    // Text takes the same detour: the result equals 0.1f widened, which differs from the double
    // 0.1. A node that already stores a double, as on the next line, keeps full precision.
    EXPECT_EQ(MoxASObject::objectWithString("0.1")->getDoubleValue(), static_cast<double>(0.1f));
    EXPECT_EQ(doubleNode(0.1)->getDoubleValue(), 0.1);
    EXPECT_EQ(MoxASObject::create()->getDoubleValue(), 0.0);
    EXPECT_EQ(boolNode(true)->getDoubleValue(), 1.0);
    // Beyond 29 bits an integer is held as an exact double.
    MoxASObject* big = MoxASObject::objectWithInt(0x10000000);
    // 0x10000000 is 2^28, one above the largest signed 29-bit integer, 268435455, so objectWithInt
    // chooses the double kind itself.
    EXPECT_EQ(big->getType(), mox::kAmfDouble);
    EXPECT_EQ(big->getDoubleValue(), 268435456.0);
}

TEST_F(MoxASObjectTest, ValuesAndKinds) {
    MoxASObject* text = MoxASObject::objectWithString("a longer text than fits inline in a node");
    EXPECT_EQ(text->getType(), mox::kAmfString);
    EXPECT_STREQ(text->getStringValue(), "a longer text than fits inline in a node");
    EXPECT_STREQ(static_cast<const char*>(text->getValue()), text->getStringValue());
    // A scalar answers null instead of an empty array, so callers must check before using the
    // result.
    EXPECT_EQ(text->getChildren(), nullptr);

    // Passing a length makes a byte array, and its embedded zero counts toward the 5. The string
    // getter gives "" for this kind, not "ab", so the content has to be read by length.
    MoxASObject* bytes = MoxASObject::objectWithString("ab\0cd", 5);
    EXPECT_EQ(bytes->getType(), mox::kAmfByteArray);
    EXPECT_EQ(bytes->getValueLength(), 5u);
    EXPECT_STREQ(bytes->getStringValue(), "");

    EXPECT_STREQ(MoxASObject::create()->getStringValue(), "");
    EXPECT_EQ(boolNode(false)->getType(), mox::kAmfFalse);
    MoxASObject* typed = MoxASObject::create();
    // An explicit kind replaces the one setValue would pick, while the stored number still
    // converts as usual.
    typed->setValue<double>(5.0, mox::kAmfDate);
    EXPECT_EQ(typed->getType(), mox::kAmfDate);
    EXPECT_EQ(typed->getIntValue(), 5);
}

TEST_F(MoxASObjectTest, ValueForKeyMatchesNamedMembersOnly) {
    MoxASObject* object = MoxASObject::objectWithClassname("Row", 3);
    EXPECT_EQ(object->getClassName(), "Row");
    // This node never gets a member name. The lookup of "" below must return null rather than
    // treat the missing name as an empty one.
    MoxASObject* unnamed = MoxASObject::objectWithInt(1);
    MoxASObject* first = MoxASObject::objectWithInt(2);
    first->setMemberName("a long member name beyond fifteen bytes");
    MoxASObject* second = MoxASObject::objectWithInt(3);
    // Both nodes carry the same name, and the lookup returns the one added first. The shorter key
    // further down is a prefix of that name and must not match, so the whole name has to be
    // compared.
    second->setMemberName("a long member name beyond fifteen bytes");
    object->getChildren()->addObject(unnamed);
    object->getChildren()->addObject(first);
    object->getChildren()->addObject(second);
    EXPECT_EQ(object->valueForKey("a long member name beyond fifteen bytes"), first);
    EXPECT_EQ(object->valueForKey(""), nullptr);
    EXPECT_EQ(object->valueForKey("a long member name"), nullptr);

    MoxASObject* array = MoxASObject::objectArrayWithCapacity(1);
    array->getChildren()->addObject(MoxASObject::objectWithInt(1));
    EXPECT_EQ(array->valueForKey(""), nullptr);
    // Nodes without children answer null too, so a lookup needs no check of the kind first.
    EXPECT_EQ(MoxASObject::create()->valueForKey("a"), nullptr);
    EXPECT_EQ(MoxASObject::objectWithInt(1)->valueForKey("a"), nullptr);
}

TEST_F(MoxASObjectTest, NodesAreAutoReleasedAndOwnedByTheirParents) {
    MoxASObject* parent = MoxASObject::objectArrayWithCapacity(1);
    MoxASObject* child = MoxASObject::objectWithInt(1);
    parent->getChildren()->addObject(child);
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(child));
    // One reference belongs to the pool and one to the parent's array.
    EXPECT_EQ(child->getReferenceCount(), 2u);
    // Without this retain the drain would free the parent and then the child, and the checks below
    // would read freed memory. The release at the end balances it and frees both.
    parent->retain();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(parent->getChildAt(0)->getIntValue(), 1);
    parent->release();
}

// The order of steps matters: the first checks look at the children before getChildren is called
// on the object, and the later ones after it has handed out an engine array. Lookup, indexing and
// visiting must agree in both states.
TEST_F(MoxASObjectTest, DecodedChildrenBecomeAnEngineArrayWhenAskedAndStayInStep) {
    // [{a: 1}, a reference to it] as a bare value.
    const unsigned char bytes[] = {0x09, 0x05, 0x01, 0x0a, 0x0b, 0x01, 0x03,
                                   0x61, 0x04, 0x01, 0x01, 0x0a, 0x02};
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->writeBytes(bytes, sizeof bytes);
    MoxASObject* pair = codec->getASObject();
    // Stops the test on a decoding failure, since the next lines dereference the result, and
    // prints the codec's error.
    ASSERT_NE(pair, nullptr) << codec->getError();
    MoxASObject* object = pair->getChildAt(0);
    MoxASObject* alias = pair->getChildAt(1);
    ASSERT_EQ(object->getChildCount(), 1u);
    EXPECT_EQ(alias->valueForKey("a"), object->getChildAt(0)) << "a reference shares the children";
    EXPECT_EQ(visited(pair), (std::vector<MoxASObject*>{object, alias}));
    EXPECT_EQ(visited(alias), (std::vector<MoxASObject*>{object->getChildAt(0)}));
    EXPECT_TRUE(visited(object->getChildAt(0)).empty()) << "a scalar has no children";

    engine::Array* members = object->getChildren();
    ASSERT_NE(members, nullptr);
    // Both nodes hand out the same array, so a change made through one is seen through the other.
    EXPECT_EQ(members, alias->getChildren());
    EXPECT_EQ(members->objectAtIndex(0), object->getChildAt(0));
    EXPECT_EQ(object->getValue(), members);
    MoxASObject* added = MoxASObject::objectWithInt(2);
    added->setMemberName("b");
    // Adding directly to the array bypasses the nodes, yet the count, index and name lookups below
    // must see the new member.
    members->addObject(added);
    EXPECT_EQ(object->getChildCount(), 2u);
    EXPECT_EQ(alias->getChildAt(1), added);
    EXPECT_EQ(alias->valueForKey("b")->getIntValue(), 2);
    EXPECT_EQ(visited(alias), (std::vector<MoxASObject*>{object->getChildAt(0), added}))
        << "once the engine array holds the children, they are visited there";
    // Index 0 is the decoded "a". Once it is removed, the name lookup must miss, so no stale copy
    // of the decoded children may still answer.
    members->removeObjectAtIndex(0);
    EXPECT_EQ(object->valueForKey("a"), nullptr);
}

}  // namespace
