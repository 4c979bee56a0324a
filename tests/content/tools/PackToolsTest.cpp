// The content packers as the build runs them: a source they cannot read or an output they cannot
// write ends in a message and status 1, with everything they made freed (the leak checker is on).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FileUtils.h"
#include "model/GameConfig.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ToolRun.h"

namespace {

using testsupport::runTool;
using testsupport::ToolRun;

// The tools are started from the build tree, so they have to be built before these tests run.
std::string packer(const char* name) {
    return std::string(FARM_BINARY_DIR) + "/content/tools/" + name;
}

const std::string kSources = FARM_SOURCE_DIR "/content";
// Every bracket is closed, so the text is well-formed JSON and only its depth of 5000 arrays can
// be the reason for a refusal.
const std::string kDeepJson = std::string(5000, '[') + std::string(5000, ']');

class PackToolsTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeFile(scratch.file(name), text));
    }
    testsupport::ScratchFolder scratch;
};

TEST_F(PackToolsTest, AnOutputThatCannotBeWrittenFailsWithoutLeaking) {
    // With a regular file at "plain", the path "plain/out.amf" cannot be opened by any user, root
    // included, which a folder with its write permission removed would not ensure.
    write("plain", "a file where a folder is wanted");
    const std::string out = scratch.file("plain/out.amf");
    const ToolRun runs[] = {
        runTool(packer("farm-pack-tables"), {kSources + "/tables", out}),
        runTool(packer("farm-pack-player"), {kSources + "/players/new.json", out}),
    };
    for (const ToolRun& run : runs) {
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("cannot write"), std::string::npos) << run.output;
        // A leak report would be printed into the captured output, so its absence there shows that
        // the failing path released what it held.
        EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
    }
}

TEST_F(PackToolsTest, JsonNestedBeyondTheReadersLimitIsRefusedNotThrown) {
    write("deep.json", kDeepJson);
    ToolRun player =
        runTool(packer("farm-pack-player"), {scratch.file("deep.json"), scratch.file("out.amf")});
    EXPECT_EQ(player.status, 1) << player.output;
    EXPECT_NE(player.output.find("is not a player record"), std::string::npos) << player.output;

    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(scratch.file("tables")));
    // Only the first table gets a file and the folder holds none of the others, yet the message
    // has to be the parser's own about nesting, not one about a missing table.
    write(std::string("tables/") + GameConfig::tableNames()[0] + ".json", kDeepJson);
    ToolRun tables = runTool(packer("farm-pack-tables"), {scratch.file("tables"), scratch.file("out.amf")});
    EXPECT_EQ(tables.status, 1) << tables.output;
    EXPECT_NE(tables.output.find("stackLimit"), std::string::npos) << tables.output;
}

}  // namespace
