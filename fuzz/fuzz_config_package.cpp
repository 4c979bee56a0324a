// Configuration package loader: the whole load of a fetched file, and, to reach past the cipher and the
// compression, the later steps fed directly (the first byte chooses where the data enters).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "model/ConfigPackage.h"
#include "net/codec/MoxASObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    std::string error;
    switch (data[0] % 3) {
        case 0:
            ConfigPackage::load(std::move(bytes));
            break;
        case 1: {
            std::vector<std::uint8_t> packet;
            if (ConfigPackage::inflate(bytes, packet, error)) {
                engine::RefPtr<mox::MoxASObject> root = ConfigPackage::decode(packet, error);
                if (root)
                    ConfigPackage::build(root.get());
            }
            break;
        }
        default: {
            engine::RefPtr<mox::MoxASObject> root = ConfigPackage::decode(bytes, error);
            if (root)
                ConfigPackage::build(root.get());
            break;
        }
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
