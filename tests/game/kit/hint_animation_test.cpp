// Hint layers: the hand's slide and blink and the ring's pulse, frame by frame.
#include "game/kit/hint_animation.h"

#include <cmath>
#include <functional>

#include "tests/game/kit/kit_fixture.h"

namespace kit_test {
namespace {

using eng::Vec2;

// Where a hide call puts a sprite. It differs from the (1000000, 1000000) of a new layer, so a
// test can tell a hidden sprite from one that was not yet used.
const Vec2 kParked{10000, 100000};

// Puts hint layers on the plain level and reads the public hand and ring sprites directly after a
// number of steps.
class HintLayers : public KitStage {
protected:
    // One row per hint class. Both are made through the common base type, so a test can run the
    // same checks on each with its own pulse length.
    struct Kind {
        const char* name;
        std::function<PulsingHintLayer*()> create;
        float pulse;  // seconds per leg of the ring
    };
    static std::vector<Kind> kinds() {
        return {{"HintAnimation", [] { return HintAnimation::create(); }, 0.5f},
                {"HintAnimation1", [] { return HintAnimation1::create(); }, 1.0f}};
    }
    PulsingHintLayer* add(const Kind& kind) {
        PulsingHintLayer* layer = kind.create();
        level->addChild(layer, 50);
        return layer;
    }
    HintAnimation* addHint() {
        HintAnimation* layer = HintAnimation::create();
        level->addChild(layer, 50);
        return layer;
    }
};

// A new layer must show nothing until a hint is asked for: both sprites are far off the stage and
// also clear, though their scale is already 1.
TEST_F(HintLayers, StartWithBothSpritesParkedAndTransparent) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        PulsingHintLayer* hint = add(kind);
        EXPECT_FLOAT_EQ(hint->ringPulseSeconds(), kind.pulse);
        EXPECT_TRUE(hint->isTouchEnabled());
        EXPECT_EQ(hint->hint_angle, 0);
        ASSERT_EQ(hint->getChildrenCount(), 2u);
        for (eng::Sprite* s : {hint->hand_sprite, hint->ring_sprite}) {
            EXPECT_EQ(s->getParent(), hint);
            EXPECT_EQ(s->getPosition(), Vec2(1000000, 1000000));
            EXPECT_EQ(s->getOpacity(), 0);
            EXPECT_FLOAT_EQ(s->getScale(), 1);
        }
        EXPECT_EQ(hint->hand_sprite->getContentSize(), eng::Size(96, 120));
        EXPECT_EQ(hint->ring_sprite->getContentSize(), eng::Size(160, 160));
    }
}

TEST_F(HintLayers, RingAfterAHideStaysClearForTheDelayThenPulses) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        PulsingHintLayer* hint = add(kind);
        eng::Sprite* ring = hint->ring_sprite;
        // 40 frames are past the 0.5 s delay and the fade, so the ring is opaque when it is
        // hidden. The hide has to clear it again, or the next hint would be visible during its
        // delay.
        hint->RoundHint({300, 400}, 0.5f);
        step(40);
        hint->HideRoundHint();
        EXPECT_EQ(ring->getPosition(), kParked);
        EXPECT_EQ(ring->getOpacity(), 0);
        // A pulse left running would keep changing the scale under the next hint.
        EXPECT_EQ(ring->numberOfRunningActions(), 0u);

        hint->RoundHint({200, 150}, 0.2f);
        EXPECT_EQ(ring->getPosition(), Vec2(200, 150));
        EXPECT_EQ(ring->getZOrder(), 100000);
        EXPECT_TRUE(ring->isVisible());
        // The pulse begins from scale 0 with the call itself; it does not wait for the delay,
        // which only holds back the fade.
        EXPECT_FLOAT_EQ(ring->getScale(), 0);
        // Frames in one leg: 30 for the fast ring, 60 for the slow one.
        const int leg = static_cast<int>(std::lround(kind.pulse * 60));
        // Both start values lie outside the range of 0.3 to 0.8, so the first sample after the
        // opening leg replaces them.
        float smallest = 1, largest = 0;
        for (int k = 1; k <= 300; ++k) {
            step();
            SCOPED_TRACE("frame " + std::to_string(k));
            // Clear through the 0.2 s delay, full once the 0.01 s fade is over.
            EXPECT_EQ(ring->getOpacity(), k <= 12 ? 0 : 255);
            const float s = ring->getScale();
            if (k <= leg) {
                // From 0 to 0.3 over the first leg: the pulse owns the scale.
                EXPECT_NEAR(s, 0.3f * k / leg, 1e-4);
            } else {
                EXPECT_GE(s, 0.3f - 1e-4f);
                EXPECT_LE(s, 0.8f + 1e-4f);
                smallest = std::min(smallest, s);
                largest = std::max(largest, s);
            }
        }
        EXPECT_NEAR(largest, 0.8f, 1e-4);
        // The ring rests at 0.3 for only 0.01 s, less than a frame, so a frame can miss the lowest
        // point. The fast ring changes by 1/60, about 0.017, per frame, which the tolerance of
        // 0.02 allows for.
        EXPECT_NEAR(smallest, 0.3f, 0.02f);
    }
}

TEST_F(HintLayers, TheSlowRingTakesTwiceAsLongPerLeg) {
    HintAnimation* fast = addHint();
    HintAnimation1* slow = HintAnimation1::create();
    level->addChild(slow);
    // The same delay for both and for the whole test: the scales below count from the call, so it
    // has no part in them.
    fast->RoundHint({100, 100}, 0.2f);
    slow->RoundHint({100, 100}, 0.2f);
    // Down to 0.3 in one leg, 0.01 s held, up to 0.8 in one leg.
    const struct {
        int frame;
        float fast, slow;
    } samples[] = {
        {30, 0.3f, 0.15f},
        {61, 0.8f, 0.3f + 0.5f * (61 / 60.0f - 1.01f)},
        {121, 0.3f + (121 / 60.0f - 1.53f), 0.8f},
    };
    int at = 0;
    // A full cycle of the fast ring is 0.5 + 0.01 + 0.5 + 0.01 = 1.02 s. At frame 121 it is in its
    // second rise, which began at 1.02 + 0.51 = 1.53 s, so its scale is 0.3 + 2.017 - 1.53 =
    // 0.787.
    for (const auto& s : samples) {
        // The table holds absolute frames, so only the difference is stepped: 30, then 31, then
        // 60.
        step(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(fast->ring_sprite->getScale(), s.fast, 1e-4) << "frame " << s.frame;
        EXPECT_NEAR(slow->ring_sprite->getScale(), s.slow, 1e-4) << "frame " << s.frame;
    }
}

// Asks for the second hint without hiding the first, so the new call has to replace the running
// pulse itself.
TEST_F(HintLayers, ASecondRingHintRestartsThePulseAtTheNewPoint) {
    HintAnimation* hint = addHint();
    eng::Sprite* ring = hint->ring_sprite;
    hint->RoundHint({100, 100}, 0);
    step(45);
    hint->RoundHint({600, 500}, 0.3f);
    EXPECT_EQ(ring->getPosition(), Vec2(600, 500));
    EXPECT_FLOAT_EQ(ring->getScale(), 0);
    // The first hint left the ring opaque: the second starts from there.
    EXPECT_EQ(ring->getOpacity(), 255);
    step(15);
    EXPECT_NEAR(ring->getScale(), 0.3f * 15 / 30, 1e-4);
    EXPECT_EQ(hint->getChildrenCount(), 2u);
    // The new pulse and the new delayed fade. A third action would mean that the old pulse is
    // still running and fighting over the scale.
    EXPECT_EQ(ring->numberOfRunningActions(), 2u);
    // 25 frames after the call are 0.417 s, past the delay and fade of 0.31 s.
    step(10);
    EXPECT_EQ(ring->numberOfRunningActions(), 1u);  // only the pulse is left
}

TEST_F(HintLayers, OneWaySlideTimesAndPlaces) {
    HintAnimation* hint = addHint();
    eng::Sprite* hand = hint->hand_sprite;
    // Delay, start x and y, end x and y, number of passes, seconds per slide. The hand is placed
    // 50 to the right of the given points, so it travels from 150 to 450.
    hint->OneWayHintAnimation(0.5f, 100, 200, 400, 200, 3, 1);
    EXPECT_EQ(hand->getPosition(), Vec2(150, 200));
    EXPECT_EQ(hand->getRotation(), 0);
    // Frame by frame: 30 frames of delay, then three passes of a 60-frame
    // slide and a 12-frame pause hidden at the start point.
    for (int k = 1; k <= 300; ++k) {
        step();
        SCOPED_TRACE("frame " + std::to_string(k));
        // During the delay the hand already stands at the start point, but it is clear.
        if (k < 30) {
            EXPECT_EQ(hand->getOpacity(), 0);
            EXPECT_EQ(hand->getPosition(), Vec2(150, 200));
            continue;
        }
        EXPECT_EQ(hand->getOpacity(), 255);
        // Frame 140 gives f = 110, which is pass 1 and frame 38 within it, so x = 150 + 5 * 38 =
        // 340.
        const int f = k - 30, pass = f / 72, within = f % 72;
        // The last pass ends at frame 30 + 3 * 72 = 246. The hand must then be shown again at the
        // start point and not stay hidden from the last pause.
        if (pass >= 3) {
            EXPECT_TRUE(hand->isVisible());
            EXPECT_EQ(hand->getPosition(), Vec2(150, 200));
        } else if (within < 60) {
            EXPECT_TRUE(hand->isVisible());
            EXPECT_NEAR(hand->getPositionX(), 150 + 5.0f * within, 1e-3);
            EXPECT_FLOAT_EQ(hand->getPositionY(), 200);
        } else {
            EXPECT_FALSE(hand->isVisible());
            EXPECT_EQ(hand->getPosition(), Vec2(150, 200));
        }
    }
    EXPECT_EQ(hand->numberOfRunningActions(), 0u);
}

TEST_F(HintLayers, OneWaySlideWithANegativeCountGoesOnAndOn) {
    HintAnimation* hint = addHint();
    // The angle is set before the call, which turns the hand by it.
    hint->hint_angle = 35;
    hint->OneWayHintAnimation(0, 0, 0, 100, 0, -1, 1);
    EXPECT_FLOAT_EQ(hint->hand_sprite->getRotation(), 35);
    // Sixty whole passes of 72 frames. The slide must still be running after them, and then only
    // the hide ends it.
    step(60 * 72);
    EXPECT_EQ(hint->hand_sprite->numberOfRunningActions(), 1u);
    hint->HideHint();
    EXPECT_EQ(hint->hand_sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(hint->hand_sprite->getPosition(), kParked);
}

TEST_F(HintLayers, BlinkFadesInHoldsFadesOutAndWaits) {
    HintAnimation* hint = addHint();
    eng::Sprite* hand = hint->hand_sprite;
    hint->hint_angle = -20;
    // A slide hides the hand during its pauses, so a blink can find it invisible and has to show
    // it itself.
    hand->setVisible(false);
    hint->BlinkHint({700, 300});
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), Vec2(700, 300));
    EXPECT_FLOAT_EQ(hand->getRotation(), -20);
    // One blink every 1.5 s: 0.5 s in, 0.5 s held, 0.3 s out, 0.2 s clear.
    const struct {
        int frame;
        int opacity;
    } samples[] = {{15, 128}, {30, 255}, {60, 255}, {69, 128}, {78, 0}, {90, 0}, {105, 128}, {120, 255}};
    int at = 0;
    // One cycle is 90 frames. Frame 69 is 9 frames into the 18 frames of fading out, so half of
    // 255; frame 105 is 15 frames into the second cycle and matches frame 15. The tolerance of 1
    // covers the rounding of 127.5.
    for (const auto& s : samples) {
        step(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(hand->getOpacity(), s.opacity, 1) << "frame " << s.frame;
    }
}

// The delay does not hold back the blink. It hides the hand by scale alone, so the hand can appear
// in the middle of a blink.
TEST_F(HintLayers, DelayedBlinkKeepsTheHandAtScaleZeroUntilTheDelayEnds) {
    HintAnimation* hint = addHint();
    eng::Sprite* hand = hint->hand_sprite;
    hint->BlinkHint({400, 400}, 1.0f);
    EXPECT_FLOAT_EQ(hand->getScale(), 0);
    step(30);
    EXPECT_EQ(hand->getOpacity(), 255);  // the blink runs from the start
    EXPECT_FLOAT_EQ(hand->getScale(), 0);
    // Frame 59, the last one of the 1 s delay; the scale jumps to 1 in the next.
    step(29);
    EXPECT_FLOAT_EQ(hand->getScale(), 0);
    step();
    EXPECT_FLOAT_EQ(hand->getScale(), 1);
    EXPECT_EQ(hand->getPosition(), Vec2(400, 400));
}

// Each hide may touch only its own sprite: first the ring is hidden under a blinking hand, then
// the hand beside a pulsing ring.
TEST_F(HintLayers, HandAndRingAreIndependent) {
    HintAnimation* hint = addHint();
    hint->BlinkHint({10, 10});
    hint->RoundHint({20, 20}, 0);
    step(10);
    hint->HideRoundHint();
    EXPECT_EQ(hint->hand_sprite->numberOfRunningActions(), 1u);
    EXPECT_EQ(hint->hand_sprite->getPosition(), Vec2(10, 10));
    hint->RoundHint({30, 30}, 0);
    hint->HideHint();
    EXPECT_EQ(hint->hand_sprite->getPosition(), kParked);
    EXPECT_EQ(hint->hand_sprite->getOpacity(), 0);
    // No step has run since the last RoundHint, so its pulse and its fade are both still there.
    EXPECT_EQ(hint->ring_sprite->numberOfRunningActions(), 2u);
    EXPECT_EQ(hint->ring_sprite->getPosition(), Vec2(30, 30));
}

// A level layer that counts its touches, under hint and particle layers.
class CountingLevel : public eng::Layer {
public:
    // Counts calls, not touch points, so one tap should add one to each counter.
    void touchesBegan(const eng::TouchSet&) override { ++began; }
    void touchesEnded(const eng::TouchSet&) override { ++ended; }
    int began = 0, ended = 0;
};

TEST(HintLayerTouches, TouchesGoThroughToTheLevelBelow) {
    fb_test::Harness h;
    CountingLevel* levelLayer = nullptr;
    // The scene is built inside the harness's call, and levelLayer is captured by reference so
    // that the test can read the counters afterwards.
    ASSERT_TRUE(h.enterScene([&] {
        eng::Scene* scene = eng::Scene::create();
        levelLayer = eng::make<CountingLevel>();
        levelLayer->setTouchEnabled(true);
        scene->addChild(levelLayer);
        HintAnimation* hint = HintAnimation::create();
        levelLayer->addChild(hint, 1000);
        hint->BlinkHint({512, 384});
        hint->RoundHint({512, 384}, 0);
        return scene;
    }));
    // After 30 frames the hand is opaque and the ring has grown to 0.3, both right at the tapped
    // point, so the tap really falls on visible hint sprites.
    h.step(30);
    h.tap(512, 384);
    // Exactly one: the hint layer above has touches enabled too, and it must neither swallow the
    // tap nor cause it to be delivered twice.
    EXPECT_EQ(levelLayer->began, 1);
    EXPECT_EQ(levelLayer->ended, 1);
}

}  // namespace
}  // namespace kit_test
