// The account record (enciphered JSON in the save folder) may be damaged on disk: any bytes must read
// as a record with an account id, or be refused so that the user defaults stand in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "state/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string uuid = "unchanged", serverKey = "unchanged", password = "unchanged";
    const std::string record = fuzz::recordFromInput(data, size);
    if (GameData::readAccountRecord(record, uuid, serverKey, password)) {
        if (uuid.empty())
            __builtin_trap();  // a record is read only with its account id
        // What was read writes back into a record that reads as the same fields.
        std::string again[3];
        if (!GameData::readAccountRecord(GameData::accountRecord(uuid, serverKey, password), again[0],
                                         again[1], again[2]) ||
            again[0] != uuid || again[1] != serverKey || again[2] != password) {
            __builtin_trap();
        }
    } else if (uuid != "unchanged" || serverKey != "unchanged" || password != "unchanged") {
        __builtin_trap();  // a refused record leaves the fields to the user defaults
    }
    return 0;
}
