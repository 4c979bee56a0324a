// AMF codec throughput on a configuration-sized body (about 5 MB), side by side with XXTEA and zlib
// inflate of the same bytes. The body comes from $FARM_AMF_BENCH_BODY (an .amf0 packet written by
// gen_config_body.py, with its .meta beside it); without it the generator named by
// $FARM_BENCH_GENERATOR (or found in the shared folder next to the checkout) writes one into the build
// folder. Every decode is checked against the counts and checksums of the .meta file.
//
// Before the Google Benchmark runs, a report sets decode and free of the tree beside inflate of the
// same bytes: warm (medians of interleaved repetitions in this process) and cold (the first decode of
// a fresh process, against the first inflate of another: the minimum, median and maximum of the
// pairs' ratios, since an uneven first decode shows in the maximum alone), the tree's own size and the
// peak resident memory of the cold runs. FARM_BENCH_COLD_RUNS and FARM_BENCH_WARM_RUNS set the
// repetitions (15 and 15). `--once` decodes and frees once and exits (for callgrind).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/MoxNodePool.h"
#include "net/codec/Xxtea.h"

#include "bench/BenchSupport.h"

namespace {

namespace fs = std::filesystem;

struct Body {
    std::vector<std::uint8_t> packet;
    std::map<std::string, long long> meta;
    std::string error;
};

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path findGenerator() {
    if (const char* path = std::getenv("FARM_BENCH_GENERATOR"))
        return path;
    const fs::path source(FARM_SOURCE_DIR);
    for (const fs::path& candidate :
         {source.parent_path() / "shared", source.parent_path().parent_path() / "shared",
          fs::path("/work/shared")}) {
        const fs::path script = candidate / "bench" / "gen_config_body.py";
        if (fs::exists(script))
            return script;
    }
    return {};
}

Body loadBody() {
    Body body;
    fs::path packet;
    if (const char* path = std::getenv("FARM_AMF_BENCH_BODY")) {
        packet = path;
    } else {
        const fs::path prefix = fs::path(FARM_BINARY_DIR) / "bench-data" / "config_large";
        packet = prefix.string() + ".amf0";
        if (!fs::exists(packet)) {
            const fs::path generator = findGenerator();
            if (generator.empty()) {
                body.error = "no body: set FARM_AMF_BENCH_BODY or FARM_BENCH_GENERATOR";
                return body;
            }
            fs::create_directories(prefix.parent_path());
            const std::string command =
                "python3 '" + generator.string() + "' large '" + prefix.string() + "'";
            if (std::system(command.c_str()) != 0) {
                body.error = "generator failed: " + command;
                return body;
            }
        }
    }
    body.packet = readFile(packet);
    fs::path metaPath = packet;
    metaPath.replace_extension(".meta");
    std::ifstream meta(metaPath);
    std::string key;
    long long value;
    while (meta >> key >> value)
        body.meta[key] = value;
    if (body.packet.empty() || body.meta.empty())
        body.error = "cannot read " + packet.string() + " and its .meta";
    return body;
}

const Body& body() {
    static const Body loaded = loadBody();
    return loaded;
}

// What the generator sums over the decoded values.
struct Checksums {
    static constexpr std::uint64_t kMask62 = (std::uint64_t{1} << 62) - 1;
    long long ints = 0, doubles = 0, strings = 0, arrays = 0, intSum = 0, strBytes = 0;
    std::uint64_t doubleBits = 0, stringHash = 0, nameHash = 0;

    static std::uint32_t fnv1a(std::string_view text) {
        std::uint32_t h = 0x811C9DC5;
        for (unsigned char c : text)
            h = (h ^ c) * 0x01000193;
        return h;
    }

    void add(const mox::MoxASObject* node) {
        switch (node->getType()) {
            case mox::kAmfInteger:
                ++ints;
                intSum += node->getIntValue();
                break;
            case mox::kAmfDouble: {
                ++doubles;
                std::uint64_t bits;
                std::memcpy(&bits, node->getValue(), sizeof bits);
                doubleBits = (doubleBits + bits) & kMask62;
                break;
            }
            case mox::kAmfString: {
                ++strings;
                const std::string_view text(node->getStringValue(), node->getValueLength());
                strBytes += static_cast<long long>(text.size());
                stringHash = (stringHash + fnv1a(text)) & kMask62;
                break;
            }
            case mox::kAmfArray:
                ++arrays;
                for (std::size_t i = 0; i < node->getChildCount(); ++i)
                    add(node->getChildAt(i));
                break;
            case mox::kAmfObject:
                for (std::size_t i = 0; i < node->getChildCount(); ++i) {
                    const mox::MoxASObject* child = node->getChildAt(i);
                    nameHash = (nameHash + fnv1a(child->getMemberName())) & kMask62;
                    add(child);
                }
                break;
            default:
                break;
        }
    }
};

std::string verify(const mox::MoxASObject* root) {
    Checksums sums;
    sums.add(root);
    long long rows = 0, members = 0;
    for (std::size_t t = 0; t < root->getChildCount(); ++t) {
        const mox::MoxASObject* table = root->getChildAt(t);
        rows += static_cast<long long>(table->getChildCount());
        for (std::size_t r = 0; r < table->getChildCount(); ++r) {
            members += static_cast<long long>(table->getChildAt(r)->getChildCount());
        }
    }
    const std::map<std::string, long long> got = {
        {"tables", static_cast<long long>(root->getChildCount())},
        {"rows", rows},
        {"members", members},
        {"ints", sums.ints},
        {"doubles", sums.doubles},
        {"strings", sums.strings},
        {"arrays", sums.arrays},
        {"int_sum", sums.intSum},
        {"str_bytes", sums.strBytes},
        {"dbl_bits_sum", static_cast<long long>(sums.doubleBits)},
        {"str_hash_sum", static_cast<long long>(sums.stringHash)},
        {"name_hash_sum", static_cast<long long>(sums.nameHash)},
    };
    for (const auto& [key, value] : got) {
        auto expected = body().meta.find(key);
        if (expected == body().meta.end() || expected->second != value) {
            return "decoded " + key + " " + std::to_string(value) + " differs from the .meta";
        }
    }
    return {};
}

// Bytes the C library hands out plus the node pool's chunks in use.
std::size_t bytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + mox::MoxNodePool::bytesInUse();
}

mox::MoxAMFCodec* codecWithBody() {
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->retain();
    codec->writeBytes(body().packet.data(), body().packet.size());
    engine::AutoreleasePool::current().drain();  // the codec's pool entry, before any timing
    return codec;
}

// Decodes the codec's packet and frees the tree, as a load does; false when the packet is refused.
// With split, the times of the two halves are added to it.
struct Split {
    std::vector<double> decode, free;
};
bool decodeAndFree(mox::MoxAMFCodec* codec, Split* split = nullptr) {
    const bench::Clock::time_point start = bench::Clock::now();
    mox::MoxAMFMessage* message = codec->outputMessage();
    const bench::Clock::time_point decoded = bench::Clock::now();
    codec->release();
    engine::AutoreleasePool::current().drain();
    mox::MoxNodePool::flush();
    if (split) {
        split->decode.push_back(std::chrono::duration<double, std::milli>(decoded - start).count());
        split->free.push_back(bench::millisSince(decoded));
    }
    return message != nullptr;
}

std::vector<std::uint8_t> packedBody() {
    const std::vector<std::uint8_t>& plain = body().packet;
    uLongf packedSize = compressBound(plain.size());
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, plain.data(), plain.size(), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);
    return packed;
}

bool inflateInto(const std::vector<std::uint8_t>& packed, std::uint8_t* out) {
    uLongf outSize = body().packet.size();
    return uncompress(out, &outSize, packed.data(), packed.size()) == Z_OK && outSize == body().packet.size();
}

// The tree of one decode, with the codec gone and the pool drained (its nodes, lists and texts).
double treeMegabytes() {
    mox::MoxAMFCodec* codec = codecWithBody();
    const std::size_t before = bytesInUse();
    mox::MoxAMFMessage* message = codec->outputMessage();
    if (!message)
        return -1;
    message->retain();
    codec->release();
    engine::AutoreleasePool::current().drain();
    const double bytes = static_cast<double>(bytesInUse() - before);
    message->release();
    mox::MoxNodePool::flush();
    return bytes / 1e6;
}

int report() {
    if (!body().error.empty()) {
        std::fprintf(stderr, "%s\n", body().error.c_str());
        return 1;
    }
    const int coldRuns = bench::settingOr("FARM_BENCH_COLD_RUNS", 15);
    const int warmRuns = bench::settingOr("FARM_BENCH_WARM_RUNS", 15);
    // Cold: the first decode of a fresh process against the first inflate of another.
    std::vector<double> coldDecode, coldInflate, decodePeak, inflatePeak;
    for (int run = 0; run < coldRuns; ++run) {
        for (int step = 0; step < 2; ++step) {
            const bool decode = (step == 0) == (run % 2 == 0);
            const bench::FreshRun fresh = bench::inFreshProcess({decode ? "decode" : "inflate"});
            if (fresh.ms < 0) {
                std::fprintf(stderr, "a cold run failed\n");
                return 1;
            }
            (decode ? coldDecode : coldInflate).push_back(fresh.ms);
            (decode ? decodePeak : inflatePeak).push_back(fresh.peakGrowthMiB);
        }
    }

    const std::vector<std::uint8_t> packed = packedBody();
    // Warm: decode and free against inflate into the same reused buffer, one after the other.
    const double treeMB = treeMegabytes();
    std::vector<std::uint8_t> buffer(body().packet.size());
    std::vector<double> warmDecode, warmInflate;
    Split split;
    for (int run = 0; run < warmRuns; ++run) {
        for (int step = 0; step < 2; ++step) {
            if ((step == 0) == (run % 2 == 0)) {
                mox::MoxAMFCodec* reader = codecWithBody();
                warmDecode.push_back(bench::timed([&] { decodeAndFree(reader, &split); }));
            } else {
                warmInflate.push_back(bench::timed([&] { inflateInto(packed, buffer.data()); }));
            }
        }
    }
    const double warmRatio = bench::median(warmDecode) / bench::median(warmInflate);
    std::vector<double> coldRatios;
    for (std::size_t run = 0; run < coldDecode.size(); ++run)
        coldRatios.push_back(coldDecode[run] / coldInflate[run]);
    const auto [fewest, most] = std::minmax_element(coldRatios.begin(), coldRatios.end());
    std::printf(
        "body: %zu bytes, %lld rows, %lld members\n"
        "warm, median of %d interleaved (ms): decode+free %.2f (decode %.2f, free %.2f), inflate %.2f; "
        "decode+free / inflate = %.2f (target at most 1.00)\n"
        "cold, first run of a fresh process, median of %d interleaved (ms): decode+free %.2f, inflate %.2f; "
        "decode+free / inflate of each pair: minimum %.2f, median %.2f, maximum %.2f (target: maximum at "
        "most 2.00)\n"
        "tree alone %.1f MB; peak resident growth of a cold decode %.1f MiB, of a cold inflate %.1f MiB\n",
        body().packet.size(), body().meta.at("rows"), body().meta.at("members"), warmRuns,
        bench::median(warmDecode), bench::median(split.decode), bench::median(split.free),
        bench::median(warmInflate), warmRatio, coldRuns, bench::median(coldDecode),
        bench::median(coldInflate), *fewest, bench::median(coldRatios), *most, treeMB,
        bench::median(decodePeak), bench::median(inflatePeak));
    std::fflush(stdout);
    return 0;
}

void BM_Decode(benchmark::State& state) {
    if (!body().error.empty())
        return state.SkipWithError(body().error.c_str());
    {
        // Outside the timing: check the tree.
        mox::MoxAMFCodec* codec = codecWithBody();
        mox::MoxAMFMessage* message = codec->outputMessage();
        if (!message)
            return state.SkipWithError(codec->getError().c_str());
        const std::string mismatch = verify((*message)[0]->getValue());
        codec->release();
        engine::AutoreleasePool::current().drain();
        if (!mismatch.empty())
            return state.SkipWithError(mismatch.c_str());
    }
    // Decode and free of the tree, the codec's tables included.
    for (auto _ : state) {
        state.PauseTiming();
        mox::MoxAMFCodec* codec = codecWithBody();
        state.ResumeTiming();
        benchmark::DoNotOptimize(decodeAndFree(codec));
    }
    state.counters["tree_MB"] = treeMegabytes();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().packet.size()));
}

void BM_Encode(benchmark::State& state) {
    if (!body().error.empty())
        return state.SkipWithError(body().error.c_str());
    mox::MoxAMFCodec* reader = codecWithBody();
    mox::MoxAMFMessage* message = reader->outputMessage();
    message->retain();
    reader->release();
    std::size_t written = 0;
    for (auto _ : state) {
        mox::MoxAMFCodec* writer = mox::MoxAMFCodec::create();
        writer->inputMessage(message);
        written = writer->getLength();
        engine::AutoreleasePool::current().drain();
    }
    message->release();
    engine::AutoreleasePool::current().drain();
    // The writer keeps no string references, so its packet is larger than the one read.
    state.counters["written_MB"] = static_cast<double>(written) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().packet.size()));
}

void BM_Xxtea(benchmark::State& state) {
    if (!body().error.empty())
        return state.SkipWithError(body().error.c_str());
    std::vector<std::uint8_t> data = body().packet;
    bool encipher = true;
    for (auto _ : state) {
        btea(data.data(), static_cast<int>(data.size()), encipher);
        encipher = !encipher;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_Inflate(benchmark::State& state) {
    if (!body().error.empty())
        return state.SkipWithError(body().error.c_str());
    const std::vector<std::uint8_t> packed = packedBody();
    std::vector<std::uint8_t> out(body().packet.size());
    for (auto _ : state) {
        if (!inflateInto(packed, out.data()))
            return state.SkipWithError("inflate failed");
        benchmark::ClobberMemory();
    }
    state.counters["packed_MB"] = static_cast<double>(packed.size()) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xxtea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate)->Unit(benchmark::kMillisecond);

// The first decode and free, or the first inflate into new storage, of this process.
int freshRun(const std::string& step) {
    if (!body().error.empty())
        return 1;
    if (step == "decode") {
        mox::MoxAMFCodec* codec = nullptr;
        return bench::reportFreshRun([&] { codec = codecWithBody(); },
                                     [&] {
                                         if (!decodeAndFree(codec))
                                             std::exit(1);
                                     });
    }
    std::vector<std::uint8_t> packed;
    std::uint8_t* out = nullptr;
    // Output storage as a load inflates into: new, its pages touched by the inflate.
    return bench::reportFreshRun(
        [&] {
            packed = packedBody();
            out = new std::uint8_t[body().packet.size()];
        },
        [&] {
            if (!inflateInto(packed, out))
                std::exit(1);
        });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--fresh")
        return freshRun(argv[2]);
    if (argc > 1 && std::string(argv[1]) == "--once") {
        if (!body().error.empty())
            return 1;
        return decodeAndFree(codecWithBody()) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (report() != 0)
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
