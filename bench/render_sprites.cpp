// Frame time (update + draw) of 2,000 sprites in 20 batches, drawn offscreen, and its draw calls; and of
// 2,000 sprites of one texture outside any batch node, which the renderer joins by itself.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/SpritesOfOneTexture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

using namespace engine;

constexpr int kBatches = 20;
constexpr int kSpritesPerBatch = 100;

// Steps the director's frames over the scene that build makes, drawn offscreen, and reports its draw
// calls.
void drawFrames(benchmark::State& state, const std::function<void(Scene*)>& build) {
    OffscreenContext context;
    if (!context.create(960, 640)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Director* director = Director::getInstance();
    Renderer& renderer = Renderer::getInstance();
    renderer.attachTo(director);
    Scene* scene = Scene::create();
    build(scene);
    director->runWithScene(scene);
    director->startAnimation();
    for (auto _ : state) {
        director->mainLoop();
        benchmark::DoNotOptimize(renderer.readPixel(0, 0));  // waits for the GPU
    }
    state.counters["draw_calls"] = renderer.getLastFrameDrawCalls();
    state.counters["sprites"] = kBatches * kSpritesPerBatch;
    renderer.detachFrom(director);
    Director::destroyInstance();
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::current().drain();
}

void BM_RenderSprites(benchmark::State& state) {
    drawFrames(state, [](Scene* scene) {
        for (int b = 0; b < kBatches; ++b) {
            Image image(32, 32);
            image.fillRect(0, 0, 32, 32, static_cast<std::uint8_t>(b * 12), 128, 255, 255);
            Texture2D* texture = TextureCache::getInstance().addImage(image, "bench/" + std::to_string(b));
            SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, kSpritesPerBatch);
            for (int i = 0; i < kSpritesPerBatch; ++i) {
                Sprite* sprite = Sprite::createWithTexture(texture);
                sprite->setPosition(Point(static_cast<float>((i * 37 + b * 11) % 960),
                                          static_cast<float>((i * 53 + b * 7) % 640)));
                // Every sprite moves, so every frame recomputes every quad.
                sprite->runAction(MoveBy::create(1000, Point(100, 50)));
                batch->addChild(sprite);
            }
            scene->addChild(batch);
        }
    });
}
BENCHMARK(BM_RenderSprites)->Unit(benchmark::kMillisecond);

void BM_RenderSpritesOfOneTexture(benchmark::State& state) {
    drawFrames(state,
               [](Scene* scene) { bench::addSpritesOfOneTexture(scene, kBatches * kSpritesPerBatch); });
}
BENCHMARK(BM_RenderSpritesOfOneTexture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
