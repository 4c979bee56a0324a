/*
 * Each wrapper hands its values, with strings as C pointers, to one template that finds the game's
 * function by symbol name and calls it directly on the caller's thread. The look-up is repeated at
 * every call, and the result tells only whether a function was found, not what it did. The
 * pointers borrow from the caller's strings, so they are valid only as long as those strings.
 */
#include "javaside/NativeCallbacks.h"

#include <dlfcn.h>

namespace javaside {

namespace {

// Calls the function of that symbol name in the running program, when there is one; the type comes
// from the declaration (decltype), so this file does not link the game.
template <typename Function, typename... Arguments>
bool callBySymbol(const char* symbol, Arguments... arguments) {
    // The cast is unchecked: the looked-up symbol must really have the declared type.
    auto* callback = reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, symbol));
    if (callback)
        callback(arguments...);
    return callback != nullptr;
}

}  // namespace

// One name gives both the type and the looked-up text, so the two cannot drift apart. __VA_OPT__
// drops the comma when there are no arguments, as for nativeReEnterGame.
#define FARM_CALL_NATIVE(function, ...) callBySymbol<decltype(function)>(#function __VA_OPT__(, ) __VA_ARGS__)

bool callNativeGetProductPriceSucc(const std::string& prices) {
    return FARM_CALL_NATIVE(Java_com_velquorn_VelquornJniHelper_nativeGetProductPriceSucc, prices.c_str());
}

bool callNativeGetFreeGoldSucc(int count, const std::string& info) {
    return FARM_CALL_NATIVE(Java_com_velquorn_VelquornJniHelper_nativeGetFreeGoldSucc, count, info.c_str());
}

bool callNativeCallBuyGold(int type, const std::string& productId, const std::string& purchaseData,
                           const std::string& dataSignature) {
    return FARM_CALL_NATIVE(Java_com_velquorn_VelquornJniHelper_nativeCallBuyGold, type, productId.c_str(),
                            purchaseData.c_str(), dataSignature.c_str());
}

bool callNaviteNotifyEvent(const std::string& name) {
    return FARM_CALL_NATIVE(Java_com_velquorn_VelquornJniHelper_naviteNotifyEvent, name.c_str());
}

bool callNaviteNotifyEventWithObject(const std::string& name, int value) {
    return FARM_CALL_NATIVE(Java_com_velquorn_VelquornJniHelper_naviteNotifyEventWithObject, name.c_str(),
                            value);
}

bool callNativeReEnterGame() {
    return FARM_CALL_NATIVE(Java_com_velquorn_VelquornJniHelper_nativeReEnterGame);
}

#undef FARM_CALL_NATIVE

}  // namespace javaside
