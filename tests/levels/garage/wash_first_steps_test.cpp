// The overhead shower, the tyre cleaner and the soap: the finger's lowest band,
// counters kept across put-backs, one tyre per event, the rate limits of the
// dirt particle and the two rubbing sounds, the dip and the soap's draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/random.h"
#include "engine/media/particles.h"
#include "tests/levels/garage/wash_fixture.h"

namespace wash_test {
namespace {

// Counts the level's direct children that pass both tests: the z-order leaves out particle systems
// drawn at other depths, and the cast leaves out other nodes at the same depth.
int dirtParticles(ph3_wash_view* level) {
    int n = 0;
    for (eng::Node* child : level->getChildren()) {
        if (child->getZOrder() == kDirtParticleZ && dynamic_cast<eng::ParticleSystem*>(child)) ++n;
    }
    return n;
}

TEST(WashShower, BelowY194OnlyTheXFollowsAndNothingIsCleaned) {
    const struct {
        float y;
        bool follows;
    } cases[] = {{193, false}, {194, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        WashRun w;
        w.arrive();
        ph3_wash_view* level = w.level();
        w.h.down(0, kShowerDown.x, kShowerDown.y);
        const eng::Vec2 onSpot = showerFingerFor(kSpots[0]);
        w.h.move(0, onSpot.x, onSpot.y);
        const int afterOne = level->SpotDirt[0];
        // One move over the spot takes off exactly one step. The value is kept so that the next
        // move can be shown to take off nothing.
        EXPECT_EQ(afterOne, kFull - kSpotStep);
        // The collider stays over spot 1 when only x follows: still no hit.
        w.h.move(0, onSpot.x + 3, c.y);
        const eng::Vec2 shower = level->sprite(Part::Shower)->getPosition();
        EXPECT_EQ(shower.x, onSpot.x + 3);
        // At y 193 the shower keeps the height of the previous move while its x still goes 3 to
        // the right; at 194 both coordinates follow the finger.
        EXPECT_EQ(shower.y, c.follows ? c.y + kShowerFromFinger.y : onSpot.y + kShowerFromFinger.y);
        EXPECT_EQ(level->SpotDirt[0], afterOne);
    }
}

TEST(WashShower, LettingGoKeepsTheSpotsAndTheHintsComeBackOnlyForDirtyOnes) {
    WashRun w;
    w.arrive();
    ph3_wash_view* level = w.level();
    w.h.down(0, kShowerDown.x, kShowerDown.y);
    // The limit of 100 moves lies above the 84 hits needed, so the hold ends on the dirt value and
    // not on the limit.
    w.holdUntil(
        0, showerFingerFor(kSpots[0]), [&] { return level->SpotDirt[0] <= kSpotDoneAtMost; }, 100);
    EXPECT_EQ(level->SpotDirt[0], kSpotDoneAtMost) << "84 hits reach 3";
    w.h.step();
    EXPECT_EQ(w.effectFrames("dress up sparkle.mp3").size(), 1u) << "the first burst at 3";
    w.h.up(0, 600, 600);
    EXPECT_FALSE(w.loopsStillPlaying().size()) << "the release stops the shower's loop";
    const eng::Vec2 letGo = level->sprite(Part::Shower)->getPosition();
    w.h.step(30);
    EXPECT_EQ(level->sprite(Part::Shower)->getPosition(), letGo) << "it hangs where it was let go";

    // The shower hangs at the finger plus kShowerFromFinger, so taking the offset off again puts
    // the finger where it would have been while holding it.
    w.h.down(0, letGo.x, letGo.y - kShowerFromFinger.y);
    EXPECT_EQ(level->ShowerState, kShowerHeld);
    w.h.stepSeconds(0.5);
    // The far-off point is where the ring stays while it is not shown. Spot 2 is still dirty, so
    // its ring has come back to the spot.
    EXPECT_EQ(level->hint(1)->ring_sprite->getPosition(), eng::Vec2(10000, 100000)) << "spot 1 is done: no ring";
    EXPECT_EQ(level->hint(2)->ring_sprite->getPosition(), kSpots[1]);
    EXPECT_EQ(level->SpotDirt[0], kSpotDoneAtMost);
    w.h.move(0, showerFingerFor(kSpots[0]).x, showerFingerFor(kSpots[0]).y);
    EXPECT_EQ(level->SpotDirt[0], 0) << "one last hit to 0";
    // A hit on a spot already at 0 must leave it there: the count does not go below zero.
    w.h.move(0, showerFingerFor(kSpots[0]).x + 1, showerFingerFor(kSpots[0]).y);
    EXPECT_EQ(level->SpotDirt[0], 0);
}

TEST(WashShower, TheEndSendsTheShowerUpAndBringsThePanel) {
    WashRun w;
    w.arrive();
    w.shower();
    ph3_wash_view* level = w.level();
    EXPECT_EQ(level->WashStage, stage::TyreCleaner);
    EXPECT_EQ(level->ShowerState, kShowerDone);
    EXPECT_FALSE(level->isTouchEnabled());
    w.h.stepSeconds(1.5);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_FLOAT_EQ(level->sprite(Part::Shower)->getScaleX(), 0);
    // At scale 0 the shower has no inverse: a touch on its place grabs nothing.
    const eng::Vec2 gone = level->sprite(Part::Shower)->getPosition();
    w.h.down(1, gone.x, 700);
    EXPECT_EQ(level->ShowerState, kShowerDone);
    w.h.up(1, gone.x, 700);
    // With the 1.5 s above, about four seconds have passed since the finger lifted, and the panel
    // must be at rest at the origin.
    w.h.stepSeconds(2.5);
    EXPECT_EQ(level->panelLayer()->getPosition(), eng::Vec2(0, 0));
    w.h.stepSeconds(0.8);
    EXPECT_TRUE(level->sprite(Part::ToolHand)->isVisible()) << "first_tool 2.3 s after the panel";
}

TEST(WashTyres, OneTyrePerEventTheLeftFirst) {
    WashRun w;
    w.playThrough(stage::Shower);
    w.waitForStage(stage::TyreCleaner);
    ph3_wash_view* level = w.level();
    // Moves the right tyre's dirt onto the left one's place, so that the cleaner covers both at
    // once. Three moves then take 3 from the left and nothing from the right, which shows that an
    // event stops at the first tyre it hits.
    level->truckPart(TruckPart::RightDirt)->setPosition(kTyreDirtAt[0]);
    w.h.down(0, kTools[TyreCleaner].at.x, kTools[TyreCleaner].at.y);
    w.hold(0, tyreFingerFor(kTyreDirtAt[0]), 3);
    EXPECT_EQ(level->TyreDirt[0], kFull - 3);
    EXPECT_EQ(level->TyreDirt[1], kFull);
}

TEST(WashTyres, ParticlesAndScrubbingSoundsAreRateLimited) {
    WashRun w;
    w.playThrough(stage::Shower);
    w.waitForStage(stage::TyreCleaner);
    ph3_wash_view* level = w.level();
    w.h.down(0, kTools[TyreCleaner].at.x, kTools[TyreCleaner].at.y);
    const eng::Vec2 f = tyreFingerFor(kTyreDirtAt[0]);
    w.h.move(0, f.x, f.y);
    const uint64_t first = w.h.frame();
    // Three seconds are 180 moves, one per frame. Particles 1.4 s apart fit in at 0, 1.4 and 2.8
    // s; a fourth would come at 4.2 s.
    w.hold(0, f, static_cast<int>(framesIn(3)));
    const auto scrubs = w.effectFrames(sound::Scrubber);
    // An assert, because the lines below read scrubs[0] and the loop would check nothing with a
    // single sound in the list.
    ASSERT_GE(scrubs.size(), 2u);
    EXPECT_EQ(scrubs[0], first);
    // 0.35 s is 21 frames and the next sound comes one frame after that, so the gap is 22 frames
    // as long as the finger keeps moving on the tyre.
    for (size_t i = 1; i < scrubs.size(); ++i) EXPECT_EQ(scrubs[i] - scrubs[i - 1], framesIn(0.35) + 1);
    EXPECT_EQ(dirtParticles(level), 3) << "at 0, 1.4 and 2.8 s";
    // Put back and picked up again: the tyre keeps its dirt.
    const int left = level->TyreDirt[0];
    w.h.up(0, f.x, f.y);
    EXPECT_EQ(level->ToolHeld, kNoTool);
    EXPECT_TRUE(level->icon(TyreCleaner)->isVisible());
    w.h.down(0, kTools[TyreCleaner].at.x, kTools[TyreCleaner].at.y);
    EXPECT_EQ(level->TyreDirt[0], left);
}

TEST(WashSoap, TheBucketAndRubbingNeedTheSoapDippedFirst) {
    WashRun w;
    w.playThrough(stage::TyreCleaner);
    w.waitForStage(stage::Soap);
    ph3_wash_view* level = w.level();
    w.h.tap(114, 180);  // the bucket's place before the soap is picked up
    EXPECT_TRUE(w.effectFrames(sound::SoapSoak).empty());
    // Carried without a dip, the soap whitens nothing.
    w.h.down(0, kTools[Soap].at.x, kTools[Soap].at.y);
    EXPECT_EQ(level->ToolHeld, kToolInHand);
    const eng::Vec2 f = rubFingerFor(kBubbles[0]);
    w.h.move(0, f.x, f.y);
    EXPECT_EQ(level->SoapedCount, 0);
    // The dip: touch off for its 2.2 s, then the soap waits to be tapped.
    w.h.move(0, 114, 80);
    const uint64_t dipped = w.h.frame();
    EXPECT_EQ(w.effectFrames(sound::SoapSoak), std::vector<uint64_t>{dipped});
    EXPECT_EQ(level->ToolHeld, kSoapDipping);
    EXPECT_FALSE(level->isTouchEnabled());
    w.h.up(0, 114, 80);
    // 2.2 s are 132 frames: touch is still off at frame 131 after the dip and returns on the next
    // step. The finger was lifted meanwhile, so a new touch is needed to take the soap.
    w.h.session().runUntil(dipped + framesIn(2.2) - 1);
    EXPECT_FALSE(level->isTouchEnabled());
    w.h.step();
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->SoapReady, 1);
    EXPECT_EQ(level->sprite(Part::Soap)->getPosition(), kSoapDipPath[1]);

    // Put back after the dip: the icon and the soap in hand answer the same touch.
    w.h.down(0, kSoapDipPath[1].x, kSoapDipPath[1].y);
    w.h.up(0, 300, 300);
    EXPECT_EQ(level->sprite(Part::Soap)->getPosition(), kTools[Soap].at);
    w.h.down(0, kTools[Soap].at.x, kTools[Soap].at.y);
    const uint64_t both = w.h.frame();
    const auto taps = w.effectFrames(sound::Tap);
    EXPECT_EQ(std::count(taps.begin(), taps.end(), both), 2) << "icon and soap in hand, one touch";
    EXPECT_FALSE(level->sprite(Part::BucketBody)->isVisible()) << "shown and hidden in the same touch";
    EXPECT_TRUE(level->sprite(Part::RubHand)->isVisible());
    w.h.move(0, f.x, f.y);
    EXPECT_EQ(level->SoapedCount, 1);
}

TEST(WashSoap, EachWhiteningDrawsThreeValuesPerBubbleAndABubbleCountsOnce) {
    WashRun w;
    w.playThrough(stage::TyreCleaner);
    w.soapDip();
    ph3_wash_view* level = w.level();
    w.h.down(0, kSoapDipPath[1].x, kSoapDipPath[1].y);
    // One value more than the 3 * 78 = 234 expected, so that a draw too many would show as 0 left
    // instead of 1. The script is set after the finger is down, so only the move's draws are
    // counted.
    std::vector<uint32_t> draws(3 * kBubbleCount + 1, 7u);
    eng::Random::shared().script(draws);
    const eng::Vec2 f = rubFingerFor(kBubbles[0]);
    w.h.move(0, f.x, f.y);
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 1u) << "r, u and v for each of the 78 bubbles";
    EXPECT_EQ(level->bubble(0)->getOpacity(), kFull);
    // Whitening one bubble starts an action on all 78, including those not yet rubbed.
    for (int i = 0; i < kBubbleCount; ++i) EXPECT_EQ(level->bubble(i)->numberOfRunningActions(), 1u);
    w.h.move(0, f.x + 1, f.y);
    EXPECT_EQ(level->SoapedCount, 1) << "a white bubble takes no more rubbing";
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 1u);
    EXPECT_EQ(level->bubble(0)->numberOfRunningActions(), 1u);
    // The soap-rub sound at most once per 1.2 s.
    w.h.move(0, rubFingerFor(kBubbles[1]).x, rubFingerFor(kBubbles[1]).y);
    EXPECT_EQ(w.effectFrames(sound::SoapRub).size(), 1u);
    w.h.stepSeconds(1.2);
    w.h.move(0, rubFingerFor(kBubbles[2]).x, rubFingerFor(kBubbles[2]).y);
    EXPECT_EQ(w.effectFrames(sound::SoapRub).size(), 2u);
}

TEST(WashSoap, TheSoapStepEndsWithAllBubblesPulsingSeventyEightTimes) {
    WashRun w;
    w.playThrough(stage::Soap);
    ph3_wash_view* level = w.level();
    EXPECT_EQ(level->WashStage, stage::Hose);
    EXPECT_EQ(level->SoapedCount, kBubbleCount);
    for (int i = 0; i < kBubbleCount; ++i) {
        // Each of the 78 whitenings adds one action to every bubble and none has ended by now, so
        // each bubble carries 78 at once. A bubble counted twice, or a pulse replaced by the next,
        // would change this number.
        EXPECT_EQ(level->bubble(i)->numberOfRunningActions(), static_cast<unsigned>(kBubbleCount));
    }
    EXPECT_EQ(level->icon(Soap)->getOpacity(), kDimmed);
    EXPECT_EQ(level->ToolHeld, kNoTool);
}

}  // namespace
}  // namespace wash_test
