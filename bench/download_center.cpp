// Download center: throughput and CPU of the download slots for a 5 MB file over loopback, and the
// main-thread cost of answering a request from a cached 5 MB copy.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "devserver/ContentServer.h"
#include "engine/core/FileUtils.h"
#include "net/KPResourceCenter.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kFileSize = 5 * 1024 * 1024;

fs::path g_root;
int g_port = 0;

double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
// The process holds the main thread and the center's worker thread: the worker's CPU is the rest.
double workerCpuSeconds() {
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

void writeFile(const fs::path& path, std::size_t size) {
    fs::create_directories(path.parent_path());
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 24);
    std::ofstream(path, std::ios::binary) << bytes;
}

KPResourceCenter* makeCenter(std::chrono::milliseconds interval, const fs::path& save) {
    // The idle limit stays at about 11 s whatever the pass interval.
    int idleReads = static_cast<int>(std::max<long>(11, 11000 / std::max<long>(1, interval.count())));
    auto* center = new KPResourceCenter(KPResourceCenter::Timing{interval, idleReads});
    center->init("http://127.0.0.1:" + std::to_string(g_port) + "/", save.string());
    engine::FileUtils::getInstance()->setSearchPaths({save.string()});
    return center;
}

// Args: parallel transfers (one per slot), pass interval in ms. Each iteration fetches the 5 MB file
// once per slot (mode 2, no local copy) and waits for every answer.
void BM_Download5MB(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    const fs::path save = g_root / ("save-" + std::to_string(slots) + "-" + std::to_string(state.range(1)));
    KPResourceCenter* center = makeCenter(std::chrono::milliseconds(state.range(1)), save);
    double cpu = 0;
    for (auto _ : state) {
        fs::remove_all(save);  // no local copy: every transfer is a full 200
        fs::create_directories(save);
        double cpuBefore = workerCpuSeconds();
        int answered = 0;
        bool failed = false;
        for (int i = 0; i < slots; ++i) {
            center->loadResource(
                "big" + std::to_string(i) + ".bin", 2,
                [&](const std::string&, int error, bool) {
                    failed = failed || error != 0;
                    ++answered;
                },
                nullptr);
        }
        while (answered < slots) {
            center->tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        cpu += workerCpuSeconds() - cpuBefore;
        if (failed) {
            state.SkipWithError("download failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * slots * kFileSize);
    state.counters["worker_cpu_ms_per_slot"] = cpu * 1000 / static_cast<double>(state.iterations() * slots);
    center->release();
}
BENCHMARK(BM_Download5MB)
    ->ArgNames({"slots", "pass_ms"})
    ->Args({1, 1})
    ->Args({5, 1})
    ->Args({1, 1000})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The first request for a cached copy digests the file; later ones use the stored digest.
void BM_LoadCached5MB_FirstRequest(benchmark::State& state) {
    const fs::path save = g_root / "cached";
    writeFile(save / "cached.bin", kFileSize);
    for (auto _ : state) {
        state.PauseTiming();
        KPResourceCenter* center = makeCenter(std::chrono::milliseconds(1000), save);
        center->setResourceState(KPResourceCenter::kStateReady);
        state.ResumeTiming();
        int error = -1;
        center->loadResource(
            "cached.bin", 1, [&](const std::string&, int e, bool) { error = e; }, nullptr);
        if (error != 0)
            state.SkipWithError("not answered at once");
        state.PauseTiming();
        center->release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadCached5MB_FirstRequest)->Unit(benchmark::kMicrosecond);

void BM_LoadCached5MB_Repeated(benchmark::State& state) {
    const fs::path save = g_root / "cached";
    writeFile(save / "cached.bin", kFileSize);
    KPResourceCenter* center = makeCenter(std::chrono::milliseconds(1000), save);
    center->setResourceState(KPResourceCenter::kStateReady);
    int error = -1;
    for (auto _ : state) {
        center->loadResource(
            "cached.bin", 1, [&](const std::string&, int e, bool) { error = e; }, nullptr);
    }
    if (error != 0)
        state.SkipWithError("not answered at once");
    center->release();
}
BENCHMARK(BM_LoadCached5MB_Repeated)->Unit(benchmark::kMicrosecond);

}  // namespace

// The content server runs in a child process, so that the CPU counted here is the download center's.
int main(int argc, char** argv) {
    char pattern[] = "/tmp/bench-download-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    g_root = pattern;
    for (int i = 0; i < 5; ++i)
        writeFile(g_root / "server" / ("big" + std::to_string(i) + ".bin"), kFileSize);

    int portPipe[2];
    int stopPipe[2];
    if (::pipe(portPipe) != 0 || ::pipe(stopPipe) != 0)
        return 1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(stopPipe[1]);
        devserver::ContentServer server(g_root / "server");
        int port = server.port();
        if (::write(portPipe[1], &port, sizeof port) != sizeof port)
            std::_Exit(1);
        char byte;
        while (::read(stopPipe[0], &byte, 1) > 0) {
        }
        server.stop();
        std::_Exit(0);
    }
    ::close(stopPipe[0]);
    if (::read(portPipe[0], &g_port, sizeof g_port) != sizeof g_port)
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    ::close(stopPipe[1]);
    ::waitpid(child, nullptr, 0);
    fs::remove_all(g_root);
    return 0;
}
