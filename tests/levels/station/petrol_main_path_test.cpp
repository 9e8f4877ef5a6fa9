// The petrol level from the arrival to the medal.
#include <gtest/gtest.h>

#include "tests/levels/station/petrol_fixture.h"

namespace petrol_test {
namespace {

TEST(PetrolMainPath, OpensPoursReturnsTheCapAndEnds) {
    PetrolStage s;
    s.playFirst(5);
    Ph3_PetrolFilling* level = s.level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->FuelStep, petrol::kDone);
    std::printf("%s\n", s.digits().c_str());
    for (const auto& f : s.effectFiles()) std::printf("%s\n", f.c_str());
    // The truck leaves 1 s after the door-close tap, the medal comes 8 s after that and the
    // buttons return at 16 s. That is 17 s in all, so after 18 s next can be tapped.
    s.h.stepSeconds(18);
    EXPECT_NE(level->medalOverlay(), nullptr);
    s.h.tap(kNext.x, kNext.y);
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "ph11_jungleView");
}

}  // namespace
}  // namespace petrol_test
