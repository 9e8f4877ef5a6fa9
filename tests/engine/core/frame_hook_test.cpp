// Frame hooks: work the director runs at the start of every frame it steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/nodes/layer.h"
#include "support/stage.h"

namespace {

class FrameHookTest : public eng_test::StageTest {};

// Records the frame in which its touch arrived.
class TouchLog : public eng::Layer {
public:
    bool init() override {
        setTouchEnabled(true);
        return true;
    }
    void touchesBegan(const eng::TouchSet&) override { log->push_back("touch"); }
    // Must be set before the first touch arrives, since touchesBegan uses it without a check.
    std::vector<std::string>* log = nullptr;
};

TEST_F(FrameHookTest, RunsOncePerSteppedFrameBeforeInput) {
    std::vector<std::string> log;
    auto* layer = eng::make<TouchLog>();
    layer->init();
    layer->log = &log;
    scene->addChild(layer);
    eng::Director& director = eng::Director::shared();
    // The counter is read inside the hook and is already 1 in the first step, so it advances
    // before the hooks run.
    director.setFrameHook("probe", [&] { log.push_back("hook@" + std::to_string(director.frameCount())); });
    EXPECT_TRUE(director.hasFrameHook("probe"));
    // Queued before the step, yet logged after the hook: waiting input is delivered only once the
    // hooks are done.
    director.queueTouch(eng::TouchPhase::Began, 0, {10, 10});
    step();
    director.stopAnimation();
    // The count does not move either, which is why the next hook logs 2 and not 5.
    step(3);  // not stepped: no hook either
    director.startAnimation();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"hook@1", "touch", "hook@2"}));
}

TEST_F(FrameHookTest, ANameHasOneHookAndEmptyRemovesIt) {
    eng::Director& director = eng::Director::shared();
    std::vector<std::string> log;
    // Set before "a" on purpose, so running in order of setting would give "b" first and fail the
    // check.
    director.setFrameHook("b", [&] { log.push_back("b"); });
    director.setFrameHook("a", [&] { log.push_back("a1"); });
    director.setFrameHook("a", [&] { log.push_back("a2"); });
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b"})) << "replaced, and run in name order";
    director.setFrameHook("a", nullptr);
    EXPECT_FALSE(director.hasFrameHook("a"));
    log.clear();
    step();
    EXPECT_EQ(log, std::vector<std::string>{"b"});
}

TEST_F(FrameHookTest, AHookThatChangesTheHooksTakesEffectNextFrame) {
    eng::Director& director = eng::Director::shared();
    int later = 0, once = 0;
    director.setFrameHook("once", [&] {
        ++once;
        // Removes the hook that is running. The next line still uses its captures, so the director
        // must keep the function alive until it returns.
        director.setFrameHook("once", nullptr);
        // The name sorts after "once", so a walk over the live set of hooks would still reach it
        // in this frame. The zero expected after the first step shows that the frame's hooks are
        // fixed beforehand.
        director.setFrameHook("zlater", [&] { ++later; });
    });
    step();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 0);
    step(2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 2);
}

TEST_F(FrameHookTest, AResetDirectorHasNoHooks) {
    eng::Director::shared().setFrameHook("x", [] {});
    eng::Director::reset();
    // shared() is asked again after the reset, because a reference taken earlier might refer to
    // the old director.
    EXPECT_FALSE(eng::Director::shared().hasFrameHook("x"));
}

}  // namespace
