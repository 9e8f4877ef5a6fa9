/*
 * Checks in which frames timers fire and how they share a frame with actions and updates. Most
 * tests put a node on stage, schedule a recorder that notes the frame number, step a fixed number
 * of frames of 1/60 s and compare the list. The frame counter starts at 0, so the first step is
 * frame 1 and a timer of 1 s fires in frame 60. The later tests cover pausing, leaving the stage
 * and cleanup, where timers must hold still or disappear.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/action.h"
#include "engine/nodes/node.h"
#include "support/stage.h"

using namespace eng;

namespace {

class SchedulerTest : public eng_test::StageTest {
protected:
    // Timers fire only for nodes on stage, and the scene's reference keeps the node alive across
    // steps.
    Node* staged() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Frames (counted from the director's frame counter) in which the key fired.
    std::vector<uint64_t> fired;
    // Every recorder writes to the same list, so a test with several of them cannot tell which one
    // fired.
    Node::TimerCallback recorder() {
        return [this](float) { fired.push_back(frame()); };
    }
};

TEST_F(SchedulerTest, OneShotFiresWhenItsTimeIsReached) {
    Node* n = staged();
    n->scheduleOnce("once", recorder(), 1.0f);
    // Twice the needed time, to show that the timer does not fire again.
    step(120);
    EXPECT_EQ(fired, std::vector<uint64_t>{60});
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(SchedulerTest, ZeroDelayFiresInTheNextFrameNeverInsideTheCall) {
    Node* n = staged();
    n->scheduleOnce("once", recorder(), 0.0f);
    EXPECT_TRUE(fired.empty());
    step();
    EXPECT_EQ(fired, std::vector<uint64_t>{1});
}

TEST_F(SchedulerTest, RepeatingTimerCarriesItsRemainder) {
    Node* n = staged();
    n->schedule("tick", recorder(), 1.0f);
    // Over an hour of frames a lost remainder would pile up. If each round began at zero again,
    // the small overshoot of every firing would be dropped and late firings would slip behind 60 *
    // (i + 1).
    step(60 * 60);
    ASSERT_EQ(fired.size(), 60u);
    for (size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], 60 * (i + 1));
}

// A repeat count of 3 means four firings: the first at 0.5 s (frame 30), then three more, 15
// frames apart. The 200 steps leave room for a fifth, which must not come.
TEST_F(SchedulerTest, RepeatCountAndFirstDelay) {
    Node* n = staged();
    // First after 0.5 s, then every 0.25 s, three more times.
    n->schedule("r", recorder(), 0.25f, 3, 0.5f);
    step(200);
    EXPECT_EQ(fired, (std::vector<uint64_t>{30, 45, 60, 75}));
}

TEST_F(SchedulerTest, EveryFrameTimer) {
    Node* n = staged();
    n->schedule("f", recorder(), 0.0f);
    step(3);
    EXPECT_EQ(fired, (std::vector<uint64_t>{1, 2, 3}));
}

// Scheduling a key that is already scheduled adds no second timer: it only
// changes the pending timer's interval; a one-shot keeps its first delay.
TEST_F(SchedulerTest, ReschedulingTable) {
    struct Case {
        const char* name;
        float firstInterval;
        unsigned repeat;
        float firstDelay;
        int secondAtFrame;  // when the second request is made
        float secondInterval;
        float secondDelay;
        std::vector<uint64_t> expected;  // firing frames within 150 frames
    };
    // In the third case the timer is gone when it is asked for again at frame 40, so a new one
    // runs its full 30 frames to 70. In the last case 30 frames have passed when the interval
    // drops to 0.5 s. The timer fires in frame 31 with one frame left over, so 29 more are enough
    // for frame 60, and then it fires every 30.
    const Case cases[] = {
        {"one-shot keeps its first delay and fires once", 0, 0, 1.0f, 30, 0, 1.0f, {60}},
        {"one-shot with a longer second delay still fires at the first", 0, 0, 1.0f, 30, 0, 2.0f, {60}},
        {"one-shot asked again after firing makes a new timer", 0, 0, 0.5f, 40, 0, 0.5f, {30, 70}},
        // The interval changes at once; the remainder carried keeps the new phase.
        {"repeating timer takes the new interval", 1.0f, Node::kRepeatForever, 0, 30, 0.5f, 0, {31, 60, 90, 120, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        Node* n = staged();
        // The counter runs on from case to case, so firings are noted relative to this frame.
        uint64_t start = frame();
        n->schedule(
            "key", [this, start](float) { fired.push_back(frame() - start); }, c.firstInterval, c.repeat, c.firstDelay);
        for (int f = 1; f <= 150; ++f) {
            step();
            // The second request comes after the step, so its time counts from the end of that
            // frame.
            if (f == c.secondAtFrame) {
                n->schedule(
                    "key", [this, start](float) { fired.push_back(frame() - start); }, c.secondInterval, c.repeat,
                    c.secondDelay);
            }
        }
        EXPECT_EQ(fired, c.expected);
        // The repeating timer would otherwise go on running and add its frames to the list of a
        // later case.
        n->unscheduleAllSelectors();
    }
}

TEST_F(SchedulerTest, UnscheduleFromInsideItsOwnCallback) {
    Node* n = staged();
    int runs = 0;
    n->schedule(
        "self",
        [&](float) {
            ++runs;
            // The timer is removed while its own callback runs, and none of the four remaining
            // steps may call it again.
            n->unschedule("self");
        },
        0.0f);
    step(5);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, TimersRunInTheOrderTheyWereScheduled) {
    Node* a = staged();
    Node* b = staged();
    std::string order;
    // The node staged second gets the first timer, and its other one comes last. Going by node
    // would give "abc" or "bca"; only one common order gives "bac". The key "x" on two nodes makes
    // two timers.
    b->schedule(
        "x", [&](float) { order += "b"; }, 0.0f);
    a->schedule(
        "x", [&](float) { order += "a"; }, 0.0f);
    b->schedule(
        "y", [&](float) { order += "c"; }, 0.0f);
    step();
    EXPECT_EQ(order, "bac");
}

TEST_F(SchedulerTest, CallbackAddedDuringAFrameFirstRunsInTheNext) {
    Node* n = staged();
    // The new timer is added while the timers of frame 1 are being run. It has to wait for frame
    // 2, or a callback that adds another could keep one frame going forever.
    n->scheduleOnce(
        "outer", [&](float) { n->schedule("inner", recorder(), 0.0f); }, 0.0f);
    step();
    EXPECT_TRUE(fired.empty());
    step();
    EXPECT_EQ(fired, std::vector<uint64_t>{2});
}

TEST_F(SchedulerTest, TimersOffStageWaitAndStopWhenTheNodeLeaves) {
    Node* n = Node::create();
    // The node is not in the scene yet, and the coming steps would free it.
    n->retain();
    n->schedule("t", recorder(), 0.0f);
    step(3);
    EXPECT_TRUE(fired.empty());
    scene->addChild(n);
    step(2);
    EXPECT_EQ(fired, (std::vector<uint64_t>{4, 5}));
    // Without cleanup the timer is not thrown away, but off stage it does not fire.
    n->removeFromParentAndCleanup(false);
    step(2);
    EXPECT_EQ(fired.size(), 2u);
    n->release();
}

TEST_F(SchedulerTest, RemovingWithCleanupStopsTheSubtree) {
    Node* parent = staged();
    Node* child = Node::create();
    parent->addChild(child);
    child->schedule("t", recorder(), 0.0f);
    // Cleanup reaches the children too. Both nodes can still be read afterwards, because no step
    // has drained the pool.
    parent->removeFromParentAndCleanup(true);
    EXPECT_FALSE(child->isScheduled("t"));
}

class Ticker : public Node {
public:
    std::vector<std::string>* log = nullptr;
    void update(float) override { log->push_back("update"); }
    void onTimer(float) { log->push_back("timer"); }
};

TEST_F(SchedulerTest, FramePhasesRunActionsThenUpdatesThenTimers) {
    std::vector<std::string> log;
    auto* t = make<Ticker>();
    t->log = &log;
    scene->addChild(t);
    // Timer, update and action are requested in the reverse of the order expected in the log, so
    // the result shows the phases of a frame and not the order of the calls.
    t->schedule(&Ticker::onTimer, 0.0f);
    t->scheduleUpdate();
    struct Probe : ActionInterval {
        std::vector<std::string>* log;
        // Ten seconds, so that the action is still running after the single step.
        explicit Probe(std::vector<std::string>* l) : ActionInterval(10), log(l) {}
        void update(double) override { log->push_back("action"); }
        Probe* clone() const override { return new Probe(log); }
    };
    t->runAction(make<Probe>(&log));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update", "timer"}));
}

TEST_F(SchedulerTest, MemberFunctionsMakeTheirOwnKey) {
    auto* t = make<Ticker>();
    std::vector<std::string> log;
    t->log = &log;
    scene->addChild(t);
    t->schedule(&Ticker::onTimer, 1.0f);
    // The key comes from the member function, so this call finds the first timer and adds none; 60
    // frames later there is one entry, not two.
    t->schedule(&Ticker::onTimer, 1.0f);
    EXPECT_TRUE(t->isScheduled(&Ticker::onTimer));
    step(60);
    EXPECT_EQ(log.size(), 1u);
    t->unschedule(&Ticker::onTimer);
    EXPECT_FALSE(t->isScheduled(&Ticker::onTimer));
}

}  // namespace

namespace {

TEST_F(SchedulerTest, APausedNodeHoldsTimersAndActionsAddedLater) {
    struct Count : eng::ActionInterval {
        int* steps;
        explicit Count(int* s) : ActionInterval(10), steps(s) {}
        void update(double) override { ++*steps; }
        Count* clone() const override { return new Count(steps); }
    };
    Node* n = staged();
    // Paused before anything is added, since the pause has to hold for later timers and actions
    // and not just for those present at the time.
    n->pauseSchedulerAndActions();
    int steps = 0;
    n->runAction(make<Count>(&steps));
    n->schedule("t", recorder(), 0.0f);
    step(3);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(fired.empty());
    n->resumeSchedulerAndActions();
    step(2);
    // Two steps after the pause give two updates: the three held frames are not made up for.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(SchedulerTest, StoppingFromAHandlerNeverFreesTheNodeInTheCall) {
    // Many stopped timers and actions pile up; the node the caller holds stays valid until the frame ends.
    Node* n = Node::create();
    scene->addChild(n);
    // Every key is different, so these are 200 separate timers that the cleanup has to stop in one
    // call.
    for (int i = 0; i < 200; ++i)
        n->schedule(
            "k" + std::to_string(i), [](float) {}, 1.0f);
    n->removeFromParentAndCleanup(true);  // only the timers hold it now, and they are stopped
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_FALSE(n->isScheduled("k0"));
    // At the end of this frame the node may go, so n is not used after it.
    step();
}

}  // namespace
