// Seeds of fuzz_user_default: local preference files as the engine writes them.
//   user_default_seeds OUTDIR
#include <map>
#include <string>
#include <vector>

#include "engine/core/UserDefault.h"
#include "fuzz/seeds/SeedFiles.h"

int main(int argc, char** argv) {
    const seeds::Arguments args = seeds::arguments(argc, argv, false);
    const std::vector<std::string> seeds = {
        engine::UserDefault::entriesText({}),
        engine::UserDefault::entriesText({{"PLAYER_UUID", "uuid-7"},
                                          {"PLAYER_SERVER_KEY", "s2"},
                                          {"music", "true"},
                                          {"volume", "0.75"},
                                          {"level", "12"}}),
        engine::UserDefault::entriesText(
            {{"name", "<farm> & \"friends\""}, {"cjk", "\xe5\x86\x9c"}, {"empty", ""}}),
    };
    return seeds::write(args.out, seeds);
}
