/*
 * Drives ThirdPartyManager and the zelk_ bridge functions against a recording Java helper. Most
 * manager methods end in one generic call, thirdpartOpt, made of an operation code and a text; the
 * rest use Java methods of their own. Tests script answers with setAnswer or remove methods, make
 * the calls, then read the recorded calls back in order. The records build up within a test, so
 * java_.clear() separates the steps that count calls.
 */
#include "platform/ThirdPartyManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "platform/JavaBridge.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "tests/app/ShellFixture.h"

namespace {

class ThirdPartyManagerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GameData::getInstance()->initialize();
    }
    void TearDown() override {
        // The manager is a singleton; destroying it gives the next test a new one.
        ThirdPartyManager::Destroy();
        ShellFixture::TearDown();
    }
    ThirdPartyManager* bridge() { return ThirdPartyManager::getInstance(); }
    const std::vector<std::string>& queued() { return GameData::getInstance()->getDataManager()->getQueue(); }
};

// Every operation of the generic call, with its code and its text.
TEST_F(ThirdPartyManagerTest, EveryOperationGoesOutWithItsCodeAndText) {
    using Call = std::function<void(ThirdPartyManager*)>;
    const struct {
        Call call;
        int code;
        std::string text;
    } cases[] = {
        {[](auto* b) { b->initBuyIAP("KEY"); }, 0, "KEY"},
        {[](auto* b) { b->loadProductInfo("farm.gems.100;farm.gems.550"); }, 1,
         "farm.gems.100;farm.gems.550"},
        {[](auto* b) { b->buyProduct("farm.gems.100"); }, 3, "farm.gems.100"},
        {[](auto* b) { b->getMacAddress(); }, 101, ""},
        {[](auto* b) { b->getDeviceToken(); }, 102, ""},
        {[](auto* b) { b->rateView("rate"); }, 110, "rate"},
        // One button: the two unused ones stay empty, so the request keeps its six fields.
        {[](auto* b) { b->showNaviteDialog("T", "M", "OK", "", "", "NAVITE_DIALOG_CALLBACK"); }, 111,
         "T|M|OK|||NAVITE_DIALOG_CALLBACK"},
        {[](auto* b) { b->showNaviteDialog("a|b", "M", "", "", "", "E"); }, 111, "a\uFF5Cb|M||||E"},
        {[](auto* b) { b->openDownLoadClientWeb("http://127.0.0.1/client"); }, 112,
         "http://127.0.0.1/client"},
        {[](auto* b) { b->showSystemLoadingView("", "请求中..."); }, 113, "|请求中..."},
        {[](auto* b) { b->closeSystemLoadingView(); }, 114, ""},
        {[](auto* b) { b->copyStringToClip("farmer-42"); }, 115, "farmer-42"},
        {[](auto* b) { b->customerSupport("help"); }, 116, "help"},
        {[](auto* b) { b->openMoreGames(); }, 200, ""},
        {[](auto* b) { b->showBannerAd(); }, 201, ""},
        {[](auto* b) { b->showFullScreenAD(); }, 202, ""},
        {[](auto* b) { b->hideBannerAd(); }, 203, ""},
        {[](auto* b) { b->showVidioAd(); }, 205, ""},
        {[](auto* b) { b->thirdPartAccess(1); }, 400, "1"},
        {[](auto* b) { b->thirdPartLogout(2); }, 401, "2"},
        {[](auto* b) { b->isThirdPartLogined(1); }, 402, "1"},
        {[](auto* b) { b->getThirdPartUserInfo(0, 2); }, 403, "2"},
        {[](auto* b) { b->getThirdPartUserInfo(2, 1); }, 405, "1"},
    };
    for (const auto& c : cases) {
        java_.clear();
        c.call(bridge());
        // Filtered by method, because showing an advert can also record an event call next to the
        // operation.
        auto calls = java_.callsOf("thirdpartOpt");
        ASSERT_EQ(calls.size(), 1u) << c.code;
        EXPECT_EQ(calls[0].code, c.code);
        EXPECT_EQ(calls[0].text, c.text) << c.code;
    }
    // The adverts reported their usage first, in the order they were shown.
    EXPECT_EQ(queued(), (std::vector<std::string>{"2008|35,0", "2008|35,1", "2008|35,2"}));
}

TEST_F(ThirdPartyManagerTest, AnswersAreTextsAndOnlyOneMeansSignedIn) {
    java_.setAnswer(101, "aa:bb:cc:dd:ee:ff");
    // The three-argument form ties an answer to the text sent, so parties 1 and 2 can answer the
    // same code differently.
    java_.setAnswer(402, "1", "1");
    java_.setAnswer(402, "2", "yes");
    java_.setAnswer(405, "profile-2");
    java_.setWifi(1);
    EXPECT_EQ(bridge()->getMacAddress(), "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(bridge()->getDeviceToken(), "");  // nothing scripted
    EXPECT_TRUE(bridge()->isThirdPartLogined(1));
    // The answer "yes" is not empty, yet only the exact text "1" counts as signed in.
    EXPECT_FALSE(bridge()->isThirdPartLogined(2));
    EXPECT_EQ(bridge()->getThirdPartUserInfo(2, 1), "profile-2");
    EXPECT_EQ(bridge()->getNetStatus(), 1);
    // The generic call's answer lives in an engine string until the frame ends.
    EXPECT_STREQ(zelk_thirdpartOpt(101, nullptr), "aa:bb:cc:dd:ee:ff");
    // The null text passed to the bridge reached Java as an empty one.
    EXPECT_EQ(java_.calls().back().text, "");
}

// A Java side without the method: the bridge function does nothing and answers 0 (no text).
TEST_F(ThirdPartyManagerTest, MissingJavaMethodsDoNothing) {
    // Answers are scripted before the methods are removed, so the empty results below come from
    // the missing methods and not from missing answers.
    java_.setAnswer(101, "aa:bb:cc:dd:ee:ff");
    java_.setWifi(1);
    for (const char* method :
         {"thirdpartOpt", "isWifi", "velquornLogEvent", "pushLocalNotify", "showWebUrl", "closeWeb",
          "exitCurGame", "restartCurGame", "openExtWebUrl", "onPlayerLoginSucc", "updateWebUrl"})
        java_.removeMethod(method);
    // The bridge reports a missing method as a null pointer; the manager turns that into an empty
    // string for its callers.
    EXPECT_EQ(zelk_thirdpartOpt(101, ""), nullptr);
    EXPECT_EQ(bridge()->getMacAddress(), "");
    EXPECT_FALSE(bridge()->isThirdPartLogined(1));
    EXPECT_EQ(bridge()->getNetStatus(), 0);
    bridge()->logEvent("E");
    bridge()->sendLocalNotification("ripe", 60);
    bridge()->exitGame();
    bridge()->openURL("https://example.test/");
    bridge()->onPlayLoginSucc("uuid-1");
    zelk_showWebUrl("https://example.test/", 0, 0, 1, 1, 0);
    zelk_closeWebView(0);
    zelk_updateWebUrl("https://example.test/", 0);
    zelk_restartCurGame();
    // Even the calls that return nothing left no record.
    EXPECT_TRUE(java_.calls().empty());
}

TEST_F(ThirdPartyManagerTest, EventParametersKeepTheDictionaryOrder) {
    engine::Dictionary* parameters = engine::Dictionary::create();
    // The keys are added in an order that is not alphabetical, so the expected text can only match
    // if insertion order is kept. The Integer is written out as digits next to the strings.
    parameters->setObject(engine::String::create("5"), "level");
    parameters->setObject(engine::String::create("shop"), "from");
    parameters->setObject(engine::Integer::create(7), "count");
    bridge()->logEvent("LEVEL_UP", parameters);
    bridge()->logEvent("ReturnOnNextDay");
    bridge()->logFlurryEvent("LOADING_SCREEN");
    zelk_velquornLogEvent(nullptr, nullptr);

    auto events = java_.callsOf("velquornLogEvent");
    // Three events come through the manager and one straight from the bridge; logFlurryEvent ends
    // in the same Java method as logEvent.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].extra, "level,5;from,shop;count,7");
    EXPECT_EQ(events[1].text, "ReturnOnNextDay");
    EXPECT_EQ(events[1].extra, "");
    EXPECT_EQ(events[2].text, "LOADING_SCREEN");
    EXPECT_EQ(events[3].text, "");  // null texts go as empty ones
}

TEST_F(ThirdPartyManagerTest, OneLocalNotificationIdIsScheduledAndCancelled) {
    bridge()->sendLocalNotification("ripe", 120);
    // Cancelling uses the same Java method as scheduling, with code 1 instead of 0. It has to
    // carry the same id, 8888, to name the notification scheduled before.
    bridge()->cancelLocalNotificationIfNeed();
    zelk_pushLocalNotify(nullptr, 0, 1, 5);  // no text: nothing
    auto calls = java_.callsOf("pushLocalNotify");
    // The call without a text is dropped before it reaches Java, leaving one schedule and one
    // cancel.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].code, 0);
    EXPECT_EQ(calls[0].id, 8888);
    EXPECT_EQ(calls[0].seconds, 120);
    EXPECT_EQ(calls[0].text, "ripe");
    EXPECT_EQ(calls[1].code, 1);
    EXPECT_EQ(calls[1].id, 8888);
    EXPECT_EQ(calls[1].text, "");
}

TEST_F(ThirdPartyManagerTest, FullScreenAdvertIsLoggedFirstAndTheOtherHelperMethods) {
    bridge()->showFullScreenAD();
    // Two records from one request: the event goes out before the advert operation.
    ASSERT_EQ(java_.calls().size(), 2u);
    EXPECT_EQ(java_.calls()[0].text, "PLAYER_EARN_DIAMONDS");
    EXPECT_EQ(java_.calls()[1].code, 202);
    java_.clear();
    bridge()->exitGame();
    bridge()->openURL("https://example.test/help");
    bridge()->onPlayLoginSucc("uuid-1");
    zelk_restartCurGame();
    zelk_showWebUrl(nullptr, 0, 0, 1, 1, 0);  // no address: nothing
    zelk_updateWebUrl(nullptr, 0);
    const auto& calls = java_.calls();
    // Four and not six: the two web calls with a null address are dropped.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].method, "exitCurGame");
    EXPECT_EQ(calls[1].method, "openExtWebUrl");
    EXPECT_EQ(calls[1].text, "https://example.test/help");
    EXPECT_EQ(calls[2].method, "onPlayerLoginSucc");
    EXPECT_EQ(calls[2].text, "uuid-1");
    EXPECT_EQ(calls[3].method, "restartCurGame");
}

}  // namespace
