// Baselines for the per-frame cost of actions and timers, and for starting
// and stopping many actions. Figures are per node, per timer or per action.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/nodes/layer.h"

namespace {

using namespace eng;

constexpr double kFrame = 1.0 / 60;

// A fresh director with a running scene holding `count` nodes.
std::vector<Node*> stage(int count) {
    Director::reset();
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    std::vector<Node*> nodes;
    nodes.reserve(count);
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        const int row = i / 100;
        n->setPosition(static_cast<float>(i % 100), static_cast<float>(row));
        scene->addChild(n);
        nodes.push_back(n);
    }
    return nodes;
}

Action* moveJumpScale() {
    return Sequence::create({MoveBy::create(1, {50, 0}), JumpBy::create(1, {0, 0}, 30, 2), ScaleTo::create(1, 2)});
}

// Seconds per unit, shown next to the time per frame.
benchmark::Counter perUnit(double units) {
    return benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One frame for 1,000 nodes, each in a sequence of a move, a jump and a scale.
// The sequences are run again (outside the timing) when they end, every 180 frames.
void BM_FrameWithSequencesOn1000Nodes(benchmark::State& state) {
    const int count = 1000;
    std::vector<Node*> nodes = stage(count);
    int frame = 0;
    for (auto _ : state) {
        if (frame % 180 == 0) {
            state.PauseTiming();
            for (Node* n : nodes) {
                n->stopAllActions();
                n->runAction(moveJumpScale());
            }
            Director::shared().mainLoop(0);  // clears out the stopped sequences
            state.ResumeTiming();
        }
        Director::shared().mainLoop(kFrame);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_node"] = perUnit(count);
    Director::reset();
}
BENCHMARK(BM_FrameWithSequencesOn1000Nodes);

// One frame with 1,000 timers on 1,000 nodes, intervals from every frame to 10 frames.
void BM_FrameWith1000Timers(benchmark::State& state) {
    const int count = 1000;
    std::vector<Node*> nodes = stage(count);
    long fired = 0;
    for (int i = 0; i < count; ++i) {
        float interval = static_cast<float>((i % 10) * kFrame);
        nodes[i]->schedule(
            "tick", [&fired](float) { ++fired; }, interval);
    }
    Director::shared().mainLoop(kFrame);
    for (auto _ : state) Director::shared().mainLoop(kFrame);
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_timer"] = perUnit(count);
    Director::reset();
}
BENCHMARK(BM_FrameWith1000Timers);

// Running 10,000 actions (100 per node) and stopping them, either node by node
// or one action at a time, then the frame in which they are let go.
void BM_RunAndStop10000Actions(benchmark::State& state) {
    const bool oneByOne = state.range(0) != 0;
    const int nodesCount = 100, perNode = 100, count = nodesCount * perNode;
    std::vector<Node*> nodes = stage(nodesCount);
    std::vector<Action*> running;
    running.reserve(count);
    for (auto _ : state) {
        running.clear();
        for (Node* n : nodes) {
            for (int i = 0; i < perNode; ++i) running.push_back(n->runAction(MoveBy::create(1, {1, 0})));
        }
        if (oneByOne) {
            for (size_t i = 0; i < running.size(); ++i) nodes[i / perNode]->stopAction(running[i]);
        } else {
            for (Node* n : nodes) n->stopAllActions();
        }
        Director::shared().mainLoop(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_action"] = perUnit(count);
    Director::reset();
}
BENCHMARK(BM_RunAndStop10000Actions)->Arg(0)->Arg(1)->ArgName("one_by_one")->Unit(benchmark::kMicrosecond);

}  // namespace
