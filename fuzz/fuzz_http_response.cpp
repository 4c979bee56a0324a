// A content server's reply as a download slot receives it, in blocks of varying size.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "net/KPResourceCenterWorker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the block size, so that headers split across reads are covered.
    std::size_t block = 1 + data[0] % KPResourceCenter::Worker::kReadBlock;
    KPResourceCenter::Worker worker(0);
    for (std::size_t at = 1; at < size; at += block) {
        std::size_t count = std::min(block, size - at);
        if (!worker.addData(reinterpret_cast<const char*>(data + at), count))
            break;
        if (worker.headerComplete() &&
            static_cast<long long>(worker.receivedLength()) >= worker.contentLength()) {
            break;
        }
    }
    if (worker.headerComplete() && worker.body().size() != worker.receivedLength())
        __builtin_trap();
    return 0;
}
