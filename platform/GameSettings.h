#pragma once

#include <string>

#include "javaside/LoopbackStoreKey.h"

// Built-in values a deployment changes. Their defaults are compiled in; start-up may override them
// from the environment (FARM_SAVE_DIR, FARM_SERVER_LIST_URL, FARM_RESOURCE_DIR, FARM_STORE_KEY,
// FARM_DEV_SOCKET_URL, FARM_TEXTURE_PAGES) and from the command line (--save-dir, --server-list,
// --resources, --dev-socket, --no-texture-pages), the command line winning. --dev-test-scene starts the
// developer test scene instead of the game. The cipher keys are settings of their own (mox::CipherKeys).
inline constexpr const char* GAME_SAVE_PATH = "harrowminttarnbeck_en";
inline constexpr const char* GAME_VERSION = "1.4";
inline constexpr const char* GAME_LOCALE = "en";
inline constexpr const char* GAME_VERSION_SHOW = "1.0.0";
inline constexpr const char* GAME_BUNDLE = "cc.harrowmint.google.pelliwort_en";
// The server list of the loopback content server that the desktop demo starts.
inline constexpr const char* GAMEDEFINE_URL = "http://127.0.0.1:8900/serverlist.plist";
// The development game server the developer test scene connects to (the loopback game server).
inline constexpr const char* DEV_SOCKET_URL = "ws://127.0.0.1:8901/";
inline constexpr const char* playerInfoSaveFile = "mydata1.bin";
inline constexpr const char* moneyInfoSaveFile = "mydata.bin";
// The store's public key for verifying purchases (base64 of its RSA public key, one line), handed to
// the Java side when billing starts: by default the loopback store's.
inline constexpr const char* GAME_API_KEY_GOOGLE = javaside::kLoopbackStorePublicKey;

struct GameSettings {
    // The folder that holds the save folder; empty: the user's data directory.
    std::string saveBase;
    std::string saveFolderName = GAME_SAVE_PATH;
    std::string serverListUrl = GAMEDEFINE_URL;
    // The content packaged with the game (what shows before the first download); empty: the
    // engine's resource root stays as it is.
    std::string resourceRoot;
    std::string gameVersion = GAME_VERSION;
    std::string locale = GAME_LOCALE;
    std::string bundle = GAME_BUNDLE;
    std::string storePublicKey = GAME_API_KEY_GOOGLE;
    std::string devSocketUrl = DEV_SOCKET_URL;
    bool devTestScene = false;
    // Small pictures share texture pages (fewer draw calls); off draws each from its own texture,
    // for comparison. FARM_TEXTURE_PAGES=0 or --no-texture-pages turns it off.
    bool texturePages = true;

    static GameSettings& current();

    void loadFromEnvironment();
    // Reads "--save-dir DIR", "--server-list URL", "--resources DIR", "--dev-socket URL" and the flags
    // "--dev-test-scene" and "--no-texture-pages"; other arguments are left to their owners.
    void applyArguments(int argc, const char* const* argv);
    static constexpr const char* kSaveDirOption = "--save-dir";
    static constexpr const char* kServerListOption = "--server-list";
    static constexpr const char* kResourcesOption = "--resources";
    static constexpr const char* kDevSocketOption = "--dev-socket";
    static constexpr const char* kDevTestSceneFlag = "--dev-test-scene";
    static constexpr const char* kNoTexturePagesFlag = "--no-texture-pages";
};
