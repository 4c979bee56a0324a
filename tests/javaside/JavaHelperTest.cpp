/*
 * Checks the helper behind the game's calls to the Java side, in its recording and desktop forms.
 * Callers reach it through JavaHelper::current(): a RecordingJavaHelper takes that place for its
 * lifetime and keeps the calls made through it, then the earlier helper is current again. The
 * desktop form answers by itself and is observed through an exit handler, the log and the SDL
 * clipboard.
 */
#include "javaside/JavaHelper.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "javaside/DesktopJavaHelper.h"
#include "javaside/RecordingJavaHelper.h"

namespace {

TEST(JavaHelperTest, RecordingHelperIsCurrentWhileItLives) {
    // Kept to compare by address at the end: the very same helper must come back once the
    // recording one is gone.
    javaside::JavaHelper* desktop = &javaside::JavaHelper::current();
    EXPECT_NE(dynamic_cast<javaside::DesktopJavaHelper*>(desktop), nullptr);
    {
        javaside::RecordingJavaHelper recording;
        EXPECT_EQ(&javaside::JavaHelper::current(), &recording);
        recording.setAnswer(101, "aa:bb:cc:dd:ee:ff");
        recording.setWifi(1);
        EXPECT_EQ(javaside::JavaHelper::current().thirdpartOpt(101, ""), "aa:bb:cc:dd:ee:ff");
        // No answer was set for 999, so the reply is empty, yet the call is still recorded.
        EXPECT_EQ(javaside::JavaHelper::current().thirdpartOpt(999, "x"), "");
        EXPECT_EQ(javaside::JavaHelper::current().isWifi(), 1);
        javaside::JavaHelper::current().pushLocalNotify("t", 0, 8888, 30);
        javaside::JavaHelper::current().velquornLogEvent("E", "k,v");
        javaside::JavaHelper::current().onPlayerLoginSucc("uuid-1");

        const auto& calls = recording.calls();
        // Only calls made through current() count, isWifi included: two thirdpartOpt, isWifi,
        // pushLocalNotify, velquornLogEvent and onPlayerLoginSucc. Setting up answers adds
        // nothing, so index 3 is pushLocalNotify.
        ASSERT_EQ(calls.size(), 6u);
        EXPECT_EQ(calls[1].code, 999);
        EXPECT_EQ(calls[1].text, "x");
        EXPECT_EQ(calls[3].method, "pushLocalNotify");
        EXPECT_EQ(calls[3].seconds, 30);
        EXPECT_EQ(calls[4].extra, "k,v");
        EXPECT_EQ(recording.callsOf("onPlayerLoginSucc")[0].text, "uuid-1");
    }
    EXPECT_EQ(&javaside::JavaHelper::current(), desktop);
}

TEST(JavaHelperTest, DesktopHelperAnswersWithoutTheNetworkOrAWindow) {
    javaside::DesktopJavaHelper desktop;
    bool exited = false;
    // The handler receives the exit request, so the test can see it and carry on in the same
    // process.
    desktop.setExitHandler([&] { exited = true; });
    EXPECT_EQ(desktop.thirdpartOpt(402, "1"), "0");  // never signed in on the desktop
    EXPECT_EQ(desktop.thirdpartOpt(113, "|busy"), "");
    desktop.exitCurGame();
    EXPECT_TRUE(exited);
    EXPECT_EQ(desktop.isWifi(), 0);
}

// The bridge looks each static method up by class, name and JNI signature.
TEST(JavaHelperTest, StaticMethodsAreFoundByClassNameAndSignature) {
    javaside::DesktopJavaHelper desktop;
    const char* helper = javaside::JavaHelper::kClassName;
    EXPECT_TRUE(desktop.hasStaticMethod(helper, "thirdpartOpt", "(ILjava/lang/String;)Ljava/lang/String;"));
    EXPECT_TRUE(desktop.hasStaticMethod(helper, "showWebUrl", "(Ljava/lang/String;IIIII)V"));
    EXPECT_TRUE(desktop.hasStaticMethod(helper, "restartCurGame", "()V"));
    // One int short of the signature found above: a matching name alone is not enough.
    EXPECT_FALSE(desktop.hasStaticMethod(helper, "showWebUrl", "(Ljava/lang/String;IIII)V"));
    EXPECT_FALSE(desktop.hasStaticMethod("com/other/Helper", "isWifi", "()I"));
    javaside::RecordingJavaHelper recording;
    // Takes away just the named method; closeWeb is still found below.
    recording.removeMethod("isWifi");
    EXPECT_FALSE(recording.hasStaticMethod(helper, "isWifi", "()I"));
    EXPECT_TRUE(recording.hasStaticMethod(helper, "closeWeb", "(I)V"));
}

// Headless, the desktop's web view only logs the page; restarting is logged too.
TEST(JavaHelperTest, DesktopWebViewIsLoggedHeadless) {
    // Clears both display variables so that a machine with a screen also takes the headless path.
    // The change holds for the whole process, not just for this test.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    engine::LogCapture log;
    javaside::DesktopJavaHelper desktop;
    desktop.showWebUrl("https://example.test/terms", 10, 20, 300, 200, 0);
    desktop.updateWebUrl("https://example.test/privacy", 0);
    desktop.closeWeb(0);
    desktop.restartCurGame();
    EXPECT_TRUE(log.contains("https://example.test/terms"));
    // The ints of showWebUrl are read as x, y, width, height and, last, the number of the view,
    // which closeWeb takes as well.
    EXPECT_TRUE(log.contains("web view 0 at 10,20 300x200"));
    EXPECT_TRUE(log.contains("https://example.test/privacy"));
    EXPECT_TRUE(log.contains("web view closed 0"));
    EXPECT_TRUE(log.contains("restart"));
}

// Copying a text (the player's id, for instance) is operation 115: recorded in tests, and on the
// desktop it lands on the host's clipboard.
TEST(JavaHelperTest, ClipboardCopyReachesTheRecordingSideAndTheHostClipboard) {
    {
        javaside::RecordingJavaHelper recording;
        EXPECT_EQ(recording.clipboard(), "");
        javaside::JavaHelper::current().thirdpartOpt(javaside::JavaHelper::kCopyToClipboard, "farmer-42");
        EXPECT_EQ(recording.clipboard(), "farmer-42");
        ASSERT_EQ(recording.callsOf("thirdpartOpt").size(), 1u);
        EXPECT_EQ(recording.callsOf("thirdpartOpt")[0].code, 115);
    }
    // The dummy driver lets video start without a display; the final 0 keeps a driver that the
    // environment has already chosen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    javaside::DesktopJavaHelper desktop;
    EXPECT_EQ(desktop.thirdpartOpt(javaside::JavaHelper::kCopyToClipboard, "农场-7"), "");
    // SDL hands out a copy that the caller must release with SDL_free.
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "农场-7");
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
