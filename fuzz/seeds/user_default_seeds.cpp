// Seeds of fuzz_user_default: local preference files as the engine writes them.
#include <map>
#include <string>
#include <vector>

#include "engine/core/UserDefault.h"
#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::userDefault(const std::string&) {
    const std::vector<std::string> out = {
        engine::UserDefault::entriesText({}),
        engine::UserDefault::entriesText({{"PLAYER_UUID", "uuid-7"},
                                          {"PLAYER_SERVER_KEY", "s2"},
                                          {"music", "true"},
                                          {"volume", "0.75"},
                                          {"level", "12"}}),
        engine::UserDefault::entriesText(
            {{"name", "<farm> & \"friends\""}, {"cjk", "\xe5\x86\x9c"}, {"empty", ""}}),
    };
    return out;
}
