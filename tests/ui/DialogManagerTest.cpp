/*
 * Checks how messages reach the player, either as a text request to the Java side or as a window
 * inside the game, and how the answer comes back as a notification. The fixture observes the
 * answer events and records each with its button index, while requests are read from the recorded
 * Java calls. A native request that can be answered pauses the director, and further messages are
 * dropped until it resumes. Tests that show several dialogs in a row therefore call resume()
 * between them.
 */
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Integer.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/MenuItem.h"
#include "javaside/NativeDialogRequest.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/CommonInfoDialog.h"

namespace {

class DialogManagerTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        for (const char* event : {"GAME_RESTART_EVENT", "RECONNECT_EVENT", "QUIT_GAME", "QUIT_GAME_CONFIRM",
                                  "NAVITE_DIALOG_CALLBACK", "NEED_DOWNLOAD_CLIENT_ERROR"}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this,
                [this, name = std::string(event)](engine::Ref* object) {
                    auto* index = dynamic_cast<engine::Integer*>(object);
                    // The button index follows the event name, as in "QUIT_GAME 0"; a notification
                    // without an Integer object is recorded with "-".
                    answers_.push_back(name + " " + (index ? std::to_string(index->getValue()) : "-"));
                },
                event, nullptr);
        }
    }

    DialogManager* manager() { return DialogManager::getInstance(); }
    // The native dialog requests the Java side got.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const auto& call : java_.callsOf("thirdpartOpt")) {
            // Calls with another operation code are left out, so the counts in the tests cover
            // dialog requests alone.
            if (call.code == javaside::NativeDialogRequest::kOperationCode)
                out.push_back(call.text);
        }
        return out;
    }
    void resume() { engine::Director::getInstance()->resume(); }

    std::vector<std::string> answers_;
};

TEST_F(DialogManagerTest, NativeDialogRequestTexts) {
    struct Case {
        const char* name;
        std::function<void(DialogManager*)> show;
        const char* request;
    };
    // A request has six fields separated by bars: title, message, three buttons and the event to
    // post. Unused fields stay empty but keep their bars, so "Catuion|hello||||" has neither a
    // button nor an event. The texts are compared exactly, so a change of wording has to be made
    // here too.
    const Case cases[] = {
        {"restart only", [](DialogManager* m) { m->showNetWorkError(true, 7); },
         "Connection failed,code:7|Unable to connect with the server,\nPlease restart the game|Restart|||"
         "GAME_RESTART_EVENT"},
        {"retry", [](DialogManager* m) { m->showNetWorkError(false, 1); },
         "Connection failed,code:1|Unable to connect with the server|Retry|Quit||RECONNECT_EVENT"},
        {"out of step", [](DialogManager* m) { m->throwDataNoSync(); },
         "Catuion|User data unsynchronized|Restart|||GAME_RESTART_EVENT"},
        {"session", [](DialogManager* m) { m->showSessionTimeout(); },
         "Catuion|Session invalid|Restart|||GAME_RESTART_EVENT"},
        {"maintenance", [](DialogManager* m) { m->showSystemInRemian("Back at 9"); },
         "Catuion|Back at 9|Quit|||QUIT_GAME"},
        {"server 0", [](DialogManager* m) { m->showMessageFromServer("hello", 0, 0); },
         "Catuion|hello|Okay|||NAVITE_DIALOG_CALLBACK"},
        {"server 1", [](DialogManager* m) { m->showMessageFromServer("hello", 1, 0); },
         "Catuion|hello|Restart|||GAME_RESTART_EVENT"},
        {"server 2", [](DialogManager* m) { m->showMessageFromServer("hello", 2, 0); },
         "Catuion|hello|Quit|||QUIT_GAME"},
        {"server other", [](DialogManager* m) { m->showMessageFromServer("hello", 9, 0); },
         "Catuion|hello||||"},
        {"new client", [](DialogManager* m) { m->showNeedDownloadNewClient("http://x/"); },
         "System prompt|Please update to the latest version|Okay|||NEED_DOWNLOAD_CLIENT_ERROR"},
        {"quit", [](DialogManager* m) { m->showConfirmQuitDialog(); },
         "Catuion|Are you sure to quit|Back|Quit||QUIT_GAME_CONFIRM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets are needed: the clear keeps the count at one per case, and the resume stops
        // the pause left by the previous case from swallowing this request.
        java_.clear();
        resume();
        c.show(manager());
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0], c.request);
    }
    java_.clear();
    resume();
    manager()->showNeedChangeGameSku("http://x/");
    ASSERT_EQ(requests().size(), 1u);
    // Only the start and the end of this long message are compared; the wording between them is
    // left open.
    EXPECT_TRUE(requests()[0].starts_with("System prompt|For some reasons \"Quellmoor Vale\""));
    EXPECT_TRUE(requests()[0].ends_with("Thank you.|Okay|||NEED_DOWNLOAD_CLIENT_ERROR"));
}

TEST_F(DialogManagerTest, SecondRequestIsDroppedWhileTheFirstWaitsAndRetryResumes) {
    manager()->showNetWorkError(false, 3);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    manager()->showNetWorkError(true, 6);
    manager()->showMessageFromServer("in game", 0, 1);  // dropped too, although it is in-game
    EXPECT_EQ(requests().size(), 1u);
    // No window was opened either, so the in-game message was dropped and not merely shown another
    // way.
    EXPECT_EQ(manager()->getChildCount(), 0);

    // The root layer resumes on Retry; a new failure can then be shown.
    engine::NotificationCenter::getInstance()->addObserver(
        &answers_, [](engine::Ref*) { engine::Director::getInstance()->resume(); }, "RECONNECT_EVENT",
        nullptr);
    // The answer is delivered within this call: the observer has already resumed the director when
    // the next line checks it.
    ASSERT_TRUE(java_.answerDialog(0));
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    manager()->showNetWorkError(true, 6);
    // The two are the first request and the one just made; dropped messages are not kept for
    // later.
    EXPECT_EQ(requests().size(), 2u);
    // The extra observer is registered under its own target, so removing it leaves the fixture's
    // observers in place.
    engine::NotificationCenter::getInstance()->removeAllObservers(&answers_);
}

TEST_F(DialogManagerTest, AnswersArriveAsTheDialogsEventsWithTheButtonIndex) {
    // The event belongs to the dialog and not to the button. Quit on the retry dialog still
    // arrives as RECONNECT_EVENT, with index 1, so a receiver has to look at the index to tell the
    // buttons apart.
    const struct {
        std::function<void(DialogManager*)> show;
        int button;
        const char* answer;
    } cases[] = {
        {[](DialogManager* m) { m->showNetWorkError(true, 10); }, 0, "GAME_RESTART_EVENT 0"},
        {[](DialogManager* m) { m->showNetWorkError(false, 8); }, 1, "RECONNECT_EVENT 1"},
        {[](DialogManager* m) { m->showSystemInRemian("x"); }, 0, "QUIT_GAME 0"},
        {[](DialogManager* m) { m->showConfirmQuitDialog(); }, 1, "QUIT_GAME_CONFIRM 1"},
        {[](DialogManager* m) { m->showMessageFromServer("x", 0, 0); }, 0, "NAVITE_DIALOG_CALLBACK 0"},
    };
    for (const auto& c : cases) {
        answers_.clear();
        resume();
        c.show(manager());
        ASSERT_TRUE(java_.answerDialog(c.button));
        ASSERT_EQ(answers_.size(), 1u);
        EXPECT_EQ(answers_[0], c.answer);
    }
}

TEST_F(DialogManagerTest, ServerTextCannotAddRequestFields) {
    // The text holds four bars, which would turn six fields into ten and move the event out of its
    // place. They are replaced by full-width bars, so the message stays readable and the request
    // keeps its own event.
    manager()->showSystemInRemian("down|Restart|||GAME_RESTART_EVENT");
    ASSERT_EQ(requests().size(), 1u);
    auto request = javaside::NativeDialogRequest::parse(requests()[0]);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->event, "QUIT_GAME");
    EXPECT_EQ(request->message, "down｜Restart｜｜｜GAME_RESTART_EVENT");
    // Requests with too few or too many fields, here three and seven, are refused and not read in
    // part.
    EXPECT_FALSE(javaside::NativeDialogRequest::parse("a|b|c").has_value());
    EXPECT_FALSE(javaside::NativeDialogRequest::parse("a|b|c|d|e|f|g").has_value());
}

TEST_F(DialogManagerTest, UnansweredServerMessageLeavesTheGameRunning) {
    manager()->showMessageFromServer("x", 9, 0);
    // This message has no button, so no answer could ever resume a paused game.
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(DialogManagerTest, InGameMessagesShareOnePriorityAndTheTopOneTakesTheTap) {
    std::vector<std::string> pressed;
    manager()->showCommonMessage(
        "", "first", [&](int b) { pressed.push_back("first " + std::to_string(b)); }, 1);
    manager()->showCommonMessage(
        "", "second", [&](int b) { pressed.push_back("second " + std::to_string(b)); }, 1);
    // The count is asserted first because the next lines index the children and cast them.
    ASSERT_EQ(manager()->getChildCount(), 2);
    auto* first = static_cast<CommonInfoDialog*>(dialogs_->getChildren()[0]);
    auto* second = static_cast<CommonInfoDialog*>(dialogs_->getChildren()[1]);
    EXPECT_EQ(first->getTouchPriority(), -2201000);
    EXPECT_EQ(second->getTouchPriority(), -2201000);
    // With equal priority and equal z-order, only the order of adding decides, and the later
    // window gets the tap.
    EXPECT_EQ(second->getZOrder(), first->getZOrder());

    engine::MenuItem* ok = second->getButton(CommonInfoDialog::kOkTag);
    engine::Size size = ok->getContentSize();
    // The button's centre is converted from its own coordinates to the world, so the tap hits
    // wherever the dialog is laid out.
    tap(ok->convertToWorldSpace({size.width / 2, size.height / 2}));
    EXPECT_EQ(pressed, std::vector<std::string>{"second 1"});
    EXPECT_EQ(manager()->getChildCount(), 1);
    // Closing the upper window leaves the lower one open and its callback uncalled.
    EXPECT_EQ(dialogs_->getChildren()[0], first);
}

TEST_F(DialogManagerTest, MessageWithNotificationPostsItOnce) {
    manager()->showCommonMessage("text", "NAVITE_DIALOG_CALLBACK");
    auto* dialog = static_cast<CommonInfoDialog*>(dialogs_->getChildren()[0]);
    dialog->btnPress(1);
    // The notification is posted without an object, so it is recorded with "-" and not with the
    // button index.
    EXPECT_EQ(answers_, std::vector<std::string>{"NAVITE_DIALOG_CALLBACK -"});
    EXPECT_EQ(manager()->getChildCount(), 0);
}

}  // namespace
