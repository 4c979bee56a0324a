/*
 * Covers the development server as a whole: reading its command line, then starting content, game
 * and chat servers together from one set of options. The started servers are asked for their own
 * addresses and the tests compare these with the text and the server list they publish. State that
 * should survive a restart, or repeat across runs, is checked by destroying one DevServer and
 * building another from the same options.
 */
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
        {"--content", "out/content", "--game-port", "0", "--chat-port", "8123", "--accounts", "a.json"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->contentDir, "out/content");
    // The content port was not given, so this is its default. Port 0 asks for any free port.
    EXPECT_EQ(options->contentPort, 0);
    EXPECT_EQ(options->chatPort, 8123);
    EXPECT_EQ(options->accountsFile, "a.json");

    // Without the options the clock stays unset and the ids stay empty, which means nothing is
    // pinned.
    EXPECT_FALSE(options->fixedClock);
    EXPECT_TRUE(options->fixedAccountId.empty());
    options = DevServerOptions::parse({"--content", "c", "--fixed-clock", "1767225600", "--fixed-device-id",
                                       "demo-device", "--fixed-account-id", "uuid-demo"},
                                      error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->fixedClock, 1767225600.0);
    EXPECT_EQ(options->fixedDeviceId, "demo-device");
    EXPECT_EQ(options->fixedAccountId, "uuid-demo");

    // One mistake per row: no content folder, an option without its value, a port without the
    // folder, ports outside 0 to 65535, an unknown option, clocks that are not a finite
    // non-negative number, an account id with a comma, and an empty device id.
    const std::vector<std::vector<std::string>> bad = {{},
                                                       {"--content"},
                                                       {"--game-port", "1"},
                                                       {"--content", "d", "--game-port", "70000"},
                                                       {"--content", "d", "--chat-port", "-1"},
                                                       {"--content", "d", "--verbose", "1"},
                                                       {"--content", "d", "--fixed-clock", "soon"},
                                                       {"--content", "d", "--fixed-clock", "-5"},
                                                       {"--content", "d", "--fixed-clock", "inf"},
                                                       {"--content", "d", "--fixed-account-id", "a,b"},
                                                       {"--content", "d", "--fixed-device-id", ""}};
    for (const auto& args : bad) {
        EXPECT_FALSE(DevServerOptions::parse(args, error));
        // A refusal has to come with a message for the user.
        EXPECT_FALSE(error.empty());
    }
}

class DevServerTest : public testing::ClientTest {
protected:
    // Any free ports, the given folder and accounts file.
    static DevServerOptions optionsFor(const std::string& contentDir, const std::string& accountsFile = {}) {
        // Ports are left at their defaults, so that suites running side by side do not compete for
        // a fixed number.
        DevServerOptions options;
        options.contentDir = contentDir;
        options.accountsFile = accountsFile;
        return options;
    }
};

TEST_F(DevServerTest, ServesTheFolderAndDescribesItsPorts) {
    testsupport::ScratchFolder scratch;
    const std::filesystem::path root = scratch.path();
    std::ofstream(root / "servers.plist") << "<plist/>";
    {
        DevServer servers(optionsFor(root.string()));
        std::string text = servers.describe();
        std::smatch match;
        // The whole text has to match, line breaks included. The groups capture the four printed
        // ports: content, game over HTTP, game over WebSocket, and chat.
        ASSERT_TRUE(
            std::regex_match(text, match,
                             std::regex("content http://127\\.0\\.0\\.1:(\\d+)/\n"
                                        "game http://127\\.0\\.0\\.1:(\\d+)/ ws://127\\.0\\.0\\.1:(\\d+)/\n"
                                        "chat http://127\\.0\\.0\\.1:(\\d+)/\n")))
            << text;
        EXPECT_EQ(std::stoi(match[1]), servers.content().port());
        // HTTP and WebSocket traffic of the game share one port.
        EXPECT_EQ(match[2], match[3]);
        // Uses the port from the printed text, which proves that the address shown to the user
        // really serves the folder.
        auto plist = testing::get("http://127.0.0.1:" + match[1].str() + "/servers.plist");
        EXPECT_EQ(plist.body, "<plist/>");
    }
}

TEST_F(DevServerTest, ServesAServerListOfItsOwnPortsAndKeepsItsAccounts) {
    testsupport::ScratchFolder scratch;
    const std::filesystem::path root = scratch.path();
    const std::string accounts = (root / "accounts.json").string();
    std::string password;
    {
        DevServer servers(optionsFor(root.string(), accounts));
        // The list is answered at this address although the test puts no such file into the
        // folder.
        EXPECT_EQ(servers.serverListUrl(), servers.content().url() + "/serverlist.plist");
        auto list = testing::get(servers.serverListUrl());
        ASSERT_EQ(list.code, 200);
        EXPECT_EQ(list.body, servers.serverList());
        const std::string game = "<key>url</key><string>" + servers.game().url() + "/</string>";
        EXPECT_NE(list.body.find("<key>cdnurl</key><string>" + servers.content().url() + "/</string>"),
                  std::string::npos);
        std::size_t entries = 0;
        // Counts the entries that point at this game server; the search resumes one character past
        // each hit until nothing is found.
        for (std::size_t at = list.body.find(game); at != std::string::npos;
             at = list.body.find(game, at + 1))
            ++entries;
        EXPECT_EQ(entries, 3u);
        // The chat address has no trailing "/": the client adds one before the room.
        EXPECT_NE(list.body.find("<key>chaturl</key><string>" + servers.chat().url() + "</string>"),
                  std::string::npos);
        // The three entries differ in status, so a client can be shown each of the values 0, 1 and
        // 2.
        for (const char* status : {"<integer>1</integer>", "<integer>2</integer>", "<integer>0</integer>"})
            EXPECT_NE(list.body.find("<key>status</key>" + std::string(status)), std::string::npos);
        // The account made here has to reach the accounts file before the block ends and this
        // DevServer is destroyed, since the next one knows it only from there.
        servers.accounts().create("device", 0, {}, password);
    }
    // A separate instance on the same file: one player proves that the account was read back.
    DevServer again(optionsFor(root.string(), accounts));
    EXPECT_EQ(again.accounts().players().size(), 1u);
}

// Two servers started with the same fixed clock and ids answer a new guest alike: the same server
// time, account id, name and recorded device; only the password is fresh.
TEST_F(DevServerTest, FixedClockAndIdsRepeatFromRunToRun) {
    testsupport::ScratchFolder scratch;
    // No accounts file is given, so each run starts without players and numbers its guests from
    // 001 again.
    DevServerOptions options = optionsFor(scratch.path());
    options.fixedClock = 1767225600;
    options.fixedDeviceId = "demo-device";
    options.fixedAccountId = "uuid-demo";
    std::vector<AccountStore::Account> made;
    for (int run = 0; run < 2; ++run) {
        DevServer servers(options);
        EXPECT_EQ(servers.channel().serverTime(), 1767225600.0);
        std::string password;
        // The device id passed in is overridden by the fixed one, as the check on deviceId below
        // shows.
        made.push_back(servers.accounts().create("sent-by-the-game", 0, {}, password));
        AccountStore::Account second = servers.accounts().create("sent-by-the-game", 0, {}, password);
        // Only the first guest gets the fixed id as it stands. Later ones get a counter appended,
        // here -2, so ids stay unique within a run.
        EXPECT_EQ(second.uuid, "uuid-demo-2");
        EXPECT_EQ(second.name, "guest002");
    }
    EXPECT_EQ(made[0].uuid, "uuid-demo");
    EXPECT_EQ(made[0].name, "guest001");
    EXPECT_EQ(made[0].deviceId, "demo-device");
    EXPECT_EQ(made[1].uuid, made[0].uuid);
    EXPECT_EQ(made[1].name, made[0].name);
    // Each guest gets a new password even with everything else pinned, so the digests have to
    // differ.
    EXPECT_NE(made[1].passwordDigest, made[0].passwordDigest);
}

}  // namespace
}  // namespace devserver
