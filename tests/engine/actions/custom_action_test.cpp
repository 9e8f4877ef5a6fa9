// Game code writes its own actions as subclasses, like the built-in ones: a
// sound that plays while the action runs and is cut when it is stopped, and an
// instant that changes a node's z-order at its point in a sequence. Every
// wrapper passes the stop down to the part that is running.
#include <functional>

#include "tests/engine/actions/action_probe.h"

using namespace eng;

namespace eng_test {
namespace {

// Filled by SoundAction and read by the test. It lives outside the action because the action may
// be gone by the time the counts are checked.
struct SoundRecord {
    int plays = 0;
    int stops = 0;
    // Director frame numbers, which tell a start or stop in the right step from one that merely
    // happened at some point.
    uint64_t playFrame = 0;
    uint64_t stopFrame = 0;
};

// Plays on start, stops its sound on stop (at the end of its time at the latest).
class SoundAction : public ActionInterval {
public:
    static SoundAction* create(std::string file, double duration, SoundRecord* record) {
        return make<SoundAction>(std::move(file), duration, record);
    }
    // The record is borrowed, not owned: it must outlive this action and the clones made from it.
    SoundAction(std::string file, double duration, SoundRecord* record)
        : ActionInterval(duration), file_(std::move(file)), record_(record) {}
    void startWithTarget(Node* target) override {
        // The base does its own start work first; the counters only note that the call arrived.
        ActionInterval::startWithTarget(target);
        ++record_->plays;
        record_->playFrame = Director::shared().frameCount();
    }
    // There is nothing to interpolate. The duration alone decides when the action ends and stop()
    // is called.
    void update(double) override {}
    void stop() override {
        ActionInterval::stop();
        // Counts without a guard, so a wrapper that passes the stop down twice shows up as 2.
        ++record_->stops;
        record_->stopFrame = Director::shared().frameCount();
    }
    // The copy writes to the same record, so plays and stops of clones add up with those of the
    // original.
    SoundAction* clone() const override { return create(file_, duration_, record_); }
    // A sound is not played backwards here. Returning a copy of equal length keeps the timing of a
    // reversed sequence and keeps its reverse() from being null.
    SoundAction* reverse() const override { return clone(); }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    SoundRecord* record_;
};

class ZOrderChange : public ActionInstant {
public:
    static ZOrderChange* create(int z) { return make<ZOrderChange>(z); }
    explicit ZOrderChange(int z) : z_(z) {}
    // An instant has no progress to follow, so the time is ignored and the whole change is made in
    // one call.
    void update(double) override {
        if (target_) target_->setZOrder(z_);
    }
    ZOrderChange* clone() const override { return create(z_); }
    // The previous z-order is not stored, so the reverse sets the same z again and does not undo
    // it. Giving an action back still lets compounds around it be reversed.
    ZOrderChange* reverse() const override { return clone(); }
    int z() const { return z_; }

private:
    int z_;
};

class CustomActions : public ActionStage {};

TEST_F(CustomActions, ASoundInASequenceIsStoppedWhenTheNextPartBegins) {
    SoundRecord sound;
    node->runAction(Sequence::create({SoundAction::create("voice.ogg", 2, &sound), MoveBy::create(1, {50, 0})}));
    step();
    EXPECT_EQ(sound.plays, 1);
    EXPECT_EQ(sound.playFrame, 1u);
    // 1 + 118 steps stop one short of the sound's 2 s, or 120 steps; the next step has to end it.
    step(118);
    EXPECT_EQ(sound.stops, 0);
    step();
    EXPECT_EQ(sound.stops, 1);
    EXPECT_EQ(sound.stopFrame, 120u);
    stepUntilIdle(node);
    EXPECT_EQ(sound.plays, 1);
    // The end of the whole sequence must not stop the first part a second time.
    EXPECT_EQ(sound.stops, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 150);
}

// Seven ways to wrap the sound are each tried with three ways to stop it, 21 rounds in all.
TEST_F(CustomActions, StoppingAnyWrapperStopsTheSoundOnce) {
    using Wrap = std::function<Action*(SoundAction*)>;
    struct Case {
        const char* name;
        Wrap wrap;
    };
    const Case cases[] = {
        {"alone", [](SoundAction* s) { return s; }},
        {"in a sequence",
         [](SoundAction* s) {
             // The sound runs from step 6 to step 126, so the stop at step 30 must reach the
             // middle part and not the first or last.
             return Sequence::create({DelayTime::create(0.1), s, DelayTime::create(1)});
         }},
        {"in a spawn",
         [](SoundAction* s) {
             return Spawn::create({s, MoveBy::create(3, {1, 0})});
         }},
        {"in a repeat", [](SoundAction* s) { return Repeat::create(s, 5); }},
        {"in a repeat forever", [](SoundAction* s) { return RepeatForever::create(s); }},
        {"under an ease", [](SoundAction* s) { return EaseSineInOut::create(s); }},
        {"deep inside",
         [](SoundAction* s) {
             // The repeat lasts 4 s, so step 30 is at 0.125 of it. Back-out turns that into 0.493,
             // or 1.97 s, just inside the first 2 s round. One step later it would be 0.506, a
             // second play would begin and the count of 1 would fail.
             return EaseBackOut::create(
                 Sequence::create({Spawn::create({Repeat::create(s, 2), DelayTime::create(0.1)})}));
         }},
    };
    struct Stopper {
        const char* name;
        std::function<void(Node*, Action*)> stop;
    };
    const Stopper stoppers[] = {
        {"stop all", [](Node* n, Action*) { n->stopAllActions(); }},
        {"stop action", [](Node* n, Action* a) { n->stopAction(a); }},
        {"cleanup", [](Node* n, Action*) { n->removeFromParentAndCleanup(true); }},
    };
    for (const Case& c : cases) {
        for (const Stopper& s : stoppers) {
            SCOPED_TRACE(std::string(c.name) + ", " + s.name);
            // Declared before held, so it is destroyed after it and is still there while the node
            // and its actions are let go.
            SoundRecord sound;
            Node* n = Node::create();
            RefPtr<Node> held(n);  // one stopper removes it from the scene
            scene->addChild(n);
            Action* a = c.wrap(SoundAction::create("siren.ogg", 2, &sound));
            n->runAction(a);
            step(30);
            EXPECT_EQ(sound.plays, 1);
            EXPECT_EQ(sound.stops, 0);
            s.stop(n, a);
            EXPECT_EQ(sound.stops, 1);
            // 200 steps run well past the sound's natural end, so a late second stop or a repeat
            // that starts another round would be counted.
            step(200);
            EXPECT_EQ(sound.plays, 1);
            EXPECT_EQ(sound.stops, 1);
            n->removeFromParent();
        }
    }
}

TEST_F(CustomActions, ACustomInstantActsAtItsPointInTheSequence) {
    Node* other = Node::create();
    // With node at 0, this child at 5 sorts last. Only a real change to 9 moves node behind it in
    // the list.
    scene->addChild(other, 5);
    node->runAction(Sequence::create({DelayTime::create(0.5), ZOrderChange::create(9), MoveBy::create(1, {1, 0})}));
    step(29);
    EXPECT_EQ(node->getZOrder(), 0);
    step();
    EXPECT_EQ(node->getZOrder(), 9);
    EXPECT_EQ(scene->sortedChildren().back(), node);
}

TEST_F(CustomActions, CompoundsCloneAndReverseCustomPartsThroughTheirOwnMethods) {
    SoundRecord sound;
    auto* seq = Sequence::create({SoundAction::create("a.ogg", 1, &sound), ZOrderChange::create(3)});

    Sequence* copy = seq->clone();
    auto* copiedSound = dynamic_cast<SoundAction*>(copy->actionAt(0));
    auto* copiedZ = dynamic_cast<ZOrderChange*>(copy->actionAt(1));
    ASSERT_NE(copiedSound, nullptr);
    ASSERT_NE(copiedZ, nullptr);
    EXPECT_NE(copy->actionAt(0), seq->actionAt(0));
    EXPECT_EQ(copiedSound->file(), "a.ogg");
    EXPECT_EQ(copiedZ->z(), 3);

    Sequence* back = seq->reverse();
    ASSERT_NE(back, nullptr);
    // Reversing swaps the order, so the z-order change is now at 0 and the sound at 1. Nothing
    // runs in this test; only the structure is checked.
    auto* reversedZ = dynamic_cast<ZOrderChange*>(back->actionAt(0));
    auto* reversedSound = dynamic_cast<SoundAction*>(back->actionAt(1));
    ASSERT_NE(reversedZ, nullptr);
    ASSERT_NE(reversedSound, nullptr);
    EXPECT_EQ(reversedZ->z(), 3);
    EXPECT_EQ(reversedSound->file(), "a.ogg");
}

TEST_F(CustomActions, RunningCountIncludesDelaysAndEndlessRepeats) {
    node->runAction(DelayTime::create(1));
    node->runAction(RepeatForever::create(DelayTime::create(1)));
    node->runAction(MoveBy::create(0.5, {1, 0}));
    // Actions count as running from the call to runAction(), before the first step.
    EXPECT_EQ(node->numberOfRunningActions(), 3u);
    step(30);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    step(30);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // Ten more seconds are ten rounds of the 1 s delay, and the endless repeat must still be
    // counted as one action.
    step(600);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(CustomActions, ActionsRunOnHiddenNodesAndUnderParentsScaledToZero) {
    Node* parent = Node::create();
    parent->setScale(0);
    scene->addChild(parent);
    Node* child = Node::create();
    child->setVisible(false);
    parent->addChild(child);
    child->runAction(MoveBy::create(0.5, {10, 0}));
    // The position is in the parent's space, so a parent scale of 0 changes what is seen but not
    // the value reached.
    step(30);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(child->getPositionX(), 10);
}

}  // namespace
}  // namespace eng_test
