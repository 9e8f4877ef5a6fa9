// The game's own actions inside sequences: a sound lasts exactly as long as
// its action, and z-order and tag changes happen when the sequence gets there.
#include "game/kit/gx_actions.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/actions/actions.h"
#include "engine/platform/audio.h"
#include "tests/game/kit/kit_fixture.h"

namespace kit_test {
namespace {

using eng::MoveBy;
using eng::Sequence;

// Fixture for the tests that run a sound action on a bare node. The tests read results from the
// event log: effectFrames gives the frames in which a file began, stopFrames the frames in which
// one effect id was cut.
class SoundAction : public KitStage {
protected:
    // The base set-up has to run first, because it enters the scene and fills in level, the parent
    // of actor.
    void SetUp() override {
        KitStage::SetUp();
        actor = eng::Node::create();
        level->addChild(actor);
    }
    eng::Node* actor = nullptr;
};

TEST_F(SoundAction, InASequenceItPlaysAtTheStartAndIsCutWhenTheMoveBegins) {
    // The voice file may last longer than 2 s: the action's end cuts it.
    actor->runAction(Sequence::create({GxSoundAction::create("voice long.mp3", 2), MoveBy::create(1, {60, 0})}));
    // Read after runAction but before the first step, so the frames below count from the moment
    // the action was handed over.
    const uint64_t begin = frame();
    step(120);
    // A sequence starts its first action in its first update, hence begin + 1 and not begin.
    ASSERT_EQ(effectFrames("voice long.mp3"), std::vector<uint64_t>{begin + 1});
    const unsigned id = h.eventsOf("effect").back().fields["id"];
    EXPECT_EQ(h.eventsOf("effect").back().fields["loop"], false);
    // 2 s at 60 frames a second is 120 frames, counted from begin and not from the frame of the
    // sound's start.
    EXPECT_EQ(stopFrames(id), std::vector<uint64_t>{begin + 120});
    // At exactly 2.0 s the move has only just begun, so the node has not shifted yet; one more
    // frame moves it by 60 / 60 = 1.
    EXPECT_FLOAT_EQ(actor->getPositionX(), 0);
    step();
    EXPECT_FLOAT_EQ(actor->getPositionX(), 1);
    // 61 frames into a move of 60 frames: the position stays at the end value, and the end of the
    // whole sequence must not cut the sound a second time.
    step(60);
    EXPECT_FLOAT_EQ(actor->getPositionX(), 60);
    EXPECT_EQ(stopFrames(id).size(), 1u);
    // The cut must go by effect id. A stop of all effects would also silence sounds that other
    // actions started.
    EXPECT_TRUE(h.eventsOf("effects-stop-all").empty());
}

// Three ways to break off a sequence in mid-sound must each cut the voice at once and exactly
// once, while a looping siren from elsewhere plays on.
TEST_F(SoundAction, StoppingTheTargetsActionsCutsOnlyItsOwnEffect) {
    struct Stopper {
        const char* name;
        std::function<void(eng::Node*, eng::Action*)> stop;
    };
    const Stopper stoppers[] = {
        {"stop all actions", [](eng::Node* n, eng::Action*) { n->stopAllActions(); }},
        {"stop the sequence", [](eng::Node* n, eng::Action* a) { n->stopAction(a); }},
        {"target removed", [](eng::Node* n, eng::Action*) { n->removeFromParentAndCleanup(true); }},
    };
    for (const Stopper& s : stoppers) {
        SCOPED_TRACE(s.name);
        h.clearEvents();
        eng::Node* target = eng::Node::create();
        // Keeps the node alive through removeFromParentAndCleanup, since target is still in use
        // inside the stopper when its parent lets go of it.
        eng::RefPtr<eng::Node> held(target);
        level->addChild(target);
        const unsigned other = eng::AudioEngine::shared().playEffect("siren.mp3", true);
        // The voice runs from 0.1 s to 3.1 s. The 30 frames stepped below end at 0.5 s, well
        // inside it, so the stop comes while the sound is playing.
        eng::Action* sequence = target->runAction(Sequence::create(
            {eng::DelayTime::create(0.1), GxSoundAction::create("voice.mp3", 3), MoveBy::create(1, {1, 0})}));
        step(30);
        ASSERT_EQ(effectFrames("voice.mp3").size(), 1u);
        // The siren was started before the voice, so the last effect event belongs to the voice.
        const unsigned id = h.eventsOf("effect").back().fields["id"];
        EXPECT_TRUE(stopFrames(id).empty());
        s.stop(target, sequence);
        EXPECT_EQ(stopFrames(id), std::vector<uint64_t>{frame()});  // at once, between frames
        // 30 + 200 frames pass the voice's regular end at frame 186, so a stop that was still
        // pending would show up here as a second one.
        step(200);
        EXPECT_EQ(stopFrames(id).size(), 1u);
        EXPECT_TRUE(stopFrames(other).empty());
        EXPECT_TRUE(h.eventsOf("effects-stop-all").empty());
        // The siren loops, so it has to be ended by hand before the next case starts its own.
        eng::AudioEngine::shared().stopEffect(other);
    }
}

// Each pass must get its own effect id and cut that one. If an id were carried over from the pass
// before, a stop would be missing or land on the wrong sound.
TEST_F(SoundAction, EveryPassOfARepeatPlaysAndCutsItsOwnEffect) {
    actor->runAction(eng::Repeat::create(GxSoundAction::create("tick.mp3", 0.5f), 3));
    const uint64_t begin = frame();
    // Three passes of 30 frames end at frame 90; the ten frames more would show a fourth pass.
    step(100);
    const auto plays = h.eventsOf("effect");
    // A repeat starts its first pass when it is run, between frames.
    ASSERT_EQ(effectFrames("tick.mp3"), (std::vector<uint64_t>{begin, begin + 30, begin + 60}));
    for (size_t i = 0; i < plays.size(); ++i) {
        const unsigned id = plays[i].fields["id"];
        // Pass 1 starts at begin + 30 and is cut at begin + 60, the frame in which pass 2 starts.
        EXPECT_EQ(stopFrames(id), std::vector<uint64_t>{begin + 30 * (i + 1)}) << "pass " << i;
    }
}

TEST_F(SoundAction, CloneAndReverseAreFreshSoundActionsOfTheSameFileAndLength) {
    // The original is read again after 90 frames, so the test holds a reference of its own for
    // that time.
    eng::RefPtr<GxSoundAction> held(GxSoundAction::create("bell.mp3", 1.5f));
    GxSoundAction* original = held.get();
    // A sound has no backward form, so reverse is held to the same demands as clone: another
    // object, same file, same length and no effect id yet.
    for (GxSoundAction* copy : {original->clone(), original->reverse()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->getFileName(), "bell.mp3");
        EXPECT_DOUBLE_EQ(copy->duration(), 1.5);
        EXPECT_EQ(copy->getID(), 0u);
    }
    // A reversed sequence still plays its voice, for the voice's own length.
    actor->runAction(Sequence::create({MoveBy::create(0.5, {10, 0}), original})->reverse());
    const uint64_t begin = frame();
    step(90);
    // The sound stands second in the sequence as written. Starting at begin + 1 shows that the
    // reversal put it first, ahead of the half-second move.
    ASSERT_EQ(effectFrames("bell.mp3"), std::vector<uint64_t>{begin + 1});
    const unsigned id = h.eventsOf("effect").back().fields["id"];
    EXPECT_EQ(stopFrames(id), std::vector<uint64_t>{begin + 90});
    EXPECT_EQ(original->getID(), 0u);  // the copy in the reversed sequence played
}

// Run directly and not inside a sequence, the action plays during runAction itself, so the id is
// there without a step. Before that it is 0.
TEST_F(SoundAction, KeepsTheIdOfTheEffectItStarted) {
    GxSoundAction* sound = GxSoundAction::create("yay.mp3", 1);
    EXPECT_EQ(sound->getID(), 0u);
    actor->runAction(sound);
    const unsigned id = h.eventsOf("effect").back().fields["id"];
    EXPECT_NE(id, 0u);
    EXPECT_EQ(sound->getID(), id);
}

// A negative, NaN or infinite length must not spread into the total time of a sequence, so it
// counts as 0 and the log line names the file.
TEST_F(SoundAction, ABrokenDurationIsLoggedAndTakenAsZero) {
    const float durations[] = {-1.0f, std::nanf(""), std::numeric_limits<float>::infinity()};
    for (float d : durations) {
        SCOPED_TRACE(d);
        h.clearEvents();
        GxSoundAction* sound = GxSoundAction::create("oops.mp3", d);
        ASSERT_NE(sound, nullptr);
        EXPECT_DOUBLE_EQ(sound->duration(), 0);
        EXPECT_TRUE(loggedSomething("oops.mp3"));
        actor->runAction(Sequence::create({sound, MoveBy::create(0.1, {1, 0})}));
        // With length 0 the sound is started and cut within this one step, so the effect event
        // still exists and its stop carries the current frame.
        step();
        const unsigned id = h.eventsOf("effect").back().fields["id"];
        EXPECT_EQ(stopFrames(id), std::vector<uint64_t>{frame()});
    }
}

class OrderAndTagChange : public KitStage {};

// The two changes add nothing to the length: 0.5 + 0 + 0 + 0.5 + 0 + 0 = 1.0 s. They fall due
// together at frame 30 and again at frame 60.
TEST_F(OrderAndTagChange, TakeEffectWhenTheSequenceReachesThemAndTakeNoTime) {
    eng::Node* below = eng::Node::create();
    eng::Node* mover = eng::Node::create();
    eng::Node* above = eng::Node::create();
    // The mover starts lowest at 1. Order 5 puts it between 4 and 6, and -7 puts it below both
    // again, so each change shows in the sorted children.
    level->addChild(below, 4);
    level->addChild(mover, 1);
    level->addChild(above, 6);
    mover->setTag(3);
    // The change takes its order as an unsigned number. A negative one is passed as its 32-bit
    // pattern, and the node must get it back as the signed -7.
    auto* sequence = Sequence::create({eng::DelayTime::create(0.5), GxZorderChange::create(5), GxTagChange::create(42),
                                       eng::DelayTime::create(0.5), GxZorderChange::create(static_cast<uint32_t>(-7)),
                                       GxTagChange::create(0xfadefadeu)});
    EXPECT_DOUBLE_EQ(sequence->duration(), 1.0);
    mover->runAction(sequence);
    // One frame short of the first half second: neither change may have happened yet.
    step(29);
    EXPECT_EQ(mover->getZOrder(), 1);
    EXPECT_EQ(mover->getTag(), 3);
    step();
    EXPECT_EQ(mover->getZOrder(), 5);
    EXPECT_EQ(mover->getTag(), 42);
    EXPECT_EQ(level->sortedChildren(), (std::vector<eng::Node*>{below, mover, above}));
    step(30);
    EXPECT_EQ(mover->getZOrder(), -7);
    // The tag also goes through as a bit pattern; as a signed int this one is negative.
    EXPECT_EQ(mover->getTag(), static_cast<int>(0xfadefadeu));
    EXPECT_EQ(level->sortedChildren(), (std::vector<eng::Node*>{mover, below, above}));
    EXPECT_EQ(mover->numberOfRunningActions(), 0u);
}

// A reversed change still sets its own value; it does not bring back the order or tag the node had
// before.
TEST_F(OrderAndTagChange, CopiesKeepTheirValue) {
    GxZorderChange* z = GxZorderChange::create(9);
    GxTagChange* tag = GxTagChange::create(11);
    // For these two actions getFileName returns the number they will set, not a file.
    EXPECT_EQ(z->getFileName(), 9u);
    EXPECT_EQ(tag->getFileName(), 11u);
    for (eng::FiniteTimeAction* copy :
         {static_cast<eng::FiniteTimeAction*>(z->clone()), static_cast<eng::FiniteTimeAction*>(z->reverse())}) {
        // The copies are handled through the base type, so the cast proves that the kind of action
        // was kept before its value is read.
        ASSERT_NE(dynamic_cast<GxZorderChange*>(copy), nullptr);
        EXPECT_EQ(static_cast<GxZorderChange*>(copy)->getFileName(), 9u);
        EXPECT_DOUBLE_EQ(copy->duration(), 0);
    }
    for (eng::FiniteTimeAction* copy :
         {static_cast<eng::FiniteTimeAction*>(tag->clone()), static_cast<eng::FiniteTimeAction*>(tag->reverse())}) {
        ASSERT_NE(dynamic_cast<GxTagChange*>(copy), nullptr);
        EXPECT_EQ(static_cast<GxTagChange*>(copy)->getFileName(), 11u);
    }
}

}  // namespace
}  // namespace kit_test
