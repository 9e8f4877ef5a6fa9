// Sequences: parts start when reached and stop when left; instant parts act in
// the step that reaches them; long steps and eased times (below 0, above 1,
// going back) still start and stop every part exactly once.
#include <algorithm>
#include <functional>

#include "tests/engine/actions/action_probe.h"

using namespace eng;

namespace eng_test {
namespace {

// Runs sequences, and the spawns they can be swapped for, over probes that write their starts
// ("a+"), times ("a=0.033") and stops ("a-") to one shared journal, so that order across parts can
// be read from it. Time arrives in three ways: frame by frame, as one long step through the
// director, or as hand-picked values passed to update between startWithTarget and stop. The last
// way allows times no plain clock gives, such as negative ones. Whatever the path, a part that is
// reached must start once and stop once.
class SequenceTest : public ActionStage {
protected:
    Journal journal = newJournal();
    // The probe goes through keep() because tests read its counters after the action that used it
    // has ended.
    Probe* probe(const char* name, double d) { return keep(Probe::create(name, d, journal)); }
    // Gives the size of the journal when the entry is missing. In a check that one entry comes
    // before another, a missing first entry therefore fails.
    size_t indexOf(const std::string& entry) const {
        return static_cast<size_t>(std::find(journal->begin(), journal->end(), entry) - journal->begin());
    }
};

// One frame of a 0.5 s part is 1/30, written as 0.033. On frame 30 the first part is given exactly
// 1 and stopped before the second starts, and the second gets its time 0 in that same step.
TEST_F(SequenceTest, StartsEachPartWhenReachedAndStopsItWhenMovingOn) {
    node->runAction(Sequence::create({probe("a", 0.5), probe("b", 0.5)}));
    EXPECT_TRUE(journal->empty()) << "nothing happens before the first step";
    step();
    EXPECT_EQ(*journal, (std::vector<std::string>{"a+", "a=0.033"}));
    step(28);
    EXPECT_EQ(count(*journal, "b+"), 0);
    journal->clear();
    step();  // frame 30: the clock reaches 0.5
    EXPECT_EQ(*journal, (std::vector<std::string>{"a=1.000", "a-", "b+", "b=0.000"}));
    journal->clear();
    step(30);
    EXPECT_EQ(journal->back(), "b-");
    // The final value is delivered once, with no second update after the part has ended.
    EXPECT_EQ(count(*journal, "b=1.000"), 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, InstantPartsTakeEffectInTheStepThatReachesThem) {
    struct Case {
        const char* name;
        // Takes the call back as an argument, because it is created in the loop below, where it
        // can refer to that round's counters.
        std::function<std::vector<FiniteTimeAction*>(FiniteTimeAction* call)> parts;
        uint64_t frame;
    };
    // The frame is the first one at or past the part's start: 0.5 s is frame 30, while 0.51 s is
    // 30.6 frames and so waits for 31. A part of zero length adds no frame of its own, so the call
    // after it still fires on 30.
    const Case cases[] = {
        {"first part",
         [](FiniteTimeAction* c) {
             return std::vector<FiniteTimeAction*>{c, DelayTime::create(1)};
         },
         1},
        {"after 0.5 s",
         [](FiniteTimeAction* c) {
             return std::vector<FiniteTimeAction*>{DelayTime::create(0.5), c};
         },
         30},
        {"after 0.51 s",
         [](FiniteTimeAction* c) {
             return std::vector<FiniteTimeAction*>{DelayTime::create(0.51), c};
         },
         31},
        {"between moves",
         [](FiniteTimeAction* c) {
             return std::vector<FiniteTimeAction*>{MoveBy::create(0.25, {40, 0}), c, MoveBy::create(0.25, {0, 40})};
         },
         15},
        {"after a zero-length interval",
         [](FiniteTimeAction* c) {
             return std::vector<FiniteTimeAction*>{DelayTime::create(0.5), MoveTo::create(0, {100, 100}), c};
         },
         30},
        {"after a nested sequence",
         [](FiniteTimeAction* c) {
             return std::vector<FiniteTimeAction*>{Sequence::create({DelayTime::create(0.25), DelayTime::create(0.25)}),
                                                   c, DelayTime::create(1)};
         },
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case with two moves shifts the node, and others rely on starting from the same
        // place.
        node->setPosition(100, 100);
        int calls = 0;
        uint64_t firedAt = 0;
        Vec2 positionAtCall;
        auto* call = CallFunc::create([&] {
            ++calls;
            firedAt = frame();
            positionAtCall = node->getPosition();
        });
        node->runAction(Sequence::create(c.parts(call)));
        // Read before any step, so the difference from firedAt is the number of steps taken.
        uint64_t start = frame();
        stepUntilIdle(node);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(firedAt - start, c.frame);
        if (std::string(c.name) == "between moves") {
            // The first move is brought to its end before the call and the second has not begun: x
            // is complete and y untouched.
            EXPECT_EQ(positionAtCall, Vec2(140, 100));
        }
    }
}

// In 0.35 s the parts a, b and c, of 0.1 s each, are over and 0.05 s of d has passed, a tenth of
// its 0.5 s. Skipped parts still get a start, their end value and a stop, because their effect on
// the node would be lost otherwise.
TEST_F(SequenceTest, PartsSkippedInOneLongStepAreStartedFinishedAndStopped) {
    int calls = 0;
    node->runAction(Sequence::create(
        {probe("a", 0.1), probe("b", 0.1), CallFunc::create([&] { ++calls; }), probe("c", 0.1), probe("d", 0.5)}));
    Director::shared().mainLoop(0.35);
    EXPECT_EQ(*journal, (std::vector<std::string>{"a+", "a=1.000", "a-", "b+", "b=1.000", "b-", "c+", "c=1.000", "c-",
                                                  "d+", "d=0.100"}));
    EXPECT_EQ(calls, 1);
    journal->clear();
    // Time beyond the end is not passed on: d gets exactly 1, once.
    Director::shared().mainLoop(10);  // far past the end
    EXPECT_EQ(*journal, (std::vector<std::string>{"d=1.000", "d-"}));
    EXPECT_EQ(calls, 1);
}

// The inner sequence has to finish both of its own parts before the outer one moves on to c, even
// though a single step passes all of them.
TEST_F(SequenceTest, NestedSequencesSkipInOrder) {
    node->runAction(Sequence::create({Sequence::create({probe("a", 0.1), probe("b", 0.1)}), probe("c", 0.1)}));
    Director::shared().mainLoop(1);
    EXPECT_EQ(*journal,
              (std::vector<std::string>{"a+", "a=1.000", "a-", "b+", "b=1.000", "b-", "c+", "c=1.000", "c-"}));
}

// Eased time can start below 0, overshoot 1, and swing back across part
// boundaries: no part may restart, no call-back may fire twice.
TEST_F(SequenceTest, EasedTimePathsStartAndStopEachPartOnce) {
    // The parts last 0.3, 0.3 and 0.4 s, so the boundaries lie at 0.3 and 0.6 of the whole. The
    // fourth path crosses each of them several times: after 0.31 has started b, 0.28 lies back in
    // the range of a, yet a may not start again. The path {2} passes everything in a single
    // update.
    const std::vector<std::vector<double>> paths = {
        {0, 0.5, 1},
        {-0.1, -0.2, 0.1, 0.6, 1},
        {0.5, 1.1, 0.95, 1.02, 1},
        {0.25, 0.31, 0.28, 0.33, 0.29, 0.7, 0.58, 0.62, 1},
        {2},
        {-0.5, 1.5, -0.5, 1},
        {0.31, 0.2, 0.1, 0.0, -0.3, 1.0},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(::testing::PrintToString(path));
        journal->clear();
        int c1 = 0, c2 = 0;
        Probe* a = probe("a", 0.3);
        Probe* b = probe("b", 0.3);
        Probe* c = probe("c", 0.4);
        Sequence* seq = Sequence::create({a, CallFunc::create([&] { ++c1; }), b, CallFunc::create([&] { ++c2; }), c});
        // Driven directly, without runAction, so that the test alone decides which times arrive.
        seq->startWithTarget(node);
        for (double t : path) {
            seq->update(t);
            EXPECT_LE(a->starts, 1);
            EXPECT_LE(b->starts, 1);
            EXPECT_LE(c->starts, 1);
            EXPECT_LE(c1, 1);
            EXPECT_LE(c2, 1);
        }
        seq->stop();
        // The loop above only sets upper limits, since parts not yet reached have no starts. After
        // stop() each count has to be exactly one.
        for (Probe* p : {a, b, c}) {
            EXPECT_EQ(p->starts, 1);
            EXPECT_EQ(p->stops, 1);
        }
        EXPECT_EQ(c1, 1);
        EXPECT_EQ(c2, 1);
        // A part must be stopped before its successor starts, so that two parts never act on the
        // node together.
        EXPECT_LT(indexOf("a-"), indexOf("b+"));
        EXPECT_LT(indexOf("b-"), indexOf("c+"));
        // The part in play extrapolates rather than being clamped.
        if (path.back() == 1) {
            EXPECT_DOUBLE_EQ(c->lastT, 1.0);
        }
    }
}

// All parts of a spawn begin together, so from the first update on each has started and the call
// back has fired, even when that update has a negative time. The shorter part ends once 0.3 is
// passed and must not be revived by a later, smaller time such as -0.5.
TEST_F(SequenceTest, SpawnsTakeEasedTimePathsToo) {
    const std::vector<std::vector<double>> paths = {
        {-0.2, 0.5, 1},
        {0.2, 0.31, 0.25, 0.4, 1.3, 0.9, 1},
        {3},
        {-0.5, 0.29, 0.31, -0.5, 1},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(::testing::PrintToString(path));
        int calls = 0;
        Probe* shorter = probe("s", 0.3);
        Probe* longer = probe("l", 1.0);
        Spawn* spawn = Spawn::create({shorter, CallFunc::create([&] { ++calls; }), longer});
        spawn->startWithTarget(node);
        for (double t : path) {
            spawn->update(t);
            EXPECT_EQ(shorter->starts, 1);
            EXPECT_LE(shorter->stops, 1);
            EXPECT_EQ(calls, 1);
        }
        EXPECT_EQ(shorter->stops, 1) << "the shorter part has finished and stays finished";
        // Reaching 1 does not stop the longest part, since eased time may come back from there, as
        // in 1.3 followed by 0.9. Only stop() ends it.
        EXPECT_EQ(longer->stops, 0);
        spawn->stop();
        EXPECT_EQ(longer->starts, 1);
        EXPECT_EQ(longer->stops, 1);
        EXPECT_EQ(shorter->stops, 1);
    }
}

// The first part covers half of the whole, so -0.1 overall is -0.2 for it. It is passed on
// unclamped, which lets a back ease pull the node behind its start.
TEST_F(SequenceTest, TimeBelowZeroGoesToTheFirstPart) {
    Probe* a = probe("a", 0.5);
    Sequence* seq = Sequence::create({a, probe("b", 0.5)});
    seq->startWithTarget(node);
    seq->update(-0.1);
    EXPECT_DOUBLE_EQ(a->lastT, -0.2);
    EXPECT_EQ(count(*journal, "b+"), 0);
    seq->stop();
}

using EaseFactory = std::function<ActionInterval*(ActionInterval*)>;

// Pairs a label for failure messages with a factory, because every run needs a fresh ease around a
// fresh body. The last entry wraps one overshooting ease in another, so the inner one is itself
// given times above 1.
std::vector<std::pair<const char*, EaseFactory>> allEases() {
    return {
        {"in 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }},
        {"out 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }},
        {"in-out 3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }},
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"exponential in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"exponential out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
        {"exponential in-out", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }},
        {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
        {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
        {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
        {"bounce in-out", [](ActionInterval* a) { return EaseBounceInOut::create(a); }},
        {"elastic in", [](ActionInterval* a) { return EaseElasticIn::create(a); }},
        {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a); }},
        {"elastic in-out", [](ActionInterval* a) { return EaseElasticInOut::create(a); }},
        {"elastic out, period 0.1", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.1); }},
        {"back out of back in", [](ActionInterval* a) { return EaseBackOut::create(EaseBackIn::create(a)); }},
    };
}

TEST_F(SequenceTest, EveryEaseOverASequenceOrSpawnRunsEachPartOnce) {
    for (bool spawn : {false, true}) {
        for (const auto& [name, ease] : allEases()) {
            SCOPED_TRACE(std::string(name) + (spawn ? " over a spawn" : " over a sequence"));
            journal->clear();
            int c1 = 0, c2 = 0;
            Probe* a = probe("a", 0.2);
            Probe* b = probe("b", 0.3);
            Probe* c = probe("c", 0.5);
            // The list starts with an instant part, so eases that begin below 0 meet a call back
            // at the very start. One list serves both kinds of body.
            std::vector<FiniteTimeAction*> parts{CallFunc::create([&] { ++c1; }), a, b, CallFunc::create([&] { ++c2; }),
                                                 c};
            ActionInterval* body = spawn ? static_cast<ActionInterval*>(Spawn::create(parts))
                                         : static_cast<ActionInterval*>(Sequence::create(parts));
            node->runAction(ease(body));
            int frames = stepUntilIdle(node);
            // An ease bends the path but not the duration. The sequence lasts 0.2 + 0.3 + 0.5 s,
            // or 60 frames, and the spawn as long as its longest part, 30 frames.
            EXPECT_EQ(frames, spawn ? 30 : 60);
            for (Probe* p : {a, b, c}) {
                EXPECT_EQ(p->starts, 1);
                EXPECT_EQ(p->stops, 1);
            }
            EXPECT_EQ(c1, 1);
            EXPECT_EQ(c2, 1);
        }
    }
}

TEST_F(SequenceTest, StoppingTheSequenceStopsItsRunningPart) {
    struct Case {
        const char* name;
        // Gets both the node and the sequence, though most of the cases need only the node.
        std::function<void(Node*, Action*)> stop;
    };
    const Case cases[] = {
        {"stop all", [](Node* n, Action*) { n->stopAllActions(); }},
        {"stop this one", [](Node* n, Action* a) { n->stopAction(a); }},
        {"stop by tag", [](Node* n, Action*) { n->stopActionByTag(7); }},
        {"remove the node with cleanup", [](Node* n, Action*) { n->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal->clear();
        Node* n = Node::create();
        RefPtr<Node> held(n);  // one case removes it from the scene
        scene->addChild(n);
        Probe* b = probe("b", 0.5);
        Probe* later = probe("c", 0.5);
        Action* seq = Sequence::create({probe("a", 0.5), b, later});
        // Used by the stop by tag case alone; the others ignore it.
        seq->setTag(7);
        n->runAction(seq);
        // After 40 frames, 0.67 s, a has finished, b is a third of the way through and the last
        // part has not been reached.
        step(40);
        c.stop(n, seq);
        // The stop has to be passed down to the part in play, and right away rather than in the
        // next step.
        EXPECT_EQ(b->starts, 1);
        EXPECT_EQ(b->stops, 1);
        EXPECT_EQ(journal->back(), "b-");
        step(60);
        EXPECT_EQ(b->stops, 1);
        // A part that never started must not be stopped either.
        EXPECT_EQ(later->starts, 0);
        EXPECT_EQ(later->stops, 0);
        n->removeFromParent();
    }
}

// The stop arrives from inside the sequence's own update, while that step still has time left for
// b. The sequence has to notice it on return from the call back and start nothing more.
TEST_F(SequenceTest, ACallBackThatStopsTheNodeEndsTheSequenceCleanly) {
    Probe* a = probe("a", 0.1);
    Probe* b = probe("b", 0.1);
    int calls = 0;
    node->runAction(Sequence::create({a, CallFunc::create([&] {
                                          ++calls;
                                          node->stopAllActions();
                                      }),
                                      b}));
    Director::shared().mainLoop(1);  // one step covers everything
    step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(b->starts, 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// No RefPtr holds the node here, unlike in the test of the ways to stop. The call back takes it
// out of the scene in the middle of a step, so node and sequence must last until that step has
// unwound, and the call after it must not fire.
TEST_F(SequenceTest, ACallBackThatRemovesItsNodeIsSafe) {
    Node* n = Node::create();
    scene->addChild(n);
    int after = 0;
    n->runAction(
        Sequence::create({DelayTime::create(0.1), CallFuncN::create([](Node* self) { self->removeFromParent(); }),
                          CallFunc::create([&] { ++after; })}));
    step(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the fixture's node
}

// A null entry is logged and left out rather than ending the list or refusing the whole sequence.
// The other two parts give 0.75 s, which is 45 frames.
TEST_F(SequenceTest, BuiltFromAVectorLikeFromAList) {
    LogCatcher log;
    std::vector<FiniteTimeAction*> parts{MoveBy::create(0.5, {10, 0}), nullptr, MoveBy::create(0.25, {0, 10})};
    Sequence* seq = Sequence::create(parts);
    EXPECT_TRUE(log.contains("null action"));
    EXPECT_EQ(seq->size(), 2u);
    EXPECT_DOUBLE_EQ(seq->duration(), 0.75);
    node->runAction(seq);
    EXPECT_EQ(stepUntilIdle(node), 45);
    EXPECT_EQ(node->getPosition(), Vec2(110, 110));
}

TEST_F(SequenceTest, TheLastPartEndsExactlyAtItsValue) {
    // Four tenths of a second summed in steps leave the last start a hair
    // off; the last part still reaches its end value exactly.
    node->setScale(1);
    node->runAction(Sequence::create(
        {ScaleTo::create(0.1, 1.1f), ScaleTo::create(0.1, 1), ScaleTo::create(0.1, 1.1f), ScaleTo::create(0.1, 0)}));
    // The four parts take 0.4 s, or 24 frames, and the extra six make sure that the sequence is
    // over whichever way rounding goes.
    step(30);
    EXPECT_EQ(node->getScaleX(), 0.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng_test
