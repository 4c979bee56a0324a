// The settings tab on the rich farm against the loopback game server: what the switches' labels
// read and write, the windows the buttons open, the social account's sign-in, binding and sign-out,
// and the tutorial's arrow.
#include "onboarding/SettingView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "onboarding/AboutView.h"
#include "onboarding/ChangeFarmNameView.h"
#include "onboarding/HelperAndSupportView.h"
#include "onboarding/NotificationSettingView.h"
#include "onboarding/SelectLanguageView.h"
#include "onboarding/SystemSettingView.h"
#include "onboarding/ThirdPartConnectView.h"
#include "onboarding/WebViewWindow.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/GameData.h"
#include "tests/onboarding/SettingsFixture.h"
#include "ui/MenuItemImageLabelFnt.h"

namespace {

using settings_test::SettingsFixture;

// The farm's dialog recorder, and the messages shown.
class Messages : public buildings_test::Dialogs {
public:
    std::vector<std::string> messages;
    // Keeps the text alone. The Answer is dropped, so whatever waits for the player's reply is not
    // called.
    void showCommonMessage(const std::string&, const std::string& text, Answer, int) override {
        messages.push_back(text);
    }
};

class SettingViewTest : public SettingsFixture {
protected:
    // The settings window on its settings tab, as the tutorial opens it.
    SettingView* open() {
        manager()->showSettingView(SystemSettingView::kSettingTab);
        // Gives the window a second of frames to come up before it is looked for. The tutorial
        // arrow test also counts its times from the end of this second.
        stepSeconds(1);
        settings_ = shown<SystemSettingView>();
        // Null when the window is not up or its tab holds another kind of view.
        return settings_ ? dynamic_cast<SettingView*>(settings_->getTabContent()) : nullptr;
    }
    // A missing button or label reads as an empty string, so the comparison in the test fails
    // instead of the test crashing.
    std::string label(SettingView* view, int tag) const {
        MenuItemImageLabelFnt* button = view->getButton(tag);
        return button && button->getLabel() ? button->getLabel()->getString() : std::string();
    }
    void tapButton(SettingView* view, int tag) { tapOn(view->getButton(tag)); }
    // The Java side's answer to whether a kind is signed in.
    void signedIn(int kind, bool on) {
        // The answer is scripted per kind, with the kind's number as the text of the question. It
        // holds until it is set again, so a sign-out by the view does not change it by itself.
        java_.setAnswer(ThirdPartyManager::kIsThirdPartLogined, std::to_string(kind), on ? "1" : "0");
    }
    // The social operations share one Java method and differ by code. This returns the texts sent
    // with one code, in call order, and the texts pile up over several taps.
    std::vector<std::string> javaCalls(int code) const {
        std::vector<std::string> texts;
        for (const auto& call : java_.callsOf("thirdpartOpt")) {
            if (call.code == code)
                texts.push_back(call.text);
        }
        return texts;
    }
    static std::string text(const char* key) { return getLocalizedString(key, key); }

    // Set by open() and null before it. Tests compare other windows' touch priorities with this
    // one.
    SystemSettingView* settings_ = nullptr;
};

TEST_F(SettingViewTest, MusicOffReadsOpenAndATapTurnsItOnAndPlaysTheRememberedMusic) {
    AudioManager* audio = AudioManager::getInstance();
    // Music has to be off before the play call, so that the track is remembered without sounding
    // and the later tap has something to start.
    audio->setAllowMusic(false);
    audio->playBackgroundMusic("bgm01.mp3");  // remembered, not played
    ASSERT_FALSE(audio_->isBackgroundMusicPlaying());
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    // A label names what the next tap will do, not the current state: music that is off reads
    // "open", music that is on reads "close".
    EXPECT_EQ(label(view, SettingView::kMusicTag), text("open"));
    tapButton(view, SettingView::kMusicTag);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("Music"), "1");
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(label(view, SettingView::kMusicTag), text("close"));
    tapButton(view, SettingView::kMusicTag);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(label(view, SettingView::kMusicTag), text("open"));

    // Sound effects have their own switch. They are still on here although the music has just been
    // turned off.
    EXPECT_EQ(label(view, SettingView::kSoundTag), text("close"));
    tapButton(view, SettingView::kSoundTag);
    EXPECT_FALSE(audio->isAllowSoundEffect());
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("SoundEffectFX"), "0");
    EXPECT_EQ(label(view, SettingView::kSoundTag), text("open"));
}

TEST_F(SettingViewTest, AutoHideAbsentCountsAsOnAndATapStoresOff) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // Removes any stored value so that the view has to fall back on its own default, which is on.
    defaults->deleteValueForKey(SettingView::kAutoHideKey);
    SettingView* view = open();
    EXPECT_EQ(label(view, SettingView::kAutoHideTag), text("close"));
    tapButton(view, SettingView::kAutoHideTag);
    // The fallback passed is true, so a false result proves that the tap really stored a value.
    EXPECT_FALSE(defaults->getBoolForKey(SettingView::kAutoHideKey, true));
    EXPECT_EQ(label(view, SettingView::kAutoHideTag), text("open"));
}

TEST_F(SettingViewTest, EachButtonOpensItsWindowAboveTheSettingsWindow) {
    // Terms and privacy open the same window class, so two different addresses are needed to tell
    // which page was shown. They are set before the view opens.
    GameData::getInstance()->termsUrl = "http://pages.test/en/terms.html";
    GameData::getInstance()->privacyUrl = "http://pages.test/en/privacy.html";
    SettingView* view = open();
    // The window is looked up through a function because it does not exist until the button has
    // been tapped.
    struct Case {
        int tag;
        std::function<CustomerLayer*()> window;
        std::string page;  // the page a page window shows
    };
    const Case cases[] = {
        {SettingView::kLanguageTag, [this] { return shown<SelectLanguageView>(); }, ""},
        {SettingView::kFarmNameTag, [this] { return shown<ChangeFarmNameView>(); }, ""},
        {SettingView::kNotificationTag, [this] { return shown<NotificationSettingView>(); }, ""},
        {SettingView::kHelpTag, [this] { return shown<HelperAndSupportView>(); }, ""},
        {SettingView::kTermsTag, [this] { return shown<WebViewWindow>(); },
         "http://pages.test/en/terms.html"},
        {SettingView::kPrivacyTag, [this] { return shown<WebViewWindow>(); },
         "http://pages.test/en/privacy.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Forgets earlier Java calls. Without this the privacy case would count the terms page's
        // showWebUrl as well and find two.
        java_.clear();
        // Read before the tap, because this is the priority the next window is expected to take.
        const int priority = manager()->getCurWindowPriority();
        tapButton(view, c.tag);
        stepSeconds(1);
        CustomerLayer* window = c.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getTouchPriority(), priority);
        // A lower number lies above: the new window must be reached by touches before the settings
        // window.
        EXPECT_LT(window->getTouchPriority(), settings_->getTouchPriority());
        if (!c.page.empty()) {
            ASSERT_EQ(java_.callsOf("showWebUrl").size(), 1u);
            EXPECT_EQ(java_.callsOf("showWebUrl")[0].text, c.page);
        }
        // Closes the window so that the next case starts from the settings window again, and so
        // that the terms page cannot be mistaken for the privacy page.
        window->removeFromParent();
        EXPECT_NE(shown<SystemSettingView>(), nullptr);  // the settings window stays beneath
    }
    // The about button is hidden; its window opens below the list's priority.
    EXPECT_FALSE(view->getButton(SettingView::kAboutTag)->isVisible());
    // A hidden button cannot be tapped, so its callback is called directly.
    view->menuCallback(view->getButton(SettingView::kAboutTag));
    ASSERT_NE(shown<AboutView>(), nullptr);
    EXPECT_EQ(shown<AboutView>()->getTouchPriority(),
              view->getTouchPriority() - SettingView::kAboutPriorityStep);
}

TEST_F(SettingViewTest, SignedOutTheButtonConnectsAndASignInBindsTheAccountAtOnce) {
    // Both kinds must be signed out for the button to read "connect". One that is still signed in
    // makes it read "disconnect".
    signedIn(ThirdPartyManager::kFacebook, false);
    signedIn(ThirdPartyManager::kGooglePlus, false);
    // Scripts the server's reply to 2003, the command that binds the account, before the sign-in
    // sends it.
    loopback_->channel.setHandler(
        2003, [](const devserver::GameChannel::Command&) { return devserver::GameChannel::object(1); });
    SettingView* view = open();
    EXPECT_EQ(label(view, SettingView::kSocialTag), text("connect"));
    tapButton(view, SettingView::kSocialTag);
    stepSeconds(1);
    ThirdPartConnectView* connect = shown<ThirdPartConnectView>();
    ASSERT_NE(connect, nullptr);
    tapOn(button(connect->getContent(), ThirdPartConnectView::kFacebookTag));
    EXPECT_EQ(shown<ThirdPartConnectView>(), nullptr);
    // The text is the kind's number, 1 for Facebook.
    EXPECT_EQ(javaCalls(ThirdPartyManager::kThirdPartAccess), std::vector<std::string>{"1"});

    // The Java side reports the sign-in.
    signedIn(ThirdPartyManager::kFacebook, true);
    // Three consecutive codes ask for the account's id, name and picture. They are answered before
    // the notice is posted, because the view asks for them while handling it.
    java_.setAnswer(ThirdPartyManager::kThirdPartUserInfo, "1", "fb-77");
    java_.setAnswer(ThirdPartyManager::kThirdPartUserInfo + 1, "1", "Ann");
    java_.setAnswer(ThirdPartyManager::kThirdPartUserInfo + 2, "1", "pic-77");
    engine::NotificationCenter::getInstance()->postNotification(SettingView::kLoginNotice);
    EXPECT_EQ(label(view, SettingView::kSocialTag), text("disconnect"));
    EXPECT_TRUE(commands()->isAwaitingReply());  // sent at once, not with the next batch
    // The parameters are the kind followed by the three answers: 1, fb-77, Ann, pic-77.
    EXPECT_EQ(sent("2003"), std::vector<std::string>{"2003|1,fb-77,Ann,pic-77"});
}

TEST_F(SettingViewTest, ASignInOfAnAccountBoundToAnotherIdSendsNothing) {
    auto* messages = new Messages();
    DialogManagerSeam::replaceImplementation(messages);
    // The fixture's own pointer follows the replacement, so that it does not go on referring to
    // the earlier recorder.
    dialogs_ = messages;
    // The player is already bound to fb-1 while Java reports fb-2. This mismatch brings the
    // message and keeps 2003 from being sent.
    host_->thirdPartID = "fb-1";
    signedIn(ThirdPartyManager::kFacebook, true);
    java_.setAnswer(ThirdPartyManager::kThirdPartUserInfo, "1", "fb-2");
    // The view is not used directly, but it has to be open to hear the notice.
    open();
    engine::NotificationCenter::getInstance()->postNotification(SettingView::kLoginNotice);
    EXPECT_EQ(messages->messages,
              std::vector<std::string>{getLocalizedString("ALREADY_BIND_THIRD", "改角色已经绑定其他账号！")});
    EXPECT_TRUE(sent("2003").empty());
}

TEST_F(SettingViewTest, SignedInWithBothKindsOneTapSignsOutOfTheFirstOnly) {
    signedIn(ThirdPartyManager::kFacebook, true);
    signedIn(ThirdPartyManager::kGooglePlus, true);
    SettingView* view = open();
    EXPECT_EQ(label(view, SettingView::kSocialTag), text("disconnect"));
    tapButton(view, SettingView::kSocialTag);
    // Facebook, kind 1, comes first. Google+ is left signed in, so the label stays at
    // "disconnect".
    EXPECT_EQ(javaCalls(ThirdPartyManager::kThirdPartLogout), std::vector<std::string>{"1"});
    EXPECT_EQ(shown<ThirdPartConnectView>(), nullptr);
    // The Java side still reports the Google+ sign-in (its answer is scripted).
    EXPECT_EQ(label(view, SettingView::kSocialTag), text("disconnect"));
    signedIn(ThirdPartyManager::kFacebook, false);
    tapButton(view, SettingView::kSocialTag);
    // With Facebook reported as signed out, the second tap goes on to kind 2. The list holds both
    // taps' calls.
    EXPECT_EQ(javaCalls(ThirdPartyManager::kThirdPartLogout), (std::vector<std::string>{"1", "2"}));
}

TEST_F(SettingViewTest, DuringTheTutorialTheArrowPointsAtTheSocialButtonUntilItIsTapped) {
    // Set before opening, since the view is expected to have its arrow as soon as it is up.
    tutorial_->subStage = 701;
    signedIn(ThirdPartyManager::kFacebook, false);
    signedIn(ThirdPartyManager::kGooglePlus, false);
    SettingView* view = open();
    ASSERT_NE(view->getArrow(), nullptr);
    EXPECT_FLOAT_EQ(view->getArrow()->getRotation(), -135);
    // The arrow's resting place, 20 to the right of the button's position and 80 below it.
    const engine::Point home =
        view->getButton(SettingView::kSocialTag)->getPosition() + engine::Point(20, -80);
    stepSeconds(0.5);
    // The arrow bobs once a second. After the full second in open() it is at rest, half a second
    // later it is 20 higher, and after another half it is back. The tolerance of 1 allows for
    // frame steps that do not land exactly on the turning point.
    EXPECT_NEAR(view->getArrow()->getPositionY(), home.y + 20, 1);
    stepSeconds(0.5);
    EXPECT_NEAR(view->getArrow()->getPositionY(), home.y, 1);
    EXPECT_FLOAT_EQ(view->getArrow()->getPositionX(), home.x);
    tapButton(view, SettingView::kSocialTag);
    // One tap does two things: it removes the arrow and still opens the connect window.
    EXPECT_EQ(view->getArrow(), nullptr);
    EXPECT_NE(shown<ThirdPartConnectView>(), nullptr);

    tutorial_->subStage = 0;
    // Closes the windows so that open() builds a new view, which now sees no tutorial and has no
    // arrow.
    manager()->removeAllWindow();
    EXPECT_EQ(open()->getArrow(), nullptr);
}

TEST_F(SettingViewTest, ALongLabelIsFittedToTheButton) {
    SettingView* view = open();
    // Relies on the tags from music to privacy being consecutive numbers, each with a button.
    for (int tag = SettingView::kMusicTag; tag <= SettingView::kPrivacyTag; ++tag) {
        MenuItemImageLabelFnt* button = view->getButton(tag);
        ASSERT_NE(button, nullptr);
        engine::LabelBMFont* label = button->getLabel();
        // The width on screen is the text's own width times the label's scale times the button's
        // scale, so both scales count. The 0.01 absorbs float rounding.
        EXPECT_LE(label->getContentSize().width * label->getScaleX() * button->getScaleX(),
                  SettingView::kLabelWidth + 0.01f)
            << tag;
    }
}

}  // namespace
