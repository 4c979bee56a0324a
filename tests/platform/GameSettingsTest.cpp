#include "platform/GameSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

TEST(GameSettingsTest, CommandLineWinsOverTheEnvironment) {
    GameSettings settings;
    EXPECT_EQ(settings.saveFolderName, "harrowminttarnbeck_en");
    EXPECT_EQ(settings.serverListUrl, GAMEDEFINE_URL);
    EXPECT_TRUE(settings.saveBase.empty());

    setenv("FARM_SAVE_DIR", "/tmp/env-save", 1);
    setenv("FARM_SERVER_LIST_URL", "http://127.0.0.1:1/list.plist", 1);
    settings.loadFromEnvironment();
    unsetenv("FARM_SAVE_DIR");
    unsetenv("FARM_SERVER_LIST_URL");
    EXPECT_EQ(settings.saveBase, "/tmp/env-save");
    EXPECT_EQ(settings.serverListUrl, "http://127.0.0.1:1/list.plist");

    const char* argv[] = {"farm",          "--headless",    "--save-dir",
                          "/tmp/arg-save", "--server-list", "http://127.0.0.1:2/list.plist",
                          "--save-dir"};
    settings.applyArguments(7, argv);
    EXPECT_EQ(settings.saveBase, "/tmp/arg-save");
    EXPECT_EQ(settings.serverListUrl, "http://127.0.0.1:2/list.plist");
}

// The store key is a setting of its own, by default the loopback store's.
TEST(GameSettingsTest, StoreKeyDefaultsToTheLoopbackStoresAndComesFromTheEnvironment) {
    GameSettings settings;
    EXPECT_EQ(settings.storePublicKey, javaside::kLoopbackStorePublicKey);
    EXPECT_EQ(settings.storePublicKey.size(), 392u);
    setenv("FARM_STORE_KEY", "MIIBIjANBgkq", 1);
    settings.loadFromEnvironment();
    unsetenv("FARM_STORE_KEY");
    EXPECT_EQ(settings.storePublicKey, "MIIBIjANBgkq");
}

}  // namespace

namespace {

TEST(GameSettingsTest, DeveloperTestSceneFlagAndItsServerAndContent) {
    GameSettings settings;
    EXPECT_FALSE(settings.devTestScene);
    EXPECT_EQ(settings.devSocketUrl, DEV_SOCKET_URL);
    EXPECT_TRUE(settings.devContentDir.empty());
    setenv("FARM_DEV_SOCKET_URL", "ws://127.0.0.1:3/", 1);
    settings.loadFromEnvironment();
    unsetenv("FARM_DEV_SOCKET_URL");
    EXPECT_EQ(settings.devSocketUrl, "ws://127.0.0.1:3/");

    // The flag takes no value, even as the last argument; a value-taking option without one is left.
    const char* argv[] = {"farm",          "--dev-socket", "ws://127.0.0.1:4/",
                          "--dev-content", "/tmp/served",  "--dev-test-scene"};
    settings.applyArguments(6, argv);
    EXPECT_TRUE(settings.devTestScene);
    EXPECT_EQ(settings.devSocketUrl, "ws://127.0.0.1:4/");
    EXPECT_EQ(settings.devContentDir, "/tmp/served");
    const char* dangling[] = {"farm", "--dev-content"};
    settings.applyArguments(2, dangling);
    EXPECT_EQ(settings.devContentDir, "/tmp/served");
}

}  // namespace
