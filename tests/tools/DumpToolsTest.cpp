// The developer tools as a person runs them: bad arguments and bad files end in a message and a
// failure status, never in an abort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ani/AniWriter.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ToolRun.h"

namespace {

using testsupport::runTool;
using testsupport::ToolRun;

std::string tool(const char* name) {
    return std::string(FARM_BINARY_DIR) + "/tools/" + name;
}

// Each test gets its own fixture object and so its own scratch folder, removed when the test ends.
class DumpToolsTest : public ::testing::Test {
protected:
    testsupport::ScratchFolder scratch;
};

TEST_F(DumpToolsTest, AmfDumpRefusesALineCountThatIsNotANumber) {
    ani::writeFile(scratch.file("packet.amf"), {0x00, 0x03, 0x00, 0x00, 0x00, 0x00});
    // "12abc" begins with a valid number, so a parser that stops at the first wrong character
    // would let it through. Zero, a negative count and an empty word are refused too.
    for (const char* count : {"abc", "12abc", "-3", "0", ""}) {
        ToolRun run = runTool(tool("farm-amf-dump"), {"--max-lines", count, scratch.file("packet.amf")});
        EXPECT_EQ(run.status, 2) << count << ": " << run.output;
        EXPECT_NE(run.output.find("--max-lines wants a whole number"), std::string::npos) << run.output;
    }
    // The same file with a valid count succeeds, which shows that the refusals above came from the
    // count and not from the packet.
    ToolRun run = runTool(tool("farm-amf-dump"), {"--max-lines", "5", scratch.file("packet.amf")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("version 3"), std::string::npos) << run.output;
}

TEST_F(DumpToolsTest, AFolderInPlaceOfTheFileIsReportedNotThrown) {
    // Bad input ends with status 1, while the bad argument above ends with status 2.
    for (const char* name : {"farm-amf-dump", "farm-ani-dump", "farm-dump-config-package", "farm-ppf-dump"}) {
        ToolRun run = runTool(tool(name), {scratch.path()});
        EXPECT_EQ(run.status, 1) << name << ": " << run.output;
        EXPECT_NE(run.output.find("is a folder"), std::string::npos) << name << ": " << run.output;
    }
}

TEST_F(DumpToolsTest, AniRenderNamesTheFramesItCouldNotWrite) {
    ani::Movie movie;
    ani::Clip clip;
    clip.name = "walk";
    // Three frames of one quad each; the tool's messages number them from 0.
    for (int i = 0; i < 3; ++i)
        clip.frames.push_back({ani::Quad::rect(0, 0, 8, 8)});
    movie.clips.push_back(clip);
    ASSERT_TRUE(ani::writeFile(scratch.file("walk.ani"), ani::writeAni(movie)));

    // The folder "missing" is never created, so no frame can be written: the tool must count the
    // failures, name each frame and end with status 1.
    ToolRun run =
        runTool(tool("farm-ani-render"), {scratch.file("walk.ani"), "walk", scratch.file("missing")});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("0 of 3 frames of walk written"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frames 0, 1, 2 of walk could not be written"), std::string::npos)
        << run.output;

    // The scratch folder exists, so the same movie and clip now give all three frames.
    run = runTool(tool("farm-ani-render"), {scratch.file("walk.ani"), "walk", scratch.path()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("3 of 3 frames of walk written"), std::string::npos) << run.output;
}

}  // namespace
