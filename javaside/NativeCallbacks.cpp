#include "javaside/NativeCallbacks.h"

#include <dlfcn.h>

namespace javaside {

namespace {

// The callback's address by its symbol name; decltype keeps this file from linking the game.
template <typename Function>
Function* lookUp(const char* symbol) {
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, symbol));
}

#define FARM_NATIVE_CALLBACK(function) lookUp<decltype(function)>(#function)

}  // namespace

bool callNativeGetProductPriceSucc(const std::string& prices) {
    auto* callback = FARM_NATIVE_CALLBACK(Java_com_velquorn_VelquornJniHelper_nativeGetProductPriceSucc);
    if (callback)
        callback(prices.c_str());
    return callback != nullptr;
}

bool callNativeGetFreeGoldSucc(int count, const std::string& info) {
    auto* callback = FARM_NATIVE_CALLBACK(Java_com_velquorn_VelquornJniHelper_nativeGetFreeGoldSucc);
    if (callback)
        callback(count, info.c_str());
    return callback != nullptr;
}

bool callNativeCallBuyGold(int type, const std::string& productId, const std::string& purchaseData,
                           const std::string& dataSignature) {
    auto* callback = FARM_NATIVE_CALLBACK(Java_com_velquorn_VelquornJniHelper_nativeCallBuyGold);
    if (callback)
        callback(type, productId.c_str(), purchaseData.c_str(), dataSignature.c_str());
    return callback != nullptr;
}

bool callNaviteNotifyEvent(const std::string& name) {
    auto* callback = FARM_NATIVE_CALLBACK(Java_com_velquorn_VelquornJniHelper_naviteNotifyEvent);
    if (callback)
        callback(name.c_str());
    return callback != nullptr;
}

bool callNaviteNotifyEventWithObject(const std::string& name, int value) {
    auto* callback = FARM_NATIVE_CALLBACK(Java_com_velquorn_VelquornJniHelper_naviteNotifyEventWithObject);
    if (callback)
        callback(name.c_str(), value);
    return callback != nullptr;
}

bool callNativeReEnterGame() {
    auto* callback = FARM_NATIVE_CALLBACK(Java_com_velquorn_VelquornJniHelper_nativeReEnterGame);
    if (callback)
        callback();
    return callback != nullptr;
}

#undef FARM_NATIVE_CALLBACK

}  // namespace javaside
