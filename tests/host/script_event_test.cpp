/*
 * Checks how scripted times and events are turned into frame ticks, at 60 to the second.
 * tickForTime places an event on a tick, ticksIn measures a length, and expandEvent splits one
 * event into parts, each with an offset in ticks from the event's start.
 */
#include <gtest/gtest.h>

#include "host/session/script_event.h"

namespace {

using fb::ScriptEvent;
using fb::ScriptOp;

TEST(ScriptTicks, EventsGoToTheNearestTickButNeverTheLaunch) {
    struct Case {
        double seconds;
        uint64_t tick;
    };
    // Times round to the nearest tick: 1.0083 s is 60.498 ticks and gives 60, 1.0084 s is 60.504
    // and gives 61. Results below 1 are raised to 1, also for a negative time.
    const Case cases[] = {{0, 1},       {0.001, 1},   {1.0 / 60, 1}, {0.5, 30},         {1, 60},
                          {1.0083, 60}, {1.0084, 61}, {2.5, 150},    {100.0 / 60, 100}, {-3, 1}};
    for (const Case& c : cases) EXPECT_EQ(fb::tickForTime(c.seconds), c.tick) << c.seconds;
    // A length has no such lower limit: zero seconds are zero ticks.
    EXPECT_EQ(fb::ticksIn(0), 0u);
    EXPECT_EQ(fb::ticksIn(2.5), 150u);
}

TEST(ScriptTicks, TapIsDownThenUpOneFrameLater) {
    auto parts = fb::expandEvent(ScriptEvent::tap(5, 6));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].offset, 0u);
    EXPECT_EQ(parts[0].event.op, ScriptOp::Down);
    EXPECT_EQ(parts[1].offset, 1u);
    EXPECT_EQ(parts[1].event.op, ScriptOp::Up);
    for (const auto& p : parts) {
        EXPECT_EQ(p.event.x, 5.0f);
        EXPECT_EQ(p.event.y, 6.0f);
        EXPECT_EQ(p.event.id, 0);
    }
}

TEST(ScriptTicks, DragMovesEveryFrameAndLiftsWhereItEnds) {
    struct Case {
        double seconds;
        size_t moves;
    };
    // A drag of 0.001 s rounds to no ticks at all but still gets one move, so the finger reaches
    // its end point before it lifts.
    const Case cases[] = {{0.5, 30}, {0.1, 6}, {0, 1}, {0.001, 1}};
    for (const Case& c : cases) {
        auto parts = fb::expandEvent(ScriptEvent::drag(0, 100, 60, 40, c.seconds));
        ASSERT_EQ(parts.size(), c.moves + 2) << c.seconds;
        EXPECT_EQ(parts.front().event.op, ScriptOp::Down);
        EXPECT_EQ(parts.front().offset, 0u);
        EXPECT_EQ(parts.front().event.x, 0.0f);
        EXPECT_EQ(parts.front().event.y, 100.0f);
        for (size_t k = 1; k <= c.moves; ++k) {
            const auto& m = parts[k];
            EXPECT_EQ(m.event.op, ScriptOp::Move);
            EXPECT_EQ(m.offset, k);
            // Move k lies k/moves of the way along: with 30 moves, number 15 is at 30,70.
            double f = static_cast<double>(k) / static_cast<double>(c.moves);
            EXPECT_NEAR(m.event.x, 60 * f, 1e-4);
            EXPECT_NEAR(m.event.y, 100 - 60 * f, 1e-4);
        }
        EXPECT_EQ(parts[c.moves].event.x, 60.0f);
        EXPECT_EQ(parts[c.moves].event.y, 40.0f);
        EXPECT_EQ(parts.back().event.op, ScriptOp::Up);
        // The up shares the offset of the last move and comes after it in the list.
        EXPECT_EQ(parts.back().offset, c.moves);
        EXPECT_EQ(parts.back().event.x, 60.0f);
        EXPECT_EQ(parts.back().event.y, 40.0f);
    }
}

TEST(ScriptTicks, OtherEventsStayAsTheyAre) {
    auto parts = fb::expandEvent(ScriptEvent::withText(ScriptOp::Banner, "42", 3));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].offset, 0u);
    EXPECT_EQ(parts[0].event.op, ScriptOp::Banner);
    EXPECT_EQ(parts[0].event.text, "42");
}

}  // namespace
