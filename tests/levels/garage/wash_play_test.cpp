// The truck wash played from the shutter to the next level with real touches:
// each step's sounds at their frames, the loops stopped by their ids, the
// celebration 19 s after the shiner tap, the medal and the way on.
#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "game/kit/level_globals.h"
#include "tests/levels/garage/wash_fixture.h"

namespace wash_test {
namespace {

TEST(WashPlay, FromTheShutterToTheRepairLevel) {
    WashRun w;
    EXPECT_EQ(which_level, 3);
    w.playThrough(stage::Dryer);
    ph3_wash_view* level = w.level();
    ASSERT_EQ(level->WashStage, stage::Shiner);
    EXPECT_TRUE(w.loopsStillPlaying().empty()) << "every loop stopped by its id";
    EXPECT_EQ(w.effectFrames(sound::Shower).size(), 3u) << "shower, hose and the under-wash's one-shot";

    const uint64_t shined = w.shine();
    EXPECT_EQ(level->WashStage, stage::Polishing);
    w.h.session().runUntil(shined + framesIn(kPolishFor));
    EXPECT_EQ(level->WashStage, stage::AwaitExit);
    EXPECT_EQ(w.effectFrames(sound::Sparkle).back(), shined + framesIn(kPolishFor));
    w.h.session().runUntil(shined + framesIn(26));
    EXPECT_EQ(w.effectFrames("particle 2.mp3"), std::vector<uint64_t>{shined + framesIn(19)});
    EXPECT_EQ(w.effectFrames(sound::VeryWellDone), std::vector<uint64_t>{shined + framesIn(19.1)});
    EXPECT_EQ(w.effectFrames(sound::Clean), std::vector<uint64_t>{shined + framesIn(20.7)});
    EXPECT_EQ(w.effectFrames(sound::TimeToGo), std::vector<uint64_t>{shined + framesIn(25.2)});
    EXPECT_TRUE(w.loopsStillPlaying().empty());

    w.h.tap(kTapTargetHome.x, kTapTargetHome.y);
    const uint64_t exitAt = w.h.frame() - 1;
    EXPECT_EQ(level->WashStage, stage::Leaving);
    w.h.session().runUntil(exitAt + framesIn(14));
    EXPECT_EQ(w.effectFrames(sound::TruckGoes), std::vector<uint64_t>{exitAt + framesIn(1)});
    EXPECT_EQ(w.effectFrames("particle 2.mp3").size(), 1u) << "no celebration at the exit tap";
    int medals = 0;
    for (const auto& e : w.h.eventsOf("setting")) {
        if (e.fields.value("key", "").rfind("giveAward_", 0) == 0 && e.frame > exitAt) ++medals;
    }
    EXPECT_EQ(medals, 1);
    EXPECT_EQ(level->truckLayer()->getPosition(), kTruckOut);

    w.h.tap(970, 700);
    const uint64_t nextAt = w.h.frame();  // the item fires as the finger lifts
    w.h.stepSeconds(1.5);
    const auto names = w.h.sceneNames();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[names.size() - 2], "GxTransitionRoundFade");
    EXPECT_EQ(names.back(), "Ph10_TruckRepairing");
    EXPECT_EQ(fb_test::framesOf(w.h.eventsWith("scene", "name", "Ph10_TruckRepairing")),
              std::vector<uint64_t>{nextAt + framesIn(1.2)});
}

}  // namespace
}  // namespace wash_test
