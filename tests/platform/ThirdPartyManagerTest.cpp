#include "platform/ThirdPartyManager.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "javaside/RecordingJavaHelper.h"
#include "model/PlayerManager.h"

namespace {

class ThirdPartyManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        ThirdPartyManager::Destroy();
        PlayerManager::Destory();
        engine::AutoreleasePool::current().drain();
    }
    ThirdPartyManager* bridge() { return ThirdPartyManager::getInstance(); }
    javaside::RecordingJavaHelper java_;
};

TEST_F(ThirdPartyManagerTest, OperationsGoOutAsCodesAndTexts) {
    java_.setAnswer(402, "1");
    java_.setAnswer(405, "profile-2");
    bridge()->showSystemLoadingView("", "请求中...");
    bridge()->closeSystemLoadingView();
    bridge()->showSystemLoadingView("a|b", "c");  // a text cannot add a field
    bridge()->openDownLoadClientWeb("http://127.0.0.1/client");
    EXPECT_TRUE(bridge()->isThirdPartLogined(1));
    EXPECT_EQ(bridge()->getThirdPartUserInfo(2, 1), "profile-2");
    java_.setAnswer(402, "yes");
    EXPECT_FALSE(bridge()->isThirdPartLogined(2));

    auto calls = java_.callsOf("thirdpartOpt");
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].code, 113);
    EXPECT_EQ(calls[0].text, "|请求中...");
    EXPECT_EQ(calls[1].code, 114);
    EXPECT_EQ(calls[2].text, "a\uFF5Cb|c");
    calls.erase(calls.begin() + 2);
    EXPECT_EQ(calls[2].code, 112);
    EXPECT_EQ(calls[2].text, "http://127.0.0.1/client");
    EXPECT_EQ(calls[3].code, 402);
    EXPECT_EQ(calls[3].text, "1");
    EXPECT_EQ(calls[4].code, 405);
    EXPECT_EQ(calls[4].text, "1");
    EXPECT_EQ(calls[5].text, "2");
}

TEST_F(ThirdPartyManagerTest, CopiedTextGoesToTheClipboard) {
    bridge()->copyStringToClip("farmer-42");
    EXPECT_EQ(java_.clipboard(), "farmer-42");
}

TEST_F(ThirdPartyManagerTest, EventParametersKeepTheDictionaryOrder) {
    engine::Dictionary* parameters = engine::Dictionary::create();
    parameters->setObject(engine::String::create("5"), "level");
    parameters->setObject(engine::String::create("shop"), "from");
    parameters->setObject(engine::Integer::create(7), "count");
    bridge()->logEvent("LEVEL_UP", parameters);
    bridge()->logEvent("ReturnOnNextDay");
    bridge()->logFlurryEvent("LOADING_SCREEN");

    auto events = java_.callsOf("velquornLogEvent");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].extra, "level,5;from,shop;count,7");
    EXPECT_EQ(events[1].text, "ReturnOnNextDay");
    EXPECT_EQ(events[1].extra, "");
    EXPECT_EQ(events[2].text, "LOADING_SCREEN");
}

TEST_F(ThirdPartyManagerTest, OneLocalNotificationIdIsScheduledAndCancelled) {
    bridge()->sendLocalNotification("ripe", 120);
    bridge()->cancelLocalNotificationIfNeed();
    auto calls = java_.callsOf("pushLocalNotify");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].code, 0);
    EXPECT_EQ(calls[0].id, 8888);
    EXPECT_EQ(calls[0].seconds, 120);
    EXPECT_EQ(calls[0].text, "ripe");
    EXPECT_EQ(calls[1].code, 1);
    EXPECT_EQ(calls[1].id, 8888);
    EXPECT_EQ(calls[1].text, "");
}

TEST_F(ThirdPartyManagerTest, FullScreenAdvertIsLoggedFirst) {
    bridge()->showFullScreenAD();
    ASSERT_EQ(java_.calls().size(), 2u);
    EXPECT_EQ(java_.calls()[0].text, "PLAYER_EARN_DIAMONDS");
    EXPECT_EQ(java_.calls()[1].code, 202);
    bridge()->exitGame();
    bridge()->openURL("https://example.test/help");
    EXPECT_EQ(java_.callsOf("exitCurGame").size(), 1u);
    EXPECT_EQ(java_.callsOf("openExtWebUrl")[0].text, "https://example.test/help");
}

}  // namespace
