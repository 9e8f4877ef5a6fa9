// The iris between scenes: its picture closes in half the duration, the scenes
// swap in that frame, and the new scene runs once the full duration is over,
// counted on the transition's own timers.
#include "game/kit/gx_transition_round_fade.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/director/director.h"
#include "engine/nodes/sprite.h"
#include "tests/game/kit/kit_fixture.h"

namespace kit_test {
namespace {

// The class name is what marks the incoming scene in the event log; sceneFrame searches for it.
class KitNextLevel : public eng::Layer {};

// Builds a fresh scene on each call, because every transition in these tests needs an incoming
// scene that has not been on stage yet.
eng::Scene* nextScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::make<KitNextLevel>());
    return scene;
}

// Runs one transition at a time through start, which also records the two scenes it joins. A test
// may call start repeatedly; the scene that came in last is then the outgoing one of the next run.
class IrisTransition : public KitStage {
protected:
    // Hands the transition to the director between frames; it goes on stage
    // at the end of the next frame, which is returned.
    uint64_t start(GxTransitionRoundFade* transition) {
        // The parameter hides the member of the same name, hence this->.
        this->transition = transition;
        incoming = transition->incoming();
        // Must be read before the step below, after which the harness reports the transition as
        // the current scene.
        outgoing = h.scene();
        eng::Director::shared().replaceScene(transition);
        step();
        EXPECT_EQ(h.scene(), transition);
        return frame();
    }
    // Looks the picture up by tag on each call and keeps no pointer, so it gives null once the
    // picture has been removed.
    eng::Sprite* iris() const {
        return dynamic_cast<eng::Sprite*>(transition->getChildByTag(GxTransitionRoundFade::kIrisTag));
    }
    // Gives the first matching event, or 0 if there is none. Tests that run several transitions
    // clear the events in between, or they would find the frame of an earlier run.
    uint64_t sceneFrame(const std::string& name) const {
        for (const auto& e : h.eventsOf("scene")) {
            if (e.fields.value("name", "") == name) return e.frame;
        }
        return 0;
    }

    // Counted references, because the tests still ask these objects for their state after the
    // director has moved on to another scene.
    eng::RefPtr<GxTransitionRoundFade> transition;
    eng::RefPtr<eng::Scene> incoming, outgoing;
};

// Checks each frame of the transition, so a swap or an end that is one frame early or late fails
// with its frame number.
TEST_F(IrisTransition, ClosesSwapsAndOpensOnTheFrameOfEachHalf) {
    struct Case {
        const char* name;
        float seconds;
        bool withColour;
    };
    // The durations the scenes use: buttons, back keys, the timed games' buttons.
    const Case cases[] = {{"buttons", 1.2f, true}, {"back key", 1.5f, false}, {"timed games", 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clearEvents();
        auto* made = c.withColour ? GxTransitionRoundFade::create(c.seconds, nextScene(), {150, 250, 94})
                                  : GxTransitionRoundFade::create(c.seconds, nextScene());
        const uint64_t begin = start(made);
        // Frames in one half: 36 for 1.2 s, 45 for 1.5 s and 30 for 1.0 s. Rounding is needed
        // because 1.2f is not exactly 1.2.
        const int half = static_cast<int>(std::lround(c.seconds * 30));
        // The transition is a scene itself and is logged under its own class name when it goes on
        // stage.
        EXPECT_EQ(sceneFrame("GxTransitionRoundFade"), begin);
        ASSERT_NE(iris(), nullptr);
        EXPECT_EQ(iris()->getZOrder(), 2);
        EXPECT_EQ(iris()->getPosition(), eng::Vec2(512, 384));
        EXPECT_FLOAT_EQ(iris()->getScale(), 17);
        EXPECT_FALSE(incoming->isVisible());
        EXPECT_TRUE(incoming->isRunning());  // on stage, hidden

        for (int k = 1; k <= 2 * half; ++k) {
            step();
            SCOPED_TRACE("frame " + std::to_string(k) + " of the transition");
            // Linear from 17 to 1 and back. With half = 36 the scale is 9 at frame 18, 1 at frame
            // 36 and 9 again at frame 54. The float factor comes first, so the division is not a
            // whole-number one.
            const float expected = k <= half ? 17.0f - 16.0f * k / half : 1.0f + 16.0f * (k - half) / half;
            // In the last frame the transition has already given way to the new scene, so the
            // picture is only checked before that.
            if (k < 2 * half) {
                ASSERT_NE(iris(), nullptr);
                EXPECT_NEAR(iris()->getScale(), expected, 1e-3);
                EXPECT_NEAR(iris()->getScaleY(), expected, 1e-3);
                // The old scene hides in the same frame in which the new one shows, so there is no
                // frame with both and none without either.
                EXPECT_EQ(outgoing->isVisible(), k < half);
            }
            EXPECT_EQ(incoming->isVisible(), k >= half);
            // The new scene is visible from half time, but it becomes the director's scene only in
            // the very last frame.
            EXPECT_EQ(h.scene() == incoming.get(), k == 2 * half);
        }
        EXPECT_EQ(sceneFrame("KitNextLevel"), begin + 2 * static_cast<uint64_t>(half));
        // The picture leaves with the transition.
        EXPECT_EQ(iris(), nullptr);
        EXPECT_FALSE(outgoing->isRunning());
        EXPECT_TRUE(incoming->isRunning());
    }
}

// Neither transition is run here. The colour is kept with alpha 0 whatever was asked for, and it
// must not alter the length.
TEST_F(IrisTransition, ColourIsStoredWithAlphaZeroAndChangesNothingElse) {
    auto* coloured = GxTransitionRoundFade::create(1.2f, nextScene(), {150, 250, 94});
    auto* plain = GxTransitionRoundFade::create(1.2f, nextScene());
    EXPECT_EQ(coloured->color(), (eng::Color4B{150, 250, 94, 0}));
    EXPECT_EQ(plain->color(), (eng::Color4B{0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(coloured->duration(), plain->duration());
    // The tag is written as an unsigned bit pattern but stored as an int: 4208917214 - 4294967296
    // = -86050082.
    EXPECT_EQ(GxTransitionRoundFade::kIrisTag, static_cast<int>(0xfadefadeu));
    EXPECT_EQ(GxTransitionRoundFade::kIrisTag, -86050082);
}

// The swap and the end hang on the transition's own timers. If they were tied to the picture's
// actions, stopping or removing the picture would leave the game stuck between two scenes.
TEST_F(IrisTransition, SwapAndEndDoNotDependOnThePicture) {
    struct Case {
        const char* name;
        void (*spoil)(eng::Sprite* iris);
    };
    const Case cases[] = {
        {"picture's actions stopped", [](eng::Sprite* s) { s->stopAllActions(); }},
        {"picture removed", [](eng::Sprite* s) { s->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clearEvents();
        const uint64_t begin = start(GxTransitionRoundFade::create(1.2f, nextScene()));
        // Ten frames in, the picture is still closing; half time is at frame 36 and the end at
        // frame 72.
        step(10);
        ASSERT_NE(iris(), nullptr);
        c.spoil(iris());
        // 10 + 25 = 35, the last frame before the swap.
        step(25);
        EXPECT_FALSE(incoming->isVisible());
        step();
        EXPECT_TRUE(incoming->isVisible());
        EXPECT_FALSE(outgoing->isVisible());
        // 36 + 35 = 71, the last frame in which the transition is still the current scene.
        step(35);
        EXPECT_EQ(h.scene(), transition.get());
        step();
        EXPECT_EQ(h.scene(), incoming.get());
        EXPECT_EQ(sceneFrame("KitNextLevel"), begin + 72);
    }
}

// Here start ends with the transition on stage and the new scene hidden. The single step after it
// must bring both the swap and the end, in that order, for NaN as well as for zero.
TEST_F(IrisTransition, ZeroOrBrokenDurationSwapsAndEndsInTheNextFrame) {
    const float durations[] = {0.0f, -3.0f, std::nanf("")};
    for (float d : durations) {
        SCOPED_TRACE(d);
        h.clearEvents();
        start(GxTransitionRoundFade::create(d, nextScene()));
        EXPECT_FALSE(incoming->isVisible());
        step();
        EXPECT_EQ(h.scene(), incoming.get());
        EXPECT_TRUE(incoming->isVisible());
    }
}

// Creating still gives an object, so callers do not get null; the failure shows in the result of
// initWithDuration and in the log.
TEST_F(IrisTransition, WithoutAnIncomingSceneTheSetUpFailsWithALogLine) {
    auto* broken = GxTransitionRoundFade::create(1.2f, nullptr);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->initWithDuration(1.2f, nullptr));
    EXPECT_TRUE(loggedSomething("no incoming scene"));
}

// Uses a harness of its own, because the asset folder is a session option and must be filled
// before the session starts.
TEST(IrisTransitionPicture, UnreadablePictureStillSwapsAtHalfTimeAndEndsOnTime) {
    // A picture that is not a PNG gives the engine's stand-in; the timing is the same.
    fb::SessionOptions options;
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    std::string dir = ::testing::TempDir() + "kit-iris-assets-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    { std::ofstream(dir + "/GxTransitionRoundFade.png") << "not a picture"; }
    options.assetsDir = dir;
    fb_test::Harness h(options);
    ASSERT_TRUE(h.enterScene([] { return nextScene(); }));
    // Held here because the scene is still examined after the transition that brought it in has
    // ended.
    eng::RefPtr<eng::Scene> next = nextScene();
    eng::Director::shared().replaceScene(GxTransitionRoundFade::create(1.2f, next.get()));
    // The transition goes on stage in this step, so the 72 frames of 1.2 s are counted from its
    // end.
    h.step();
    const uint64_t begin = h.frame();
    h.step(35);
    EXPECT_FALSE(next->isVisible());
    h.step();
    EXPECT_TRUE(next->isVisible());
    h.step(36);
    EXPECT_EQ(h.scene(), next.get());
    EXPECT_EQ(h.frame(), begin + 72);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kit_test
