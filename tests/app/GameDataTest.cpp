/*
 * Exercises GameData against a temporary save folder and a recorded Java side: paths and language,
 * server addresses, the enciphered account record with its fallback, the device id, random ranges
 * and the server clock. The account tests go through the real file, reading and damaging its bytes
 * directly, and compare the result with what UserDefault mirrors.
 */
#include "app/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DialogManager.h"
#include "app/GameSettings.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "net/codec/Xxtea.h"
#include "platform/I18nLocal.h"
#include "tests/app/ShellFixture.h"

namespace {

class GameDataTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Run before each test, since the save folder and language that the tests rely on are set
        // up here.
        data()->initGameInfo();
    }
    GameData* data() { return GameData::getInstance(); }

    // A missing file reads as an empty string, the same as an empty one.
    std::string readSaved(const std::string& name) {
        std::ifstream in(savePath() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Opening for output truncates, so the given bytes become the whole file.
    void writeSaved(const std::string& name, const std::string& bytes) {
        std::ofstream(savePath() + "/" + name, std::ios::binary) << bytes;
    }
};

TEST_F(GameDataTest, SaveFolderSearchPathAndLanguage) {
    EXPECT_EQ(data()->getSavePath(), savePath());
    EXPECT_TRUE(std::filesystem::exists(savePath() + "/var/.nomedia"));
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{savePath() + "/"}));
    EXPECT_EQ(GameData::getI18File(), "en/var/i18/Localizable.strings");
    EXPECT_EQ(GameData::getMD5File(), "md5_en.txt");
    EXPECT_EQ(LABEL_FNT_FILE, "fnt/labelFnt_Hant.fnt");

    // Only a stored 1 gives index 1 here; 2, 7 and -1 fall back to 0. The last round stores -1,
    // which is why the strings file below is the English one again.
    for (auto [stored, index] : {std::pair{1, 1}, {2, 0}, {7, 0}, {-1, 0}}) {
        engine::UserDefault::getInstance()->setIntegerForKey("PLAYER_CURRENT_LANGUAGE", stored);
        data()->initGameInfo();
        EXPECT_EQ(data()->getLanguageIndex(), index) << stored;
    }
    EXPECT_EQ(GameData::getI18File(), "en/var/i18/Localizable.strings");
}

TEST_F(GameDataTest, ServerListAndServerChoice) {
    engine::Dictionary* list = engine::Dictionary::create();
    list->setObject(engine::String::create("http://127.0.0.1:9/cdn/"), "cdnurl");
    list->setObject(engine::String::create("0"), "timeout");
    list->setObject(engine::String::create("help.html"), "helpAndSupportUrl");
    list->setObject(engine::String::create("privacy.html"), "privacyPolicyUrl");
    engine::Dictionary* server = engine::Dictionary::create();
    server->setObject(engine::String::create("http://127.0.0.1:10/game"), "url");
    server->setObject(engine::String::create("http://127.0.0.1:11/chat"), "chaturl");
    server->setObject(engine::String::create("http://web/"), "webviewurl");

    // A null list must be tolerated and leave the object usable for the real one.
    data()->initWithDic(nullptr);
    data()->initWithDic(list);
    EXPECT_EQ(data()->cdnUrl, "http://127.0.0.1:9/cdn/");
    EXPECT_EQ(data()->socketTimeout, 0);  // 0 leaves it unchanged
    list->setObject(engine::String::create("20"), "timeout");
    data()->initWithDic(list);
    EXPECT_EQ(data()->socketTimeout, 20);

    data()->initWithServerSelect(server);
    EXPECT_EQ(data()->gameServerUrl, "http://127.0.0.1:10/game");
    EXPECT_EQ(data()->chatUrl, "http://127.0.0.1:11/chat");
    EXPECT_EQ(data()->helpUrl, "http://web/en/help.html");
    EXPECT_EQ(data()->privacyUrl, "http://web/en/privacy.html");
    EXPECT_EQ(data()->newsUrl, "http://web/en/");
}

TEST_F(GameDataTest, AccountRecordIsEncipheredJsonAndReadsBack) {
    data()->savePlayerAccountInfo("uuid-7", "s2", "secret-pass");
    std::string stored = readSaved(playerInfoSaveFile);
    // XXTEA needs at least two 32-bit words, so a record of 8 bytes or less could not hold the
    // account.
    ASSERT_GT(stored.size(), 8u);
    EXPECT_EQ(stored.find("secret-pass"), std::string::npos);
    EXPECT_EQ(stored.find("PLAYER_UUID"), std::string::npos);
    beta1(stored.data(), static_cast<int>(stored.size()), false);
    // The text includes the JSON writer's spaces around the colon, so a change of its formatting
    // fails here too.
    EXPECT_NE(stored.find("\"PLAYER_SERVER_PASSWORD\" : \"secret-pass\""), std::string::npos);

    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    EXPECT_EQ(defaults->getStringForKey("PLAYER_UUID"), "uuid-7");
    EXPECT_EQ(defaults->getStringForKey("PLAYER_SERVER_KEY"), "s2");
    // The id and server key are mirrored in plain form; the password exists only in the enciphered
    // file.
    EXPECT_FALSE(defaults->hasKey("PLAYER_SERVER_PASSWORD"));

    std::string uuid, serverKey, password;
    data()->readPlayerAccountInfo(uuid, serverKey, password);
    EXPECT_EQ(uuid, "uuid-7");
    EXPECT_EQ(serverKey, "s2");
    EXPECT_EQ(password, "secret-pass");
}

TEST_F(GameDataTest, UnreadableRecordsFallBackToTheUserDefaultsAndStayOnDisk) {
    // This save also fills the user defaults, which every case below falls back to.
    data()->savePlayerAccountInfo("uuid-7", "s2", "secret-pass");
    std::string good = readSaved(playerInfoSaveFile);
    std::string plain = good;
    beta1(plain.data(), static_cast<int>(plain.size()), false);
    // Enciphered properly, so it deciphers to valid JSON and fails only on its empty id. The whole
    // record is then refused: its password "p" must not come through.
    std::string noId = "{\"PLAYER_UUID\": \"\", \"PLAYER_SERVER_PASSWORD\": \"p\"}";
    beta1(noId.data(), static_cast<int>(noId.size()), true);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"corrupt", std::string(good.size(), '\x5a')},
        {"not enciphered", plain},
        {"too short to decipher", "{}"},
        {"empty", ""},
        {"no account id", noId},
    };
    for (const Case& c : cases) {
        writeSaved(playerInfoSaveFile, c.bytes);
        // The "x" values prove that each output is overwritten, even when there is nothing to
        // return but an empty string.
        std::string uuid = "x", serverKey = "x", password = "x";
        data()->readPlayerAccountInfo(uuid, serverKey, password);
        EXPECT_EQ(uuid, "uuid-7") << c.name;  // the mirrored user defaults
        EXPECT_EQ(serverKey, "s2") << c.name;
        EXPECT_EQ(password, "") << c.name;  // never mirrored: the player logs in again
        EXPECT_EQ(readSaved(playerInfoSaveFile), c.bytes) << c.name;  // nothing is deleted
    }
    // With both the file and the mirrored id gone, no source is left and the id comes back empty.
    std::filesystem::remove(savePath() + "/" + playerInfoSaveFile);
    engine::UserDefault::getInstance()->deleteValueForKey("PLAYER_UUID");
    std::string uuid = "x", serverKey, password;
    data()->readPlayerAccountInfo(uuid, serverKey, password);
    EXPECT_EQ(uuid, "");
}

TEST_F(GameDataTest, DeviceIdIsCachedOrRememberedAsUnavailable) {
    // Android reports this fixed address in place of the real one, so it counts as no address at
    // all.
    java_.setAnswer(101, "02:00:00:00:00:00");
    EXPECT_EQ(data()->getDeviceID(), "");
    java_.setAnswer(101, "a4:5e:60:c1:22:33");
    EXPECT_EQ(data()->getDeviceID(), "");  // unavailable for this global state
    // Failure is remembered per GameData instance, so a valid address is picked up only after the
    // purge. The id found then is kept beyond the instance: the third address changes nothing.
    GameData::purgeGameState();
    std::string id = GameData::getInstance()->getDeviceID();
    // The id is 32 characters long, so it is not the raw address, which has 17.
    EXPECT_EQ(id.size(), 32u);
    java_.setAnswer(101, "00:11:22:33:44:55");
    EXPECT_EQ(GameData::getInstance()->getDeviceID(), id);  // the cache outlives a restart
}

TEST_F(GameDataTest, RandomValueRanges) {
    // The upper bound is exclusive, except that equal bounds return that value: (5, 5) gives 5,
    // while (0, 2) gives 0 or 1. The loop checks the limits, not that each value turns up.
    EXPECT_EQ(data()->randomValue(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        int v = data()->randomValue(0, 2);
        EXPECT_TRUE(v == 0 || v == 1);
        int w = data()->randomValue(20, 60);
        EXPECT_GE(w, 20);
        EXPECT_LT(w, 60);
    }
}

TEST_F(GameDataTest, ServerClockAddsTheOffset) {
    // The fixture's clock stands still at kWallStart, which allows exact comparison; 12.5 has an
    // exact float form, so the offset adds no rounding.
    EXPECT_DOUBLE_EQ(data()->secondNow(), kWallStart);
    data()->serverTimeOffset = 12.5f;
    EXPECT_DOUBLE_EQ(data()->secondNow(), kWallStart + 12.5);
}

}  // namespace
