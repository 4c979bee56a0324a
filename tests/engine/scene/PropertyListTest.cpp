/*
 * Checks that property list XML becomes a tree of dictionaries, arrays and strings, and that bad
 * input yields null with an error text. The parsed objects are autoreleased, so the fixture drains
 * the pool after each test and no result may be used beyond its own test.
 */
#include "engine/scene/PropertyList.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

namespace engine {
namespace {

class PropertyListTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

TEST_F(PropertyListTest, ReadsNestedValuesInKeyOrder) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>zeta</key><string>last</string>
  <key>timeout</key><integer>30</integer>
  <key>gameserver</key><array><dict><key>id</key><string>1</string><key>open</key><true/></dict></array>
  <key>ratio</key><real>0.5</real>
</dict></plist>)";
    std::string error;
    Dictionary* dict = PropertyList::dictionaryWithContents(xml, &error);
    ASSERT_NE(dict, nullptr) << error;
    // The keys come back in document order, not sorted: zeta stays first.
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"zeta", "timeout", "gameserver", "ratio"}));
    // Numbers are kept as String objects and converted on request, so the cast to String holds for
    // an integer element too.
    EXPECT_EQ(static_cast<String*>(dict->objectForKey("timeout"))->intValue(), 30);
    auto* servers = dynamic_cast<Array*>(dict->objectForKey("gameserver"));
    ASSERT_NE(servers, nullptr);
    auto* server = dynamic_cast<Dictionary*>(servers->objectAtIndex(0));
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(PropertyList::boolValue(server->objectForKey("open")));
    // An absent key reads as false, so callers need no check before asking.
    EXPECT_FALSE(PropertyList::boolValue(server->objectForKey("missing")));
}

TEST_F(PropertyListTest, RefusesMalformedLists) {
    std::string deep = "<plist>";
    // The bounds are inclusive: i runs from 0 to kMaxDepth + 1, which nests kMaxDepth + 2 arrays
    // and passes the limit.
    for (int i = 0; i <= PropertyList::kMaxDepth + 1; ++i)
        deep += "<array>";
    for (int i = 0; i <= PropertyList::kMaxDepth + 1; ++i)
        deep += "</array>";
    deep += "</plist>";
    const std::string cases[] = {
        "<plist><dict><key>a</key>",                        // not well-formed
        "<dict/>",                                          // no plist element
        "<plist></plist>",                                  // empty
        "<plist><dict><key>a</key></dict></plist>",         // key without value
        "<plist><dict><string>x</string></dict></plist>",   // value without key
        "<plist><dict><key>a</key><blob/></dict></plist>",  // unknown element
        deep,
    };
    for (const std::string& xml : cases) {
        std::string error;
        EXPECT_EQ(PropertyList::parse(xml, &error), nullptr) << xml;
        EXPECT_FALSE(error.empty());
    }
    // This list is valid, but its root is an array, so it can't be returned as a dictionary. The
    // error argument may be left out.
    EXPECT_EQ(PropertyList::dictionaryWithContents("<plist><array/></plist>"), nullptr);
}

}  // namespace
}  // namespace engine
