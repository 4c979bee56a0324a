/*
 * Checks that parseJson and readJsonFile answer bad input with false and a message, and good input
 * with true and no message.
 */
#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

TEST(JsonReaderTest, NestingBeyondTheReadersLimitIsAnErrorNotAnAbort) {
    struct Case {
        std::string text;
        bool reads;
    };
    // The braces balance: 3000 objects open, each as the value of "a" in the one before, and 3000
    // close after the innermost 1. The text is valid JSON, so only its depth can make it fail.
    std::string deepObject;
    for (int i = 0; i < 3000; ++i)
        deepObject += "{\"a\":";
    deepObject += "1" + std::string(3000, '}');
    const Case cases[] = {
        {R"({"rows": [[1, {"a": null}]], "t": "x" /* a note */})", true},
        {std::string(5000, '[') + std::string(5000, ']'), false},
        {deepObject, false},
        {R"({"rows": [1, 2})", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Json::Value value;
        std::string error;
        EXPECT_EQ(parseJson(c.text, value, &error), c.reads) << c.text.substr(0, 40);
        EXPECT_EQ(error.empty(), c.reads) << error;
    }
}

TEST(JsonReaderTest, FilesAreReadThroughTheCheckedReader) {
    testsupport::ScratchFolder scratch;
    Json::Value value;
    std::string error;
    // The reason is checked too, since a folder and a missing file must be told apart.
    EXPECT_FALSE(readJsonFile(scratch.path(), value, &error));  // a folder
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    EXPECT_FALSE(readJsonFile(scratch.file("missing.json"), value, &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
