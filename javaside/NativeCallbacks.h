#pragma once

#include <string>

// The native functions the app's Java side calls back, with plain symbol names and, on the desktop,
// C types in place of the JNI ones. The game's library defines them (platform/JavaBridge.cpp); the
// Java side finds them by name when it calls, as the platform's Java side does, so it links nothing
// of the game.
extern "C" {
void Java_com_velquorn_VelquornJniHelper_nativeGetProductPriceSucc(const char* prices);
void Java_com_velquorn_VelquornJniHelper_nativeGetFreeGoldSucc(int count, const char* info);
void Java_com_velquorn_VelquornJniHelper_nativeCallBuyGold(int type, const char* productId,
                                                           const char* purchaseData,
                                                           const char* dataSignature);
void Java_com_velquorn_VelquornJniHelper_naviteNotifyEvent(const char* name);
void Java_com_velquorn_VelquornJniHelper_naviteNotifyEventWithObject(const char* name, int value);
void Java_com_velquorn_VelquornJniHelper_nativeReEnterGame();
}

namespace javaside {

// Calls the game's native callback of that name, looked up by its symbol in the running program.
// False, and nothing called, when the program does not export it.
bool callNativeGetProductPriceSucc(const std::string& prices);
bool callNativeGetFreeGoldSucc(int count, const std::string& info);
bool callNativeCallBuyGold(int type, const std::string& productId, const std::string& purchaseData,
                           const std::string& dataSignature);
bool callNaviteNotifyEvent(const std::string& name);
bool callNaviteNotifyEventWithObject(const std::string& name, int value);
bool callNativeReEnterGame();

}  // namespace javaside
