// The water level from the yard to the medal: the source tap, the twelve
// steps with their sounds in order, the iris back, the drive-off and the end.
#include <gtest/gtest.h>

#include "tests/levels/station/water_fixture.h"

namespace water_test {
namespace {

TEST(WaterMainPath, PlaysAllTwelveStepsToTheMedalAndNextOpensThePetrolLevel) {
    WaterStage s;
    s.playThrough(12);
    ph2_waterfilling* level = s.level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->water_meter->getOpacity(), 255);
    for (const auto& f : s.effectFiles()) std::printf("%s\n", f.c_str());
    s.h.stepSeconds(19);
    EXPECT_TRUE(level->levelEnded());
    EXPECT_NE(level->medalOverlay(), nullptr);
    s.h.tap(kNext.x, kNext.y);
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "Ph3_PetrolFilling");
}

}  // namespace
}  // namespace water_test
