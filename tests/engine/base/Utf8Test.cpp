#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Utf8Test, WellFormedTextsOnly) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xe5\x86\x9c\xe5\x9c\xba", true},  // two CJK characters
        {"\xf0\x9f\x8c\xbd", true},          // U+1F33D
        {std::string("a\0b", 3), true},
        {"\x8a", false},              // a continuation byte alone
        {"gu\xe5\x86", false},        // cut off
        {"\xc0\xaf", false},          // overlong "/"
        {"\xe0\x80\xaf", false},      // overlong three bytes
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xe5\x41\x9c", false},      // not a continuation
        {"\xff", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << ::testing::PrintToString(c.text);
}

}  // namespace
}  // namespace engine
