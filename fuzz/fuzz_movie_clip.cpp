// Movie-clip files are downloaded content: any bytes must be refused or read without a fault, and a
// file that loads must play (every clip, through clock steps that wrap and jump) without one.
#include <cstddef>
#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "runtime/KPXDataBuffer.h"
#include "runtime/KPXMovieClip.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "runtime/KPXStreamData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::VirtualClock clock;
    static bool quiet = (engine::setLogSink([](std::string_view) {}), true);  // refusals are expected
    (void)quiet;
    engine::Clock::install(&clock);
    clock.set(0);
    {
        KPXStreamData stream(data, size);
        engine::RefPtr<KPXMovieClipStage> stage =
            KPXMovieClipStage::createWithANIAndTexture(stream, nullptr, false, "fuzz");
        if (stage) {
            for (const auto& [name, clip] : stage->getMovieClips()) {
                stage->createMovieClipInstanceByName(name)->setRepeat(-1);
            }
            for (double t : {0.05, 0.5, 3.0, 1000.0}) {
                clock.set(t);
                stage->updateInstances(t);
                stage->gatherQuads();
            }
        }
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
