// Repeat n times and repeat forever: restarts inside the frame that ends a
// pass, carry the overflow, huge counts, instant inner actions.
#include <chrono>
#include <cmath>

#include "tests/engine/actions/action_probe.h"

using namespace eng;

namespace eng_test {
namespace {

// Repeats actions and checks when each pass starts and ends, through counters and through a
// journal in which a probe writes "p+" on start, "p-" on stop and "p=0.833" for a time it is
// given. Some tests advance frame by frame, some hand the director one long step, and one drives
// the repeat directly through startWithTarget, update and stop. The journal is cleared between
// stages so that each comparison covers a single step. Across the tests, time left over when a
// pass ends belongs to the next one.
class RepeatTest : public ActionStage {
protected:
    Journal journal = newJournal();
};

// With passes of 0.3 s, 0.25 s is 0.833 of the first. At 0.5 s the first is over and 0.2 s of the
// second is used, which is 0.667. The probe sees its exact end before it restarts, so no pass is
// left short.
TEST_F(RepeatTest, APassEndsAndRestartsInsideOneStep) {
    Probe* p = keep(Probe::create("p", 0.3, journal));
    node->runAction(Repeat::create(p, 3));
    Director::shared().mainLoop(0.25);
    EXPECT_EQ(*journal, (std::vector<std::string>{"p+", "p=0.833"}));
    journal->clear();
    Director::shared().mainLoop(0.25);  // 0.5 s: the first pass ended at 0.3
    EXPECT_EQ(*journal, (std::vector<std::string>{"p=1.000", "p-", "p+", "p=0.667"}));
    journal->clear();
    Director::shared().mainLoop(0.5);  // 1.0 s: past the end (0.9) in one step
    // The second pass ends at 0.6 s and the third at 0.9 s. The remaining 0.1 s is dropped: no
    // fourth start follows the last pass.
    EXPECT_EQ(*journal, (std::vector<std::string>{"p=1.000", "p-", "p+", "p=1.000", "p-"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(p->starts, 3);
    EXPECT_EQ(p->stops, 3);
}

// Three passes of 0.5 s fill 90 frames, so the call back is due on frame 90 and not one earlier.
// Each pass moves on from where the last one stopped, which brings x from 100 to 130.
TEST_F(RepeatTest, IsAFiniteActionInsideASequence) {
    uint64_t calledAt = 0;
    node->runAction(Sequence::create({Repeat::create(MoveBy::create(0.5, {10, 0}), 3),
                                      CallFunc::create([&] { calledAt = frame(); }), MoveBy::create(0.5, {0, 10})}));
    step(89);
    EXPECT_EQ(calledAt, 0u);
    step();
    EXPECT_EQ(calledAt, 90u);
    EXPECT_NEAR(node->getPositionX(), 130, 1e-4);
    step(30);
    EXPECT_NEAR(node->getPositionY(), 110, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(RepeatTest, TheLargestCountNeitherOverflowsNorDrifts) {
    auto* repeat = keep(Repeat::create(MoveBy::create(1, {1, 0}), 4294967295u));
    // The count is the largest 32-bit unsigned value. A double holds it exactly, while a float
    // would round it to 4294967296.
    EXPECT_DOUBLE_EQ(repeat->duration(), 4294967295.0);
    node->runAction(repeat);
    for (int pass = 1; pass <= 10; ++pass) {
        step(59);
        EXPECT_EQ(repeat->passesDone(), pass - 1);
        step();
        // One frame is a tiny fraction of the whole duration, so an error in the share of each
        // pass would show here as a pass ending a frame early or late.
        EXPECT_EQ(repeat->passesDone(), pass) << "pass " << pass << " ends exactly on its 60th frame";
        EXPECT_NEAR(node->getPositionX(), 100 + pass, 1e-4);
    }
    EXPECT_EQ(node->numberOfRunningActions(), 1u);

    // A long way in (the last passes of the count), driven through update().
    LogCatcher log;
    Probe* p = keep(Probe::create("p", 0.5, journal));
    auto* far = Repeat::create(p, 4294967295u);
    // No node runs this repeat, so the test itself has to pair the start with a stop.
    far->startWithTarget(node);
    far->update(1 - 1.5 / 4294967295.0);  // half way through the second to last pass
    // Near 1 a double resolves the progress to under a millionth of a pass at this count, hence
    // the wider tolerance.
    EXPECT_NEAR(p->lastT, 0.5, 1e-5);
    // The jump crosses billions of passes. Most are skipped rather than played, and the extra one
    // is the pass in play afterwards.
    EXPECT_LE(p->starts, static_cast<int>(Repeat::kMaxPassesPerStep) + 1) << "work per step is capped";
    EXPECT_TRUE(log.contains("passes in one step"));
    far->update(1);
    EXPECT_DOUBLE_EQ(p->lastT, 1.0);
    far->stop();
    EXPECT_EQ(p->starts, p->stops);
}

// Instant passes take no time, so all of them fall into one step. Counts up to kMaxPassesPerStep
// run in full; a larger one stops at the cap, is logged and still counts as finished.
TEST_F(RepeatTest, InstantInnerActionsRunAllTheirPassesWithoutHanging) {
    struct Case {
        unsigned times;
        int expectedCalls;
        bool logged;
    };
    const Case cases[] = {
        {0, 0, false},
        {1, 1, false},
        {5, 5, false},
        {Repeat::kMaxPassesPerStep, static_cast<int>(Repeat::kMaxPassesPerStep), false},
        {4294967295u, static_cast<int>(Repeat::kMaxPassesPerStep), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        LogCatcher log;
        int calls = 0;
        node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), c.times));
        auto began = std::chrono::steady_clock::now();
        step();
        // A generous limit that catches a loop over four billion calls without depending on the
        // speed of the machine.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        EXPECT_EQ(log.contains("instant action"), c.logged);
        // Passes dropped by the cap are not made up in later steps.
        step(3);
        EXPECT_EQ(calls, c.expectedCalls);
    }
}

// The whole repeat lasts 1e6 s, of which the first step covers a tenth. Passes skipped by the cap
// still use up their time; otherwise the second step, far longer than the remaining 900000 s,
// would not finish it.
TEST_F(RepeatTest, AHugeStepOverTinyPassesIsCapped) {
    LogCatcher log;
    node->runAction(Repeat::create(DelayTime::create(0.001), 1000000000u));
    Director::shared().mainLoop(100000);  // 1e8 passes in one step
    EXPECT_TRUE(log.contains("passes in one step"));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    Director::shared().mainLoop(1e7);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(RepeatTest, ForeverRestartsInTheFrameThatEndsAPassAndCarriesTheRest) {
    Probe* p = keep(Probe::create("p", 0.3, journal));
    node->runAction(RepeatForever::create(p));
    Director::shared().mainLoop(0.25);
    journal->clear();
    Director::shared().mainLoop(0.25);
    EXPECT_EQ(*journal, (std::vector<std::string>{"p=1.000", "p-", "p+", "p=0.667"}));
    journal->clear();
    Director::shared().mainLoop(0.7);  // 1.2 s: passes end at 0.6, 0.9 and 1.2
    // Unlike a counted repeat, the pass ending right at 1.2 s is followed by a new one in the same
    // step, at time 0.
    EXPECT_EQ(*journal, (std::vector<std::string>{"p=1.000", "p-", "p+", "p=1.000", "p-", "p+", "p=1.000", "p-", "p+",
                                                  "p=0.000"}));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(p->stops, p->starts);
}

TEST_F(RepeatTest, ForeverDoesNotDrift) {
    // There and back in 1 s: at its start exactly every 60 frames, far side every 60 frames + 30.
    node->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(0.5, {100, 0}), MoveBy::create(0.5, {-100, 0})})));
    Node* spinner = Node::create();
    scene->addChild(spinner);
    auto* spin = RepeatForever::create(RotateBy::create(1, 360));
    spinner->runAction(spin);
    // Two minutes of passes let small errors per pass add up, and the ASSERTs below stop at the
    // first second that is off.
    for (int second = 1; second <= 120; ++second) {
        step(30);
        ASSERT_NEAR(node->getPositionX(), 200, 1e-3) << "second " << second;
        step(30);
        ASSERT_NEAR(node->getPositionX(), 100, 1e-3) << "second " << second;
        ASSERT_NEAR(std::fmod(spinner->getRotation(), 360.0f), 0, 1e-3) << "second " << second;
    }
}

// Passes that end between frames: each frame's overflow counts towards the
// next pass, so the passes keep to the clock instead of rounding up to whole frames.
TEST_F(RepeatTest, OffGridPassesKeepToTheClock) {
    struct Case {
        double pass;
        bool forever;
    };
    // At 60 frames a second 0.11 s is 6.6 frames, so passes must end on frames 7, 14, 20, 27 and
    // 33. Starting each pass afresh on a whole frame would give 7, 14, 21. The 1.3 s pass is 78
    // frames and ends on the grid.
    for (Case c : {Case{0.11, true}, Case{0.11, false}, Case{0.035, true}, Case{0.035, false}, Case{1.3, true}}) {
        SCOPED_TRACE(::testing::Message() << c.pass << (c.forever ? " forever" : " repeated"));
        Node* n = Node::create();
        scene->addChild(n);
        int passes = 0;
        auto* body = Sequence::create({DelayTime::create(c.pass), CallFunc::create([&] { ++passes; })});
        // The casts give both branches one type. A million passes outlast the 1200 frames, so the
        // counted repeat never ends here.
        n->runAction(c.forever ? static_cast<Action*>(RepeatForever::create(body))
                               : static_cast<Action*>(Repeat::create(body, 1000000)));
        for (int frame = 1; frame <= 1200; ++frame) {
            step();
            // The small addend keeps an exact boundary from landing just under a whole number, as
            // with frame 33, where 0.55 / 0.11 is 5.
            int due = static_cast<int>(std::floor(frame / 60.0 / c.pass + 1e-9));
            ASSERT_EQ(passes, due) << "frame " << frame;
        }
        // The call back refers to this round's counter, so its node has to leave the scene before
        // the next round steps.
        n->removeFromParent();
    }
}

// A pass without length never uses up the time of a step, so the repeat must limit itself to one
// pass per step instead of looping.
TEST_F(RepeatTest, ForeverOfAnInstantRunsOncePerStep) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    step(10);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

// A refused create returns null, and runAction takes that null and returns it, so the two calls
// can be nested without a check in between.
TEST_F(RepeatTest, NullInnerActionsAreRefused) {
    LogCatcher log;
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_TRUE(log.contains("no action to repeat"));
}

}  // namespace
}  // namespace eng_test
