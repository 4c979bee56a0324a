#include "app/GameLoadingLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "onboarding/ChooseLoginView.h"
#include "onboarding/LoadingInputView.h"
#include "onboarding/LoadingView.h"
#include "onboarding/ServerSelectViewController.h"
#include "tests/app/StartUpFixture.h"
#include "ui/MenuItemImageLabel.h"

namespace {

using States = std::vector<int>;

class GameLoadingLayerTest : public StartUpFixture {
protected:
    // A fresh device to the server list, row 1 (server "2", status 2) and OK, to the log-in choice.
    void freshToTheChoice() {
        launch();
        ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitServerChoice));
        auto* servers = childOfLoading<ServerSelectViewController>();
        ASSERT_NE(servers, nullptr);
        engine::TableViewCell* row = servers->getTableView()->cellAtIndex(1);
        ASSERT_NE(row, nullptr);
        tapNode(row);
        EXPECT_EQ(servers->getSelectedRow(), 1);
        tapNode(servers->getOkButton());
        ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitChoice));
    }
    // A new guest account from the log-in choice, into the game.
    void newGuestIntoTheGame() {
        auto* choice = childOfLoading<ChooseLoginView>();
        ASSERT_NE(choice, nullptr);
        tapNode(choice->getButton(ChooseLoginView::kNewUserTag));
        ASSERT_TRUE(runUntilInGame());
    }
    void savedAccount(std::string& uuid, std::string& serverKey, std::string& password) {
        GameData::getInstance()->readPlayerAccountInfo(uuid, serverKey, password);
    }
};

TEST_F(GameLoadingLayerTest, FreshDeviceChoosesAServerAndANewGuestAndEntersTheFarm) {
    engine::UserDefault::getInstance()->setIntegerForKey("TUTO_TECH_KEY_2", 5);
    const bool drawing = drawOffscreen();  // the account card is drawn
    freshToTheChoice();

    // The version check, exactly as the server saw it.
    bool versionSeen = false;
    for (const devserver::Request& request : server_->game().requests()) {
        if (request.method != "POST")
            continue;
        versionSeen = true;
        EXPECT_EQ(request.body, "clientV=1.4&clientLoacal=en");
        EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
    }
    EXPECT_TRUE(versionSeen);

    // New player, Facebook, Google+ and back to the list, 96 points apart from the top.
    auto* choice = childOfLoading<ChooseLoginView>();
    ASSERT_NE(choice, nullptr);
    const int tags[] = {ChooseLoginView::kNewUserTag, ChooseLoginView::kFacebookTag,
                        ChooseLoginView::kGooglePlusTag, ChooseLoginView::kBackTag};
    for (std::size_t i = 0; i < 4; ++i) {
        MenuItemImageLabel* button = choice->getButton(tags[i]);
        ASSERT_TRUE(button && button->isVisible());
        EXPECT_FLOAT_EQ(button->boundingBox().getMaxY(), ChooseLoginView::kButtonTops[i]) << tags[i];
    }
    EXPECT_FALSE(choice->getButton(ChooseLoginView::kNameLoginTag)->isVisible());

    newGuestIntoTheGame();
    EXPECT_TRUE(sent("1002|Guest," + deviceId()));
    EXPECT_EQ(statesWithoutResourceWait(),
              (States{0, 1, 4, 29, 5, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21, 26, 30}));
    EXPECT_EQ(loading(), nullptr);

    // The account the server made, saved with the chosen server; the defaults of a new player.
    ASSERT_EQ(server_->accounts().accounts().size(), 1u);
    const auto account = server_->accounts().accounts()[0];
    std::string uuid, serverKey, password;
    savedAccount(uuid, serverKey, password);
    EXPECT_EQ(uuid, account.uuid);
    EXPECT_EQ(serverKey, "2");
    EXPECT_EQ(devserver::AccountStore::passwordDigest(password), account.passwordDigest);
    EXPECT_EQ(GameData::getInstance()->getPlayer()->uuid, account.uuid);
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    EXPECT_EQ(defaults->getIntegerForKey("TUTO_TECH_KEY_2", -1), 0);
    EXPECT_EQ(defaults->getStringForKey("NotifyNewBuild", "unset"), "");
    EXPECT_EQ(std::filesystem::is_regular_file(GameData::getInstance()->getSavePath() + "/accountInfo.jpg"),
              drawing);
    EXPECT_TRUE(networkSites().empty());
}

}  // namespace
