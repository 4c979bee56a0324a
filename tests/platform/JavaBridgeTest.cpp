/*
 * Checks the boundary between native code and the app's Java side. One test opens the shared
 * library and looks up the exported names. The others call the native callbacks as Java would and
 * follow the notifications they post: on the main thread a post happens inside the call, from
 * another thread it waits for the next frame. The fixture observes chosen names, keeps each posted
 * object alive and notes the thread, so the tests can inspect the objects afterwards.
 */
#include "platform/JavaBridge.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "javaside/NativeCallbacks.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

// The eleven bridge functions and the six native callbacks are plain symbols of the game's shared
// library, as the app's Java side finds them.
TEST(JavaBridgeTest, EveryFunctionIsFoundByNameInTheSharedLibrary) {
    // RTLD_NOW resolves the library's undefined functions while opening it, so an unresolved one
    // fails here with the dlerror text and not at a later call.
    void* library = dlopen(FARM_BINARY_DIR "/libfarmcore.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name :
         {"zelk_thirdpartOpt", "zelk_velquornLogEvent", "zelk_onPlayerLoginSucc", "zelk_pushLocalNotify",
          "zelk_closeWebView", "zelk_updateWebUrl", "zelk_isWifi", "zelk_showWebUrl", "zelk_openExtWebUrl",
          "zelk_exitCurGame", "zelk_restartCurGame",
          "Java_com_velquorn_VelquornJniHelper_nativeGetProductPriceSucc",
          "Java_com_velquorn_VelquornJniHelper_nativeGetFreeGoldSucc",
          "Java_com_velquorn_VelquornJniHelper_nativeCallBuyGold",
          "Java_com_velquorn_VelquornJniHelper_naviteNotifyEvent",
          "Java_com_velquorn_VelquornJniHelper_naviteNotifyEventWithObject",
          "Java_com_velquorn_VelquornJniHelper_nativeReEnterGame"}) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
}

class JavaCallbacksTest : public engine::test::HeadlessRuntime {
protected:
    void TearDown() override {
        // The observers capture this fixture, so they are removed while the notification centre is
        // still running.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        HeadlessRuntime::TearDown();
    }
    // Records the posts of a name (the object retained), and the thread they ran on.
    void observe(const std::string& name) {
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            [this, name](engine::Ref* object) {
                // Null objects are recorded too, which keeps the number of entries equal to the
                // number of posts.
                posts_[name].push_back(object);
                // The poster may drop its reference once the post returns; this one keeps the
                // object readable until the destructor releases it.
                if (object)
                    object->retain();
                // One post on another thread turns the flag false for good, whatever thread later
                // posts use.
                onMainThread_ = onMainThread_ && std::this_thread::get_id() == mainThread_;
            },
            name, nullptr);
    }
    // Null stands for three outcomes: no post, more than one post, or a single post without an
    // object. A test that has to tell them apart reads posts_ directly.
    engine::Ref* only(const std::string& name) {
        auto found = posts_.find(name);
        return found != posts_.end() && found->second.size() == 1 ? found->second[0] : nullptr;
    }
    // Balances the retain made for each recorded object. It runs after TearDown, when no observer
    // can add further entries.
    ~JavaCallbacksTest() override {
        for (auto& [name, objects] : posts_) {
            for (engine::Ref* object : objects) {
                if (object)
                    object->release();
            }
        }
    }

    std::map<std::string, std::vector<engine::Ref*>> posts_;
    // Taken while the fixture is constructed, which happens on the thread that runs the test body.
    std::thread::id mainThread_ = std::this_thread::get_id();
    bool onMainThread_ = true;
};

std::string textIn(engine::Ref* dictionary, const char* key) {
    auto* text =
        dynamic_cast<engine::String*>(static_cast<engine::Dictionary*>(dictionary)->objectForKey(key));
    return text ? text->getString() : "<none>";
}
// Same precondition as textIn; -1 marks a missing key or a value that is not an Integer.
int intIn(engine::Ref* dictionary, const char* key) {
    auto* number =
        dynamic_cast<engine::Integer*>(static_cast<engine::Dictionary*>(dictionary)->objectForKey(key));
    return number ? number->getValue() : -1;
}

// The Java side calls the callbacks by name; each posts its notification with its object at once.
TEST_F(JavaCallbacksTest, EachCallbackPostsItsNotificationAndObject) {
    // Observing comes before the calls because the posts happen inside them and would otherwise be
    // missed.
    for (const char* name : {"nativeGetProductPriceSucc", "nativeGetFreeGoldSucc", "nativeCallBuyGold",
                             "THIRD_PART_LOGIN_SUCC", "RECONNECT_EVENT"})
        observe(name);
    engine::LogCapture log;
    ASSERT_TRUE(javaside::callNativeGetProductPriceSucc("farm.gems.100:US$0.99"));
    ASSERT_TRUE(javaside::callNativeGetFreeGoldSucc(5, "advert"));
    ASSERT_TRUE(javaside::callNativeCallBuyGold(1, "farm.gems.100", "{\"orderId\":\"GPA.1\"}", "c2ln"));
    ASSERT_TRUE(javaside::callNaviteNotifyEvent("THIRD_PART_LOGIN_SUCC"));
    ASSERT_TRUE(javaside::callNaviteNotifyEventWithObject("RECONNECT_EVENT", 1));
    ASSERT_TRUE(javaside::callNativeReEnterGame());

    auto* prices = dynamic_cast<engine::String*>(only("nativeGetProductPriceSucc"));
    ASSERT_NE(prices, nullptr);
    EXPECT_EQ(prices->getString(), "farm.gems.100:US$0.99");
    engine::Ref* reward = only("nativeGetFreeGoldSucc");
    ASSERT_NE(dynamic_cast<engine::Dictionary*>(reward), nullptr);
    EXPECT_EQ(intIn(reward, "num"), 5);
    EXPECT_EQ(textIn(reward, "info"), "advert");
    engine::Ref* result = only("nativeCallBuyGold");
    ASSERT_NE(dynamic_cast<engine::Dictionary*>(result), nullptr);
    EXPECT_EQ(intIn(result, "type"), 1);
    EXPECT_EQ(textIn(result, "pId"), "farm.gems.100");
    EXPECT_EQ(textIn(result, "purchaseData"), "{\"orderId\":\"GPA.1\"}");
    EXPECT_EQ(textIn(result, "dataSignature"), "c2ln");
    // This event carries no object, so only() would return null with or without a post; the count
    // proves that it arrived.
    ASSERT_EQ(posts_["THIRD_PART_LOGIN_SUCC"].size(), 1u);
    EXPECT_EQ(posts_["THIRD_PART_LOGIN_SUCC"][0], nullptr);
    auto* button = dynamic_cast<engine::Integer*>(only("RECONNECT_EVENT"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getValue(), 1);
    EXPECT_TRUE(log.contains("nativeReEnterGame------------------------------------------"));

    // A null text from the Java side arrives as an empty one.
    Java_com_velquorn_VelquornJniHelper_nativeCallBuyGold(3, "farm.gems.100", nullptr, nullptr);
    // The earlier purchase result is still recorded, so the null-text one is the second entry and
    // only() no longer applies.
    ASSERT_EQ(posts_["nativeCallBuyGold"].size(), 2u);
    EXPECT_EQ(textIn(posts_["nativeCallBuyGold"][1], "purchaseData"), "");
}

// A callback from another thread (the Java side's billing or UI thread) posts on the main thread, in
// the next frame, with its texts copied.
TEST_F(JavaCallbacksTest, CallbackFromAnotherThreadIsHandedToTheMainThread) {
    observe("nativeCallBuyGold");
    observe("QUIT_GAME_CONFIRM");
    std::thread java([] {
        std::string data = "{\"orderId\":\"GPA.2\"}";
        Java_com_velquorn_VelquornJniHelper_nativeCallBuyGold(1, "farm.gems.550", data.c_str(), "c2ln");
        // Overwrites the buffer after the call. Had the callback kept the pointer, the later post
        // would show x characters instead of the order.
        data.assign(data.size(), 'x');
        Java_com_velquorn_VelquornJniHelper_naviteNotifyEventWithObject("QUIT_GAME_CONFIRM", 0);
    });
    // Joining first means the thread has finished both calls, so an empty posts_ shows that they
    // were queued and not merely late.
    java.join();
    EXPECT_TRUE(posts_.empty());
    stepFrames(1);
    engine::Ref* result = only("nativeCallBuyGold");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(textIn(result, "purchaseData"), "{\"orderId\":\"GPA.2\"}");
    ASSERT_NE(only("QUIT_GAME_CONFIRM"), nullptr);
    EXPECT_TRUE(onMainThread_);
}

}  // namespace
