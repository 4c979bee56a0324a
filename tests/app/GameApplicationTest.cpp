/*
 * Launches the real GameApplication under different environment settings and checks the outcome: a
 * refused launch, a moved save folder with its own record key, and a quit request. Settings are
 * put into the environment before the launch, which reads them.
 */
#include "app/GameApplication.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "net/codec/CipherKeys.h"
#include "net/codec/Xxtea.h"
#include "platform/GameSettings.h"
#include "state/GameData.h"
#include "tests/app/ShellFixture.h"

namespace {

class GameApplicationTest : public ShellFixture {
protected:
    // The environment and the shared cipher keys belong to the process, not to the fixture; left
    // set, they would leak into later tests.
    void TearDown() override {
        unsetenv("FARM_RECORD_KEY");
        unsetenv("FARM_SAVE_DIR");
        mox::CipherKeys::shared().resetToDefaults();
        ShellFixture::TearDown();
    }
};

TEST_F(GameApplicationTest, AMalformedKeySettingStopsTheLaunch) {
    setenv("FARM_RECORD_KEY", "not-a-key", 1);
    GameApplication app(0, nullptr);
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    // The refused setting must not half apply: the default key is still in force.
    EXPECT_EQ(mox::CipherKeys::shared().getRecordKey(), mox::CipherKeys::kDefaultRecordKey);
}

TEST_F(GameApplicationTest, TheRecordKeyAndSaveFolderAreSettings) {
    setenv("FARM_RECORD_KEY", "00112233445566778899aabbccddeeff", 1);
    setenv("FARM_SAVE_DIR", (writablePath() + "elsewhere").c_str(), 1);
    GameApplication app(0, nullptr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    std::string folder = writablePath() + "elsewhere/" + GAME_SAVE_PATH;
    EXPECT_EQ(GameData::getInstance()->getSavePath(), folder);

    GameData::getInstance()->savePlayerAccountInfo("uuid-3", "s1", "pw");
    std::ifstream in(folder + "/" + playerInfoSaveFile, std::ios::binary);
    std::string stored(std::istreambuf_iterator<char>(in), {});
    // Deciphering works in place, so the default key is tried on a copy. The id must stay hidden
    // there and appear once beta1 deciphers the original bytes with the configured key.
    std::string withDefault = stored;
    mox::xxtea(withDefault.data(), static_cast<int>(withDefault.size()), false,
               mox::CipherKeys::kDefaultRecordKey);
    EXPECT_EQ(withDefault.find("uuid-3"), std::string::npos);
    beta1(stored.data(), static_cast<int>(stored.size()), false);
    EXPECT_NE(stored.find("uuid-3"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(GameApplicationTest, QuittingOnTheDesktopEndsTheDirector) {
    javaside::JavaHelper::setCurrent(nullptr);  // the desktop Java side instead of the recorder
    GameApplication app(0, nullptr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The launch has to come first, and no frame runs between the post and the check.
    engine::NotificationCenter::getInstance()->postNotification("QUIT_GAME");
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

}  // namespace
