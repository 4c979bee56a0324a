// Configuration package loader: the whole load of a fetched file, as the game runs it (deciphered,
// inflated, decoded, checked and built into tables that free the decoded tree as they go). To reach
// past the cipher and the compression, the first byte chooses what the rest is: the file itself, its
// compressed packet (enciphered here) or the packet (compressed and enciphered here).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "model/ConfigPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 3) {
        case 0:
            break;
        case 1:
            ConfigPackage::encipher(bytes);
            break;
        default:
            bytes = ConfigPackage::compress(bytes);
            ConfigPackage::encipher(bytes);
            break;
    }
    ConfigPackage::load(std::move(bytes));
    engine::AutoreleasePool::current().drain();
    return 0;
}
