// The hose, the under-wash, the dryer and the shiner: the hose's lowest band,
// its thresholds (counts passed within one event are lost), an end that comes
// mid-visit once, the drops' draws, the dryer's rule and the polish's
// celebration made out of the burst it asked for first.
#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "tests/levels/garage/wash_fixture.h"

namespace wash_test {
namespace {

// A level in the hose stage, the hose in hand, every bubble clean but bubble 5.
struct HoseAtWork {
    // The hose is picked up by a real touch, so its loop and held state are set as in play. Bubble
    // numbers count from 1 and array indices from 0, so bubble 5 sits at kGrimeBubble - 1. With
    // one dirty bubble left, each move over it raises HoseCount by exactly one.
    HoseAtWork() {
        w.level()->WashStage = stage::Hose;
        w.h.down(0, kTools[Hose].at.x, kTools[Hose].at.y);
        level = w.level();
        level->BubbleDirt.fill(0);
        level->BubbleDirt[kGrimeBubble - 1] = kFull;
    }
    // The finger where the hose's collider covers bubble 5 and no other dirty bubble.
    void washBubbleFive() {
        const eng::Vec2 b = kBubbles[kGrimeBubble - 1];
        // The collider hangs below the finger (330 units in the band test), so the finger has to
        // go that far above the bubble to centre the collider on it.
        w.h.move(0, b.x, b.y - kHoseColliderFromFinger.y);
    }
    WashRun w;
    ph3_wash_view* level = nullptr;
};

// At y 249 the head takes the finger's x but keeps its height of 1300, and the collider does not
// move at all, so it reaches no bubble. At 250 the head goes to 800 and the collider to -80.
TEST(WashHose, BelowY250OnlyTheXFollowsAndNothingIsWashed) {
    const struct {
        float y;
        bool washes;
    } cases[] = {{249, false}, {250, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        WashRun w;
        w.level()->WashStage = stage::Hose;
        w.h.down(0, kTools[Hose].at.x, kTools[Hose].at.y);
        w.h.move(0, 600, c.y);
        ph3_wash_view* level = w.level();
        EXPECT_EQ(level->sprite(Part::HoseHead)->getPositionX(), 600);
        EXPECT_EQ(level->sprite(Part::HoseHead)->getPositionY(), c.washes ? c.y + 550 : 1300);
        const eng::Vec2 collider = level->sprite(Part::HoseCollider)->getPosition();
        EXPECT_EQ(collider, c.washes ? eng::Vec2(600, c.y - 330) : eng::Vec2(454, 1300));
    }
}

TEST(WashHose, ThresholdsSetTheDryerLayerPerHitAndTheDropsPerEvent) {
    // The values are set when the count lands on a threshold, not worked out from the count. The
    // 349 row shows it: 350 gives the drops 50, yet the dryer layer stays at 0 because this run
    // never counted through 250. At 3050 both change.
    const struct {
        int before;
        int dryerLayer;  // opacity after one hit
        int drops;
    } cases[] = {{249, 50, 0},   {349, 0, 50},     {1049, 0, 100}, {1549, 100, 0}, {1949, 150, 0},
                 {2049, 0, 150}, {3049, 200, 200}, {3499, 255, 0}, {3889, 0, 255}, {100, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        HoseAtWork at;
        // Setting the count directly stands in for hundreds of moves and leaves every earlier
        // threshold unapplied, so each row sees the effect of one hit alone.
        at.level->HoseCount = c.before;
        at.washBubbleFive();
        EXPECT_EQ(at.level->HoseCount, c.before + 1);
        EXPECT_EQ(at.level->truckPart(TruckPart::DryerLayer)->getOpacity(), c.dryerLayer);
        for (int i = 0; i < kHoseDropCount; ++i) EXPECT_EQ(at.level->hoseDrop(i)->getOpacity(), c.drops);
        EXPECT_FLOAT_EQ(at.level->hoseDrop(0)->getScaleY(), 0) << "still flat";
        EXPECT_EQ(at.level->truckPart(TruckPart::Grime)->getOpacity(), kFull - kBubbleHoseStep)
            << "the grime follows bubble 5";
    }
}

// The drops look at the count once, after all hits of an event. From 348 two hits end on 350 and
// the drops get 50; from 1048 three hits end on 1051, and 1050, though passed, leaves them at 0.
TEST(WashHose, ACountPassedWithinOneEventIsLostForTheDrops) {
    const struct {
        int before;
        int dirty;  // bubbles 5, 6 and 7 lie under the collider
        int after;
        int drops;
    } cases[] = {{348, 2, 350, 50}, {1048, 3, 1051, 0}, {1049, 1, 1050, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        HoseAtWork at;
        at.level->HoseCount = c.before;
        // Bubbles 5, 6 and 7 lie close enough for one collider position to cover them, so the
        // number made dirty is the number of hits in the single move.
        for (int i = 0; i < c.dirty; ++i) at.level->BubbleDirt[kGrimeBubble - 1 + i] = kFull;
        at.washBubbleFive();
        EXPECT_EQ(at.level->HoseCount, c.after);
        EXPECT_EQ(at.level->hoseDrop(0)->getOpacity(), c.drops);
    }
}

TEST(WashHose, TheEndComesMidVisitOnceAndTheDropsStartDripping) {
    HoseAtWork at;
    // The end needs a count above this value, so bubble 5's hit brings it and bubble 6, hit later
    // in the same move, comes after it.
    at.level->HoseCount = kHoseEndAbove;
    at.level->BubbleDirt[kGrimeBubble] = kFull;
    std::vector<uint32_t> draws = {4};  // the praise: "GOOD JOB .mp3"
    for (int i = 0; i < kHoseDropCount; ++i) draws.push_back(static_cast<uint32_t>(i));
    // A spare value that nothing may take: if the end ran a second time, its praise or its waits
    // would use it up and scriptedLeft would no longer be 1.
    draws.push_back(99);
    eng::Random::shared().script(draws);
    at.washBubbleFive();
    ph3_wash_view* level = at.level;
    EXPECT_EQ(level->HoseCount, kHoseEndAbove + 2) << "the visit goes on after the end";
    EXPECT_EQ(level->WashStage, stage::UnderWash);
    // The tool is released although the finger is still down, which is why the later move no
    // longer washes.
    EXPECT_EQ(level->ToolHeld, kNoTool);
    EXPECT_EQ(at.w.effectFrames("GOOD JOB .mp3").size(), 1u);
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 1u) << "one praise, then one wait per drop";
    EXPECT_TRUE(at.w.loopsStillPlaying().empty());
    for (int i = 0; i < kHoseDropCount; ++i) {
        EXPECT_EQ(level->hoseDrop(i)->getOpacity(), kFull);
        EXPECT_EQ(level->hoseDrop(i)->numberOfRunningActions(), 1u);
    }
    // Bubble 6 comes after bubble 5 in the same visit: its hit shows again.
    for (int i = 0; i < kBubbleCount; ++i) {
        // The end clears every bubble, then the rest of the visit writes bubble 6 again. A change
        // that leaves the loop at the end would make this bubble 0 and the count one lower.
        EXPECT_EQ(level->bubble(i)->getOpacity(), i == kGrimeBubble ? kFull - kBubbleHoseStep : 0);
    }
    EXPECT_EQ(level->sprite(Part::HoseHead)->getPosition(), kParked);
    at.w.h.move(0, 600, 700);
    EXPECT_EQ(level->HoseCount, kHoseEndAbove + 2) << "later carrying no longer reaches the hose";
    at.w.h.stepSeconds(kNextToolAfter);
    EXPECT_EQ(level->icon(UnderWash)->getOpacity(), kFull);
    EXPECT_EQ(level->icon(UnderWash)->numberOfRunningActions(), 1u) << "one turn, not two";
}

TEST(WashHose, PuttingTheHoseBackKeepsTheCountAndStopsItsLoop) {
    HoseAtWork at;
    at.washBubbleFive();
    at.w.h.up(0, 300, 300);
    EXPECT_EQ(at.level->HoseCount, 1);
    EXPECT_TRUE(at.w.loopsStillPlaying().empty());
    EXPECT_EQ(at.level->sprite(Part::HoseHead)->getPosition(), eng::Vec2(454, 1300));
    at.w.h.down(0, kTools[Hose].at.x, kTools[Hose].at.y);
    // The first hit took only one step off bubble 5, so it is still dirty and can be counted
    // again: the count goes from 1 to 2 instead of starting over.
    at.washBubbleFive();
    EXPECT_EQ(at.level->HoseCount, 2);
}

// All times run from the tap, not from the sound: the spray starts at 0.7 s and is stopped at 3 s,
// so it is heard for 2.3 s. The sparkle follows at 3.1 s.
TEST(WashUnderWash, OneTapSpraysForThreeSecondsAndASecondTapDoesNothing) {
    WashRun w;
    ph3_wash_view* level = w.level();
    level->WashStage = stage::UnderWash;
    w.h.tap(kTools[UnderWash].at.x, kTools[UnderWash].at.y);
    const uint64_t t = w.h.frame() - 1;
    EXPECT_EQ(level->WashStage, stage::UnderWashRunning);
    w.h.tap(kTools[UnderWash].at.x, kTools[UnderWash].at.y);
    EXPECT_EQ(w.effectFrames(sound::Tap).size(), 1u);
    w.h.session().runUntil(t + framesIn(5));
    EXPECT_EQ(w.effectFrames(sound::Shower), std::vector<uint64_t>{t + framesIn(0.7)});
    EXPECT_EQ(w.effectFrames("dress up sparkle.mp3"), std::vector<uint64_t>{t + framesIn(3.1)});
    EXPECT_EQ(level->WashStage, stage::Dryer);
    EXPECT_NE(w.stopFrameOf(level->ShowerSoundId), 0u);
    EXPECT_EQ(w.stopFrameOf(level->ShowerSoundId), t + framesIn(3));
    for (int i = 0; i < kUnderDropCount; ++i) EXPECT_EQ(level->underDrop(i)->numberOfRunningActions(), 1u);
    EXPECT_TRUE(level->icon(Dryer)->numberOfRunningActions() > 0) << "the dryer's turn 1 s after the drops";
}

TEST(WashDryer, EndsOnlyWhenAllThreeCountsAreReached) {
    // The first row sits exactly on the three limits, 10, 120 and 180, and ends the step. The next
    // three are each one short in a single count while the others are higher, so a surplus in one
    // never makes up for another.
    const struct {
        int layer, hose, under;
        bool ends;
    } cases[] = {
        {10, 120, 180, true}, {9, 150, 200, false}, {51, 119, 200, false}, {51, 150, 179, false}, {0, 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.layer) + " " + std::to_string(c.hose) + " " + std::to_string(c.under));
        WashRun w;
        ph3_wash_view* level = w.level();
        level->WashStage = stage::Dryer;
        w.h.down(0, kTools[Dryer].at.x, kTools[Dryer].at.y);
        EXPECT_EQ(w.loopsStillPlaying().size(), 1u) << "the blower";
        level->DryerLayerHits = c.layer;
        level->HoseDropHits = c.hose;
        level->UnderDropHits = c.under;
        // The rule is checked on a move even when the air hits nothing, so the counts written
        // above are judged unchanged.
        w.h.move(0, 900, 740);  // the air over nothing
        EXPECT_EQ(level->WashStage == stage::Shiner, c.ends);
        EXPECT_EQ(w.loopsStillPlaying().empty(), c.ends);
    }
}

TEST(WashDryer, TheAirTakesFlatDropsNotAndPuttingItBackKeepsTheCounts) {
    WashRun w;
    ph3_wash_view* level = w.level();
    level->WashStage = stage::Dryer;
    w.h.down(0, kTools[Dryer].at.x, kTools[Dryer].at.y);
    const eng::Vec2 f = dryerFingerFor(kUnderDrops[0]);
    w.h.move(0, f.x, f.y);
    EXPECT_EQ(level->UnderDropHits, 0) << "a drop at scale 0 has no box";
    EXPECT_EQ(level->DryerLayerHits, 1) << "drop 1 lies on the wet film";
    // Stands in for the drop's own growth; from here on it has a box the air can hit.
    level->underDrop(0)->setScale(1);
    w.h.move(0, f.x + 1, f.y);
    EXPECT_EQ(level->UnderDropHits, 1);
    EXPECT_EQ(level->UnderDropLeft[0], kFull - kDropStep);
    EXPECT_EQ(level->underDrop(0)->getOpacity(), kFull - kDropStep);
    EXPECT_FALSE(level->sprite(Part::RubHand)->isVisible()) << "a hit hides the rub hand";
    w.h.up(0, f.x, f.y);
    EXPECT_TRUE(w.loopsStillPlaying().empty());
    EXPECT_EQ(level->sprite(Part::Dryer)->getPositionX(), kTools[Dryer].at.x);
    // The icon's jump is running again, so its height is only known to within one jump.
    EXPECT_NEAR(level->sprite(Part::Dryer)->getPositionY(), kTools[Dryer].at.y, kDryerJumpHeight) << "jumping on";
    w.h.down(0, kTools[Dryer].at.x, kTools[Dryer].at.y);
    w.h.move(0, f.x, f.y);
    EXPECT_EQ(level->UnderDropHits, 2);
    // Three moves over the film gave three hits, one before the drop had a box; lifting and
    // picking up again added none.
    EXPECT_EQ(level->DryerLayerHits, 3);
}

TEST(WashShiner, PolishesSeventeenSecondsAndCelebratesAtNineteen) {
    WashRun w;
    ph3_wash_view* level = w.level();
    level->stopAllActions();
    level->WashStage = stage::Shiner;
    w.h.tap(kTools[Shiner].at.x, kTools[Shiner].at.y);
    const uint64_t t = w.h.frame() - 1;
    EXPECT_EQ(level->WashStage, stage::Polishing);
    EXPECT_EQ(level->ToolHeld, kToolInHand);
    // Nothing answers during the polish.
    for (int tool = 0; tool < ToolCount; ++tool) w.h.tap(kTools[tool].at.x, kTools[tool].at.y);
    w.h.tap(kTapTargetHome.x, kTapTargetHome.y);
    EXPECT_EQ(w.effectFrames(sound::Tap).size(), 1u);
    // Stops on the last frame of the polish, so that the single step below must bring the change
    // of stage at exactly 17 s.
    w.h.session().runUntil(t + framesIn(17) - 1);
    EXPECT_EQ(level->WashStage, stage::Polishing);
    w.h.step();
    EXPECT_EQ(level->WashStage, stage::AwaitExit);
    EXPECT_EQ(w.stopFrameOf(level->BrushSoundId), t + framesIn(17));
    EXPECT_EQ(level->sprite(Part::TapTarget)->getPosition(), kTapTargetHome);
    w.h.session().runUntil(t + framesIn(21));
    EXPECT_EQ(w.effectFrames("particle 2.mp3"), std::vector<uint64_t>{t + framesIn(19)});
    EXPECT_TRUE(w.h.eventsWith("effect", "file", "dress up sparkle.mp3").size() == 1u)
        << "the 19 s burst became the celebration; the sparkle is the polish's own at 17 s";
    EXPECT_EQ(fb_test::framesOf(w.h.eventsOf("effects-stop-all")), std::vector<uint64_t>{t + framesIn(19)});
    EXPECT_EQ(level->panelLayer()->getPosition(), kPanelParked);
    w.h.session().runUntil(t + framesIn(kDullFade));
    EXPECT_EQ(level->truckPart(TruckPart::DullLayer)->getOpacity(), 0) << "faded out in 18 s";
}

}  // namespace
}  // namespace wash_test
