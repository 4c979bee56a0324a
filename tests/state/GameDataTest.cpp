/*
 * Drives the GameData singleton through its public calls and checks the results in the save
 * folder, the user defaults, the Java answers and the probe managers. The fixture runs
 * initGameInfo before every test body, and some tests run it again to make GameData re-read a
 * changed setting. Singletons, user defaults and the current config are process-wide state, so a
 * test puts its probes and the host player in place before the call that uses them. Expected
 * values come from the fixture's fixed clock, a twin random generator or literals.
 */
#include "state/GameData.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "app/PresentationWiring.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "model/CustomerRandom.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"
#include "platform/GameSettings.h"
#include "platform/I18nLocal.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/ShellProbes.h"
#include "ui/DialogManager.h"

namespace {

class GameDataTest : public ShellFixture {
protected:
    // The base fixture must come first, since initGameInfo works on the save folder and the clock
    // it prepares. A test that needs its own probe replaces the installed manager afterwards.
    void SetUp() override {
        ShellFixture::SetUp();
        installPresentation();  // the probes below are the window and dialog managers
        data()->initGameInfo();
    }
    GameData* data() { return GameData::getInstance(); }

    // A file that can't be opened reads as an empty string, so callers check the size or the
    // content before relying on it.
    std::string readSaved(const std::string& name) {
        std::ifstream in(savePath() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // bytes are on disk before the next read.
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

    // Stored 1 is kept as index 1, while 2, 7 and -1 all end up as index 0. The first entry names
    // std::pair so that the bare braces after it take the same type.
    for (auto [stored, index] : {std::pair{1, 1}, {2, 0}, {7, 0}, {-1, 0}}) {
        engine::UserDefault::getInstance()->setIntegerForKey("PLAYER_CURRENT_LANGUAGE", stored);
        // The language is read from the user defaults during initGameInfo, so each stored value
        // needs another run to take effect.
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

    // Null has to be accepted without harm, and the real list must still load afterwards.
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
    ASSERT_GT(stored.size(), 8u);
    EXPECT_EQ(stored.find("secret-pass"), std::string::npos);
    EXPECT_EQ(stored.find("PLAYER_UUID"), std::string::npos);
    // beta1 works in place and keeps the length; false deciphers and true enciphers.
    beta1(stored.data(), static_cast<int>(stored.size()), false);
    EXPECT_NE(stored.find("\"PLAYER_SERVER_PASSWORD\" : \"secret-pass\""), std::string::npos);

    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    EXPECT_EQ(defaults->getStringForKey("PLAYER_UUID"), "uuid-7");
    EXPECT_EQ(defaults->getStringForKey("PLAYER_SERVER_KEY"), "s2");
    // The id and the server key are mirrored in the user defaults, but the password lives in the
    // enciphered file alone.
    EXPECT_FALSE(defaults->hasKey("PLAYER_SERVER_PASSWORD"));

    std::string uuid, serverKey, password;
    data()->readPlayerAccountInfo(uuid, serverKey, password);
    EXPECT_EQ(uuid, "uuid-7");
    EXPECT_EQ(serverKey, "s2");
    EXPECT_EQ(password, "secret-pass");
}

// The good save at the start also fills the user defaults, and these supply the expected id and
// server key when the file is unusable.
TEST_F(GameDataTest, UnreadableRecordsFallBackToTheUserDefaultsAndStayOnDisk) {
    data()->savePlayerAccountInfo("uuid-7", "s2", "secret-pass");
    std::string good = readSaved(playerInfoSaveFile);
    std::string plain = good;
    beta1(plain.data(), static_cast<int>(plain.size()), false);
    // Deciphers and parses properly, yet its id is empty, so the record is rejected as a whole:
    // its password "p" must not come through.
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
        // The "x" values show that every output is overwritten, even where the result is an empty
        // password.
        std::string uuid = "x", serverKey = "x", password = "x";
        data()->readPlayerAccountInfo(uuid, serverKey, password);
        EXPECT_EQ(uuid, "uuid-7") << c.name;  // the mirrored user defaults
        EXPECT_EQ(serverKey, "s2") << c.name;
        EXPECT_EQ(password, "") << c.name;  // never mirrored: the player logs in again
        EXPECT_EQ(readSaved(playerInfoSaveFile), c.bytes) << c.name;  // nothing is deleted
    }
    // With both the file and the mirrored id gone there is nothing to fall back to, and the
    // caller's "x" must still be cleared.
    std::filesystem::remove(savePath() + "/" + playerInfoSaveFile);
    engine::UserDefault::getInstance()->deleteValueForKey("PLAYER_UUID");
    std::string uuid = "x", serverKey, password;
    data()->readPlayerAccountInfo(uuid, serverKey, password);
    EXPECT_EQ(uuid, "");
}

TEST_F(GameDataTest, DeviceIdIsCachedOrRememberedAsUnavailable) {
    // Android gives this constant address to apps that may not see the real one, so it counts as
    // having no id.
    java_.setAnswer(101, "02:00:00:00:00:00");
    EXPECT_EQ(data()->getDeviceID(), "");
    java_.setAnswer(101, "a4:5e:60:c1:22:33");
    EXPECT_EQ(data()->getDeviceID(), "");  // unavailable for this global state
    // Purging drops the remembered failure, so the new instance asks the Java side again.
    GameData::purgeGameState();
    std::string id = GameData::getInstance()->getDeviceID();
    // The address has 17 characters and the id 32, so the id is derived from it rather than
    // copied.
    EXPECT_EQ(id.size(), 32u);
    java_.setAnswer(101, "00:11:22:33:44:55");
    EXPECT_EQ(GameData::getInstance()->getDeviceID(), id);  // the cache outlives a restart
}

TEST_F(GameDataTest, RandomValueRanges) {
    // The shared generator seeded with the whole seconds of the server clock at the first draw.
    CustomerRandom expected(static_cast<std::uint32_t>(kWallStart));
    EXPECT_EQ(data()->randomValue(0, 100), expected.rand_int(0, 100));
    EXPECT_EQ(data()->randomValue(5, 5), 5);
    // The equal bounds above still consumed a draw, so the twin generator skips one too; otherwise
    // the next comparison would be a step out.
    expected.rand_int();
    // The widest ranges overflow nothing; a range given backwards counts up from its first bound.
    EXPECT_EQ(data()->randomValue(INT_MIN, INT_MAX), expected.rand_int(INT_MIN, INT_MAX));
    // The span is the distance between the bounds: 10 and 0 give 10 values from 10 up, so 10 to
    // 19.
    int backwards = data()->randomValue(10, 0);
    EXPECT_GE(backwards, 10);
    EXPECT_LT(backwards, 20);
    // The upper bound is excluded, so (0, 2) yields 0 or 1. These draws are checked by range alone
    // and the twin is no longer kept in step.
    for (int i = 0; i < 200; ++i) {
        int v = data()->randomValue(0, 2);
        EXPECT_TRUE(v == 0 || v == 1);
        int w = data()->randomValue(20, 60);
        EXPECT_GE(w, 20);
        EXPECT_LT(w, 60);
    }
}

TEST_F(GameDataTest, ServerClockAddsTheOffset) {
    EXPECT_DOUBLE_EQ(data()->secondNow(), kWallStart);
    // 12.5 is exact in a float, so the sum carries no rounding error from the offset.
    data()->serverTimeOffset = 12.5f;
    EXPECT_DOUBLE_EQ(data()->secondNow(), kWallStart + 12.5);
}

}  // namespace

namespace {

// Stands in for the player manager and records each bind request instead of carrying it out.
class BindProbe : public PlayerManager {
public:
    struct Bind {
        int type;
        std::string id, info1, info2;
    };
    std::vector<Bind> binds;
    void bindPlayerToThirdPartAction(int type, const std::string& id, const std::string& info1,
                                     const std::string& info2) override {
        binds.push_back({type, id, info1, info2});
    }
};

TEST_F(GameDataTest, SocialSignInBindsOnlyAnUnboundPlayer) {
    auto* binds = new BindProbe();
    PlayerManager::replaceInstance(binds);
    auto* dialogs = new DialogsProbe();
    DialogManager::replaceInstance(dialogs);
    auto player = std::make_shared<FakePlayer>();
    data()->setHostPlayer(player);

    EXPECT_EQ(data()->thirdPartLoginSucc(), 0);  // nobody signed in
    // The second argument selects the network being asked about, and the same 2 comes back as the
    // type of the bind request.
    java_.setAnswer(402, "2", "1");              // Google+ only
    java_.setAnswer(403, "2", "");
    EXPECT_EQ(data()->thirdPartLoginSucc(), 0);  // no user id
    java_.setAnswer(403, "2", "g-17");
    java_.setAnswer(404, "2", "Ann");
    java_.setAnswer(405, "2", "ann@example.test");
    data()->thirdPartLoginSucc();
    // Exactly one request also proves that the two earlier calls, without a sign-in and without an
    // id, bound nothing.
    ASSERT_EQ(binds->binds.size(), 1u);
    EXPECT_EQ(binds->binds[0].type, 2);
    EXPECT_EQ(binds->binds[0].id, "g-17");
    EXPECT_EQ(binds->binds[0].info1, "Ann");
    EXPECT_EQ(binds->binds[0].info2, "ann@example.test");

    // The same id as the one signed in passes silently; a different one shows a message. Neither
    // sends another bind request, as the final count of 1 confirms.
    player->boundId = "g-17";
    data()->thirdPartLoginSucc();
    EXPECT_TRUE(dialogs->messages.empty());
    player->boundId = "g-99";
    data()->thirdPartLoginSucc();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, "改角色已经绑定其他账号！");
    EXPECT_EQ(binds->binds.size(), 1u);
}

TEST_F(GameDataTest, PublishingTheHostPlayerNotifies) {
    int posts = 0;
    // The callback holds a reference to the local counter, so the observer must be removed before
    // this test returns.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&](engine::Ref*) { ++posts; }, "PLAYER_INFO_CHANGE", nullptr);
    auto player = std::make_shared<FakePlayer>();
    data()->setHostPlayer(player);
    // Publishing the same player again still posts, so observers are told even when the pointer is
    // unchanged. Publishing null clears the player without a post.
    data()->setHostPlayer(player);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(data()->getPlayerUUID(), "player-1");
    data()->setHostPlayer(nullptr);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(data()->getPlayerUUID(), "");
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

}  // namespace

namespace {

TEST_F(GameDataTest, ShortageChecksOpenTheirWindows) {
    WindowManager::replaceInstance(new WindowsProbe());
    probeLog().clear();
    // Builds an item row with a single member, putType 2, which later decides the window logged as
    // "capacity 2".
    mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(1);
    mox::MoxASObject* putType = mox::MoxASObject::objectWithInt(2);
    putType->setMemberName("putType");
    node->getChildren()->addObject(putType);
    ItemConfig* wool = ItemConfig::generateByAmf(node);
    ASSERT_NE(wool, nullptr);
    engine::Dictionary* items = engine::Dictionary::create();
    // The row is found by the item id as text, so 500 has a row and 777 has none.
    items->setObject(wool, "500");
    engine::Dictionary* config = engine::Dictionary::create();
    config->setObject(items, ItemConfig::kTableName);
    GameConfig::setCurrentConfig(config);

    EXPECT_FALSE(data()->checkMoneyEnough(1));  // no host player
    auto player = std::make_shared<FakePlayer>();
    player->freeCapacity = 3;
    player->gold = 10;
    player->money = 2;
    data()->setHostPlayer(player);
    // Needing exactly what is free or owned is enough: 3 of 3 passes and 4 fails. The last
    // argument tells whether a shortage may open a window.
    EXPECT_TRUE(data()->checkCapacityEnough(500, 3, true));
    EXPECT_FALSE(data()->checkCapacityEnough(500, 4, false));
    EXPECT_FALSE(data()->checkCapacityEnough(500, 4, true));
    EXPECT_FALSE(data()->checkCapacityEnough(777, 4, true));  // no row: no window to choose
    EXPECT_TRUE(data()->checkGoldEnough(10));
    EXPECT_FALSE(data()->checkGoldEnough(11));
    EXPECT_TRUE(data()->checkMoneyEnough(2));
    EXPECT_FALSE(data()->checkMoneyEnough(3));
    // The four entries come, in order, from the check without a player, the capacity check with
    // the window allowed, the gold check for 11 and the money check for 3. The other two capacity
    // failures log nothing.
    EXPECT_EQ(probeLog(), (std::vector<std::string>{"buy money", "capacity 2", "buy gold", "buy money"}));
    EXPECT_FALSE(data()->needSecondConfirm());
    player->secondConfirm = true;
    EXPECT_TRUE(data()->needSecondConfirm());
    // The config is global, so it is cleared to keep this table out of later tests.
    GameConfig::setCurrentConfig(nullptr);
}

}  // namespace

namespace {

TEST_F(GameDataTest, NoUsableSaveFolderEndsTheProcess) {
    // This style starts the test program again for the death check instead of continuing from a
    // bare fork, which is unreliable when other threads exist. The child therefore repeats the
    // setup and the lines below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A plain file at the folder's path makes creating the folder fail whatever the user's
    // permissions are.
    std::ofstream(writablePath() + "blocked", std::ios::binary) << "a file, not a folder";
    GameSettings::current().saveBase = writablePath() + "blocked";
    // SetUp already succeeded with a good folder, so this second run is the one that meets the
    // blocked base. The exit happens in the child, and its error output must contain the text.
    EXPECT_EXIT(GameData::getInstance()->initGameInfo(), ::testing::ExitedWithCode(1), "error create dir--");
}

}  // namespace
