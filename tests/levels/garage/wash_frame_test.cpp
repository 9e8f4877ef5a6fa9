// The wash's frame: the opening voices and the early tap that cuts them, the
// arrival's timeline, which icon answers in which stage, the praise clips and
// the exit with its end sequence.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/random.h"
#include "tests/levels/garage/wash_fixture.h"

namespace wash_test {
namespace {

// Each row taps the shutter at another point of the opening: before the first voice at 1 s, during
// it, in the silence before the second at 3.72 s, during the second, and after both. The 3.0 row
// therefore has one voice started but nothing to cut.
TEST(WashOpening, VoicesPlayUntilTheShutterTapCutsThem) {
    const struct {
        double tapAt;
        int voicesStarted;
        bool cut;  // a voice was playing at the tap
    } cases[] = {{0.5, 0, false}, {2.0, 1, true}, {3.0, 1, false}, {4.0, 2, true}, {6.0, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapAt);
        WashRun w;
        // Each down, move or up takes a frame of its own, so stopping one frame short puts the
        // finger-down exactly on framesIn(tapAt). The tap ends with the lift one frame later,
        // hence the minus one that recovers the frame of the touch.
        w.h.session().runUntil(framesIn(c.tapAt) - 1);
        w.h.tap(kTapTargetHome.x, kTapTargetHome.y);
        const uint64_t tapped = w.h.frame() - 1;
        // Long enough for a voice that the tap failed to cancel to show up: after the tap at 0.5 s
        // the run still passes 3.72 s.
        w.h.stepSeconds(5);
        const auto first = w.effectFrames(sound::Wash);
        const auto second = w.effectFrames(sound::OpenShutter);
        EXPECT_EQ(static_cast<int>(first.size() + second.size()), c.voicesStarted);
        if (!first.empty()) {
            EXPECT_EQ(first[0], framesIn(1));
        }
        // 3.72 s is 223.2 frames, and the voice starts in frame 224; rounding to the nearest frame
        // would expect it one too early.
        if (!second.empty()) {
            // The first frame at or after 3.72 s.
            EXPECT_EQ(second[0], static_cast<uint64_t>(std::ceil((1 + 1.72 + 1) * 60)));
        }
        bool stoppedAtTap = false;
        for (const auto& e : w.h.eventsOf("effect-stop")) stoppedAtTap = stoppedAtTap || e.frame == tapped;
        EXPECT_EQ(stoppedAtTap, c.cut);
        // The whole list is compared, so a second shutter sound within the five seconds fails too.
        // The closing one comes 9.1 s after the tap, outside this window.
        EXPECT_EQ(w.effectFrames(sound::Shutter), std::vector<uint64_t>{tapped});
    }
}

TEST(WashArrival, TheTruckDrivesInTheShutterClosesAndTheShowerComesDown) {
    WashRun w;
    const uint64_t t = w.arrive(2.5);
    ph3_wash_view* level = w.level();
    // Past the last cue at 12.8 s, so the lists below also prove that no cue repeats.
    w.h.session().runUntil(t + framesIn(16));
    EXPECT_EQ(w.effectFrames(sound::Tap), std::vector<uint64_t>{t});
    EXPECT_EQ(w.effectFrames(sound::Shutter), (std::vector<uint64_t>{t, t + framesIn(9.1)}));
    EXPECT_EQ(w.effectFrames(sound::TruckComes), std::vector<uint64_t>{t + framesIn(3)});
    EXPECT_EQ(w.effectFrames(sound::Dirty), std::vector<uint64_t>{t + framesIn(10)});
    EXPECT_EQ(w.effectFrames(sound::CleanProperly), std::vector<uint64_t>{t + framesIn(12.8)});
    EXPECT_EQ(level->truckLayer()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(level->sprite(Part::Shutter)->getPosition(), kShutterClosed);
    EXPECT_EQ(level->sprite(Part::Shower)->getPosition(), kShowerDown);
    EXPECT_TRUE(level->sprite(Part::ShowerHand)->isVisible());
    EXPECT_EQ(level->sprite(Part::TapTarget)->getPosition(), kParked);

    // The parked target takes no second tap.
    w.h.tap(kTapTargetHome.x, kTapTargetHome.y);
    EXPECT_EQ(w.effectFrames(sound::Tap).size(), 1u);
}

TEST(WashArrival, TheTruckArrivesAtEightSecondsAndTheShowerTwoSecondsLater) {
    WashRun w;
    w.h.session().runUntil(framesIn(1));
    w.h.tap(kTapTargetHome.x, kTapTargetHome.y);
    const uint64_t t = w.h.frame() - 1;
    ph3_wash_view* level = w.level();
    // Checking one frame before and then on the frame itself pins the arrival to a single frame; a
    // truck that came early would fail the first check.
    w.h.session().runUntil(t + framesIn(8) - 1);
    EXPECT_NE(level->truckLayer()->getPosition(), eng::Vec2(0, 0));
    w.h.session().runUntil(t + framesIn(8));
    EXPECT_EQ(level->truckLayer()->getPosition(), eng::Vec2(0, 0));
    w.h.session().runUntil(t + framesIn(10.2) - 1);
    EXPECT_FALSE(level->sprite(Part::ShowerHand)->isVisible());
    w.h.session().runUntil(t + framesIn(10.2));
    EXPECT_TRUE(level->sprite(Part::ShowerHand)->isVisible());
}

// A tool icon answers only in its own stage; a touch on it then plays the tap.
TEST(WashIcons, EachIconAnswersOnlyInItsStage) {
    const int stages[] = {stage::Shower,    stage::TyreCleaner,      stage::Soap,  stage::Hose,
                          stage::UnderWash, stage::UnderWashRunning, stage::Dryer, stage::Shiner,
                          stage::Polishing, stage::AwaitExit};
    for (int s : stages) {
        for (int tool = 0; tool < ToolCount; ++tool) {
            SCOPED_TRACE("stage " + std::to_string(s) + ", tool " + std::to_string(tool));
            // A fresh level for each pair, because an answered touch changes the state, as when
            // the under-wash icon moves the stage on.
            WashRun w;
            w.level()->WashStage = s;
            const eng::Vec2 at = kTools[tool].at;
            // The finger stays down: lifting it would put a carried tool back before its icon is
            // looked at.
            w.h.down(0, at.x, at.y);
            const bool answered = !w.effectFrames(sound::Tap).empty();
            EXPECT_EQ(answered, s == kTools[tool].stage);
            // Only the four tools named here leave their icon when picked up. The other icons stay
            // visible even when they answer, and an unanswered icon stays visible in all the
            // listed stages.
            EXPECT_EQ(w.level()->icon(static_cast<Tool>(tool))->isVisible(),
                      !(answered && (tool == TyreCleaner || tool == Soap || tool == Hose || tool == Dryer)));
        }
    }
}

TEST(WashPraise, NineClipsByTheDrawAndAThreeSecondGuard) {
    // Ten draws for nine clips: draw 9 wraps round to clip 0.
    for (uint32_t draw = 0; draw < 10; ++draw) {
        SCOPED_TRACE(draw);
        WashRun w;
        w.level()->stopAllActions();  // no opening voices among the clips
        // The second value is for the praise after the guard. Were the dropped call to draw before
        // checking the guard, it would use this value up and scriptedLeft would be 0.
        eng::Random::shared().script({draw, 0});
        w.level()->correctAppreciationVocal();
        w.h.step();
        w.level()->correctAppreciationVocal();  // inside the guard: dropped, no draw
        EXPECT_EQ(w.effectFiles(), std::vector<std::string>{kPraiseClips[draw % 9]});
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 1u);
        w.h.stepSeconds(kPraiseGuard);
        w.level()->correctAppreciationVocal();
        EXPECT_EQ(w.effectFiles().size(), 2u) << "the guard is over after 3 s";
    }
}

TEST(WashExit, TheExitTapDrivesOutAndStartsTheEndOnce) {
    WashRun w;
    // Stage and target are set by hand to skip the wash itself; the exit needs both, since a
    // parked target cannot be hit at its home.
    w.level()->WashStage = stage::AwaitExit;
    w.level()->sprite(Part::TapTarget)->setPosition(kTapTargetHome);
    w.h.stepSeconds(2.5);
    w.h.tap(kTapTargetHome.x, kTapTargetHome.y);
    const uint64_t t = w.h.frame() - 1;
    w.h.tap(kTapTargetHome.x, kTapTargetHome.y);  // taken no more
    w.h.session().runUntil(t + framesIn(14));
    EXPECT_EQ(w.effectFrames(sound::Tap), std::vector<uint64_t>{t});
    EXPECT_EQ(w.effectFrames(sound::Shutter), (std::vector<uint64_t>{t, t + framesIn(6)}));
    EXPECT_EQ(w.effectFrames(sound::TruckGoes), std::vector<uint64_t>{t + framesIn(1)});
    EXPECT_TRUE(w.effectFrames("particle 2.mp3").empty()) << "the wash celebrates at the polish's end";
    // An rfind limited to position 0 is a starts-with test, and the default "" keeps a setting
    // without a key from throwing. The medal is counted by its prefix, whichever award it is.
    const auto overlays = w.h.eventsWhere([](const fb_test::RecordedEvent& e) {
        return e.type == "setting" && e.fields.value("key", "").rfind("giveAward_", 0) == 0;
    });
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].frame, t + framesIn(6));
    EXPECT_TRUE(w.level()->nextItem()->isVisible());
    EXPECT_EQ(w.level()->nextItem()->numberOfRunningActions(), 1u) << "the next button wobbles from 13.5 s";
    EXPECT_EQ(w.level()->sprite(Part::Shutter)->getPosition(), kShutterClosed);
}

TEST(WashExit, PreviousOpensTheHaulLevel) {
    WashRun w;
    w.h.stepSeconds(0.5);
    w.h.tap(160, 700);
    // The fade to the next scene takes 1.2 s on the way on to the repair level, so 1.3 s leaves a
    // few frames to spare here.
    w.h.stepSeconds(1.3);
    EXPECT_EQ(w.h.sceneName(), "ph8_truckView");
}

}  // namespace
}  // namespace wash_test
