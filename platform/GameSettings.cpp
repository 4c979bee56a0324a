/*
 * Overrides the compiled-in settings of one shared object, first from the environment and then
 * from the command line. The two methods simply overwrite fields, so whichever runs last wins:
 * applyArguments has to follow loadFromEnvironment for the command line to take precedence.
 */
#include "platform/GameSettings.h"

#include <cstdlib>
#include <string_view>

GameSettings& GameSettings::current() {
    static GameSettings settings;
    return settings;
}

void GameSettings::loadFromEnvironment() {
    // A variable that is set but empty counts as unset here and below, so it cannot blank out a
    // default.
    if (const char* dir = std::getenv("FARM_SAVE_DIR"); dir && *dir)
        saveBase = dir;
    if (const char* url = std::getenv("FARM_SERVER_LIST_URL"); url && *url)
        serverListUrl = url;
    if (const char* dir = std::getenv("FARM_RESOURCE_DIR"); dir && *dir)
        resourceRoot = dir;
    if (const char* url = std::getenv("FARM_DEV_SOCKET_URL"); url && *url)
        devSocketUrl = url;
    if (const char* key = std::getenv("FARM_STORE_KEY"); key && *key)
        storePublicKey = key;
    if (const char* pages = std::getenv("FARM_TEXTURE_PAGES"); pages && *pages)
        texturePages = std::string_view(pages) != "0";
}

void GameSettings::applyArguments(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        const bool hasValue = i + 1 < argc;
        if (name == kDevTestSceneFlag) {
            devTestScene = true;
        } else if (name == kNoTexturePagesFlag) {
            texturePages = false;
        } else if (name == kSaveDirOption && hasValue) {
            // Stepping i over the value keeps it from being read as an option itself. An option in
            // last place has no value and is ignored.
            saveBase = argv[++i];
        } else if (name == kServerListOption && hasValue) {
            serverListUrl = argv[++i];
        } else if (name == kResourcesOption && hasValue) {
            resourceRoot = argv[++i];
        } else if (name == kDevSocketOption && hasValue) {
            devSocketUrl = argv[++i];
        }
    }
}
