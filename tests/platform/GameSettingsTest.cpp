/*
 * Pins down which source of a setting wins. A new object carries the defaults, loadFromEnvironment
 * replaces those whose variable is set, and applyArguments, called last, replaces them again.
 * Variables belong to the whole process, so each test removes its own as soon as they have been
 * read, to keep them from reaching the next test.
 */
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
    setenv("FARM_RESOURCE_DIR", "/tmp/env-packaged", 1);
    settings.loadFromEnvironment();
    unsetenv("FARM_SAVE_DIR");
    unsetenv("FARM_SERVER_LIST_URL");
    unsetenv("FARM_RESOURCE_DIR");
    EXPECT_EQ(settings.saveBase, "/tmp/env-save");
    EXPECT_EQ(settings.serverListUrl, "http://127.0.0.1:1/list.plist");
    EXPECT_EQ(settings.resourceRoot, "/tmp/env-packaged");

    // Nine entries, of which the last names an option without its value. The array has no null at
    // its end, so the count alone keeps the parser from reading a tenth, and the save folder given
    // earlier must stay. "--headless" takes no value; if it did, it would swallow the first
    // "--save-dir".
    const char* argv[] = {"farm",          "--headless",    "--save-dir",
                          "/tmp/arg-save", "--server-list", "http://127.0.0.1:2/list.plist",
                          "--resources",   "/tmp/packaged", "--save-dir"};
    settings.applyArguments(9, argv);
    EXPECT_EQ(settings.saveBase, "/tmp/arg-save");
    EXPECT_EQ(settings.serverListUrl, "http://127.0.0.1:2/list.plist");
    EXPECT_EQ(settings.resourceRoot, "/tmp/packaged");
}

// The store key is a setting of its own, by default the loopback store's.
TEST(GameSettingsTest, StoreKeyDefaultsToTheLoopbackStoresAndComesFromTheEnvironment) {
    GameSettings settings;
    EXPECT_EQ(settings.storePublicKey, javaside::kLoopbackStorePublicKey);
    EXPECT_EQ(settings.storePublicKey.size(), 392u);
    // The text is taken as it stands: these 12 characters replace the default of 392, with no
    // check of length or form at this point.
    setenv("FARM_STORE_KEY", "MIIBIjANBgkq", 1);
    settings.loadFromEnvironment();
    unsetenv("FARM_STORE_KEY");
    EXPECT_EQ(settings.storePublicKey, "MIIBIjANBgkq");
}

}  // namespace

namespace {

TEST(GameSettingsTest, DeveloperTestSceneFlagAndItsServer) {
    GameSettings settings;
    EXPECT_FALSE(settings.devTestScene);
    EXPECT_EQ(settings.devSocketUrl, DEV_SOCKET_URL);
    setenv("FARM_DEV_SOCKET_URL", "ws://127.0.0.1:3/", 1);
    settings.loadFromEnvironment();
    unsetenv("FARM_DEV_SOCKET_URL");
    EXPECT_EQ(settings.devSocketUrl, "ws://127.0.0.1:3/");

    // The flag takes no value, even as the last argument; a value-taking option without one is left.
    const char* argv[] = {"farm", "--dev-socket", "ws://127.0.0.1:4/", "--dev-test-scene"};
    settings.applyArguments(4, argv);
    EXPECT_TRUE(settings.devTestScene);
    EXPECT_EQ(settings.devSocketUrl, "ws://127.0.0.1:4/");
    const char* dangling[] = {"farm", "--dev-socket"};
    settings.applyArguments(2, dangling);
    EXPECT_EQ(settings.devSocketUrl, "ws://127.0.0.1:4/");
}

}  // namespace

namespace {

// The flag can only switch pages off: it wins over a "1" in the environment, and leaving it out
// keeps whatever the environment said. A variable that is not set counts as on.
TEST(GameSettingsTest, TexturePagesAreOnUnlessTheEnvironmentOrTheFlagTurnsThemOff) {
    struct Case {
        const char* environment;  // null: unset
        bool flag;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, false, true}, {"1", false, true}, {"0", false, false},
        {nullptr, true, false}, {"1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.environment ? c.environment : "unset") << " " << c.flag);
        // New settings for each row, since a page switch turned off by one row would otherwise
        // carry over.
        GameSettings settings;
        if (c.environment)
            setenv("FARM_TEXTURE_PAGES", c.environment, 1);
        settings.loadFromEnvironment();
        unsetenv("FARM_TEXTURE_PAGES");
        const char* argv[] = {"farm", GameSettings::kNoTexturePagesFlag};
        // The flag is in the array either way; a count of 1 hides it, because only the program
        // name is then looked at.
        settings.applyArguments(c.flag ? 2 : 1, argv);
        EXPECT_EQ(settings.texturePages, c.expected);
    }
}

}  // namespace
