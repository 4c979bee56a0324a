// farm-ani-render: plays one clip of a movie-clip file offscreen, one frame per clip frame on a virtual
// clock, and writes the frames as PNGs (OUTDIR/CLIP_000.png, ...), with the particle effects its
// events start. The frame is sized to the clip's extent plus a margin (a wider one for effects).
// Particle files named by a path are looked up under ROOT (default: the working directory).
//   farm-ani-render FILE CLIP OUTDIR [TEXTURE.png] [--root ROOT]
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "runtime/KPXMovieClip.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "runtime/KPXMovieEvent.h"
#include "runtime/KPXPyroOb.h"

namespace {

constexpr int kMargin = 4;
constexpr int kEffectMargin = 64;
constexpr int kMaxSide = 4096;

// Covers the quads of the whole clip, not of one frame, so a single picture size fits each frame.
// Corners at x from -10 to 30 give an origin of -10 and a width of 40.
engine::Rect extentOf(const KPXMovieClip& clip) {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const _kpxV3F_C4B2_T2F_Quad& quad : clip.getQuads()) {
        for (const _kpxV3F_C4B2_T2F& v : quad.v) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
    }
    // Without quads the bounds keep their start values, the minimum above the maximum, and a 1 by
    // 1 extent is used instead.
    if (minX > maxX)
        return {0, 0, 1, 1};
    return {minX, minY, maxX - minX, maxY - minY};
}

// Goes by the ending of the name alone, in lower case, and wants at least one character before it.
bool isZip(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".zip") == 0;
}

bool hasEffects(const KPXMovieClipStage& stage) {
    for (int i = 0; const KPXMovieEvent* event = stage.getEvent(i); ++i) {
        if (event->getName() == KPXPyroOb::kPyroEvent)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FILE CLIP OUTDIR [TEXTURE.png] [--root ROOT]\n", argv[0]);
        return 2;
    }
    std::string file = argv[1], clipName = argv[2], outDir = argv[3];
    const char* texture = nullptr;
    // A word that is not part of the root option is taken as the texture, the last one winning; a
    // zip package is loaded without it.
    for (int i = 4; i < argc; ++i) {
        if (std::string(argv[i]) == "--root" && i + 1 < argc)
            engine::FileUtils::getInstance()->setResourceRoot(argv[++i]);
        else
            texture = argv[i];
    }
    engine::VirtualClock clock;
    engine::Clock::install(&clock);
    int status = 0;
    {
        engine::RefPtr<KPXMovieClipStage> stage =
            isZip(file) ? KPXMovieClipStage::createWithZipFile(file)
                        : KPXMovieClipStage::createWithANIFileAndTextureFile(file, texture);
        KPXMovieClip* clip = stage ? stage->getMovieClipByName(clipName) : nullptr;
        if (!clip) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), stage ? "no such clip" : "cannot be loaded");
            return 1;
        }
        // Attached before the instance is created, so the effect handler is in place when the
        // first frame's events fire.
        stage->addMovieClipInstanceLifeOb(KPXPyroOb::create(stage.get()));
        const int margin = hasEffects(*stage) ? kEffectMargin : kMargin;
        engine::Rect extent = extentOf(*clip);
        // An extent of 100.2 with the margin of 4 gives 101 + 8 = 109 pixels. A clip above the
        // 4096 limit is cut off, not scaled down.
        int width = std::clamp(static_cast<int>(std::ceil(extent.size.width)) + 2 * margin, 1, kMaxSide);
        int height = std::clamp(static_cast<int>(std::ceil(extent.size.height)) + 2 * margin, 1, kMaxSide);
        engine::OffscreenContext context;
        if (!context.create(width, height)) {
            std::fprintf(stderr, "no offscreen GL context: %s\n", context.getError());
            return 1;
        }
        engine::Renderer& renderer = engine::Renderer::getInstance();
        renderer.getView().setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                                   engine::ResolutionPolicy::ExactFit);
        KPXMovieClipInstance* instance = stage->createMovieClipInstanceByName(clipName);
        instance->setRepeat(-1);
        // Moves the extent's corner to the margin: with an origin of -10 and a margin of 4 the
        // instance stands at 14, and the edge at -10 lands on 4.
        instance->setPosition({margin - extent.origin.x, margin - extent.origin.y});
        // A frame rate of 0 counts as 1, which keeps the division valid.
        const double frameTime = 1.0 / std::max(1, stage->getFrameRate());
        // A failed write sets status and so ends the loop. At 25 frames per second frame 2 is
        // sampled at 2.5 * 0.04 = 0.1 s, halfway between its start at 0.08 and its end at 0.12, so
        // rounding cannot tip it into a neighbour.
        for (int frame = 0; frame < clip->getFrameCount() && status == 0; ++frame) {
            // The middle of the frame: its events have fired, and the effects have run up to it.
            clock.set((frame + 0.5) * frameTime);
            stage->updateInstances(clock.now());
            renderer.beginFrame({0, 0, 0, 0});
            stage->visit(&renderer, engine::AffineTransform::identity());
            renderer.endFrame();
            char name[64];
            std::snprintf(name, sizeof name, "_%03d.png", frame);
            std::string out = outDir + "/" + clipName + name;
            if (!renderer.readFrame().saveToFile(out)) {
                std::fprintf(stderr, "%s: cannot be written\n", out.c_str());
                status = 1;
            }
        }
        std::printf("%d frames of %s written to %s\n", clip->getFrameCount(), clipName.c_str(),
                    outDir.c_str());
        // The order matters: the stage and the autoreleased objects must let go of their GL
        // resources while the context still exists, so they go before shutdownGL, and the context
        // itself goes last, at the end of the block.
        stage = nullptr;
        engine::AutoreleasePool::current().drain();
        renderer.shutdownGL();
    }
    engine::Clock::install(nullptr);
    return status;
}
