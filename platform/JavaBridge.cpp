/*
 * Carries calls from the game to static Java methods, and events from Java back to the game as
 * engine notifications. An outgoing call first checks that the method exists and then converts its
 * texts. An incoming callback copies its texts into a closure, which builds the engine objects and
 * posts the notification on the main thread. Observers therefore find their data in the
 * notification's object, under the key names used here.
 */
#include "platform/JavaBridge.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "javaside/JavaHelper.h"
#include "javaside/NativeCallbacks.h"

namespace {

// The Java side's static method, when it has one of that name and signature.
javaside::JavaHelper* lookUp(const char* name, const char* signature) {
    // The signature takes part in the match, so a Java method whose parameters have changed counts
    // as absent. Keep the signature text in step with the call that follows each look-up.
    javaside::JavaHelper& java = javaside::JavaHelper::current();
    return java.hasStaticMethod(javaside::JavaHelper::kClassName, name, signature) ? &java : nullptr;
}

// Makes an owned copy, with null as empty text, because std::string cannot be built from a null
// pointer.
std::string textOf(const char* text) {
    return text ? std::string(text) : std::string();
}

// Observers and reference counts belong to the main thread: a callback from another thread (the Java
// side's UI or billing thread) has its post made there, in the next frame. Texts are copied first.
void onMainThread(std::function<void()> post) {
    if (engine::NotificationCenter::getInstance()->isMainThread()) {
        // On the main thread the observers run before the callback returns to Java; from another
        // thread the callback returns without waiting for them.
        post();
    } else {
        engine::MainThreadQueue::instance().post(std::move(post));
    }
}

void notify(const std::string& name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

}  // namespace

// --- Calls into the Java side -----------------------------------------------------------------------

const char* zelk_thirdpartOpt(int code, const char* text) {
    javaside::JavaHelper* java = lookUp("thirdpartOpt", "(ILjava/lang/String;)Ljava/lang/String;");
    if (!java)
        return nullptr;
    // The engine string keeps the characters alive after this function returns.
    return engine::String::create(java->thirdpartOpt(code, textOf(text)))->getCString();
}

void zelk_velquornLogEvent(const char* name, const char* parameters) {
    if (auto* java = lookUp("velquornLogEvent", "(Ljava/lang/String;Ljava/lang/String;)V"))
        java->velquornLogEvent(textOf(name), textOf(parameters));
}

void zelk_onPlayerLoginSucc(const char* text) {
    if (auto* java = lookUp("onPlayerLoginSucc", "(Ljava/lang/String;)V"))
        java->onPlayerLoginSucc(textOf(text));
}

void zelk_pushLocalNotify(const char* text, int action, int id, int seconds) {
    // Null stops a cancel as well as a schedule, so a caller that cancels must still pass a text,
    // which may be empty.
    if (!text)
        return;
    if (auto* java = lookUp("pushLocalNotify", "(Ljava/lang/String;III)V"))
        java->pushLocalNotify(text, action, id, seconds);
}

void zelk_closeWebView(int tag) {
    if (auto* java = lookUp("closeWeb", "(I)V"))
        java->closeWeb(tag);
}

void zelk_updateWebUrl(const char* url, int tag) {
    if (!url)
        return;
    if (auto* java = lookUp("updateWebUrl", "(Ljava/lang/String;I)V"))
        java->updateWebUrl(url, tag);
}

int zelk_isWifi() {
    auto* java = lookUp("isWifi", "()I");
    // 0 also stands for a missing Java method, so callers cannot tell that case from an answer of
    // 0.
    return java ? java->isWifi() : 0;
}

void zelk_showWebUrl(const char* url, int x, int y, int width, int height, int tag) {
    if (!url)
        return;
    // The five integers of the signature are x, y, width, height and tag, in that order.
    if (auto* java = lookUp("showWebUrl", "(Ljava/lang/String;IIIII)V"))
        java->showWebUrl(url, x, y, width, height, tag);
}

void zelk_openExtWebUrl(const char* url) {
    // Unlike the web view calls above, a null address still reaches Java, as empty text.
    if (auto* java = lookUp("openExtWebUrl", "(Ljava/lang/String;)V"))
        java->openExtWebUrl(textOf(url));
}

void zelk_exitCurGame() {
    if (auto* java = lookUp("exitCurGame", "()V"))
        java->exitCurGame();
}

void zelk_restartCurGame() {
    if (auto* java = lookUp("restartCurGame", "()V"))
        java->restartCurGame();
}

void nativeReEnterGame() {
    engine::logText("nativeReEnterGame------------------------------------------");
}

// --- Callbacks from the Java side -------------------------------------------------------------------

void Java_com_velquorn_VelquornJniHelper_nativeGetProductPriceSucc(const char* prices) {
    // The capture owns its copy of the text, so a post that waits for the next frame does not
    // depend on the caller's pointer.
    onMainThread(
        [prices = textOf(prices)] { notify("nativeGetProductPriceSucc", engine::String::create(prices)); });
}

void Java_com_velquorn_VelquornJniHelper_nativeGetFreeGoldSucc(int count, const char* info) {
    onMainThread([count, info = textOf(info)] {
        // Built inside the closure so that the auto-released objects are created and counted on
        // the main thread.
        engine::Dictionary* reward = engine::Dictionary::create();
        reward->setObject(engine::Integer::create(count), "num");
        reward->setObject(engine::String::create(info), "info");
        notify("nativeGetFreeGoldSucc", reward);
    });
}

void Java_com_velquorn_VelquornJniHelper_nativeCallBuyGold(int type, const char* productId,
                                                           const char* purchaseData,
                                                           const char* dataSignature) {
    // All three texts are copied before the hand-over and reach the observers unchanged, next to
    // the integer type.
    onMainThread([type, productId = textOf(productId), purchaseData = textOf(purchaseData),
                  dataSignature = textOf(dataSignature)] {
        engine::Dictionary* result = engine::Dictionary::create();
        result->setObject(engine::Integer::create(type), "type");
        result->setObject(engine::String::create(productId), "pId");
        result->setObject(engine::String::create(purchaseData), "purchaseData");
        result->setObject(engine::String::create(dataSignature), "dataSignature");
        notify("nativeCallBuyGold", result);
    });
}

void Java_com_velquorn_VelquornJniHelper_naviteNotifyEvent(const char* name) {
    // The Java side chooses the notification name, and the observers get a null object.
    onMainThread([name = textOf(name)] { notify(name); });
}

void Java_com_velquorn_VelquornJniHelper_naviteNotifyEventWithObject(const char* name, int value) {
    // The value arrives wrapped in an engine Integer, so observers must unwrap it.
    onMainThread([name = textOf(name), value] { notify(name, engine::Integer::create(value)); });
}

void Java_com_velquorn_VelquornJniHelper_nativeReEnterGame() {
    // Runs on the calling thread: it writes a log line and posts nothing, so no hand-over is
    // needed.
    nativeReEnterGame();
}
