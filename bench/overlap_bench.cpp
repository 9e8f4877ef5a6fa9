// The pixel-exact overlap test as the wood level runs it when a finger lands
// on a piece: the finger probe (a 50 by 50 white picture at scale 0.5) against
// a cut piece (420 by 140, opaque only in its own band), through the levels'
// function, the pixel stage reached. Beside it the way that clears the whole
// texture, draws the same two sprites and reads all of it back. Run both
// together (--benchmark_filter=Overlap) to compare their medians.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_gpu.h"
#include "engine/base/ref.h"
#include "engine/media/texture.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gl_api.h"
#include "engine/render/render_texture.h"
#include "game/levels/road/sprite_overlap.h"

namespace {

using namespace eng;

RefPtr<Texture2D> picture(const char* name, int w, int h, int bandFrom, int bandTo, int rowFrom, int rowTo) {
    std::vector<uint8_t> rgba;
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            const bool opaque = x >= bandFrom && x < bandTo && row >= rowFrom && row < rowTo;
            rgba.insert(rgba.end(), {static_cast<uint8_t>(opaque ? 170 : 0), static_cast<uint8_t>(opaque ? 115 : 0),
                                     static_cast<uint8_t>(opaque ? 60 : 0), static_cast<uint8_t>(opaque ? 255 : 0)});
        }
    }
    auto* t = new Texture2D(name, w, h, std::move(rgba), false);
    RefPtr<Texture2D> ref(t);
    t->release();
    return ref;
}

struct Scene {
    RefPtr<Texture2D> probeTexture = picture("bench probe", 50, 50, 0, 50, 0, 50);
    RefPtr<Texture2D> pieceTexture = picture("bench piece", 420, 140, 0, 140, 20, 120);
    RefPtr<Sprite> probe{Sprite::createWithTexture(probeTexture.get())};
    RefPtr<Sprite> piece{Sprite::createWithTexture(pieceTexture.get())};
    RefPtr<RenderTexture> texture{RenderTexture::create(1024, 768)};
    Scene() {
        probe->setScale(0.5f);
        probe->setPosition(330, 290);  // on the first piece's wood where it lies after the cuts
        piece->setPosition(465, 291);
        AutoreleasePool::shared().drain();
    }
};

void BM_OverlapPixelTest(benchmark::State& state) {
    if (!bench_gpu::needGpu(state)) return;
    Scene scene;
    bool hit = isCollisionBetweenSpriteA(scene.texture.get(), scene.probe.get(), scene.piece.get(), true);
    for (auto _ : state) {
        hit = isCollisionBetweenSpriteA(scene.texture.get(), scene.probe.get(), scene.piece.get(), true);
        benchmark::DoNotOptimize(hit);
    }
    if (!hit) state.SkipWithError("the probe missed the wood");
}
BENCHMARK(BM_OverlapPixelTest)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_OverlapFullScreen(benchmark::State& state) {
    if (!bench_gpu::needGpu(state)) return;
    Scene scene;
    std::vector<uint8_t> pixels(size_t{1024} * 768 * 4);
    bool hit = false;
    for (auto _ : state) {
        RenderTexture* rt = scene.texture.get();
        rt->beginWithClear(0, 0, 0, 0);
        rt->setColorMask(true, false, false, true);
        rt->drawNode(scene.probe.get());
        rt->setColorMask(false, true, false, true);
        rt->drawNode(scene.piece.get());
        rt->setColorMask(true, true, true, true);
        rt->readPixels(0, 0, 1024, 768, pixels.data());
        rt->end();
        hit = false;
        for (size_t i = 0; i < pixels.size() && !hit; i += 4) hit = pixels[i] != 0 && pixels[i + 1] != 0;
        benchmark::DoNotOptimize(hit);
    }
    if (!hit) state.SkipWithError("the probe missed the wood");
}
BENCHMARK(BM_OverlapFullScreen)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
