// Movie clips also come as zip packages ("texture.png" and "animation.ani"): any bytes must be
// refused or read as the stage reads a package, and a package that loads must play without a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/ZipReader.h"
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzSupport.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    static engine::VirtualClock clock;
    engine::Clock::install(&clock);
    clock.set(0);
    {
        engine::ZipReader zip;
        if (zip.openMemory(std::vector<unsigned char>(data, data + size))) {
            for (const std::string& name : zip.entryNames())
                (void)zip.hasEntry(name);
            engine::RefPtr<KPXMovieClipStage> stage = KPXMovieClipStage::createWithZip(zip, "fuzz.zip");
            if (stage) {
                for (const auto& [name, clip] : stage->getMovieClips())
                    stage->createMovieClipInstanceByName(name)->setRepeat(-1);
                for (double t : {0.05, 0.5, 3.0}) {
                    clock.set(t);
                    stage->updateInstances(t);
                    stage->gatherQuads();
                }
            }
        }
    }
    // Each input brings its own texture under the same key.
    engine::TextureCache::getInstance().removeTextureForKey("fuzz.zip");
    engine::AutoreleasePool::current().drain();
    return 0;
}
