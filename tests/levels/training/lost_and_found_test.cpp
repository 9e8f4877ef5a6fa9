// The lost-and-found game: picking, the lid box, dragging and the drop test,
// the visitors and the game's departures from the timed frame.
#include <gtest/gtest.h>

#include "tests/levels/training/lost_fixture.h"

namespace {

using namespace lost_test;
using timed_test::Stage;

TEST(LostVisitors, Debug) {
    Stage s("ph7_lost_and_found", {0, 0, 0});
    auto* g = s.game<ph7_lost_and_found>();
    s.stepTo(kStartLevel + 5);
    EXPECT_EQ(g->visitor_character, 1);
    ASSERT_NE(g->front_view[1], nullptr);
    s.stepTo(kFirstCloud + 5);
    EXPECT_EQ(g->visit_count, 1);
    EXPECT_NEAR(g->front_view[1]->getPositionX(), 295, 0.5);
}

}  // namespace
