/*
 * Checks the reference-counted containers: the order a Dictionary keeps, the references containers
 * hold, the index limits of Array and the number parsing of String. Objects come from create() and
 * belong to the autorelease pool, so the tests release nothing themselves and the fixture drains
 * the pool after each one. The dictionary is tried both with a handful of keys and with hundreds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

namespace {

class ContainersTest : public ::testing::Test {
protected:
    // Frees what the test made with create(), so no object is carried over into the next test.
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    // Lists the entries in iteration order. The cast is unchecked, so the dictionary may hold
    // nothing but Integer values.
    static std::vector<std::string> keysAndValues(const engine::Dictionary& d) {
        std::vector<std::string> out;
        for (const auto& [key, value] : d)
            out.push_back(key + "=" + std::to_string(static_cast<engine::Integer*>(value)->getValue()));
        return out;
    }
};

// Each step works on what the steps before it left, and the full content is compared every time.
// The value of a "remove" step is unused.
TEST_F(ContainersTest, DictionaryKeepsInsertionOrderThroughInsertReplaceAndRemove) {
    struct Step {
        const char* op;
        const char* key;
        int value;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"set", "1002", 5, {"1002=5"}},
        {"set", "1", 7, {"1002=5", "1=7"}},
        {"set", "30", 1, {"1002=5", "1=7", "30=1"}},
        {"set", "1002", 9, {"1002=9", "1=7", "30=1"}},  // replacing keeps the place
        {"remove", "1", 0, {"1002=9", "30=1"}},
        {"set", "1", 2, {"1002=9", "30=1", "1=2"}},  // a removed key comes back at the end
        {"remove", "absent", 0, {"1002=9", "30=1", "1=2"}},
        {"remove", "1002", 0, {"30=1", "1=2"}},
        {"set", "30", 4, {"30=4", "1=2"}},
    };
    auto* dict = engine::Dictionary::create();
    for (const auto& step : steps) {
        if (std::string(step.op) == "set")
            dict->setObject(engine::Integer::create(step.value), step.key);
        else
            dict->removeObjectForKey(step.key);
        EXPECT_EQ(keysAndValues(*dict), step.expected) << step.op << " " << step.key;
    }
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"30", "1"}));
    EXPECT_EQ(static_cast<engine::Integer*>(dict->objectForKey("1"))->getValue(), 2);
    EXPECT_EQ(dict->objectForKey("1002"), nullptr);
}

TEST_F(ContainersTest, LargeDictionaryKeepsOrderAndFindsEveryKeyThroughGrowthAndRemoval) {
    // Past a few keys the dictionary keeps an index: it grows, is made again on removal, and must
    // agree with the order kept in the entries.
    for (std::size_t capacity : {std::size_t{0}, std::size_t{600}}) {
        // Capacity 0 makes the dictionary grow on the way; 600 announces the final size from the
        // start.
        SCOPED_TRACE(capacity);
        auto* dict = engine::Dictionary::createWithCapacity(capacity);
        std::vector<std::string> order;
        for (int i = 0; i < 600; ++i) {
            // 7919 and 600 share no factor, so the remainders run through 0 to 599 without a
            // repeat: "0", "119", "238" and so on.
            const std::string key = std::to_string((i * 7919) % 600);  // every key once, scrambled
            dict->setObject(engine::Integer::create(i), key);
            order.push_back(key);
        }
        // An odd position, so the entry outlives the removal of the even ones below and its -1 can
        // still be checked.
        dict->setObject(engine::Integer::create(-1), order[11]);  // replaced in place
        for (int i = 0; i < 600; i += 2)
            dict->removeObjectForKey(order[static_cast<std::size_t>(i)]);
        std::vector<std::string> kept;
        for (std::size_t i = 1; i < order.size(); i += 2)
            kept.push_back(order[i]);
        ASSERT_EQ(dict->allKeys(), kept);
        // Looks up the removed keys as well as the kept ones: an index left stale by the removals
        // would show here even if allKeys() is right.
        for (std::size_t i = 0; i < order.size(); ++i) {
            auto* value = static_cast<engine::Integer*>(dict->objectForKey(order[i]));
            if (i % 2 == 0) {
                EXPECT_EQ(value, nullptr) << order[i];
            } else {
                ASSERT_NE(value, nullptr) << order[i];
                EXPECT_EQ(value->getValue(), i == 11 ? -1 : static_cast<int>(i)) << order[i];
            }
        }
        // Neither key was ever set; the remainders end at 599.
        EXPECT_EQ(dict->objectForKey("600"), nullptr);
        EXPECT_EQ(dict->objectForKey(""), nullptr);
        // Down to a few keys and up again.
        for (std::size_t i = 1; i + 8 < kept.size(); ++i)
            dict->removeObjectForKey(kept[i]);
        dict->setObject(engine::Integer::create(5), "new");
        // Of the 300 kept keys the loop removes positions 1 to 291. The first and the last eight
        // stay, and "new" makes ten.
        EXPECT_EQ(dict->count(), 10u);
        EXPECT_EQ(dict->allKeys().front(), kept[0]);
        EXPECT_EQ(dict->allKeys().back(), "new");
        // The last kept key is order[599], which was stored with the value 599.
        EXPECT_EQ(static_cast<engine::Integer*>(dict->objectForKey(kept.back()))->getValue(), 599);
    }
}

TEST_F(ContainersTest, ContainersHoldOneReferencePerElement) {
    auto* text = engine::String::create("12abc");
    auto* array = engine::Array::create();
    auto* dict = engine::Dictionary::create();
    array->addObject(text);
    array->addObject(text);
    dict->setObject(text, "k");
    EXPECT_EQ(text->getReferenceCount(), 4u);  // pool + two array slots + dictionary
    // Takes out one of the two equal entries, not both, so one reference goes: 4 becomes 3.
    array->removeObject(text);
    EXPECT_EQ(array->count(), 1u);
    EXPECT_EQ(text->getReferenceCount(), 3u);
    dict->setObject(text, "k");  // replacing with itself keeps the count
    EXPECT_EQ(text->getReferenceCount(), 3u);
    // Setting null removes the key. The text lives on through the pool and the array, so it can
    // still be read below.
    dict->setObject(nullptr, "k");
    EXPECT_FALSE(dict->hasKey("k"));
    EXPECT_EQ(text->intValue(), 12);
}

// The array goes from [a] to [b, a] to [b, a, c]. Replacing place 0 gives [a, a, c], and dropping
// the last leaves [a, a]. Reading past the end gives null, and removing there changes nothing.
TEST_F(ContainersTest, ArrayIndexOperationsStayInRange) {
    auto* array = engine::Array::createWithCapacity(4);
    auto* a = engine::Integer::create(1);
    auto* b = engine::Integer::create(2);
    auto* c = engine::Integer::create(3);
    array->addObject(a);
    array->insertObject(b, 0);
    array->insertObject(c, 99);  // clamped to the end
    EXPECT_EQ(array->objectAtIndex(0), b);
    EXPECT_EQ(array->lastObject(), c);
    EXPECT_EQ(array->objectAtIndex(3), nullptr);
    EXPECT_EQ(array->indexOfObject(a), 1u);
    array->removeObjectAtIndex(7);  // out of range: nothing
    array->replaceObjectAtIndex(0, a);
    EXPECT_EQ(array->indexOfObject(b), engine::Array::npos);
    array->removeLastObject();
    EXPECT_EQ(array->count(), 2u);
}

// Parsing stops at the first character that is no part of the number. Text without a number gives
// 0, and a value too large for an int gives the largest int.
TEST_F(ContainersTest, StringNumbersClampAndDefaultToZero) {
    EXPECT_EQ(engine::String::create("")->intValue(), 0);
    EXPECT_EQ(engine::String::create("-42x")->intValue(), -42);
    EXPECT_EQ(engine::String::create("99999999999")->intValue(), 2147483647);
    EXPECT_DOUBLE_EQ(engine::String::create("2.5")->doubleValue(), 2.5);
}

}  // namespace
