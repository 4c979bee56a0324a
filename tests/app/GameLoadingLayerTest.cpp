/*
 * Runs the whole start-up, from launch to the farm, against a development server and a recorded
 * Java side, and judges it by the states passed through, the commands sent and the dialogs raised.
 * The fixtures stack up: each deeper one brings the device to a later starting point, such as a
 * second launch or an open name screen, before the test body runs. Failure tests put a fault in,
 * let the start-up run into its dialog, mend the server and only then answer Retry. The app runs
 * only while a helper steps frames or waits, so an expectation must follow the wait that makes it
 * true.
 */
#include "app/GameLoadingLayer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devserver/AccountHandlers.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/LabelTTF.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "net/codec/MoxASObject.h"
#include "onboarding/ChooseLoginView.h"
#include "onboarding/LoadingInputView.h"
#include "onboarding/LoadingView.h"
#include "onboarding/ServerListInfo.h"
#include "onboarding/ServerSelectViewController.h"
#include "platform/ThirdPartyManager.h"
#include "tests/app/StartUpFixture.h"
#include "tests/support/SilentHost.h"
#include "ui/MenuItemImageLabel.h"
#include "ui/TipManager.h"

namespace {

using States = std::vector<int>;

class GameLoadingLayerTest : public StartUpFixture {
protected:
    // Fills all three strings from the record kept on the device, in the order uuid, server key,
    // password. Tests compare them with the server's account store to prove that what was saved is
    // what was created.
    void savedAccount(std::string& uuid, std::string& serverKey, std::string& password) {
        GameData::getInstance()->readPlayerAccountInfo(uuid, serverKey, password);
    }
};

TEST_F(GameLoadingLayerTest, FreshDeviceChoosesAServerAndANewGuestAndEntersTheFarm) {
    // The 5 is planted so that the 0 expected at the end can only come from a reset for the new
    // player. That later read uses -1 as its default, so a missing key would not pass for a reset
    // one.
    engine::UserDefault::getInstance()->setIntegerForKey("TUTO_TECH_KEY_2", 5);
    // The result is kept because the picture of the account is written only when drawing works: at
    // the end accountInfo.jpg must exist if this is true and must be absent if it is false.
    const bool drawing = drawOffscreen();  // the account card is drawn
    freshToTheChoice();

    // The version check, exactly as the server saw it.
    bool versionSeen = false;
    // The flag goes with the loop: if no POST had arrived, the expectations inside would never run
    // and the test would pass without having seen a version check.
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
    // kButtonTops is indexed by the place in the list above, not by the tag, so the order of tags
    // must stay the order from top to bottom. The ASSERT leaves the test on a null button before
    // the next line uses it.
    for (std::size_t i = 0; i < 4; ++i) {
        MenuItemImageLabel* button = choice->getButton(tags[i]);
        ASSERT_TRUE(button && button->isVisible());
        EXPECT_FLOAT_EQ(button->boundingBox().getMaxY(), ChooseLoginView::kButtonTops[i]) << tags[i];
    }
    EXPECT_FALSE(choice->getButton(ChooseLoginView::kNameLoginTag)->isVisible());

    newGuestIntoTheGame();
    EXPECT_TRUE(sent("1002|Guest," + deviceId()));
    // The exact path of a fresh device. Compared with a launch that has a saved account, it has
    // the extra 29 after 4, and it ends 21, 26, 30 where the other ends 21, 22, 30, 23, 30. A
    // state added to or taken out of the start-up has to be changed in each of these lists.
    EXPECT_EQ(states(), (States{0, 1, 4, 29, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21, 26, 30}));
    EXPECT_EQ(loading(), nullptr);

    // The account the server made, saved with the chosen server; the defaults of a new player.
    ASSERT_EQ(server_->accounts().players().size(), 1u);
    // A copy, which the size check above makes possible: with an empty store, index 0 would be out
    // of range.
    const auto account = server_->accounts().players()[0];
    std::string uuid, serverKey, password;
    savedAccount(uuid, serverKey, password);
    EXPECT_EQ(uuid, account.uuid);
    EXPECT_EQ(serverKey, "2");
    // The device holds the password and the server's account its digest, so the saved password is
    // put through the server's digest function before the two are compared.
    EXPECT_EQ(devserver::AccountStore::passwordDigest(password), account.passwordDigest);
    EXPECT_EQ(GameData::getInstance()->getPlayer()->uuid, account.uuid);
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    EXPECT_EQ(defaults->getIntegerForKey("TUTO_TECH_KEY_2", -1), 0);
    EXPECT_EQ(defaults->getStringForKey("NotifyNewBuild", "unset"), "");
    EXPECT_EQ(std::filesystem::is_regular_file(GameData::getInstance()->getSavePath() + "/accountInfo.jpg"),
              drawing);
    EXPECT_TRUE(networkSites().empty());
    // A player made a moment ago has not gone ten minutes without a purchase: no advert.
    for (const auto& call : java_.callsOf("thirdpartOpt"))
        EXPECT_NE(call.code, ThirdPartyManager::kFullScreenAd);
}

// The server closes the channel right after answering the new account: the restart dialog comes up
// before the game is entered, and the account must already be saved, so the restart logs in with it.
TEST_F(GameLoadingLayerTest, ANewAccountWhoseChannelDropsRightAfterItsReplyLogsInAfterTheRestart) {
    freshToTheChoice();
    bool savedWhenRead = false;
    // Only the address of this variable matters: it is the key under which the observer is
    // registered, and the same address takes it out again after the dialog has come up.
    const int observer = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        &observer,
        [&](engine::Ref*) {
            // Read inside the notification for the reply, before closeAll, so the flag tells
            // whether the save came before the connection was lost. The test for an empty uuid
            // keeps two empty ids from counting as a match.
            std::string uuid, serverKey, password;
            savedAccount(uuid, serverKey, password);
            mox::Player* player = GameData::getInstance()->getPlayer();
            savedWhenRead = player && !uuid.empty() && uuid == player->uuid;
            server_->game().closeAll();
        },
        "commandType:1002", nullptr);
    tapNode(childOfLoading<ChooseLoginView>()->getButton(ChooseLoginView::kNewUserTag));
    ASSERT_TRUE(runUntilDialog());
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
    EXPECT_TRUE(savedWhenRead);
    // The lost channel is reported under site 6, unlike a channel refused on the first connection,
    // which the failure table below expects under site 3.
    EXPECT_EQ(networkSites().back(), 6);
    answerDialog(0);  // Restart

    ASSERT_TRUE(runUntilInGame());
    ASSERT_EQ(server_->accounts().players().size(), 1u);
    const std::string uuid = server_->accounts().players()[0].uuid;
    // One 1002 over both runs and one account in the store show that the restart did not create a
    // second guest. The 1001 shows that it logged in with the saved account instead.
    EXPECT_EQ(countSent("1002|Guest," + deviceId()), 1);
    EXPECT_TRUE(sentType(1001));
    EXPECT_EQ(GameData::getInstance()->getPlayer()->uuid, uuid);
}

}  // namespace

namespace {

class SecondLaunchTest : public GameLoadingLayerTest {
protected:
    // Plays one complete first launch, so each test starts inside the game with an account saved
    // on the device and known to the server. The test then prepares its own answers and calls
    // relaunch() to get the launch it is about.
    void SetUp() override {
        GameLoadingLayerTest::SetUp();
        freshToTheChoice();
        newGuestIntoTheGame();
        savedAccount(uuid_, serverKey_, password_);
    }
    std::string uuid_, serverKey_, password_;
};

TEST_F(SecondLaunchTest, LogsInWithTheSavedAccountWithoutAScreen) {
    // Set before the relaunch, so that the start-up finds this token whenever it asks the Java
    // side for one.
    java_.setAnswer(kOptDeviceToken, "push-token-1");
    relaunch();
    ASSERT_TRUE(runUntilInGame());
    EXPECT_EQ(states(), (States{0, 1, 4, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21, 22, 30, 23, 30}));
    EXPECT_TRUE(sent("1001|" + uuid_ + "," + password_));
    EXPECT_EQ(GameData::getInstance()->getPlayer()->uuid, uuid_);
    // The new push token goes out with the next batch.
    ASSERT_TRUE(runUntil([&] { return sentType(2000); }));
    EXPECT_TRUE(sent("2000|push-token-1"));
}

TEST_F(SecondLaunchTest, APushTokenThePlayerHasAlreadyIsNotSentAgain) {
    // The record is copied, given the token and put back, so the player on the server already
    // carries the same token that the device is about to report. Only a difference between the two
    // should send command 2000.
    mox::MoxASObject* record = server_->channel().playerRecordCopy();
    devserver::GameChannel::add(record, "cDeviceToken", mox::MoxASObject::objectWithString("push-token-1"));
    server_->channel().setPlayerRecord(record);
    java_.setAnswer(kOptDeviceToken, "push-token-1");
    relaunch();
    ASSERT_TRUE(runUntilInGame());
    stepSeconds(5);  // past the submit time of a queued command
    EXPECT_FALSE(sentType(2000));
}

}  // namespace

namespace {

// The Java side signed in with a social profile of the kind: its id and two more profile texts.
void signIn(javaside::RecordingJavaHelper& java, int kind, const std::string& id, const std::string& name,
            const std::string& mail) {
    // All four answers are registered under the kind's number as text, so a profile for kind 1
    // does not answer a question about kind 2. With Facebook, which is kind 1, code 402 answers
    // "1", 403 the id, 404 the name and 405 the mail.
    const std::string type = std::to_string(kind);
    java.setAnswer(402, type, "1");
    java.setAnswer(403, type, id);
    java.setAnswer(404, type, name);
    java.setAnswer(405, type, mail);
}

class SocialLogInTest : public GameLoadingLayerTest {
protected:
    // Null whenever the choice is not on the screen. tapSocial uses the result unchecked, so it
    // may be called only after the start-up has reached kWaitChoice.
    ChooseLoginView* choice() { return childOfLoading<ChooseLoginView>(); }
    void tapSocial(int tag) { tapNode(choice()->getButton(tag)); }
    // The device forgets its account (a new phone): no record, no mirrors in the user defaults.
    void forgetTheAccount() {
        // The record and both mirrors have to go. A saved uuid and server key alone are enough for
        // the start-up to settle the server without showing the list, as the server choice cases
        // further down show, and the next launch is expected to show the list again.
        std::filesystem::remove(GameData::getInstance()->getSavePath() + "/mydata1.bin");
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        defaults->setStringForKey("PLAYER_UUID", "");
        defaults->setStringForKey("PLAYER_SERVER_KEY", "");
        defaults->flush();
    }
};

TEST_F(SocialLogInTest, AnUnknownProfileGetsANewBoundAccountAndTheNextDeviceFindsIt) {
    signIn(java_, ChooseLoginView::kFacebook, "fb-100", "Fiona", "fiona.example");
    freshToTheChoice();
    tapSocial(ChooseLoginView::kFacebookTag);
    ASSERT_TRUE(runUntilInGame());
    // The look-up carries kind, id and name. Only when it finds nobody does 1003 follow, with the
    // kind, the guest name and device id of an ordinary new guest, and then the three profile
    // texts.
    EXPECT_TRUE(sent("1005|1,fb-100,Fiona"));
    EXPECT_TRUE(sent("1003|1,Guest," + deviceId() + ",fb-100,Fiona,fiona.example"));
    ASSERT_EQ(server_->accounts().players().size(), 1u);
    EXPECT_EQ(server_->accounts().players()[0].thirdPartId, "fb-100");
    EXPECT_EQ(GameData::getInstance()->getPlayer()->thirdPartID, "fb-100");

    forgetTheAccount();
    relaunch();
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitServerChoice));
    tapNode(childOfLoading<ServerSelectViewController>()->getOkButton());
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitChoice));
    // The command list still holds those of the first launch, so the second log-in is measured by
    // the difference. Exactly one more means that the look-up alone was enough and no 1003
    // followed it.
    const std::size_t before = server_->channel().commands().size();
    tapSocial(ChooseLoginView::kFacebookTag);
    ASSERT_TRUE(runUntilInGame());
    EXPECT_EQ(server_->accounts().players().size(), 1u);  // found, not made again
    EXPECT_EQ(server_->channel().commands().size(), before + 1);
    EXPECT_EQ(GameData::getInstance()->getPlayer()->uuid, server_->accounts().players()[0].uuid);
    const States reached = states();
    // Needed before the next line, which steps four places back from the end: with a shorter list
    // that would leave the vector.
    ASSERT_GE(reached.size(), 4u);
    EXPECT_EQ(States(reached.end() - 4, reached.end()), (States{26, 30, 23, 30}));
}

TEST_F(SocialLogInTest, ALookUpErrorShowsItsMessageAndRetriesTheLookUpNeverACreation) {
    signIn(java_, ChooseLoginView::kFacebook, "fb-100", "Fiona", "fiona.example");
    // Replaces the server's own answer to the look-up by an error. The empty handler set further
    // down takes the replacement away again, so the Retry meets the normal answer.
    server_->channel().setHandler(1005, [](const devserver::GameChannel::Command&) {
        return devserver::GameChannel::errorObject(7, "look-up failed");
    });
    freshToTheChoice();
    tapSocial(ChooseLoginView::kFacebookTag);
    ASSERT_TRUE(runUntil([&] { return !messageDialogs().empty(); }));
    CommonInfoDialog* dialog = messageDialogs()[0];
    EXPECT_EQ(dialog->getTextLabel()->getString(), "look-up failed");
    EXPECT_EQ(dialog->getStyle(), DialogManagerSeam::kStyleRetryCancel);
    EXPECT_FALSE(sentType(1003));
    // The choice is still the current state under the dialog, so the player loses nothing by the
    // error and Retry can repeat the same look-up from here.
    EXPECT_EQ(loading()->getState(), GameLoadingLayer::kWaitChoice);

    server_->channel().setHandler(1005, {});
    dialog->btnPress(1);  // Retry
    ASSERT_TRUE(runUntilInGame());
    // Two in all: the one that got the error and the one sent by Retry.
    EXPECT_EQ(countSent("1005|1,fb-100,Fiona"), 2);
}

TEST_F(SocialLogInTest, FacebookThenGooglePlusBeforeTheSignInReportsLooksUpTheSecondKindOnce) {
    freshToTheChoice();
    tapSocial(ChooseLoginView::kFacebookTag);
    tapSocial(ChooseLoginView::kGooglePlusTag);
    // Collects the kind given with each sign-in request, which is a call with code 400. Both taps
    // must reach the Java side in the order tapped, although the first sign-in has not reported
    // yet.
    std::vector<std::string> started;
    for (const auto& call : java_.callsOf("thirdpartOpt")) {
        if (call.code == 400)
            started.push_back(call.text);
    }
    EXPECT_EQ(started, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(sentType(1005));

    // Only the second kind has a profile. The notification posted below is the same for both
    // networks despite its name, so the look-up must take its kind from the last tap: "1005|2,..."
    // and not "1005|1,...".
    signIn(java_, ChooseLoginView::kGooglePlus, "g-7", "Gus", "gus.example");
    // Keeps the look-up waiting for its answer, so that the second report below is certain to
    // arrive while it is still open.
    server_->channel().holdReplies(true);
    engine::NotificationCenter::getInstance()->postNotification("EVENT_FACEBOOK_GETUSERID_SUCC");
    ASSERT_TRUE(runUntil([&] { return sentType(1005); }));
    // A second report while the look-up waits for its reply sends nothing.
    engine::NotificationCenter::getInstance()->postNotification("EVENT_FACEBOOK_GETUSERID_SUCC");
    stepFrames(3);
    // The hold is ended before the kept reply is let go, so the reply to the 1003 that follows is
    // not held back in its turn.
    server_->channel().holdReplies(false);
    server_->channel().releaseReplies();
    ASSERT_TRUE(runUntilInGame());
    EXPECT_EQ(countSent("1005|2,g-7,Gus"), 1);
    EXPECT_TRUE(sent("1003|2,Guest," + deviceId() + ",g-7,Gus,gus.example"));
}

TEST_F(SocialLogInTest, AProfileTextWithASeparatorMakesNoAccountAndKeepsTheChoice) {
    // The comma is in the mail text, which only 1003 carries. The look-up sends just id and name
    // and therefore still goes out, while in 1003 "fiona,example" would read as two arguments
    // instead of one.
    signIn(java_, ChooseLoginView::kFacebook, "fb-100", "Fiona", "fiona,example");
    freshToTheChoice();
    tapSocial(ChooseLoginView::kFacebookTag);
    ASSERT_TRUE(runUntil([&] { return sentType(1005); }));
    // Gives the look-up's reply time to arrive and be handled. Without these frames the missing
    // 1003 would prove nothing.
    stepFrames(10);
    EXPECT_FALSE(sentType(1003));
    EXPECT_NE(choice(), nullptr);
    EXPECT_EQ(loading()->getState(), GameLoadingLayer::kWaitChoice);
}

// Takes the place of the real tip manager and keeps the texts, so a test can count the tips
// without looking for them on the screen.
class TipRecorder : public TipManager {
public:
    void showTipInfo(const std::string& text) override { tips.push_back(text); }
    std::vector<std::string> tips;
};

class NameScreenTest : public SocialLogInTest {
protected:
    // Makes a guest, forgets him on the device and launches again up to the log-in choice, then
    // opens the name screen. Each test thus starts with a name and password that the server knows
    // and the device does not.
    void SetUp() override {
        SocialLogInTest::SetUp();
        freshToTheChoice();
        newGuestIntoTheGame();
        std::string uuid, serverKey;
        // Has to come before forgetTheAccount, which deletes the saved record. After that the
        // password could not be read from the device any more.
        savedAccount(uuid, serverKey, password_);
        name_ = server_->accounts().players()[0].name;
        forgetTheAccount();
        relaunch();
        ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitServerChoice));
        tapNode(childOfLoading<ServerSelectViewController>()->getOkButton());
        ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitChoice));
        // Its button is hidden; the screen opens as that button would open it.
        choice()->enterPasswordView();
        for (engine::Node* child : choice()->getChildren()) {
            if (auto* found = dynamic_cast<LoadingInputView*>(child))
                screen_ = found;
        }
        ASSERT_NE(screen_, nullptr);
    }
    // Enters text the way a player does, by tapping the box to give it the input and then
    // inserting. The text is added to the box, not put in place of its content, so a second use on
    // the same box needs it emptied first.
    void type(engine::EditBox* box, const std::string& text) {
        tapNode(box);
        ASSERT_TRUE(box->isEditing());
        box->insertText(text);
    }
    std::string name_, password_;
    LoadingInputView* screen_ = nullptr;
};

TEST_F(NameScreenTest, OkOnlyWithBothBoxesFilledAndItLogsInWithTheNameAndTheDigest) {
    EXPECT_EQ(screen_->getTouchPriority(), choice()->getTouchPriority() - 1000);
    EXPECT_FALSE(screen_->getOkButton()->isEnabled());
    type(screen_->getNameBox(), name_);
    EXPECT_FALSE(screen_->getOkButton()->isEnabled());
    type(screen_->getPasswordBox(), password_);
    EXPECT_TRUE(screen_->getOkButton()->isEnabled());
    // Text set from code is followed by checkOkBtn, which works out the button again from both
    // boxes. Typing through the box needs no such call, as the steps before this one show.
    screen_->getNameBox()->setText("");
    screen_->checkOkBtn();
    EXPECT_FALSE(screen_->getOkButton()->isEnabled());
    type(screen_->getNameBox(), name_);

    tapNode(screen_->getOkButton());
    ASSERT_TRUE(runUntilInGame());
    // The password leaves the device only as its digest. The next line fixes how the digest is
    // made: that of "ab12" must equal the server's digest of "AB12", so the letters are folded to
    // upper case before hashing and small letters typed by a player still match.
    EXPECT_TRUE(sent("1006|" + name_ + "," + PlayerManager::decodePassword(password_)));
    EXPECT_EQ(PlayerManager::decodePassword("ab12"), devserver::AccountStore::passwordDigest("AB12"));
    EXPECT_EQ(GameData::getInstance()->getPlayer()->name, name_);
}

TEST_F(NameScreenTest, ARefusedLogInShowsTheServersMessageAndKeepsWhatWasTyped) {
    type(screen_->getNameBox(), name_);
    type(screen_->getPasswordBox(), "wrong");
    tapNode(screen_->getOkButton());
    ASSERT_TRUE(runUntilDialog());
    EXPECT_EQ(nativeDialogs().back().message, devserver::AccountHandlers::kNoSuchAccount);
    // The screen must outlive the refusal: its boxes are read here after the reply, and both still
    // hold the typed text, so the player can correct one of them instead of starting over.
    EXPECT_EQ(screen_->getNameBox()->getText(), name_);
    EXPECT_EQ(screen_->getPasswordBox()->getText(), "wrong");
    EXPECT_EQ(loading()->getState(), GameLoadingLayer::kWaitChoice);
}

TEST_F(NameScreenTest, ANameWithASeparatorIsRefusedWithATip) {
    auto* tips = new TipRecorder();
    TipManager::replaceInstance(tips);
    // A command is written as number, bar, then arguments parted by commas, as in
    // "1006|name,digest". Each name holds one of these two separators and would be cut into two
    // pieces by whoever reads the command.
    for (const std::string name : {"ab,cd", "ab|cd"}) {
        screen_->getNameBox()->setText(name);
        screen_->getPasswordBox()->setText(password_);
        screen_->checkOkBtn();
        tapNode(screen_->getOkButton());
    }
    // One tip for each name, so both separators are refused, and refused every time. The frames
    // after this let a command that was queued anyway go out before its absence is checked.
    EXPECT_EQ(tips->tips.size(), 2u);
    stepFrames(5);
    EXPECT_FALSE(sentType(1006));
}

}  // namespace

namespace {

using devserver::Fault;

// A server list of these servers with the given entries (id and status).
std::string serverList(devserver::DevServer& servers,
                       const std::vector<std::pair<std::string, int>>& entries) {
    // Builds the list by joining strings, without any escaping, so ids must be plain text. The id
    // also serves as index, and the name is "s" plus the id: the entry {"2", 0} becomes server s2
    // with status 0. All entries share one game address, so the choice of a row does not change
    // which server answers.
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>cdnurl</key><string>" +
                      servers.content().url() + "/</string><key>gameserver</key><array>";
    for (const auto& [id, status] : entries) {
        xml += "<dict><key>id</key><string>" + id + "</string><key>index</key><string>" + id +
               "</string><key>name</key><string>s" + id + "</string><key>status</key><integer>" +
               std::to_string(status) + "</integer><key>url</key><string>" + servers.game().url() +
               "/</string></dict>";
    }
    return xml + "</array></dict></plist>";
}

devserver::GameServer::VersionHandler versionAnswer(std::string body) {
    // The body is captured by value because the handler is kept by the server and called long
    // after this function has returned. The HTTP status is 200 for every body, so a failure made
    // with this lies in the content and not in the transport.
    return [body](const devserver::GameServer::VersionCheck&) {
        return devserver::Reply::text(200, body, "application/json");
    };
}

// Whether the list holds the part as one run.
bool holdsRun(const std::vector<int>& list, const std::vector<int>& part) {
    // The part must appear without gaps: {0, 1, 4} is held by {0, 1, 4, 29} but not by {0, 1, 3,
    // 4}. Every case in the table gives a part that is not empty, since an empty one would be
    // found in any list that has entries.
    return std::search(list.begin(), list.end(), part.begin(), part.end()) != list.end();
}

class StartUpFailureTest : public GameLoadingLayerTest {
protected:
    // Taps through the server list (row 0) and the log-in choice (a new guest) until the game or a
    // dialog; true in the game.
    bool playOn() {
        // Each round waits for something to act on and then acts once. A fresh device uses three:
        // the server list, the log-in choice, then the game, where the loop ends. A wait that runs
        // out of frames also ends it, so false means not in the game and does not by itself prove
        // that there is a dialog.
        for (int screen = 0; screen < 4; ++screen) {
            runUntil([&] {
                return (GameData::exists() && GameData::getInstance()->isInGame) ||
                       childOfLoading<ServerSelectViewController>() || childOfLoading<ChooseLoginView>() ||
                       director()->isPaused() || !messageDialogs().empty();
            });
            // Checked before the screens because a dialog can stand over a choice that is still
            // there, and tapping that would go past the dialog. A native dialog shows itself by
            // the paused director, a dialog of the scene by the list of message dialogs.
            if (director()->isPaused() || !messageDialogs().empty())
                break;  // a dialog waits for the player
            if (auto* servers = childOfLoading<ServerSelectViewController>()) {
                tapNode(servers->getOkButton());
            } else if (auto* choice = childOfLoading<ChooseLoginView>()) {
                tapNode(choice->getButton(ChooseLoginView::kNewUserTag));
            } else {
                break;
            }
        }
        return GameData::exists() && GameData::getInstance()->isInGame;
    }
};

struct FailureCase {
    // Becomes part of the test's name in gtest, so it must be unique within the table and free of
    // spaces and punctuation.
    const char* name;
    std::function<void(devserver::DevServer&)> inject;
    int injectAt;  // the start-up state at which the fault is put in (-1: before the launch)
    // Compared twice, while the dialog waits and again in the game, so the retry may not report
    // anything new. An empty list means that the failure is told in a message dialog of the scene
    // and not in the connection dialog.
    std::vector<int> sites;
    std::vector<int> run;            // the states around the failure and its retry
    bool otherEditionFirst = false;  // the other edition's dialog comes before the connection dialog
    bool oneServer = false;          // a list of one server, so nothing waits for a tap before injectAt
};
// gtest finds this function by the type of its argument and prints the case by name in a failure
// message. Without it the struct would be shown as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class StartUpFailureRetryTest : public StartUpFailureTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartUpFailureRetryTest, ShowsItsDialogOnceAndTheRetryGoesOnIntoTheGame) {
    const FailureCase& failure = GetParam();
    if (failure.oneServer) {
        server_->content().setGeneratedFile(devserver::DevServer::kServerListName,
                                            serverList(*server_, {{"1", 1}}));
    }
    if (failure.injectAt < 0)
        failure.inject(*server_);
    launch();
    if (failure.injectAt >= 0) {
        // The fault has to wait for this state when it is meant for a later connection only.
        // ChannelRefused spoils just the next contact with the game server, and the version check,
        // which goes to the same server, must be over by then.
        ASSERT_TRUE(runUntilState(failure.injectAt));
        failure.inject(*server_);
    }
    EXPECT_FALSE(playOn());
    // The other edition's dialog is not counted as a network site. It has to be answered first,
    // because the connection dialog comes only after it.
    if (failure.otherEditionFirst)
        answerDialog(0);
    ASSERT_TRUE(runUntil([&] { return !networkSites().empty() || !messageDialogs().empty(); }));
    runUntil([] { return false; }, 30);  // nothing more while the dialog waits
    EXPECT_EQ(networkSites(), failure.sites);

    // Mended, and the player retries (once the center's background downloads of the faulty file,
    // which would answer a new request too, are over).
    server_->content().clearFaults();
    // Both the empty list and the list of one server were put in under this name, so the full list
    // is put back for every case. All the mending comes before the dialog is answered, since the
    // Retry sends its requests as soon as it is pressed.
    server_->content().setGeneratedFile(devserver::DevServer::kServerListName, server_->serverList());
    server_->game().clearFaults();
    server_->game().setVersionHandler({});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The two sorts of dialog number their buttons differently: Retry is button 1 in a message
    // dialog and button 0 in a native one, where the buttons are Retry, Quit and an empty third.
    if (failure.sites.empty()) {
        ASSERT_EQ(messageDialogs().size(), 1u);
        messageDialogs()[0]->btnPress(1);
    } else {
        answerDialog(0);
    }
    ASSERT_TRUE(playOn()) << ::testing::PrintToString(states());
    EXPECT_EQ(networkSites(), failure.sites);
    EXPECT_TRUE(holdsRun(states(), failure.run)) << ::testing::PrintToString(states());
}

// The runs read as a failed pass followed by the repeated one. In {9, 10, 12, 9, 10, 11} the check
// ends in 12, starts again at 9 and ends in 11. 3 and 20 stand in the same way for the failed list
// and channel, with 4 and 19 for success. None of 3, 12 and 20 occurs in the path of an
// undisturbed launch.
INSTANTIATE_TEST_SUITE_P(
    Failures, StartUpFailureRetryTest,
    ::testing::Values(
        FailureCase{"ServerListNotFound",
                    [](devserver::DevServer& s) { s.content().injectFault("/serverlist.plist", Fault{}); },
                    -1,
                    {1},
                    {0, 1, 3, 0, 1, 4}},
        FailureCase{"ServerListWithoutServers",
                    [](devserver::DevServer& s) {
                        // A well-formed list with no entries. It is expected to end just like a
                        // missing list, with the same site and the same run, because there is
                        // nothing to choose from.
                        s.content().setGeneratedFile(devserver::DevServer::kServerListName,
                                                     serverList(s, {}));
                    },
                    -1,
                    {1},
                    {0, 1, 3, 0, 1, 4}},
        FailureCase{"ResourceListNotFound",
                    [](devserver::DevServer& s) { s.content().injectFault("/md5_en.txt", Fault{}); },
                    -1,
                    {1},
                    {0, 1, 4}},
        FailureCase{
            "NeededFileNotFound",
            [](devserver::DevServer& s) { s.content().injectFault("/fnt/labelFnt_Hant.fnt", Fault{}); },
            -1,
            {1},
            {0, 1, 4}},
        FailureCase{"VersionAnswerNotJson",
                    [](devserver::DevServer& s) { s.game().setVersionHandler(versionAnswer("<html>")); },
                    -1,
                    {4},
                    {9, 10, 12, 9, 10, 11}},
        FailureCase{"VersionAnswerOtherEdition",
                    [](devserver::DevServer& s) {
                        // Result 3 raises a dialog of its own before the failed check is reported,
                        // which is why this case alone sets otherEditionFirst.
                        s.game().setVersionHandler(
                            versionAnswer(R"({"result":3,"downloadUrl":"http://store/x"})"));
                    },
                    -1,
                    {4},
                    {9, 10, 12, 9, 10, 11},
                    true},
        FailureCase{
            "VersionAnswerUnknownResult",
            [](devserver::DevServer& s) { s.game().setVersionHandler(versionAnswer(R"({"result":7})")); },
            -1,
            {4},
            {9, 10, 12, 9, 10, 11}},
        FailureCase{"VersionAnswerWithoutAddress",
                    [](devserver::DevServer& s) {
                        // Result 1 names a configuration version but no address to get it from, so
                        // the answer cannot be used and counts as a failed check.
                        s.game().setVersionHandler(versionAnswer(R"({"result":1,"gameConfigVersion":1})"));
                    },
                    -1,
                    {4},
                    {9, 10, 12, 9, 10, 11}},
        FailureCase{"ConfigurationPackageNotFound",
                    [](devserver::DevServer& s) { s.content().injectFault("/amf/1.amf", Fault{}); },
                    -1,
                    {},
                    {13, 14, 15, 17}},
        FailureCase{
            "ChannelRefused",
            [](devserver::DevServer& s) { s.game().injectFaultNext(1, Fault::of(Fault::Kind::Refuse)); },
            GameLoadingLayer::kWaitConfig,
            {3},
            {17, 18, 20, 17, 18, 19},
            false,
            true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The list names a content host that no resolver knows (".invalid" is reserved for names that never
// resolve): the resource list cannot even be requested, so the start-up hears of it through the
// server-list dialog instead of waiting for the downloads forever; once the host answers, Retry asks
// for the list again and the start-up goes on into the game.
TEST_F(StartUpFailureTest, AnUnresolvableContentHostEndsInTheServerListDialogAndARetryGoesOnIntoTheGame) {
    const std::string content = server_->content().url();
    // rfind takes the last colon, the one before the port: from an address ending in ":8080" it
    // keeps ":8080", so only the host name changes and the port stays that of the real content
    // server.
    const std::string unresolvable = "http://content.invalid" + content.substr(content.rfind(':')) + "/";
    std::string list = server_->serverList();
    const std::string cdn = "<key>cdnurl</key><string>" + content + "/</string>";
    // If the list were written differently, find would return npos and replace would throw. The
    // ASSERT turns that into a plain failure that points to the list's format.
    ASSERT_NE(list.find(cdn), std::string::npos);
    list.replace(list.find(cdn), cdn.size(), "<key>cdnurl</key><string>" + unresolvable + "</string>");
    server_->content().setGeneratedFile(devserver::DevServer::kServerListName, list);
    launch();
    EXPECT_FALSE(playOn());
    ASSERT_TRUE(runUntil([&] { return !networkSites().empty(); }));
    runUntil([] { return false; }, 30);  // nothing more while the dialog waits
    EXPECT_EQ(networkSites(), (std::vector<int>{GameLoadingLayer::kServerListSite}));
    const javaside::NativeDialogRequest dialog = nativeDialogs().back();
    EXPECT_EQ(dialog.message, "Unable to connect with the server");
    EXPECT_EQ(dialog.buttons, (std::array<std::string, 3>{"Retry", "Quit", ""}));
    EXPECT_EQ(dialog.event, "RECONNECT_EVENT");
    EXPECT_EQ(KPResourceCenter::sharedInstance()->getResourceState(), KPResourceCenter::kStateListRequested);

    // The name resolves now: the center reaches the loopback server under the address it was given.
    KPResourceCenter::sharedInstance()->init(content + "/", GameData::getInstance()->getSavePath());
    answerDialog(0);
    ASSERT_TRUE(playOn()) << ::testing::PrintToString(states());
    EXPECT_EQ(networkSites(), (std::vector<int>{GameLoadingLayer::kServerListSite}));
    // The same path as for a fresh device without any failure. The failed resource list and its
    // retry add no state, unlike a failed server list, which sends the start-up back to 0.
    EXPECT_EQ(states(), (States{0, 1, 4, 29, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21, 26, 30}));
}

// The list names a content host that drops connection attempts, or one that lets them up and never
// answers: the start-up ends in the server-list dialog within the waits, and once the host answers,
// Retry goes on into the game.
class SilentContentHostTest : public StartUpFailureTest,
                              public ::testing::WithParamInterface<testsupport::SilentHost::Mode> {};

TEST_P(SilentContentHostTest, EndsInTheServerListDialogAndARetryGoesOnIntoTheGame) {
    // Lives until the end of the test, so the silent port stays taken during the whole failure.
    // Port 0 would mean that there is no host to connect to, and the test would then be about
    // something else.
    testsupport::SilentHost host(GetParam());
    ASSERT_NE(host.port(), 0);
    const std::string content = server_->content().url();
    std::string list = server_->serverList();
    const std::string cdn = "<key>cdnurl</key><string>" + content + "/</string>";
    ASSERT_NE(list.find(cdn), std::string::npos);
    list.replace(list.find(cdn), cdn.size(),
                 "<key>cdnurl</key><string>http://127.0.0.1:" + std::to_string(host.port()) + "/</string>");
    server_->content().setGeneratedFile(devserver::DevServer::kServerListName, list);
    launch();
    // May be false simply because the frames ran out while the client was still waiting for the
    // silent host. The next line is the one that waits for the dialog itself.
    EXPECT_FALSE(playOn());
    // The client gives up on a silent host by the clock and not by frames, so this wait is slowed
    // by 10 milliseconds. At full speed the frame cap could be used up before the time has passed.
    ASSERT_TRUE(runUntil([&] { return !networkSites().empty(); }, kFrameCap, std::chrono::milliseconds(10)));
    EXPECT_EQ(networkSites(), (std::vector<int>{GameLoadingLayer::kServerListSite}));
    EXPECT_EQ(nativeDialogs().back().event, "RECONNECT_EVENT");

    KPResourceCenter::sharedInstance()->init(content + "/", GameData::getInstance()->getSavePath());
    answerDialog(0);
    ASSERT_TRUE(playOn()) << ::testing::PrintToString(states());
    EXPECT_EQ(networkSites(), (std::vector<int>{GameLoadingLayer::kServerListSite}));
}

INSTANTIATE_TEST_SUITE_P(Hosts, SilentContentHostTest,
                         ::testing::Values(testsupport::SilentHost::Mode::NeverAccepts,
                                           testsupport::SilentHost::Mode::NeverAnswers),
                         [](const ::testing::TestParamInfo<testsupport::SilentHost::Mode>& info) {
                             return std::string(info.param == testsupport::SilentHost::Mode::NeverAccepts
                                                    ? "NeverAccepts"
                                                    : "NeverAnswers");
                         });

// What a player's save folder may hold at the name of a needed or cached file: each is replaced by
// the download, so that the start-up goes on into the game without a dialog.
struct SaveFolderObstacle {
    const char* name;
    const char* file;  // relative to the save folder
    // Gets the full path of the file. The parent folder exists by then, so it only has to create
    // the obstacle itself.
    std::function<void(const std::filesystem::path&)> plant;
};
void PrintTo(const SaveFolderObstacle& c, std::ostream* out) {
    *out << c.name;
}

class SaveFolderObstacleTest : public StartUpFailureTest,
                               public ::testing::WithParamInterface<SaveFolderObstacle> {};

TEST_P(SaveFolderObstacleTest, IsReplacedAndTheStartUpGoesOnIntoTheGame) {
    const SaveFolderObstacle& obstacle = GetParam();
    // Everything is planted before the launch, so the start-up meets the obstacle the first time
    // it looks for the file. The expected end is a regular file at this very path, which a folder
    // or a pipe left in place would not satisfy.
    const std::filesystem::path at = std::filesystem::path(savePath()) / obstacle.file;
    std::filesystem::create_directories(at.parent_path());
    obstacle.plant(at);
    launch();
    ASSERT_TRUE(playOn()) << ::testing::PrintToString(states());
    EXPECT_TRUE(networkSites().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(at));
    // 1 << 20 is one mebibyte. The planted big file has 1 << 30 bytes, 1024 times as many, so this
    // fails if it was kept or if the download was only written over its beginning.
    EXPECT_LT(std::filesystem::file_size(at), std::uintmax_t{1} << 20);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SaveFolderObstacleTest,
    ::testing::Values(SaveFolderObstacle{"Folder", "fnt/labelFnt_Hant.fnt",
                                         [](const std::filesystem::path& at) {
                                             // The folder is given content on purpose: an empty
                                             // one could be removed with a single call, while this
                                             // one has to be emptied before the file can take its
                                             // name.
                                             std::filesystem::create_directories(at / "inner");
                                             std::ofstream(at / "inner" / "file") << "x";
                                         }},
                      SaveFolderObstacle{
                          "Pipe", "fnt/labelFnt_Hant.png",
                          [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
                      SaveFolderObstacle{"OneGigabyteFile", "fnt/titleFnt_Hant.fnt",
                                         [](const std::filesystem::path& at) {
                                             // The file has to exist before resize_file can change
                                             // its length. Growing it this way writes no gigabyte
                                             // of data, which keeps the case quick.
                                             std::ofstream(at, std::ios::binary).close();
                                             std::filesystem::resize_file(at, std::uintmax_t{1} << 30);
                                         }},
                      SaveFolderObstacle{"TruncatedConfigurationPackage", "amf/1.amf",
                                         [](const std::filesystem::path& at) {
                                             // Forty bytes that form no usable package. It is a
                                             // regular file under the right name, so finding one
                                             // there is not enough for the start-up: the content
                                             // has to be replaced before the game can be entered.
                                             std::ofstream(at, std::ios::binary) << std::string(40, '\x01');
                                         }}),
    [](const ::testing::TestParamInfo<SaveFolderObstacle>& info) { return std::string(info.param.name); });

// A folder that cannot be taken apart where a needed file belongs: the dialog says what stands in the
// way, and a Retry once it is gone goes on into the game.
TEST_F(StartUpFailureTest, ANeededFileBlockedInTheSaveFolderIsNamedAndARetryGoesOnOnceItIsGone) {
    const std::filesystem::path at = std::filesystem::path(savePath()) / "fnt/labelFnt_Hant.fnt";
    std::filesystem::path deep = at;
    // Forty levels deep, against the single inner folder of the Folder obstacle, which the
    // start-up does clear away by itself.
    for (int level = 0; level < 40; ++level)
        deep /= "d";
    std::filesystem::create_directories(deep);
    launch();
    EXPECT_FALSE(playOn());
    ASSERT_TRUE(runUntil([&] { return !networkSites().empty(); }));
    const javaside::NativeDialogRequest dialog = nativeDialogs().back();
    EXPECT_EQ(dialog.message,
              "fnt/labelFnt_Hant.fnt cannot be saved: something in the save folder stands in its place");
    EXPECT_EQ(dialog.buttons, (std::array<std::string, 3>{"Retry", "Quit", ""}));
    EXPECT_EQ(dialog.event, "RECONNECT_EVENT");

    // The test takes the place of the player who clears the folder by hand. This must happen
    // before the answer, or the Retry would meet the same obstacle again.
    std::filesystem::remove_all(at);
    answerDialog(0);
    ASSERT_TRUE(playOn()) << ::testing::PrintToString(states());
    EXPECT_TRUE(std::filesystem::is_regular_file(at));
}

TEST_F(StartUpFailureTest, TheOtherEditionsAnswerOpensItsPageThenTheVersionCheckDialog) {
    server_->game().setVersionHandler(versionAnswer(R"({"result":3,"downloadUrl":"http://store/other"})"));
    launch();
    EXPECT_FALSE(playOn());
    ASSERT_EQ(nativeDialogs().size(), 1u);
    EXPECT_EQ(nativeDialogs()[0].event, "NEED_DOWNLOAD_CLIENT_ERROR");
    // Closing this dialog does two things that are checked below: it opens the page at the address
    // from the answer, through a Java call with code 112, and it lets the version check end as
    // failed under site 4.
    answerDialog(0);
    ASSERT_TRUE(runUntil([&] { return !networkSites().empty(); }));
    EXPECT_EQ(networkSites(), (std::vector<int>{4}));
    bool pageOpened = false;
    for (const auto& call : java_.callsOf("thirdpartOpt"))
        pageOpened |= call.code == 112 && call.text == "http://store/other";
    EXPECT_TRUE(pageOpened);
}

TEST_F(StartUpFailureTest, NewClientAndMaintenanceAnswersLeaveTheStartUpWaitingBehindTheirDialogs) {
    struct Case {
        std::string answer;
        std::string event;
        std::string message;
    };
    const Case cases[] = {
        {R"({"result":0,"downloadUrl":"http://store/new"})", "NEED_DOWNLOAD_CLIENT_ERROR",
         "Please update to the latest version"},
        {R"({"result":2,"remainMessage":"Back at noon"})", "QUIT_GAME", "Back at noon"},
    };
    for (const Case& c : cases) {
        // The first case uses the device that the fixture has just set up. Each later one needs a
        // fresh one, or the count of one native dialog below would include the dialog of the case
        // before.
        if (&c != &cases[0])
            restartDevice();
        server_->game().setVersionHandler(versionAnswer(c.answer));
        launch();
        EXPECT_FALSE(playOn());
        ASSERT_EQ(nativeDialogs().size(), 1u) << c.answer;
        EXPECT_EQ(nativeDialogs()[0].event, c.event);
        EXPECT_EQ(nativeDialogs()[0].message, c.message);
        // Lets the app run on without answering the dialog. After 30 frames the start-up must
        // still be waiting for the version, which shows that it is held by its own state and not
        // merely by the paused director.
        director()->resume();
        stepFrames(30);
        EXPECT_EQ(loading()->getState(), GameLoadingLayer::kWaitVersion);
        EXPECT_TRUE(networkSites().empty());
    }
}

TEST_F(StartUpFailureTest, ALogInThatReadsNoPlayerGoesBackToTheChoiceNeverIntoTheGame) {
    freshToTheChoice();
    // Leaves a saved account on the device, so that each relaunch below tries command 1001 by
    // itself and meets the prepared answer.
    newGuestIntoTheGame();
    using Command = devserver::GameChannel::Command;
    struct Case {
        const char* what;
        std::function<mox::MoxASObject*(const Command&)> answer;
        bool errorMessage;  // an answer without a readable player is told first
    };
    const Case cases[] = {
        {"a refusal", [](const Command&) { return devserver::GameChannel::errorObject(7, "no account"); },
         false},
        {"no player",
         [](const Command&) {
             // An answer that looks like a success, with a session token, but carries no player.
             // It must not open the game: the token alone is not enough.
             mox::MoxASObject* answer = devserver::GameChannel::object(1);
             devserver::GameChannel::add(answer, "sessionToken", mox::MoxASObject::objectWithString("s"));
             return answer;
         },
         true},
    };
    for (const Case& c : cases) {
        server_->channel().setHandler(1001, c.answer);
        relaunch();
        ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitChoice)) << c.what;
        EXPECT_TRUE(sentType(1001)) << c.what;
        stepFrames(10);
        EXPECT_FALSE(GameData::getInstance()->isInGame) << c.what;
        EXPECT_NE(childOfLoading<ChooseLoginView>(), nullptr) << c.what;
        EXPECT_TRUE(nativeDialogs().empty()) << c.what;
        // A refusal leads back to the choice without any message, whereas the answer without a
        // player is first told as "ERROR". Neither may raise a native dialog, since that would
        // pause the app.
        ASSERT_EQ(messageDialogs().size(), c.errorMessage ? 1u : 0u) << c.what;
        if (!c.errorMessage)
            continue;
        EXPECT_EQ(messageDialogs()[0]->getTextLabel()->getString(), "ERROR");
        // Closing it leaves the choice, and the app, running.
        messageDialogs()[0]->btnPress(1);
        stepFrames(2);
        EXPECT_TRUE(messageDialogs().empty());
        EXPECT_FALSE(director()->isPaused());
        EXPECT_NE(childOfLoading<ChooseLoginView>(), nullptr);
    }
}

TEST_F(StartUpFailureTest, WithoutASavedPasswordNoLogInIsSentAndTheChoiceOpensTwoFramesLater) {
    server_->content().setGeneratedFile(devserver::DevServer::kServerListName,
                                        serverList(*server_, {{"1", 1}}));
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // Only the two mirrors are set and no account record is saved, so there is a uuid and a server
    // but no password to log in with.
    defaults->setStringForKey("PLAYER_UUID", "uuid-mirror");
    defaults->setStringForKey("PLAYER_SERVER_KEY", "1");
    launch();
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kNoPlayer));
    // The two single steps pin the delay down: after the first frame in kNoPlayer the choice must
    // not be there yet, after the second it must.
    stepFrames(1);
    EXPECT_EQ(childOfLoading<ChooseLoginView>(), nullptr);
    stepFrames(1);
    EXPECT_NE(childOfLoading<ChooseLoginView>(), nullptr);
    EXPECT_FALSE(sentType(1001));
    EXPECT_EQ(GameData::getInstance()->getPlayer()->uuid, "uuid-mirror");
}

TEST_F(StartUpFailureTest, ASavedAccountThatCannotGoIntoACommandLeadsToTheChoice) {
    server_->content().setGeneratedFile(devserver::DevServer::kServerListName,
                                        serverList(*server_, {{"1", 1}}));
    GameData::getInstance()->initGameInfo();
    // The comma would turn "1001|uuid,password" into a command with three arguments. The account
    // is complete otherwise, so the separator is the only reason why no log-in is sent.
    GameData::getInstance()->savePlayerAccountInfo("uuid,extra", "1", "secret");
    launch();
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitChoice));
    EXPECT_FALSE(sentType(1001));
}

TEST_F(StartUpFailureTest, ServerSelectIgnoresARowWithoutAServer) {
    launch();
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitServerChoice));
    // The list has three servers, rows 0 to 2. Tried are the row before the first, the first one
    // past the end and one far beyond. Row 2 is then accepted and gives the server with id 3.
    for (int row : {-1, 3, 100}) {
        loading()->serverSelect(row);
        EXPECT_EQ(loading()->getState(), GameLoadingLayer::kWaitServerChoice) << row;
    }
    EXPECT_EQ(GameData::getInstance()->getSelectedServer(), nullptr);
    loading()->serverSelect(2);
    EXPECT_EQ(ServerListInfo::text(GameData::getInstance()->getSelectedServer(), "id"), "3");
}

struct ServerChoiceCase {
    const char* name;
    std::vector<std::pair<std::string, int>> entries;
    std::string savedUuid;
    std::string savedServer;
    std::string chosen;  // empty: the server list screen
};
void PrintTo(const ServerChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class ServerChoiceTest : public StartUpFailureTest, public ::testing::WithParamInterface<ServerChoiceCase> {};

TEST_P(ServerChoiceTest, SettlesTheServerOrShowsTheList) {
    const ServerChoiceCase& c = GetParam();
    server_->content().setGeneratedFile(devserver::DevServer::kServerListName,
                                        serverList(*server_, c.entries));
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey("PLAYER_UUID", c.savedUuid);
    defaults->setStringForKey("PLAYER_SERVER_KEY", c.savedServer);
    launch();
    // Ends at whichever outcome comes first, the list screen or a state beyond the choice.
    // loading() is tested first because it is null when no start-up layer exists.
    ASSERT_TRUE(runUntil([&] {
        return loading() && (loading()->getState() == GameLoadingLayer::kWaitServerChoice ||
                             loading()->getState() >= GameLoadingLayer::kCheckResources);
    }));
    if (c.chosen.empty()) {
        EXPECT_EQ(loading()->getState(), GameLoadingLayer::kWaitServerChoice);
        EXPECT_NE(childOfLoading<ServerSelectViewController>(), nullptr);
        EXPECT_FALSE(loading()->getLoadView()->isVisible());
        EXPECT_EQ(GameData::getInstance()->getSelectedServer(), nullptr);
    } else {
        EXPECT_EQ(childOfLoading<ServerSelectViewController>(), nullptr);
        EXPECT_EQ(ServerListInfo::text(GameData::getInstance()->getSelectedServer(), "id"), c.chosen);
    }
}

// A single server is taken whatever its status and whatever was saved. Among several, the saved
// one is taken only if a uuid is saved too, the list still names the server and its status is not
// 0: with {"2", 2} saved server 2 is chosen, with {"2", 0} the list is shown.
INSTANTIATE_TEST_SUITE_P(
    Choices, ServerChoiceTest,
    ::testing::Values(ServerChoiceCase{"OneClosedServer", {{"1", 0}}, "", "", "1"},
                      ServerChoiceCase{"OneServerWithAnotherSaved", {{"1", 1}}, "u", "5", "1"},
                      ServerChoiceCase{"SeveralWithoutSavedAccount", {{"1", 1}, {"2", 1}}, "", "", ""},
                      ServerChoiceCase{"SavedServerWithoutAccountId", {{"1", 1}, {"2", 1}}, "", "2", ""},
                      ServerChoiceCase{"SavedOpenServer", {{"1", 1}, {"2", 2}}, "u", "2", "2"},
                      ServerChoiceCase{"SavedClosedServer", {{"1", 1}, {"2", 0}}, "u", "2", ""},
                      ServerChoiceCase{"SavedServerNoLongerListed", {{"1", 1}, {"2", 1}}, "u", "9", ""}),
    [](const ::testing::TestParamInfo<ServerChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Screens that take themselves (or their parent) away from inside their own callbacks, run under
// AddressSanitizer: each is gone right after the call, and nothing touches it afterwards.
class SelfRemovalTest : public GameLoadingLayerTest {};

TEST_F(SelfRemovalTest, TheServerListClosesFromItsOwnOk) {
    launch();
    ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitServerChoice));
    tapNode(childOfLoading<ServerSelectViewController>()->getOkButton());
    EXPECT_EQ(childOfLoading<ServerSelectViewController>(), nullptr);
    EXPECT_EQ(loading()->getState(), GameLoadingLayer::kCheckResources);
    // Further frames, so that anything which still points to the closed screen, such as a pending
    // touch or a scheduled call, would reach for it now and be reported.
    stepFrames(2);
}

TEST_F(SelfRemovalTest, TheLogInChoiceIsRemovedByItsOwnButton) {
    freshToTheChoice();
    tapNode(childOfLoading<ChooseLoginView>()->getButton(ChooseLoginView::kNewUserTag));
    EXPECT_EQ(childOfLoading<ChooseLoginView>(), nullptr);
    // Being gone from the children is not enough. The layer keeps its own pointer to the choice,
    // which must be null as well, or later code would use a deleted view.
    EXPECT_EQ(loading()->getChooseLoginView(), nullptr);
    ASSERT_TRUE(runUntilInGame());
}

TEST_F(SelfRemovalTest, TheStartUpLayerIsRemovedInItsOwnUpdate) {
    freshToTheChoice();
    newGuestIntoTheGame();
    EXPECT_EQ(loading(), nullptr);
    stepFrames(3);
}

TEST_F(NameScreenTest, TheLogInReplyRemovesTheNameScreensParentInsideTheScreensObserver) {
    type(screen_->getNameBox(), name_);
    type(screen_->getPasswordBox(), password_);
    tapNode(screen_->getOkButton());
    // Either condition will do, since the start-up may go from the removed choice to the removed
    // layer between two looks. screen_ must not be used from here on, because it goes away
    // together with its parent.
    ASSERT_TRUE(runUntil([&] { return !loading() || !loading()->getChooseLoginView(); }));
    ASSERT_TRUE(runUntilInGame());
}

}  // namespace
