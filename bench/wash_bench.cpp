// One frame of the truck wash after the soap step: 78 bubbles with 78 endless
// pulses each (6,084 running sequences), the brushes' frames, the bobbing
// hands, the jumping dryer, the swinging nozzle and the tool turn's pulse.
#include <benchmark/benchmark.h>

#include "engine/director/director.h"
#include "game/levels/garage/ph3_wash_view.h"
#include "host/session/session.h"

namespace {

eng::Touch touchAt(eng::Vec2 p) {
    eng::Touch t;
    t.location = t.previousLocation = t.startLocation = p;
    return t;
}

void BM_WashFrameAfterTheSoapStep(benchmark::State& state) {
    fb::Session session(fb::SessionOptions{});
    if (!session.enterScene("ph3_wash_view")) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    auto* level = dynamic_cast<ph3_wash_view*>(eng::Director::shared().getRunningScene()->getChildren().front());
    if (!level) {
        state.SkipWithError("no wash level");
        return;
    }
    // The soap dipped and in hand, then rubbed over every bubble through the level's own handlers.
    level->WashStage = wash::stage::Soap;
    level->SoapReady = 1;
    eng::Touch finger = touchAt(wash::kTools[wash::Soap].at);
    level->touchesBegan({&finger});
    for (const eng::Vec2& b : wash::kBubbles) {
        finger.location = b - wash::kRubRectFromFinger - eng::Vec2{5, 5};
        level->touchesMoved({&finger});
    }
    level->touchesEnded({&finger});
    if (level->WashStage != wash::stage::Hose) {
        state.SkipWithError("the soap step did not end");
        return;
    }
    session.runUntil(session.frame() + 60);
    for (auto _ : state) session.tick();
    state.counters["pulses"] = static_cast<double>(level->bubble(0)->numberOfRunningActions()) * wash::kBubbleCount;
}
BENCHMARK(BM_WashFrameAfterTheSoapStep)->Unit(benchmark::kMicrosecond);

}  // namespace
