/*
 * Drives the director frame by frame and checks when a replaced scene takes over, how a transition
 * keeps two scenes running, what stopping the animation does and when autoreleased objects die.
 * The tests make a request through Director::shared() or change the scene, call step() and then
 * read counters kept by small layers and timers. Log events reach the tests through an event sink
 * that the fixture installs and removes. A replacement happens at the end of a step, so timers of
 * the new scene count from the step after it, and the frame numbers of the transition test rest on
 * that.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/transition.h"
#include "engine/nodes/layer.h"
#include "engine/platform/events.h"
#include "support/stage.h"

using namespace eng;

namespace {

class DirectorTest : public eng_test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // Keeps the text of log events and drops the others. A log event without a text field adds
        // an empty string instead of throwing.
        setEventSink([this](const std::string& type, const nlohmann::json& f) {
            if (type == "log") logs.push_back(f.value("text", ""));
        });
    }
    void TearDown() override {
        // The sink holds this, so it goes before the fixture does; a later event would otherwise
        // write into a destroyed vector.
        setEventSink({});
        StageTest::TearDown();
    }
    std::vector<std::string> logs;
};

// These two have no behaviour of their own. They give scenes different class names, by which the
// tests tell them apart.
class TitleLayer : public Layer {};
class NextLayer : public Layer {};

Scene* sceneWith(Layer* layer) {
    Scene* s = Scene::create();
    s->addChild(layer);
    return s;
}

// A transition that swaps at half time and finishes at full time from timers of its own.
class HalfSwap : public TransitionScene {
public:
    // The timers belong to the transition and read duration_, so initWithDuration has to come
    // before the transition is entered. With 1 s the swap comes after 30 frames and the finish
    // after 60.
    void onEnter() override {
        TransitionScene::onEnter();
        scheduleOnce(
            "swap", [this](float) { hideOutShowIn(); }, static_cast<float>(duration_ / 2));
        scheduleOnce(
            "finish", [this](float) { finish(); }, static_cast<float>(duration_));
    }
};

TEST_F(DirectorTest, SceneNamesComeFromTheirFirstLayer) {
    EXPECT_EQ(sceneWith(make<TitleLayer>())->className(), "TitleLayer");
    auto* t = make<HalfSwap>();
    // No layer was added to the transition, and it answers with its own class.
    EXPECT_EQ(t->className(), "HalfSwap");
}

TEST_F(DirectorTest, ReplacementTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> seen;
    Director::shared().setSceneObserver([&](Scene* s) { seen.push_back(s->className()); });
    Scene* next = sceneWith(make<NextLayer>());
    int timerFrames = 0;
    // Scheduled while the scene is off stage, so the timer waits there and shows exactly when the
    // scene starts being stepped.
    next->schedule(
        "t", [&](float) { ++timerFrames; }, 0.0f);
    Director::shared().replaceScene(next);
    // The call only records the request; the old scene stays in place until the step is over.
    EXPECT_EQ(Director::shared().getRunningScene(), scene);
    step();
    EXPECT_EQ(Director::shared().getRunningScene(), next);
    EXPECT_EQ(seen, std::vector<std::string>{"NextLayer"});
    EXPECT_EQ(timerFrames, 0);  // first stepped in the next frame
    step();
    EXPECT_EQ(timerFrames, 1);
}

// The first request wins: b is dropped, not queued behind a. The log check looks for the word
// "ignored", so the director's message has to keep it.
TEST_F(DirectorTest, SecondReplacementWhilePendingIsIgnoredAndLogged) {
    Scene* a = sceneWith(make<TitleLayer>());
    Scene* b = sceneWith(make<NextLayer>());
    Director::shared().replaceScene(a);
    Director::shared().replaceScene(b);
    step();
    EXPECT_EQ(Director::shared().getRunningScene(), a);
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("ignored"), std::string::npos);
}

TEST_F(DirectorTest, TransitionRunsBothScenesSwapsAndFinishes) {
    struct Counting : Layer {
        int frames = 0;
        int touches = 0;
        void onEnter() override {
            Layer::onEnter();
            schedule(
                "count", [this](float) { ++frames; }, 0.0f);
        }
        void touchesBegan(const TouchSet&) override { ++touches; }
    };
    auto* oldLayer = make<Counting>();
    RefPtr<Counting> keepOld(oldLayer);  // the outgoing scene is freed when the transition ends
    oldLayer->setTouchEnabled(true);
    // The scene is already running, so this layer enters at once and counts the coming frame too,
    // one more than the incoming layer will.
    scene->addChild(oldLayer);
    auto* newLayer = make<Counting>();
    newLayer->setTouchEnabled(true);
    Scene* incoming = sceneWith(newLayer);

    auto* t = make<HalfSwap>();
    t->initWithDuration(1.0, incoming);
    Director::shared().replaceScene(t);
    step();  // the transition becomes the running scene
    EXPECT_TRUE(Director::shared().isTransitionRunning());
    EXPECT_FALSE(incoming->isVisible());

    // Touches are dropped while a transition runs; the check further down expects that neither
    // layer received this one.
    Director::shared().queueTouch(TouchPhase::Began, 1, {5, 5});
    Director::shared().replaceScene(sceneWith(make<TitleLayer>()));  // ignored: a transition runs
    // The transition's timers started with it at the end of frame 1.
    step(29);
    EXPECT_FALSE(incoming->isVisible());
    step();
    EXPECT_EQ(oldLayer->touches + newLayer->touches, 0);
    EXPECT_TRUE(incoming->isVisible());  // swapped at half time, frame 31
    EXPECT_FALSE(scene->isVisible());
    // Brings the transition's timers to 59 frames, one short of the finish.
    step(29);
    EXPECT_TRUE(Director::shared().isTransitionRunning());
    step();
    EXPECT_EQ(Director::shared().getRunningScene(), incoming);
    // Both scenes ran during the transition; the outgoing one then stopped.
    EXPECT_EQ(newLayer->frames, 60);
    // Frame 1, before the transition took over, plus its 60 frames.
    EXPECT_EQ(oldLayer->frames, 61);
    step(5);
    EXPECT_EQ(oldLayer->frames, 61);
    EXPECT_EQ(newLayer->frames, 65);
}

TEST_F(DirectorTest, NoFramesWhileAnimationIsStopped) {
    int frames = 0;
    Node* n = Node::create();
    scene->addChild(n);
    n->schedule(
        "t", [&](float) { ++frames; }, 0.0f);
    // Steps made while stopped are not saved up: after the restart one step gives one timer call,
    // not eleven.
    Director::shared().stopAnimation();
    step(10);
    EXPECT_EQ(frames, 0);
    Director::shared().startAnimation();
    step(1);
    EXPECT_EQ(frames, 1);
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheFrameEnds) {
    struct Tracked : Node {
        bool* alive;
        explicit Tracked(bool* a) : alive(a) { *alive = true; }
        ~Tracked() override { *alive = false; }
    };
    bool alive = false;
    // Nothing retains this object, so only the pool holds it and the end of the frame destroys it.
    make<Tracked>(&alive);
    EXPECT_TRUE(alive);
    step();
    EXPECT_FALSE(alive);

    Tracked* kept = make<Tracked>(&alive);
    // The parent's reference carries the object past the draining of the pool.
    scene->addChild(kept);
    step();
    EXPECT_TRUE(alive);
    // By now the parent held the last reference, so the object is destroyed inside this call and
    // kept must not be used again.
    kept->removeFromParent();
    EXPECT_FALSE(alive);
}

}  // namespace
