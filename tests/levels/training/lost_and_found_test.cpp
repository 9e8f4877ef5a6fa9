// The lost-and-found game: picking, the lid box, dragging and the drop test,
// the visitors and the game's departures from the timed frame.
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "game/bridge/host_bridge.h"
#include "tests/levels/training/lost_fixture.h"

namespace {

using namespace lost_test;
using timed_test::Stage;

// Character 1 comes first and wants tool `wanted`.
std::vector<uint32_t> firstVisit(int wanted) { return {0, static_cast<uint32_t>(wanted - 1)}; }

// Typed shorthand for the level that the stage is running. The tests use the pointer while their
// Stage is alive.
ph7_lost_and_found* game(const Stage& s) { return s.game<ph7_lost_and_found>(); }

// --- picking ------------------------------------------------------------------------------

TEST(LostPicking, FirstToolInNumberOrderWinsWhateverIsDrawnOnTop) {
    // Where two tools overlap, the lower number is expected even when the other is drawn above it:
    // at (863, 656) tool 7 lies on top, but 6 is picked. A 0 stands for no pick and also selects
    // the checks in the else branch.
    const struct {
        const char* what;
        eng::Vec2 at;
        int picked;  // 0: none
    } rows[] = {
        {"tool 7 lies over tool 6", {863, 656}, 6}, {"tool 12 over tool 15", {564, 524}, 12},
        {"tool 20 over tool 21", {560, 380}, 20},   {"a tool alone", homeOf(22), 22},
        {"an empty spot", {300, 600}, 0},           {"box 4 takes no touch and has no tool under it", {716, 57}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new stage is built for each row, because a pick changes the tool's picture, its
        // z-order and the drag state.
        Stage s("ph7_lost_and_found", {}, "", true);
        s.stepTo(kStartTouch + 1);
        // The finger goes down and stays down, so the checks see the tool while it is held.
        s.downAt(row.at);
        auto* g = game(s);
        EXPECT_EQ(g->dragging, row.picked != 0);
        if (row.picked) {
            EXPECT_EQ(g->picked_tool, row.picked);
            EXPECT_EQ(g->tools[row.picked]->getZOrder(), lost::kHeldZ);
            EXPECT_EQ(g->tools[row.picked]->getTexture()->name(), lost::handPicture(row.picked));
            EXPECT_FLOAT_EQ(g->tools[row.picked]->getContentSize().width, 64) << "the new picture's size";
            EXPECT_EQ(s.count("tap button.mp3"), 1u);
        } else {
            EXPECT_EQ(s.count("tap button.mp3"), 0u);
        }
        // This runs for all rows, so box 4 must keep its tag even when it is touched itself.
        EXPECT_EQ(g->boxes[4]->getTag(), lost::kBox4Tag);
    }
}

TEST(LostPicking, NothingBeforeTouchComesOnAt6Seconds) {
    Stage s("ph7_lost_and_found", {}, "", true);
    // The tap begins two frames early so that it still falls in the time when touch is off.
    s.stepTo(kStartTouch - 2);
    s.tapAt(homeOf(22));
    EXPECT_FALSE(game(s)->dragging);
    s.stepTo(kStartTouch + 1);
    s.downAt(homeOf(22));
    EXPECT_TRUE(game(s)->dragging) << "tools can be picked before the first visitor";
}

TEST(LostLid, HopsForTwoSecondsAndLetsTool16BeTakenWhileUp) {
    Stage s("ph7_lost_and_found", {}, "", true);
    s.stepTo(kStartTouch + 1);
    auto* g = game(s);
    // The box at index 3 is the lid that covers tool 16.
    eng::Sprite* lid = g->boxes[3];
    s.tapAt({950, 300});
    EXPECT_EQ(lid->getTag(), lost::kLidUpTag);
    EXPECT_EQ(s.count("tap button.mp3"), 1u);
    EXPECT_FALSE(g->dragging) << "the tap on the lid ends there";
    s.stepTo(s.h.frame() + 30);
    // The lid rests at y 278 and is 100 higher while up. The tolerance of about 5 leaves room for
    // the hops.
    EXPECT_NEAR(lid->getPositionY(), 378, 5.01) << "up, hopping in place";
    // This table starts at index 0, so entry 15 is tool 16, whereas the tools array is indexed by
    // the tool's own number.
    s.downAt(lost::kToolHomes[15].home);  // tool 16, under the lid's place
    EXPECT_EQ(g->picked_tool, 16);
    s.upAt(lost::kToolHomes[15].home);
    // The lid comes down after its two seconds, whether or not a tool was taken from under it. The
    // extra 0.1 s lets the movement finish.
    s.stepTo(s.h.frame() + at(2.1));
    EXPECT_EQ(lid->getTag(), lost::kLidTag);
    EXPECT_NEAR(lid->getPositionY(), 278, 0.5);
    s.tapAt({950, 300});
    EXPECT_EQ(lid->getTag(), lost::kLidUpTag) << "down again, it hops again";
}

// --- dropping -----------------------------------------------------------------------------

TEST(LostDrop, ReleasedElsewhereGoesHomeWithoutAVoice) {
    Stage s("ph7_lost_and_found", firstVisit(5), "", true);
    s.stepTo(kStartTouch + 1);
    auto* g = game(s);
    s.downAt(homeOf(22));
    // The tool is over the place where a drop would count, so a waiting visitor is the one thing
    // missing.
    s.moveTo(kOnCloud);  // no visitor waits yet: not dropped
    EXPECT_TRUE(g->dragging);
    EXPECT_FALSE(g->nextItem()->isVisible()) << "hidden during the drag";
    s.upAt(kOnCloud);
    EXPECT_FALSE(g->dragging);
    EXPECT_TRUE(g->nextItem()->isVisible());
    EXPECT_EQ(s.count("objects put.mp3"), 1u);
    EXPECT_FALSE(g->isTouchEnabled());
    const uint64_t released = s.h.frame();
    // The 0.6 s are 36 frames. The checks at 35 and 37 stand on both sides of that, so touch may
    // not return early or late.
    s.stepTo(released + 35);
    EXPECT_FALSE(g->isTouchEnabled());
    s.stepTo(released + 37);
    EXPECT_TRUE(g->isTouchEnabled()) << "touch back 0.6 s later";
    EXPECT_EQ(g->tools[22]->getPosition(), homeOf(22));
    EXPECT_EQ(g->tools[22]->getZOrder(), 5);
    EXPECT_EQ(g->tools[22]->getTexture()->name(), lost::roomPicture(22));
    // The total is checked so that a yes or no voice, or any other sound, would be noticed.
    EXPECT_EQ(s.h.eventsOf("effect").size(), 4u) << "voice, countdown, pick, put: nothing else";
}

TEST(LostDrop, WrongToolBouncesHomeWithANo) {
    Stage s("ph7_lost_and_found", firstVisit(5), "", true);
    // The cloud is fully grown 13 frames after it starts, so at 15 a visitor is waiting and can be
    // served.
    s.stepTo(kFirstCloud + 15);
    auto* g = game(s);
    ASSERT_TRUE(g->visitor_waiting);
    ASSERT_EQ(g->wanted_tool, 5);
    s.downAt(homeOf(22));
    // The script is replaced just before the drop, so that its single draw chooses the voice; 2
    // gives this one.
    eng::Random::shared().script({2});
    s.moveTo(kOnCloud);
    // A wrong drop ends the drag during the move itself, without waiting for the finger to lift.
    EXPECT_FALSE(g->dragging);
    EXPECT_EQ(s.count("objects put.mp3"), 1u);
    EXPECT_EQ(s.count("NO.mp3"), 1u);
    EXPECT_TRUE(g->visitor_waiting) << "the visitor keeps waiting";
    s.stepTo(s.h.frame() + 31);
    EXPECT_EQ(g->tools[22]->getPosition(), homeOf(22));
}

TEST(LostDrop, RightToolIsHandedOverAndTheVisitorServed) {
    Stage s("ph7_lost_and_found", firstVisit(22), "", true);
    s.stepTo(kFirstCloud + 15);
    auto* g = game(s);
    s.downAt(homeOf(22));
    // Draw 3 picks the praise expected below.
    eng::Random::shared().script({3});
    s.moveTo(kOnCloud);
    // The frame of the drop is kept, because the handover's sounds are all timed from it.
    const uint64_t d = s.h.frame();
    EXPECT_FALSE(g->visitor_waiting);
    EXPECT_EQ(s.effectFrames("GOOD JOB .mp3"), std::vector<uint64_t>{d});
    // Sounds are recorded with their frames, so they can be checked together after the whole
    // handover has played.
    s.stepTo(d + at(2.5));
    // The sparkle comes 30 frames, half a second, after the drop, and the pop 72 frames, 1.2 s,
    // after it.
    EXPECT_EQ(s.effectFrames("dress up sparkle.mp3"), std::vector<uint64_t>{d + 30});
    EXPECT_EQ(s.effectFrames("pop up.mp3"), std::vector<uint64_t>{d + 72});
    // Four claps 0.31 s apart with a 0.1 s gap before the last, from the frame after the drop.
    EXPECT_EQ(s.effectFrames("clap.mp3"), (std::vector<uint64_t>{d + 1, d + 19, d + 38, d + 62}));
    EXPECT_FLOAT_EQ(g->tools[22]->getScaleX(), 0);
    EXPECT_TRUE(g->tools[22]->getBoundingBox().empty()) << "a handed-over tool cannot be picked again";
    EXPECT_FLOAT_EQ(g->thinking_cloud->getScaleX(), 0);
    EXPECT_NEAR(g->icons[1]->getPositionX(), 620, 0.5);
    // By now visitor_character is that of the next visitor, whose view must be away from the
    // counter.
    s.stepTo(d + at(4.1));
    EXPECT_NE(g->front_view[g->visitor_character]->getPosition(), lost::kCounter) << "the next visitor walks in";
}

TEST(LostDrop, FallbackRectangleCountsWhenThePixelsMiss) {
    Stage s("ph7_lost_and_found", firstVisit(22), "", true);
    s.stepTo(kFirstCloud + 15);
    auto* g = game(s);
    s.downAt(homeOf(22));
    // Held at (290, 430): its box meets the cloud only in the cloud's clear corner.
    s.moveTo({290, 350});
    EXPECT_FALSE(g->visitor_waiting) << "dropped through the fallback rectangle";
}

TEST(LostDrop, NoPixelsAndNoFallbackMeansNoDrop) {
    Stage s("ph7_lost_and_found", firstVisit(22), "", true);
    s.stepTo(kFirstCloud + 15);
    auto* g = game(s);
    s.downAt(homeOf(22));
    // A held tool hangs 80 units above the finger, so 420 becomes 500.
    s.moveTo({600, 420});  // held at (600, 500): beside the cloud
    EXPECT_TRUE(g->dragging);
    EXPECT_TRUE(g->visitor_waiting);
}

// --- visitors -----------------------------------------------------------------------------

TEST(LostVisitors, AGameNeverAsksForTheSameToolTwice) {
    Stage s("ph7_lost_and_found", {}, "", true);
    auto* g = game(s);
    // The first call takes 4 and returns tool 5. The second draws 4 again and then 36, passes over
    // both, and takes 9 for tool 10.
    eng::Random::shared().script({4, 4, 36, 9});
    EXPECT_EQ(g->getRandom(), 5);
    EXPECT_EQ(g->getRandom(), 10);
    EXPECT_EQ(g->drawn_tools, (std::vector<int>{5, 10}));
    // Nothing left in the script proves that the two passed-over draws were really made.
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u);
}

TEST(LostVisitors, ArrivalTimesAndTheCloud) {
    Stage s("ph7_lost_and_found", firstVisit(5), "", true);
    auto* g = game(s);
    s.stepTo(kStartLevel + 1);
    // This view did not have to exist before the level started, so it is checked before the lines
    // below use it.
    ASSERT_NE(g->front_view[1], nullptr);
    EXPECT_EQ(g->front_view[1]->getZOrder(), lost::kDoorZ);
    s.stepTo(kStartLevel + 31);
    EXPECT_EQ(g->front_view[1]->getZOrder(), lost::kInsideZ) << "in front of the room after 0.5 s";
    s.stepTo(kFirstCloud);
    EXPECT_EQ(s.effectFrames("THINKING BUBBLE.mp3"), std::vector<uint64_t>{kFirstCloud});
    EXPECT_EQ(g->visit_count, 1);
    // The walking animation has given way to the standing one by the frame the cloud appears.
    EXPECT_EQ(g->front_view[1]->currentAnimation(1), "idle");
    // Thirteen frames are enough for the cloud to grow to full size, with the wanted tool's
    // picture in it.
    s.stepTo(kFirstCloud + 13);
    EXPECT_FLOAT_EQ(g->thinking_cloud->getScaleX(), 1);
    EXPECT_TRUE(g->bubble_tool->isVisible());
    EXPECT_EQ(g->bubble_tool->getTexture()->name(), lost::cloudPicture(5));
}

TEST(LostVisitors, TurnsTowardTheTouch) {
    // Height is looked at first: at y 300 or lower the visitor looks down, whatever the x. Above
    // that, x below 380 is left and from 380 on is right. The rows at (379, 301), (380, 600) and
    // (100, 300) sit on these borders.
    const struct {
        eng::Vec2 at;
        const char* turn;
    } rows[] = {{{300, 500}, "left_idle_happy"},
                {{379, 301}, "left_idle_happy"},
                {{380, 600}, "right_idle_happy"},
                {{700, 200}, "down_idle_happy"},
                {{100, 300}, "down_idle_happy"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.turn);
        Stage s("ph7_lost_and_found", firstVisit(5), "", true);
        s.stepTo(kFirstCloud + 15);
        s.downAt(row.at);
        EXPECT_EQ(game(s)->front_view[1]->currentAnimation(1), row.turn);
    }
}

TEST(LostVisitors, IdleVariationsEvery4SecondsOnlyWithoutAFinger) {
    Stage s("ph7_lost_and_found", {0, 4, 1}, "", true);  // character 1, tool 5, then a right turn
    auto* g = game(s);
    // The first variation is due 4 s after the cloud. It uses the third draw, 1, which is the turn
    // to the right.
    s.stepTo(kFirstCloud + at(4) + 1);
    EXPECT_EQ(g->front_view[1]->currentAnimation(1), "right_idle_happy");
    EXPECT_EQ(g->front_view[1]->queuedAnimations(1), 1u) << "then the standing pose, once";
    s.downAt({300, 600});
    eng::Random::shared().script({2});
    // Five seconds are longer than the 4 s between variations, so one would have used up the draw
    // if a held finger did not prevent it.
    s.stepTo(s.h.frame() + at(5));
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 1u) << "no variation while the finger is down";
    s.upAt({300, 600});
    const uint64_t lifted = s.h.frame();
    // The 4 s are counted anew from the lift. One frame before they are over, the draw is still
    // there, and one frame after, it has been used.
    s.stepTo(lifted + at(4) - 1);
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 1u);
    s.stepTo(lifted + at(4) + 1);
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u);
    EXPECT_EQ(g->front_view[1]->currentAnimation(1), "down_idle_happy");
}

// --- the clock and the end ---------------------------------------------------------------------

TEST(LostClock, TicksEvery1Point5SecondsAndWarnsOnTheLastNine) {
    Stage s("ph7_lost_and_found", firstVisit(5), "", true);
    auto* g = game(s);
    // The clock starts from 7 s, so its first tick is at 8.5 s.
    s.stepTo(at(8.5) - 1);
    EXPECT_EQ(g->clock_value, 60);
    s.stepTo(at(8.5));
    EXPECT_EQ(g->clock_value, 59);
    EXPECT_EQ(s.count("tap button.mp3"), 0u) << "no tick sound";
    // The rows pick out the borders: a pulse at the tens and again from 8 down, yellow from 9
    // down, and the warning sound from 8 down to 0, which makes nine. The values must fall from
    // row to row, since time runs forward.
    const struct {
        int value;
        bool pulse, yellow, warning;
    } rows[] = {{50, true, false, false}, {45, false, false, false}, {10, true, false, false},
                {9, false, true, false},  {8, true, true, true},     {1, true, true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        // A tick takes 90 frames, 1.5 s. The value 50 is reached 90 * 10 = 900 frames after 7 s,
        // that is at 22 s.
        const uint64_t tick = at(7) + static_cast<uint64_t>(90 * (60 - row.value));
        // Six frames after the tick the pulse is under way, so the scale can be told from the
        // resting one.
        s.stepTo(tick + 6);
        ASSERT_EQ(g->clock_value, row.value);
        EXPECT_EQ(g->clock_sprite->getScaleX() > 1.05f, row.pulse);
        EXPECT_FLOAT_EQ(g->clock_sprite->getRotation(), 0) << "no shake";
        EXPECT_EQ((g->clock_label->getColor() == eng::Color3B{255, 255, 0}), row.yellow);
        const auto warnings = s.effectFrames("Time clock.mp3");
        // The last warning must fall on this very tick; one left from an earlier tick does not
        // count.
        EXPECT_EQ(!warnings.empty() && warnings.back() == tick, row.warning);
    }
}

TEST(LostClock, FailsAt97SecondsStoringAFirstResultOf60) {
    Stage s("ph7_lost_and_found", firstVisit(5), "", true);
    auto* g = game(s);
    // Sixty ticks of 1.5 s after 7 s end at 97 s. The test stops one frame before that, so the
    // scripted draw is used for the fail voice.
    s.stepTo(at(97) - 1);
    eng::Random::shared().script({1});
    s.stepTo(at(97));
    EXPECT_EQ(g->game_state, kFailShown);
    EXPECT_EQ(s.effectFrames("A AW YOU MISSED IT .mp3"), std::vector<uint64_t>{at(97)});
    EXPECT_EQ(s.count("Time clock.mp3"), 9u);
    EXPECT_TRUE(g->isTouchEnabled()) << "touch stays on; the backdrop takes the touches";
    // The result is written once and flushed straight after, so it is not lost if the game is left
    // here.
    EXPECT_EQ(s.writes("bestTimeFastFind"), (std::vector<std::string>{"bestTimeFastFind=60", "flush"}));
    EXPECT_EQ(s.h.settings().getBool("IsFirstTimeFind", false), true);
    // The back key on the fail overlay replays.
    s.h.back();
    // The wait is long enough for the fade and for the new copy of the level to open.
    s.stepTo(s.h.frame() + at(1.6));
    EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", "ph7_lost_and_found"}));
}

TEST(LostClock, ADragHeldAcrossTheFailServesNobody) {
    Stage s("ph7_lost_and_found", firstVisit(5), "", true);
    auto* g = game(s);
    // A second before the end the clock still runs, so the drag below begins in a game that can be
    // won.
    s.stepTo(at(96));
    // The sixth visitor waits for tool 5.
    g->visit_count = 6;
    ASSERT_TRUE(g->visitor_waiting);
    // Tool 5 is the wanted one. With the visit count set to 6, handing it over would complete the
    // game.
    s.downAt(homeOf(5));
    ASSERT_TRUE(g->dragging);
    s.stepTo(at(97));
    ASSERT_EQ(g->game_state, kFailShown);
    EXPECT_FALSE(g->dragging) << "the held tool went home at the fail";
    // The first two touches finish the old drag on the cloud, and the next two try a fresh one.
    // Neither may serve the visitor after the fail.
    s.moveTo(kOnCloud);
    s.upAt(kOnCloud);
    s.downAt(homeOf(5));
    s.moveTo(kOnCloud);
    // Nine seconds give a wrongly started ending time to show its voice, its medal or a changed
    // state.
    s.stepTo(s.h.frame() + at(9));
    EXPECT_EQ(g->game_state, kFailShown);
    EXPECT_TRUE(g->visitor_waiting);
    EXPECT_EQ(s.count("CONGRATULATIONS .mp3"), 0u);
    // Settings written at frame 0 are not results of this game, so they are left out.
    const auto medals = s.h.eventsWhere([](const fb_test::RecordedEvent& e) {
        return e.type == "setting" && e.fields.value("key", "").rfind("giveAward_", 0) == 0 && e.frame > 0;
    });
    EXPECT_TRUE(medals.empty()) << "no medal for a lost game";
    s.stepTo(s.h.frame() + 40);
    EXPECT_EQ(g->tools[5]->getPosition(), homeOf(5));
}

TEST(LostFingers, ASecondFingerPicksNothing) {
    Stage s("ph7_lost_and_found", firstVisit(5), "", true);
    auto* g = game(s);
    // Left on by the decorating level, whose previous button leads here.
    demoClass::setMultiTouchOn(true);
    s.stepTo(kStartTouch + 1);
    s.h.down(0, homeOf(22).x, homeOf(22).y);
    s.h.down(1, homeOf(1).x, homeOf(1).y);
    EXPECT_EQ(g->picked_tool, 22);
    // The second finger moves first. It may neither carry off tool 1, which it touched, nor pull
    // the held tool towards itself.
    s.h.move(1, 500, 500);
    s.h.move(0, 600, 600);
    EXPECT_EQ(g->tools[1]->getPosition(), homeOf(1));
    EXPECT_EQ(g->tools[1]->getZOrder(), 5);
    // The tool follows the first finger, 80 units above it: 600 + 80 = 680.
    EXPECT_EQ(g->tools[22]->getPosition(), eng::Vec2(600, 680));
    s.h.up(1, 500, 500);
    EXPECT_TRUE(g->dragging) << "the other finger's lift does not end the drag";
    s.h.up(0, 600, 600);
    EXPECT_FALSE(g->dragging);
    // The switch belongs to the class and not to the level, so it would stay on for the tests that
    // run after this one.
    demoClass::setMultiTouchOn(false);
}

// --- navigation -----------------------------------------------------------------------------------

TEST(LostNavigation, NextAndPreviousDuringPlay) {
    const struct {
        eng::Vec2 button;
        const char* opens;
    } rows[] = {{{850, 717}, "ph4_paint_view"}, {{160, 707}, "ph7_House_Save"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.opens);
        Stage s("ph7_lost_and_found", {}, "", true);
        // At 3 s touch on the room is still off, so this also shows that the buttons do not wait
        // for it.
        s.stepTo(at(3));
        s.tapAt(row.button);
        // The wait covers the button's own delay and the fade, so both scenes are in the list.
        s.stepTo(s.h.frame() + at(1.3));
        EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", row.opens}));
    }
}

TEST(LostNavigation, PreviousIsRefusedWhileTheBackItemMoves) {
    Stage s("ph7_lost_and_found", {}, "", true);
    s.stepTo(at(3));
    // A plain delay changes nothing on screen but keeps an action running on the item for a
    // second, and the tap falls within that time.
    game(s)->backItem()->runAction(eng::DelayTime::create(1));
    s.tapAt({160, 707});
    s.stepTo(s.h.frame() + at(1.3));
    // Not even the fade may have started, so the tap was refused and not merely put off.
    EXPECT_TRUE(s.laterScenes().empty());
}

}  // namespace
