// farm-ani-render: draws every frame of one clip of a movie-clip file offscreen and writes them as PNGs
// (OUTDIR/CLIP_000.png, ...). The frame is sized to the clip's extent plus a margin.
//   farm-ani-render FILE CLIP OUTDIR [TEXTURE.png]
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "runtime/KPXMovieClip.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"

namespace {

constexpr int kMargin = 4;
constexpr int kMaxSide = 4096;

engine::Rect extentOf(const KPXMovieClip& clip) {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const _kpxV3F_C4B2_T2F_Quad& quad : clip.getQuads()) {
        for (const _kpxV3F_C4B2_T2F& v : quad.v) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
    }
    if (minX > maxX)
        return {0, 0, 1, 1};
    return {minX, minY, maxX - minX, maxY - minY};
}

bool isZip(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".zip") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FILE CLIP OUTDIR [TEXTURE.png]\n", argv[0]);
        return 2;
    }
    std::string file = argv[1], clipName = argv[2], outDir = argv[3];
    const char* texture = argc > 4 ? argv[4] : nullptr;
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
        engine::Rect extent = extentOf(*clip);
        int width = std::clamp(static_cast<int>(std::ceil(extent.size.width)) + 2 * kMargin, 1, kMaxSide);
        int height = std::clamp(static_cast<int>(std::ceil(extent.size.height)) + 2 * kMargin, 1, kMaxSide);
        engine::OffscreenContext context;
        if (!context.create(width, height)) {
            std::fprintf(stderr, "no offscreen GL context: %s\n", context.getError());
            return 1;
        }
        engine::Renderer& renderer = engine::Renderer::getInstance();
        renderer.getView().setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                                   engine::ResolutionPolicy::ExactFit);
        KPXMovieClipInstance* instance = stage->createMovieClipInstanceByName(clipName);
        instance->setPosition({kMargin - extent.origin.x, kMargin - extent.origin.y});
        std::string failed;  // the frames that could not be written, as "3, 7"
        int written = 0;
        for (int frame = 0; frame < clip->getFrameCount(); ++frame) {
            instance->gotoAndStop(frame);
            stage->updateInstances(engine::Clock::current().now());  // stopped: only takes the change
            renderer.beginFrame({0, 0, 0, 0});
            stage->draw(&renderer, engine::AffineTransform::identity());
            renderer.endFrame();
            char name[64];
            std::snprintf(name, sizeof name, "_%03d.png", frame);
            std::string out = outDir + "/" + clipName + name;
            if (renderer.readFrame().saveToFile(out)) {
                ++written;
            } else {
                failed += (failed.empty() ? "" : ", ") + std::to_string(frame);
            }
        }
        std::printf("%d of %d frames of %s written to %s\n", written, clip->getFrameCount(), clipName.c_str(),
                    outDir.c_str());
        if (!failed.empty()) {
            std::fprintf(stderr, "frames %s of %s could not be written to %s\n", failed.c_str(),
                         clipName.c_str(), outDir.c_str());
            status = 1;
        }
        stage = nullptr;
        engine::AutoreleasePool::current().drain();
        renderer.shutdownGL();
    }
    return status;
}
