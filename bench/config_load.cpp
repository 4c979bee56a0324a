// Configuration package load: decipher, inflate, decode and table build of a large package (about 30,000
// rows over the 28 tables, made by repeating the rows of the sample package under new ids), the tree
// freed as a load frees it, and the peak memory of the process.
//
// Before the Google Benchmark runs, a report sets the whole load (the tree's release included) beside
// inflate of the same package: medians of interleaved repetitions, each step's share, and the first
// load of a fresh process against its first inflate, and the resident growth that a first load leaves
// once its tree is released, beside what the tables themselves hold. FARM_BENCH_RUNS sets the
// repetitions (9).
// `--once` loads once and exits (for callgrind).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "model/ConfigPackage.h"
#include "model/GameConfig.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/MoxNodePool.h"

#include "bench/BenchSupport.h"

namespace {

constexpr std::size_t kTargetRows = 30000;
constexpr int kReportRuns = 9;

// Every number of a text moved by a shift, so that copies of a row differ as real rows do.
std::string shiftedNumbers(const char* text, int shift) {
    std::string out;
    for (const char* p = text; *p != '\0';) {
        if (*p >= '0' && *p <= '9') {
            char* end = nullptr;
            long value = std::strtol(p, &end, 10);
            out += std::to_string(value + shift);
            p = end;
        } else {
            out += *p++;
        }
    }
    return out;
}

// A copy of a value tree made with the public factories; numbers moved by the shift.
mox::MoxASObject* copyOf(const mox::MoxASObject* node, int shift) {
    mox::MoxASObject* copy = nullptr;
    switch (node->getType()) {
        case mox::kAmfInteger:
            copy = mox::MoxASObject::objectWithInt(node->getIntValue() + shift);
            break;
        case mox::kAmfDouble:
            copy = mox::MoxASObject::create();
            copy->setValue<double>(node->getDoubleValue());
            break;
        case mox::kAmfFalse:
        case mox::kAmfTrue:
            copy = mox::MoxASObject::create();
            copy->setValue<bool>(node->getType() == mox::kAmfTrue);
            break;
        case mox::kAmfString:
            copy = mox::MoxASObject::objectWithString(shiftedNumbers(node->getStringValue(), shift).c_str());
            break;
        case mox::kAmfArray:
        case mox::kAmfObject:
            copy = node->getType() == mox::kAmfArray
                       ? mox::MoxASObject::objectArrayWithCapacity(node->getChildCount())
                       : mox::MoxASObject::objectWithoutClassName(node->getChildCount());
            for (std::size_t i = 0; i < node->getChildCount(); ++i) {
                copy->getChildren()->addObject(copyOf(node->getChildAt(i), shift));
            }
            break;
        default:
            copy = mox::MoxASObject::create();
            break;
    }
    copy->setMemberName(node->getMemberName());
    return copy;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
}

// The large package: every sample row repeated under fresh ids, with its numbers moved, until the tables
// hold kTargetRows rows.
std::vector<std::uint8_t> makeLargePackage() {
    std::string path = std::string(FARM_BINARY_DIR) + "/content/served/amf/1.amf";
    std::string error;
    std::vector<std::uint8_t> sample = readFile(path);
    std::vector<std::uint8_t> packet;
    if (!ConfigPackage::decipher(sample, error) || !ConfigPackage::inflate(sample, packet, error)) {
        std::fprintf(stderr, "%s: %s (build the content first)\n", path.c_str(), error.c_str());
        std::exit(1);
    }
    engine::RefPtr<mox::MoxASObject> sampleRoot = ConfigPackage::decode(packet, error);
    if (!sampleRoot) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        std::exit(1);
    }
    std::size_t sampleRows = 0;
    for (std::size_t t = 0; t < sampleRoot->getChildCount(); ++t)
        sampleRows += sampleRoot->getChildAt(t)->getChildCount();
    std::size_t copies = (kTargetRows + sampleRows - 1) / sampleRows;

    mox::MoxASObject* root = mox::MoxASObject::objectWithoutClassName(sampleRoot->getChildCount());
    for (std::size_t t = 0; t < sampleRoot->getChildCount(); ++t) {
        const mox::MoxASObject* table = sampleRoot->getChildAt(t);
        mox::MoxASObject* big = mox::MoxASObject::objectWithoutClassName(table->getChildCount() * copies);
        big->setMemberName(table->getMemberName());
        int id = 1;
        for (std::size_t c = 0; c < copies; ++c) {
            for (std::size_t r = 0; r < table->getChildCount(); ++r, ++id) {
                mox::MoxASObject* row =
                    copyOf(table->getChildAt(r), static_cast<int>((c * 7919 + r * 104729) % 997));
                row->setMemberName(std::to_string(id));
                for (std::size_t k = 0; k < row->getChildCount(); ++k) {
                    mox::MoxASObject* member = row->getChildAt(k);
                    if (member->getMemberName() != "gid")
                        continue;
                    mox::MoxASObject* gid = mox::MoxASObject::objectWithInt(id);
                    gid->setMemberName("gid");
                    row->getChildren()->replaceObjectAtIndex(k, gid);
                }
                big->getChildren()->addObject(row);
            }
        }
        root->getChildren()->addObject(big);
    }
    std::vector<std::uint8_t> package = ConfigPackage::pack(root);
    engine::AutoreleasePool::current().drain();
    return package;
}

const std::vector<std::uint8_t>& largePackage() {
    static const std::vector<std::uint8_t> package = makeLargePackage();
    return package;
}

const std::vector<std::uint8_t>& largeCompressed() {
    static const std::vector<std::uint8_t> compressed = [] {
        std::vector<std::uint8_t> bytes = largePackage();
        std::string error;
        ConfigPackage::decipher(bytes, error);
        return bytes;
    }();
    return compressed;
}

const std::vector<std::uint8_t>& largePacket() {
    static const std::vector<std::uint8_t> packet = [] {
        std::vector<std::uint8_t> out;
        std::string error;
        ConfigPackage::inflate(largeCompressed(), out, error);
        return out;
    }();
    return packet;
}

void drainTrees() {
    engine::AutoreleasePool::current().drain();
    mox::MoxNodePool::flush();
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One whole load as the game runs it; the result's tables are dropped with the frame's pool.
void wholeLoad(std::vector<std::uint8_t> bytes) {
    ConfigLoadResult result = ConfigPackage::load(std::move(bytes));
    if (!result.ok()) {
        std::fprintf(stderr, "large package refused: %s\n", result.error.c_str());
        std::exit(1);
    }
}

void inflateOnly(const std::vector<std::uint8_t>& compressed) {
    std::vector<std::uint8_t> packet;
    std::string error;
    ConfigPackage::inflate(compressed, packet, error);
}

// The large package in a file of the build folder, for the fresh processes.
std::string savedPackage() {
    const std::string path = std::string(FARM_BINARY_DIR) + "/bench-data/config_load_package.bin";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(largePackage().data()),
              static_cast<std::streamsize>(largePackage().size()));
    return path;
}

// Bytes the C library hands out plus the node pool's chunks in use.
std::size_t bytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + mox::MoxNodePool::bytesInUse();
}

// In a fresh process, the first load with its tables kept and the tree released: the growth of the
// resident memory, and the bytes still handed out (the tables), both in MiB.
int residentAfterLoad(const std::string& path) {
    std::vector<std::uint8_t> bytes = readFile(path);
    const long residentBefore = bench::statusKiB("VmRSS");
    const std::size_t heldBefore = bytesInUse();
    ConfigLoadResult result = ConfigPackage::load(std::move(bytes));
    if (!result.ok())
        return 1;
    engine::AutoreleasePool::current().drain();  // what the frame's end frees; the tables stay
    mox::MoxNodePool::flush();
    const double growth = static_cast<double>(bench::statusKiB("VmRSS") - residentBefore) / 1024.0;
    const double tables = static_cast<double>(bytesInUse() - heldBefore) / 1048576.0;
    std::printf("%.6f %.6f\n", growth, tables);
    return 0;
}

// In a fresh process: the first whole load, or the first inflate, of the saved package.
int freshRun(const std::string& step, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (step == "resident")
        return residentAfterLoad(path);
    if (step == "load")
        return bench::reportFreshRun([&] { bytes = readFile(path); }, [&] { wholeLoad(std::move(bytes)); });
    return bench::reportFreshRun(
        [&] {
            bytes = readFile(path);
            std::string error;
            ConfigPackage::decipher(bytes, error);
        },
        [&] { inflateOnly(bytes); });
}

// The whole load against inflate alone, interleaved, then each step of a load timed on its own, then
// the first load and the first inflate of fresh processes.
void report() {
    const int runs = bench::settingOr("FARM_BENCH_RUNS", kReportRuns);
    // The first load of a fresh process against the first inflate of another, from the package saved.
    const std::string saved = savedPackage();
    std::vector<double> coldLoad, coldInflate, coldPeak;
    for (int run = 0; run < runs; ++run) {
        for (int step = 0; step < 2; ++step) {
            const bool load = (step == 0) == (run % 2 == 0);
            const bench::FreshRun fresh = bench::inFreshProcess({load ? "load" : "inflate", saved});
            if (fresh.ms < 0) {
                std::fprintf(stderr, "a first run in a fresh process failed\n");
                std::exit(1);
            }
            (load ? coldLoad : coldInflate).push_back(fresh.ms);
            if (load)
                coldPeak.push_back(fresh.peakGrowthMiB);
        }
    }

    // What a first load leaves resident once its tree is gone, above what its tables hold.
    std::vector<double> residentGrowth, tableSize, beyondTables;
    for (int run = 0; run < runs; ++run) {
        const std::vector<double> figures = bench::freshProcessFigures({"resident", saved});
        if (figures.size() != 2) {
            std::fprintf(stderr, "a first load in a fresh process failed\n");
            std::exit(1);
        }
        residentGrowth.push_back(figures[0]);
        tableSize.push_back(figures[1]);
        beyondTables.push_back(figures[0] - figures[1]);
    }

    std::vector<double> whole, inflate;
    for (int run = 0; run < runs; ++run) {
        for (int step = 0; step < 2; ++step) {
            if ((step == 0) == (run % 2 == 0)) {
                std::vector<std::uint8_t> copy = largePackage();
                whole.push_back(bench::timed([&] { wholeLoad(std::move(copy)); }));
                drainTrees();
            } else {
                inflate.push_back(bench::timed([&] { inflateOnly(largeCompressed()); }));
            }
        }
    }

    std::vector<double> decipher, inflateStep, decode, build, release;
    std::size_t rows = 0;
    std::size_t nodeBytes = 0;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::uint8_t> copy = largePackage();
        std::vector<std::uint8_t> packet;
        std::string error;
        decipher.push_back(bench::timed([&] { ConfigPackage::decipher(copy, error); }));
        inflateStep.push_back(bench::timed([&] { ConfigPackage::inflate(copy, packet, error); }));
        engine::RefPtr<mox::MoxASObject> root;
        decode.push_back(bench::timed([&] { root = ConfigPackage::decode(packet, error); }));
        nodeBytes = std::max(nodeBytes, mox::MoxNodePool::bytesInUse());
        ConfigLoadResult result;
        build.push_back(bench::timed([&] { result = ConfigPackage::build(root.get()); }));
        release.push_back(bench::timed([&] {
            root = nullptr;
            mox::MoxNodePool::flush();
        }));
        if (!result.ok()) {
            std::fprintf(stderr, "large package refused: %s\n", result.error.c_str());
            std::exit(1);
        }
        rows = 0;
        for (const auto& entry : *result.tables)
            rows += static_cast<engine::Dictionary*>(entry.second)->count();
        result.tables = nullptr;
        drainTrees();
    }
    std::printf(
        "config package: %zu tables, %zu rows, %zu bytes served, %zu bytes inflated\n"
        "median of %d loads (ms): decipher %.2f, inflate %.2f, decode %.2f, table build %.2f, tree release "
        "%.2f\n"
        "whole load with the tree's release, median of %d interleaved (ms): %.2f, inflate %.2f; "
        "whole load / inflate = %.2f (target at most 3.00)\n"
        "first load of a fresh process, median of %d (ms): %.2f, first inflate %.2f; ratio %.2f\n"
        "peak value-tree storage %.1f MiB; peak resident growth of a first load %.1f MiB; peak resident of "
        "this process %.1f MiB\n"
        "resident growth of a first load after the tree's release, median of %d: %.1f MiB, the tables hold "
        "%.1f MiB; beyond the tables: median %.1f MiB, maximum %.1f MiB (target at most 10)\n",
        GameConfig::kTableCount, rows, largePackage().size(), largePacket().size(), runs,
        bench::median(decipher), bench::median(inflateStep), bench::median(decode), bench::median(build),
        bench::median(release), runs, bench::median(whole), bench::median(inflate),
        bench::median(whole) / bench::median(inflate), runs, bench::median(coldLoad),
        bench::median(coldInflate), bench::median(coldLoad) / bench::median(coldInflate),
        nodeBytes / 1048576.0, bench::median(coldPeak), peakResidentKiB() / 1024.0, runs,
        bench::median(residentGrowth), bench::median(tableSize), bench::median(beyondTables),
        *std::max_element(beyondTables.begin(), beyondTables.end()));
    std::fflush(stdout);
}

void BM_Decipher(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint8_t> bytes = largePackage();
        std::string error;
        state.ResumeTiming();
        ConfigPackage::decipher(bytes, error);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * largePackage().size()));
}

void BM_Inflate(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint8_t> packet;
        std::string error;
        ConfigPackage::inflate(largeCompressed(), packet, error);
        benchmark::DoNotOptimize(packet.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * largePacket().size()));
}

void BM_Decode(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        engine::RefPtr<mox::MoxASObject> root = ConfigPackage::decode(largePacket(), error);
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root = nullptr;
        drainTrees();
        state.ResumeTiming();
    }
}

void BM_TableBuild(benchmark::State& state) {
    std::string error;
    engine::RefPtr<mox::MoxASObject> root = ConfigPackage::decode(largePacket(), error);
    for (auto _ : state) {
        ConfigLoadResult result = ConfigPackage::build(root.get());
        benchmark::DoNotOptimize(result.tables.get());
        state.PauseTiming();
        result.tables = nullptr;
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    root = nullptr;
    drainTrees();
}

void BM_WholeLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint8_t> bytes = largePackage();
        state.ResumeTiming();
        ConfigLoadResult result = ConfigPackage::load(std::move(bytes));
        benchmark::DoNotOptimize(result.tables.get());
        state.PauseTiming();
        result.tables = nullptr;
        drainTrees();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
}

BENCHMARK(BM_Decipher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "--fresh")
        return freshRun(argv[2], argv[3]);
    if (argc > 1 && std::string(argv[1]) == "--once") {
        std::vector<std::uint8_t> bytes = largePackage();
        wholeLoad(std::move(bytes));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    report();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
