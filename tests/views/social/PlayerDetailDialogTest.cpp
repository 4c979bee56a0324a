// The player detail window on the rich sample farm: the farm on screen at once, any other player
// through the detail reply (only the record of the name asked), the host's own while visiting (the
// host updated in place), the fans row, values without records, the placeholders and the close.
#include "views/social/PlayerDetailDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/base/String.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItem.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "net/codec/MoxASObject.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "tests/support/SampleContent.h"
#include "tests/views/social/FriendsFixture.h"

namespace {

using devserver::GameChannel;
using mox::MoxASObject;

class PlayerDetailDialogTest : public friends_test::FriendsFixture {
protected:
    void SetUp() override {
        FriendsFixture::SetUp();
        holdCommands();
    }

    PlayerDetailDialog* open(const std::string& name) {
        WindowManager::getInstance()->showPlayerDetailWindow(name);
        PlayerDetailDialog* found = nullptr;
        for (engine::Node* child : windowLayer_->getChildren())
            found = found ? found : dynamic_cast<PlayerDetailDialog*>(child);
        return found;
    }
    // The detail reply through the dispatcher, with the record as its "target".
    void answer(MoxASObject* record) {
        MoxASObject* payload = GameChannel::object(1);
        if (record)
            GameChannel::add(payload, "target", record);
        queue()->handleSocketReply(GameChannel::envelope(80010, payload, 1, kNow));
    }
    // The rich record under another player's name and uuid: a farm with records.
    static MoxASObject* recordNamed(const std::string& name, int likes) {
        MoxASObject* record = testsupport::sampleRecord("rich");
        GameConfig::setMember(record, "name", MoxASObject::objectWithString(name.c_str()));
        GameConfig::setMember(record, "uuid", MoxASObject::objectWithString(("uuid-" + name).c_str()));
        GameConfig::setMember(record, "showName", MoxASObject::objectWithString((name + " farm").c_str()));
        GameConfig::setMember(record, "benZanNum", MoxASObject::objectWithInt(likes));
        return record;
    }
    static std::vector<std::string> values(PlayerDetailDialog* dialog) {
        std::vector<std::string> out;
        for (int row = 0; row < PlayerDetailDialog::kRows; ++row)
            out.push_back(dialog->valueText(row));
        return out;
    }
    static std::string level(PlayerDetailDialog* dialog) { return dialog->getLevelLabel()->getString(); }
    static std::vector<std::string> placeholders() { return std::vector<std::string>(6, "0"); }
};

TEST_F(PlayerDetailDialogTest, TheHostsOwnDetailAtHomeOpensWithoutACommand) {
    PlayerDetailDialog* dialog = open("farmer-rich");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(queue()->getQueue(), std::vector<std::string>{});
    EXPECT_EQ(dialog->getShownPlayer(), rich_);
    EXPECT_EQ(dialog->getNameLabel()->getString(), "Golden Acres");
    EXPECT_EQ(level(dialog), "18");
    // Best days of 3, 8, 5, 16, 17; the fans of the host are the friends who liked it (friend-b).
    EXPECT_EQ(values(dialog), (std::vector<std::string>{"12", "5", "30", "2", "1", "1"}));
}

TEST_F(PlayerDetailDialogTest, AnotherPlayerFillsOnlyFromTheRecordOfTheNameAsked) {
    PlayerDetailDialog* dialog = open("friend-b");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(queue()->getQueue(), std::vector<std::string>{"80010|friend-b"});
    EXPECT_EQ(dialog->getNameLabel()->getString(), "TEST");
    EXPECT_EQ(level(dialog), "00");
    EXPECT_EQ(values(dialog), placeholders());

    answer(nullptr);                     // no "target"
    answer(recordNamed("friend-a", 9));  // another window's request
    EXPECT_EQ(dialog->getShownPlayer(), nullptr);
    EXPECT_EQ(dialog->getNameLabel()->getString(), "TEST");

    MoxASObject* record = recordNamed("friend-b", 9);
    GameConfig::setMember(record, "level", MoxASObject::objectWithInt(7));
    answer(record);
    ASSERT_NE(dialog->getShownPlayer(), nullptr);
    EXPECT_NE(dialog->getShownPlayer(), rich_);
    EXPECT_EQ(dialog->getNameLabel()->getString(), "friend-b farm");
    EXPECT_EQ(level(dialog), "07");
    // Another player's fans are the likes it received.
    EXPECT_EQ(values(dialog), (std::vector<std::string>{"12", "5", "30", "2", "1", "9"}));

    // A later record without records shows them as 0, not what the rows held.
    answer(testsupport::sampleRecord("friend-b"));
    EXPECT_EQ(dialog->getNameLabel()->getString(), "Bee Farm");
    EXPECT_EQ(values(dialog), (std::vector<std::string>{"0", "0", "0", "0", "0", "1"}));
}

TEST_F(PlayerDetailDialogTest, WhileVisitingTheHostsOwnDetailIsAskedForAndUpdatesTheHostInPlace) {
    mox::Player* visited =
        mox::Player::generateByAmf(testsupport::sampleRecord("friend-a"), mox::Player::create());
    GameData::getInstance()->setVisitedPlayer(visited);
    PlayerDetailDialog* dialog = open("friend-a");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getShownPlayer(), visited);  // the farm on screen, at once
    dialog->removeFromParent();

    dialog = open("farmer-rich");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(queue()->getQueue(), std::vector<std::string>{"80010|farmer-rich"});
    MoxASObject* record = testsupport::sampleRecord("rich");
    GameConfig::setMember(record, "level", MoxASObject::objectWithInt(19));
    answer(record);
    EXPECT_EQ(dialog->getShownPlayer(), rich_);
    EXPECT_EQ(rich_->level, 19);
    EXPECT_EQ(GameData::getInstance()->getPlayer(), rich_);
    EXPECT_EQ(level(dialog), "19");
}

TEST_F(PlayerDetailDialogTest, TheCloseButtonClosesTheDialogWithTheTapSound) {
    PlayerDetailDialog* dialog = open("farmer-rich");
    ASSERT_NE(dialog, nullptr);
    engine::Node* menu = dialog->getPanel()->getChildByTag(PlayerDetailDialog::kMenuTag);
    ASSERT_NE(menu, nullptr);
    engine::Node* close = menu->getChildByTag(PlayerDetailDialog::kCloseTag);
    ASSERT_NE(close, nullptr);
    static_cast<engine::MenuItem*>(close)->activate();
    EXPECT_EQ(WindowManager::getInstance()->getChildCount(), 0);
    EXPECT_TRUE(played("Menu_Tap.wav"));
}

}  // namespace
