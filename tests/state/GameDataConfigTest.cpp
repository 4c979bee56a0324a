#include <gtest/gtest.h>

#include <fstream>

#include "app/PresentationWiring.h"
#include "engine/base/Array.h"
#include "model/ConfigPackage.h"
#include "model/SystemConfig.h"
#include "net/codec/MoxASObject.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/ShellProbes.h"

namespace {

class ConfigQueueProbe : public DataManager {
public:
    void onConfigReadSucc() override { ++configReads; }
    int configReads = 0;
};

// The package bytes as the content server serves them, with the system row's notification switch;
// a broken header makes the packet something other than AMF version 3.
std::string packageBytes(int needLocalNotification, bool validHeader = true) {
    mox::MoxASObject* field = mox::MoxASObject::objectWithInt(needLocalNotification);
    field->setMemberName("needLocalNotification");
    mox::MoxASObject* row = mox::MoxASObject::objectWithoutClassName(1);
    row->setMemberName("1");
    row->getChildren()->addObject(field);
    mox::MoxASObject* table = mox::MoxASObject::objectWithoutClassName(1);
    table->setMemberName(SystemConfig::kTableName);
    table->getChildren()->addObject(row);
    mox::MoxASObject* root = mox::MoxASObject::objectWithoutClassName(1);
    root->getChildren()->addObject(table);
    std::vector<std::uint8_t> packet = ConfigPackage::encode(root);
    if (!validHeader)
        packet[1] = 0x00;
    std::vector<std::uint8_t> bytes = ConfigPackage::compress(packet);
    ConfigPackage::encipher(bytes);
    return std::string(bytes.begin(), bytes.end());
}

class GameDataConfigTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GameData::getInstance()->initGameInfo();
        queue_ = new ConfigQueueProbe();
        GameData::getInstance()->replaceDataManager(queue_);
        queue_->release();
        installPresentation();  // the probe is the dialog manager
        dialogs_ = new DialogsProbe();
        DialogManager::replaceInstance(dialogs_);
        engine::NotificationCenter::getInstance()->addObserver(
            this, [this](engine::Ref*) { ++waitingPosts_; }, "NOTIFIC_WAITING", nullptr);
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        ShellFixture::TearDown();
    }

    // Answers the last request with a file of these bytes.
    void answerWith(const std::string& bytes, int error = 0) {
        std::string path = writablePath() + "package.amf";
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_FALSE(downloads_.requests.empty());
        downloads_.requests.back().callback(path, error, true);
    }

    ConfigQueueProbe* queue_ = nullptr;
    DialogsProbe* dialogs_ = nullptr;
    ResourceRequests downloads_;
    int waitingPosts_ = 0;
};

TEST_F(GameDataConfigTest, PackageIsDecipheredInflatedAndDecoded) {
    GameData* data = GameData::getInstance();
    data->configVersion = 12;
    data->updateGameConfig(false);
    ASSERT_EQ(downloads_.requests.size(), 1u);
    EXPECT_EQ(downloads_.requests[0].name, "amf/12.amf");
    EXPECT_EQ(downloads_.requests[0].mode, 1);
    answerWith(packageBytes(0));
    ASSERT_NE(GameData::getSystemConfig(), nullptr);
    EXPECT_EQ(GameData::getSystemConfig()->needLocalNotification, 0);
    EXPECT_EQ(queue_->configReads, 1);
    EXPECT_TRUE(dialogs_->messages.empty());
    EXPECT_EQ(waitingPosts_, 0);

    GameData::purgeGameState();  // the tables go with the global state
    EXPECT_EQ(GameData::getSystemConfig(), nullptr);
}

TEST_F(GameDataConfigTest, UnreadablePackagesOpenTheRetryDialog) {
    std::string good = packageBytes(1);
    const std::string damaged = "The game data was damaged. Retry downloads it again";
    struct Case {
        const char* name;
        std::string bytes;
        int error;
        std::string text;  // a copy that cannot be read is removed, so that Retry downloads it again
    };
    const Case cases[] = {
        {"not version 3", packageBytes(1, false), 0, damaged},
        {"truncated", good.substr(0, good.size() - 5), 0, damaged},
        {"not enciphered", std::string(40, '\x01'), 0, damaged},
        {"empty", "", 0, damaged},
        {"download failed", good, 3, "Network disconnect"},
    };
    for (const Case& c : cases) {
        dialogs_->messages.clear();
        downloads_.requests.clear();
        downloads_.discarded.clear();
        waitingPosts_ = 0;
        GameData::getInstance()->updateGameConfig(true);
        answerWith(c.bytes, c.error);
        EXPECT_EQ(GameData::getSystemConfig(), nullptr) << c.name;
        ASSERT_EQ(dialogs_->messages.size(), 1u) << c.name;
        EXPECT_EQ(dialogs_->messages[0].text, c.text);
        EXPECT_EQ(dialogs_->messages[0].style, 5);
        EXPECT_EQ(downloads_.discarded,
                  c.error == 0 ? std::vector<std::string>{"amf/0.amf"} : std::vector<std::string>{})
            << c.name;
        dialogs_->messages[0].answer(1);  // retry with the same waiting setting
        EXPECT_EQ(downloads_.requests.size(), 2u) << c.name;
        EXPECT_EQ(waitingPosts_, 2) << c.name;
        answerWith(good);
        EXPECT_NE(GameData::getSystemConfig(), nullptr) << c.name;
        GameConfig::setCurrentConfig(nullptr);
    }
    EXPECT_EQ(queue_->configReads, static_cast<int>(std::size(cases)));

    GameData::getInstance()->updateGameConfig(false);
    answerWith("");
    engine::Director::getInstance()->startAnimation();
    dialogs_->messages.back().answer(0);  // the other answer ends the app
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

}  // namespace
