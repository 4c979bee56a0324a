/*
 * Drives the log-in choice screen without a server or a real Java side and checks which request
 * each button or reply leads to. A canned Java helper supplies the sign-in state and profile, the
 * start-up recorder lists what the screen asks of its layer, and a dialog recorder keeps messages
 * together with their answer callbacks. Look-ups are seen only as commands counted in the data
 * manager's queue, and their replies are posted by hand as notifications. A test therefore sets
 * the Java answers first, then taps or calls the log-in, and posts a reply last.
 */
#include "onboarding/ChooseLoginView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/core/NotificationCenter.h"
#include "model/GameError.h"
#include "net/codec/MoxASObject.h"
#include "onboarding/LoadingInputView.h"
#include "state/DataManager.h"
#include "state/ScreenSeams.h"
#include "tests/onboarding/OnboardingFixture.h"
#include "ui/MenuItemImageLabel.h"

namespace {

// Keeps each message with its answer callback instead of showing it, so a test can press a dialog
// button itself by calling the stored callback later.
class MessageRecorder : public DialogManagerSeam {
public:
    struct Message {
        std::string text;
        Answer answer;
        int style;
    };
    std::vector<Message> messages;
    void showCommonMessage(const std::string&, const std::string& text, Answer answer, int style) override {
        messages.push_back({text, std::move(answer), style});
    }
};

class ChooseLoginViewTest : public OnboardingFixture {
protected:
    void SetUp() override {
        OnboardingFixture::SetUp();
        // Builds the game state whose data manager batchesSent() reads; it comes after the base
        // set-up, which points the file utilities at the sample content.
        GameData::getInstance()->initialize();
        dialogs_ = new MessageRecorder();
        DialogManagerSeam::replaceImplementation(dialogs_);
    }
    ChooseLoginView* open(int status, bool listShown) {
        ChooseLoginView* view = show(ChooseLoginView::create(-802000));
        // The buttons are laid out for the status and list flag here, after the view has joined
        // the scene, so tests go through this helper before they look at positions.
        view->refreshPosition(status, listShown);
        return view;
    }
    // Gives the Java side a complete profile for one kind: 402 answers that it is signed in, 403
    // the user id, 404 the name and 405 the mail. The answers are keyed by the kind as text, so
    // signing in one kind leaves the other without a profile.
    void signIn(int kind, const std::string& id) {
        const std::string type = std::to_string(kind);
        java_.setAnswer(402, type, "1");
        java_.setAnswer(403, type, id);
        java_.setAnswer(404, type, "name-" + id);
        java_.setAnswer(405, type, "mail-" + id);
    }
    // Sign-ins the screen asked the Java side to start, by kind.
    std::vector<std::string> signInsStarted() const {
        std::vector<std::string> kinds;
        for (const auto& call : java_.callsOf("thirdpartOpt")) {
            // The same Java call carries several operation codes; only 400 starts a sign-in, so
            // the state and profile queries are left out.
            if (call.code == 400)
                kinds.push_back(call.text);
        }
        return kinds;
    }
    // Commands the queue sent or holds (without a channel the first batch never gets its reply, so
    // later ones wait in the queue).
    std::size_t batchesSent() const {
        DataManager* queue = GameData::getInstance()->getDataManager();
        return static_cast<std::size_t>(queue->getSequence()) + queue->getQueue().size();
    }
    // Stands in for the queue's delivery of a look-up reply, so the test decides what the reply
    // holds and when it arrives.
    void postLookUpReply(engine::Ref* reply) {
        engine::NotificationCenter::getInstance()->postNotification("commandType:1005", reply);
    }

    MessageRecorder* dialogs_ = nullptr;
};

struct Layout {
    int status;
    bool listShown;
    std::vector<int> shown;  // tags from the top
};

TEST_F(ChooseLoginViewTest, TheVisibleButtonsStackFromTheTopNinetySixApart) {
    // Status 0 leaves out the new-user button, and the back button appears only when the list flag
    // is set; the tags are listed in the order expected on screen.
    const Layout layouts[] = {
        {0,
         true,
         {ChooseLoginView::kFacebookTag, ChooseLoginView::kGooglePlusTag, ChooseLoginView::kBackTag}},
        {1,
         false,
         {ChooseLoginView::kNewUserTag, ChooseLoginView::kFacebookTag, ChooseLoginView::kGooglePlusTag}},
        {2,
         true,
         {ChooseLoginView::kNewUserTag, ChooseLoginView::kFacebookTag, ChooseLoginView::kGooglePlusTag,
          ChooseLoginView::kBackTag}},
    };
    for (const Layout& layout : layouts) {
        ChooseLoginView* view = open(layout.status, layout.listShown);
        EXPECT_FALSE(view->getButton(ChooseLoginView::kNameLoginTag)->isVisible());
        std::vector<int> shown;
        for (int tag :
             {ChooseLoginView::kNewUserTag, ChooseLoginView::kFacebookTag, ChooseLoginView::kGooglePlusTag,
              ChooseLoginView::kNameLoginTag, ChooseLoginView::kBackTag}) {
            MenuItemImageLabel* button = view->getButton(tag);
            if (!button->isVisible())
                continue;
            // The number of visible buttons found so far is the slot of this one, so a hidden
            // button must leave no gap. With status 0 the new-user button is skipped, Facebook
            // takes slot 0, Google Plus slot 1 and the back button slot 2.
            EXPECT_FLOAT_EQ(button->boundingBox().getMaxY(), ChooseLoginView::kButtonTops[shown.size()])
                << tag;
            EXPECT_FLOAT_EQ(button->getPositionX(), 480);
            shown.push_back(tag);
        }
        // Comparing the whole list also catches a button that is wrongly hidden, which the loop
        // above would just skip.
        EXPECT_EQ(shown, layout.shown) << layout.status;
        // Takes the view out of the scene before the next layout opens, so that the views don't
        // pile up over each other.
        view->removeFromParent();
    }
}

TEST_F(ChooseLoginViewTest, TheButtonsGoToTheStartUpLayer) {
    ChooseLoginView* view = open(1, true);
    tapNode(view->getButton(ChooseLoginView::kNewUserTag));
    tapNode(view->getButton(ChooseLoginView::kBackTag));
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"createPlayer", "backToSerVerList"}));
    EXPECT_EQ(queuedSounds().size(), 2u);
}

TEST_F(ChooseLoginViewTest, ASignedInKindWithoutAUserIdStartsANewSignInInsteadOfTheLookUp) {
    ChooseLoginView* view = open(1, false);
    java_.setAnswer(402, "1", "1");  // signed in, but no user id
    tapNode(view->getButton(ChooseLoginView::kFacebookTag));
    // A sign-in is started and nothing is queued: without an id there is nothing to look up.
    EXPECT_EQ(signInsStarted(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(batchesSent(), 0u);

    signIn(ChooseLoginView::kFacebook, "fb-1");
    tapNode(view->getButton(ChooseLoginView::kFacebookTag));
    EXPECT_EQ(batchesSent(), 1u);
    // Still the one sign-in from the first tap; the second tap went straight to the look-up
    // because the id is now there.
    EXPECT_EQ(signInsStarted().size(), 1u);
}

TEST_F(ChooseLoginViewTest, ASignInReportBeforeAnySocialButtonDoesNothing) {
    open(1, false);
    // The profile is complete, so only the missing button tap can be what keeps the look-up from
    // being sent.
    signIn(ChooseLoginView::kFacebook, "fb-1");
    engine::NotificationCenter::getInstance()->postNotification("EVENT_FACEBOOK_GETUSERID_SUCC");
    EXPECT_EQ(batchesSent(), 0u);
}

TEST_F(ChooseLoginViewTest, TheLookUpReplyLogsInCreatesAnAccountOrShowsTheError) {
    ChooseLoginView* view = open(1, false);
    signIn(ChooseLoginView::kGooglePlus, "g-1");
    // Chooses the kind the replies below are handled for; it comes back as the 2 in the expected
    // account call, followed by the id, name and mail set for that kind.
    view->thirdPartLogin(ChooseLoginView::kGooglePlus);

    // Found: the player record logs in.
    mox::MoxASObject* found = mox::MoxASObject::objectWithoutClassName(1);
    mox::MoxASObject* player = mox::MoxASObject::objectWithoutClassName(0);
    player->setMemberName("player");
    found->getChildren()->addObject(player);
    postLookUpReply(found);
    // No such account: one bound to the profile.
    postLookUpReply(mox::MoxASObject::objectWithoutClassName(0));
    EXPECT_EQ(recorder_->calls,
              (std::vector<std::string>{"loginPlayerSuccByThirdPart",
                                        "createPlayerByThirdPartInfo 2 g-1 name-g-1 mail-g-1"}));

    // A server error: its message with a retry of the look-up, and no account.
    recorder_->calls.clear();
    postLookUpReply(mox::GameError::create(7, "look-up failed"));
    EXPECT_TRUE(recorder_->calls.empty());
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_EQ(dialogs_->messages[0].text, "look-up failed");
    EXPECT_EQ(dialogs_->messages[0].style, DialogManagerSeam::kStyleRetryCancel);
    // Taken just before the answer, because the first look-up is already in the count and only the
    // retry's command should be measured.
    const std::size_t before = batchesSent();
    dialogs_->messages[0].answer(1);
    EXPECT_EQ(batchesSent(), before + 1);
}

TEST_F(ChooseLoginViewTest, TheNameScreenOpensAboveWithAPriorityBelowTheScreens) {
    ChooseLoginView* view = open(1, false);
    view->enterPasswordView();
    LoadingInputView* screen = nullptr;
    for (engine::Node* child : view->getChildren()) {
        if (auto* found = dynamic_cast<LoadingInputView*>(child))
            screen = found;
    }
    ASSERT_NE(screen, nullptr);
    // One thousand below the -802000 that open() gives the choice screen itself.
    EXPECT_EQ(screen->getTouchPriority(), -803000);
    EXPECT_EQ(screen->getZOrder(), 100);
    EXPECT_FALSE(screen->getOkButton()->isEnabled());
    // The event may stand anywhere among the logged ones, so the loop gathers a match over the
    // whole list rather than testing the last call.
    bool logged = false;
    for (const auto& call : java_.callsOf("velquornLogEvent"))
        logged |= call.text == "LOGIN";
    EXPECT_TRUE(logged);
}

}  // namespace
