// Pending purchase records (enciphered JSON in the save folder) may be damaged on disk: any bytes
// must read as a record or be refused, and a record read writes back as the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "state/MoxGoldManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzz::recordFromInput(data, size);
    auto record =
        MoxGoldManager::decodeRecord(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (!record)
        return 0;
    std::string again = MoxGoldManager::encodeRecord(*record);
    auto reread =
        MoxGoldManager::decodeRecord(reinterpret_cast<const unsigned char*>(again.data()), again.size());
    if (!reread || !(*reread == *record))
        __builtin_trap();
    // Whatever the purchase data, its record stays a plain file name in the save folder.
    std::string name = MoxGoldManager::recordName(record->purchaseData);
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        __builtin_trap();
    return 0;
}
