// The truck repair played from the towel to the radiator cap with real touches:
// every tool in order, the celebration 3 s after the cap with the closing voice
// heard whole, one medal and the way on to the burning building.
#include <gtest/gtest.h>

#include "game/kit/level_globals.h"
#include "tests/levels/garage/repair_fixture.h"

namespace repair_test {
namespace {

TEST(RepairPlay, FromTheTowelToTheBuildingLevel) {
    RepairRun r;
    EXPECT_EQ(which_level, 10);
    Ph10_TruckRepairing* level = r.level();
    r.towel();
    ASSERT_EQ(level->topIcon(1)->getOpacity(), mark::Usable) << "the towel unlocks the inside tools";
    EXPECT_EQ(level->Darkening[0], 153);
    r.insideView();
    ASSERT_EQ(level->topIcon(2)->getOpacity(), mark::Usable) << "the weld unlocks the brush";
    EXPECT_EQ(level->PlacedCount, 50);
    r.brushAndScratch();
    ASSERT_EQ(level->topIcon(4)->getOpacity(), mark::Usable);
    r.pump();
    ASSERT_EQ(level->Strokes, 3);
    r.bulb();
    ASSERT_TRUE(level->LightOn);
    EXPECT_EQ(level->newBulbSprite()->getOpacity(), mark::BulbClosed);
    r.bonnetAndXRay();
    ASSERT_EQ(level->engineIcon(1)->getOpacity(), mark::Usable) << "the wires unlock the engine towel";
    r.engineCleaning();
    ASSERT_EQ(level->capSprite()->getOpacity(), mark::CapReady);
    EXPECT_TRUE(r.loopsStillPlaying().empty());
    const uint64_t closed = r.radiator();
    ASSERT_EQ(level->capSprite()->getOpacity(), mark::CapBack);
    r.h.session().runUntil(closed + framesIn(16));
    EXPECT_EQ(r.effectFrames("particle 2.mp3"), std::vector<uint64_t>{closed + framesIn(3) + 1});
    const auto voice = r.effectFrames(sound::VeryWellDone);
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_GT(voice[0], r.effectFrames("particle 2.mp3")[0]) << "after the celebration's stop-all";
    for (const auto& e : r.h.eventsOf("effects-stop-all")) EXPECT_LE(e.frame, voice[0]);
    int medals = 0;
    for (const auto& e : r.h.eventsOf("setting")) {
        if (e.fields.value("key", "").rfind("giveAward_", 0) == 0 && e.frame > closed) ++medals;
    }
    EXPECT_EQ(medals, 1);
    EXPECT_TRUE(level->nextItem()->isVisible());
    r.h.tap(980, 700);
    const uint64_t pressed = r.h.frame();
    r.h.stepSeconds(1.5);
    EXPECT_EQ(fb_test::framesOf(r.h.eventsWith("scene", "name", "ph9_buildingView")),
              std::vector<uint64_t>{pressed + framesIn(1.2)});
}

}  // namespace
}  // namespace repair_test
