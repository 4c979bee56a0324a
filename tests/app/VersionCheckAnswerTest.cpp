/*
 * Feeds literal JSON bodies to VersionCheckAnswer::parse and checks what it reads, first the flags
 * and result over a table of cases, then the member values of well-formed answers.
 */
#include "app/VersionCheckAnswer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AnswerCase {
    const char* body;
    bool isObject;
    // Expected as -1 when the body gives no numeric result: the string in {"result":"1"} counts
    // the same as the missing member in {}.
    int result;
    // Takes more than result 1: a version of 99999999999, too big for a 32-bit int, or a serverUrl
    // of 7 leaves the answer not ready.
    bool ready;
};

TEST(VersionCheckAnswerTest, ReadsTheResultAndOnlyMembersOfTheirOwnType) {
    const AnswerCase cases[] = {
        {R"({"result":1,"gameConfigVersion":3,"serverUrl":"ws://h/"})", true, 1, true},
        {R"({"result":1,"gameConfigVersion":"3","serverUrl":"ws://h/"})", true, 1, false},
        {R"({"result":1,"gameConfigVersion":3})", true, 1, false},
        {R"({"result":1,"gameConfigVersion":3,"serverUrl":7})", true, 1, false},
        {R"({"result":1,"gameConfigVersion":99999999999,"serverUrl":"ws://h/"})", true, 1, false},
        {R"({"result":"1"})", true, -1, false},
        {R"({"result":0,"downloadUrl":"http://store/"})", true, 0, false},
        {R"({})", true, -1, false},
        {R"([1,2])", false, -1, false},
        {"not json", false, -1, false},
        {"", false, -1, false},
    };
    for (const AnswerCase& c : cases) {
        VersionCheckAnswer answer = VersionCheckAnswer::parse(c.body);
        EXPECT_EQ(answer.isObject, c.isObject) << c.body;
        EXPECT_EQ(answer.result, c.result) << c.body;
        EXPECT_EQ(answer.isReady(), c.ready) << c.body;
        // An error text is required only where no object was read, as for [1,2] or the empty body.
        if (!c.isObject) {
            EXPECT_FALSE(answer.error.empty()) << c.body;
        }
    }
    VersionCheckAnswer ready =
        VersionCheckAnswer::parse(R"({"result":1,"gameConfigVersion":3,"serverUrl":"ws://h/"})");
    EXPECT_EQ(ready.gameConfigVersion, 3);
    EXPECT_EQ(ready.serverUrl, "ws://h/");
    EXPECT_EQ(VersionCheckAnswer::parse(R"({"result":2,"remainMessage":"noon"})").remainMessage, "noon");
    EXPECT_EQ(VersionCheckAnswer::parse(R"({"result":3,"downloadUrl":"http://x"})").downloadUrl, "http://x");
}

}  // namespace
