// The lost-and-found game's two pixel-exact moments: a finger landing on a
// tool (the game's own touch-began: the lid box, then tools 1 to 32 in number
// order, the last one hit, each reaching the pixel stage), and one drop test
// of a held tool on the open thinking cloud. Run them with the wood level's
// full-screen way (--benchmark_filter='LostFound|OverlapFullScreen') to
// compare the medians.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_gpu.h"
#include "engine/base/ref.h"
#include "engine/director/touch.h"
#include "engine/media/texture_cache.h"
#include "engine/platform/files.h"
#include "game/levels/training/ph7_lost_and_found.h"

namespace {

// The game as its scene builds it, from the game's own assets folder.
struct Game {
    eng::RefPtr<ph7_lost_and_found> layer;
    Game() {
        const auto assets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
        eng::FileUtils::shared().setSearchPaths({assets.string()});
        eng::TextureCache::shared().reloadSizeTable();
        layer = eng::RefPtr<ph7_lost_and_found>(eng::make<ph7_lost_and_found>());
        layer->init();
        eng::AutoreleasePool::shared().drain();
    }
};

void BM_LostFoundPick(benchmark::State& state) {
    if (!bench_gpu::needGpu(state)) return;
    Game game;
    ph7_lost_and_found* g = game.layer.get();
    eng::Touch finger;
    finger.location = lost::kToolHomes[31].home;  // tool 32: every test before it misses
    const eng::TouchSet touches{&finger};
    for (auto _ : state) {
        g->touchesBegan(touches);
        benchmark::DoNotOptimize(g->picked_tool);
        // Let go without the release's animation, so that each pass starts alike.
        g->dragging = false;
        g->served_finger = -1;
    }
    if (g->picked_tool != 32) state.SkipWithError("tool 32 was not picked");
}
BENCHMARK(BM_LostFoundPick)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_LostFoundDrop(benchmark::State& state) {
    if (!bench_gpu::needGpu(state)) return;
    Game game;
    ph7_lost_and_found* g = game.layer.get();
    g->thinking_cloud->setScale(1);
    g->visitor_waiting = true;
    g->picked_tool = 22;
    g->tools[22]->setDisplayImage(lost::handPicture(22));
    g->tools[22]->setPosition(400, 540);  // inside the cloud
    bool dropped = false;
    for (auto _ : state) {
        dropped = g->toolOnCloud();
        benchmark::DoNotOptimize(dropped);
    }
    if (!dropped) state.SkipWithError("the tool missed the cloud");
}
BENCHMARK(BM_LostFoundDrop)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
