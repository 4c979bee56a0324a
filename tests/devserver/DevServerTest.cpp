#include "devserver/DevServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/devserver/ClientHelpers.h"
#include "tests/support/ScratchFolder.h"

namespace devserver {
namespace {

TEST(DevServerOptionsTest, ReadsTheCommandLine) {
    std::string error;
    auto options = DevServerOptions::parse(
        {"--content", "out/content", "--game-port", "0", "--chat-port", "8123"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->contentDir, "out/content");
    EXPECT_EQ(options->contentPort, 0);
    EXPECT_EQ(options->chatPort, 8123);

    const std::vector<std::vector<std::string>> bad = {{},
                                                       {"--content"},
                                                       {"--game-port", "1"},
                                                       {"--content", "d", "--game-port", "70000"},
                                                       {"--content", "d", "--chat-port", "-1"},
                                                       {"--content", "d", "--verbose", "1"}};
    for (const auto& args : bad) {
        EXPECT_FALSE(DevServerOptions::parse(args, error));
        EXPECT_FALSE(error.empty());
    }
}

class DevServerTest : public testing::ClientTest {};

TEST_F(DevServerTest, ServesTheFolderAndDescribesItsPorts) {
    testsupport::ScratchFolder scratch;
    const std::filesystem::path root = scratch.path();
    std::ofstream(root / "servers.plist") << "<plist/>";
    {
        DevServer servers(DevServerOptions{root.string(), 0, 0, 0});
        std::string text = servers.describe();
        std::smatch match;
        ASSERT_TRUE(
            std::regex_match(text, match,
                             std::regex("content http://127\\.0\\.0\\.1:(\\d+)/\n"
                                        "game http://127\\.0\\.0\\.1:(\\d+)/ ws://127\\.0\\.0\\.1:(\\d+)/\n"
                                        "chat http://127\\.0\\.0\\.1:(\\d+)/\n")))
            << text;
        EXPECT_EQ(std::stoi(match[1]), servers.content().port());
        EXPECT_EQ(match[2], match[3]);
        auto plist = testing::get("http://127.0.0.1:" + match[1].str() + "/servers.plist");
        EXPECT_EQ(plist.body, "<plist/>");
    }
}

}  // namespace
}  // namespace devserver
