// AMF codec throughput on a configuration-sized body (about 5 MB), side by side with XXTEA and zlib
// inflate of the same bytes. The body comes from $FARM_AMF_BENCH_BODY (an .amf0 packet written by
// gen_config_body.py, with its .meta beside it); without it the generator named by
// $FARM_BENCH_GENERATOR (or found in the shared folder next to the checkout) writes one into the build
// folder. Every decode is checked against the counts and checksums of the .meta file.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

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

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

mox::MoxAMFCodec* codecWithBody() {
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->retain();
    codec->writeBytes(body().packet.data(), body().packet.size());
    return codec;
}

void BM_Decode(benchmark::State& state) {
    if (!body().error.empty())
        return state.SkipWithError(body().error.c_str());
    engine::AutoreleasePool& pool = engine::AutoreleasePool::current();
    pool.drain();
    // Outside the timing: check the tree. What it holds is measured on the first decode of the
    // process, before emptied node chunks are kept for reuse.
    static double treeBytes = -1;
    {
        mox::MoxAMFCodec* codec = codecWithBody();
        const std::size_t before = heapInUse();
        mox::MoxAMFMessage* message = codec->outputMessage();
        if (!message)
            return state.SkipWithError(codec->getError().c_str());
        codec->release();  // the tree alone stays
        if (treeBytes < 0)
            treeBytes = static_cast<double>(heapInUse() - before);
        const std::string mismatch = verify((*message)[0]->getValue());
        if (!mismatch.empty())
            return state.SkipWithError(mismatch.c_str());
        state.counters["tree_MB"] = treeBytes / 1e6;
        pool.drain();
        mox::MoxNodePool::flush();
    }
    for (auto _ : state) {
        state.PauseTiming();
        mox::MoxAMFCodec* codec = codecWithBody();
        state.ResumeTiming();
        mox::MoxAMFMessage* message = codec->outputMessage();
        benchmark::DoNotOptimize(message);
        codec->release();
        pool.drain();
    }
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
    const std::vector<std::uint8_t>& plain = body().packet;
    uLongf packedSize = compressBound(plain.size());
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, plain.data(), plain.size(), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);
    std::vector<std::uint8_t> out(plain.size());
    for (auto _ : state) {
        uLongf outSize = out.size();
        if (uncompress(out.data(), &outSize, packed.data(), packed.size()) != Z_OK ||
            outSize != plain.size()) {
            return state.SkipWithError("inflate failed");
        }
        benchmark::ClobberMemory();
    }
    state.counters["packed_MB"] = static_cast<double>(packed.size()) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
}

BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xxtea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
