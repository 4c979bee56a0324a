// The loopback store's own file (its owed purchases, JSON) may be damaged on disk: any bytes must read
// as owed purchases or as none, billing's start hands each owed one over at most once and owes no
// more than before, and a paid purchase is owed in the file whatever stood there before.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "fuzz/FuzzSupport.h"
#include "javaside/LoopbackStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const std::string file = fuzz::scratchFolder() + "loopback-store.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    javaside::LoopbackStore store;
    store.setFile(file);
    store.setCrashHandler([] {});
    const std::size_t owedAtStart = store.owed().size();
    for (const javaside::LoopbackStore::Purchase& purchase : store.owed()) {
        if (purchase.purchaseData.empty())
            __builtin_trap();
    }
    store.initialize("");
    engine::MainThreadQueue::instance().drain();
    const std::size_t owedAfterStart = store.owed().size();
    if (owedAfterStart > owedAtStart)
        __builtin_trap();

    store.scriptOutcomes({javaside::LoopbackStore::Outcome::Crash});
    store.buyProduct("farm.gems.100");
    engine::MainThreadQueue::instance().drain();
    if (store.owed().size() != owedAfterStart + 1)
        __builtin_trap();
    // The file is replaced whole: nothing is left beside it.
    if (std::filesystem::exists(file + ".tmp"))
        __builtin_trap();
    return 0;
}
