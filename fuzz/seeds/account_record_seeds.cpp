// Seeds of fuzz_account_record: account records as the game writes them to the save folder.
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"
#include "state/GameData.h"

std::vector<std::string> seeds::accountRecord(const std::string&) {
    return recordSeeds({
        GameData::accountRecord("2f1c9a04-7e55-4a0b-9d1e-000000000001", "s1", "secret"),
        GameData::accountRecord("guest-7", "", ""),
        GameData::accountRecord("\xe5\x86\x9c\xe5\x9c\xba", "s2", "p\"w\\d\n"),
    });
}
