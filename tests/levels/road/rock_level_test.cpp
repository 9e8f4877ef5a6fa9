// The rock level through the harness: arrival and rock tap, the jackhammer's
// switch, ticks and breaks, the pixel-picked pieces, the end, the banner
// squeeze under which every touch must still land, and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "game/kit/achiment_screen.h"
#include "game/kit/level_globals.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "tests/levels/road/rock_fixture.h"

namespace rock_test {
namespace {

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kStone = "stone break1.mp3";
constexpr const char* kJackhammer = "jackhammer.mp3";
constexpr const char* kPut = "rock pieces put.mp3";
constexpr const char* kBurst = ParticleSetup::kBurstSound;

// Checks the level from its start to the front view. The voices are compared as whole lists, so a
// second play would fail as well as a wrong frame.
TEST(RockLevel, ArrivesWithItsVoicesAndTheRockIsTappedOnceFromTenSeconds) {
    RockStage s;
    Ph6_RockOnRoad* level = s.level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(which_level, 6);
    s.stepTo(5);
    s.tap(kRock);
    EXPECT_EQ(s.effectCount(kTap), 0u) << "touch is off during the arrival";
    s.stepTo(10.1);
    EXPECT_EQ(s.effectFrames("A AW THERE IS A ROCK ON THE ROAD.mp3"), std::vector<uint64_t>{framesIn(0.3)});
    EXPECT_EQ(s.effectFrames("TIME TO REMOVE IT .mp3"), std::vector<uint64_t>{framesIn(3.5)});
    EXPECT_EQ(level->side_fireman->currentAnimation(RoadClearingLevel::kSkeletonTrack), "idle_eb");
    EXPECT_EQ(level->hint_layer->ring_sprite->getPosition(), eng::Vec2(884, 357));
    // Two taps on the same spot: the first hides the rock, so the second must find nothing and
    // make no sound.
    s.tap(kRock);
    s.tap(kRock);
    EXPECT_EQ(s.effectCount(kTap), 1u);
    EXPECT_FALSE(level->road_rock->isVisible());
    s.h.stepSeconds(0.6);
    EXPECT_EQ(level->front_layer->getScale(), 1);
    EXPECT_FALSE(level->isScheduled(&RoadClearingLevel::Truck_Breathing)) << "no idle bob in this level";
}

// Tries the switch too early, then in each box alone, then in both, and last the handle alone once
// the drill is on.
TEST(RockLevel, TheSwitchNeedsTheArrivedJackhammerAndATouchInBothBoxes) {
    RockStage s;
    Ph6_RockOnRoad* level = s.level();
    s.stepTo(10.2);
    s.tap(kRock);
    s.h.stepSeconds(1.5);
    // This point lies in both boxes once the jackhammer has arrived, but 1.5 s after the rock's
    // tap it has not. The next wait brings the total to 3 s, just past the 2.9 s that
    // openFrontView allows.
    s.tap(kSwitch);
    EXPECT_FALSE(level->drill_on) << "the handle's box is still parked";
    s.h.stepSeconds(1.5);
    // Each of these two points is in one box only, so a check of either box alone would switch the
    // drill on here.
    s.tap({950, 450});  // in the switch box, off the handle
    s.tap({800, 200});  // on the handle, below the switch box
    EXPECT_FALSE(level->drill_on);
    EXPECT_EQ(s.effectCount("switch on.mp3"), 0u);
    s.h.down(0, kSwitch.x, kSwitch.y);
    EXPECT_TRUE(level->drill_on);
    EXPECT_EQ(level->drill_held, 1) << "the switch-on touch grabs it too";
    EXPECT_EQ(s.effectCount("switch on.mp3"), 1u);
    EXPECT_EQ(s.effectCount(kJackhammer), 1u);
    s.h.up(0, kSwitch.x, kSwitch.y);
    EXPECT_EQ(level->drill_held, 0);
    // The same point did nothing before the switch-on. Now the switch box no longer matters.
    s.h.down(0, 800, 200);
    EXPECT_EQ(level->drill_held, 1) << "after the switch-on the handle alone grabs";
}

// Drills with a move every frame and compares each stone's frame with one worked out from the tick
// rhythm. The fixture's drill moves the finger to and fro by 2 units, since a still finger asks
// for no ticks.
TEST(RockLevel, DrillingTicksAtMostEveryTenthAndBreaksThePiecesInOrder) {
    RockStage s;
    Ph6_RockOnRoad* level = s.level();
    s.openFrontView();
    s.h.clearEvents();
    // Taken before the touch, which uses one frame: the down is at from + 1 and the first move at
    // from + 2.
    const uint64_t from = s.h.frame();
    // The down and 108 moves end at from + 109, well after the twelfth tick at from + 85. The last
    // stone is due at from + 127, so the wait below must reach past it.
    s.drill(1.8);
    s.h.stepSeconds(0.8);  // the stone sounds 0.7 s after a break
    const std::vector<uint64_t> stones = s.effectFrames(kStone);
    ASSERT_EQ(stones.size(), 4u);
    EXPECT_GE(level->drill_ticks, 12);
    // The first tick 0.1 s after the first move (the frame after the down), each
    // next one 0.1 s after the move that follows a tick: never two within 0.1 s.
    const uint64_t firstMove = from + 2;
    auto tick = [&](int k) { return firstMove + framesIn(0.1) + static_cast<uint64_t>(k - 1) * (framesIn(0.1) + 1); };
    const int breaks[] = {5, 8, 10, 12};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stones[i], tick(breaks[i]) + framesIn(0.7)) << "tick " << breaks[i];
    const uint64_t twelfth = tick(12);
    const auto stops = s.h.eventsOf("effect-stop");
    const auto jack = s.h.eventsWith("effect", "file", kJackhammer);
    ASSERT_EQ(jack.size(), 1u) << "played at the switch-on only, not replayed";
    EXPECT_EQ(jack[0].frame, from + 1) << "at the touch that switched it on";
    bool stopped = false;
    for (const auto& e : stops) {
        // The id ties the stop to the jackhammer, as other effects may be stopped too. An event
        // without an id counts as 0.
        if (e.fields.value("id", 0u) == level->jackhammer_sound && e.frame <= twelfth + framesIn(0.1)) stopped = true;
    }
    EXPECT_TRUE(stopped) << "the jackhammer sound stops within 0.1 s of the twelfth tick";
    EXPECT_EQ(level->handle_probe->getOpacity(), 0);
    EXPECT_TRUE(level->pieces_phase);
    // The hand-over stops every piece where it is: piece 4 maybe in a hop above
    // its place, piece 1 on its way there.
    EXPECT_EQ(level->rock_piece[3]->getPositionX(), 403);
    // The tolerance accepts 222.9 to 228.1, from piece 4's place at y 223 to about 5 above it, so
    // the check holds wherever in its hop the piece was stopped.
    EXPECT_NEAR(level->rock_piece[3]->getPositionY(), 225.5f, 2.6f);
    EXPECT_NE(level->rock_piece[0]->getPosition(), eng::Vec2(457, 355)) << "piece 1 stops short of its place";
    EXPECT_EQ(level->rock_piece[0]->getOpacity(), 253);
}

// A tick is asked for by a move and comes 0.1 s later, so both halves count ticks: one move then a
// long hold, and one move then a release before the 6 frames are over.
TEST(RockLevel, AStillFingerGivesNoTicksAndTheReleaseCancelsThePendingOne) {
    RockStage s;
    Ph6_RockOnRoad* level = s.level();
    s.openFrontView();
    s.h.down(0, kSwitch.x, kSwitch.y);
    s.h.move(0, kDrill.x, kDrill.y);
    s.h.stepSeconds(1);
    EXPECT_EQ(level->drill_ticks, 1) << "one request, one tick; holding still asks for no more";
    s.h.move(0, kDrill.x + 2, kDrill.y);
    s.h.up(0, kDrill.x + 2, kDrill.y);
    // Half a second is 30 frames, so a tick that was still pending would have come by now.
    s.h.stepSeconds(0.5);
    EXPECT_EQ(level->drill_ticks, 1) << "the release cancelled the pending tick";
}

// Picks piece 4 beside its rock and then on it while it is turned and shrunk, and lets pieces go
// away from their drop spots to see them return to their places and drawing order.
TEST(RockLevel, PiecesArePickedByTheirVisiblePartTurnedOrPulsed) {
    // Start draws, then pulses: AND 3 gives piece 4 (3) every second.
    std::vector<uint32_t> draws(2, 0);
    draws.insert(draws.end(), 40, 3);
    RockStage s(draws);
    Ph6_RockOnRoad* level = s.level();
    s.toPieces();
    ASSERT_TRUE(level->pieces_phase);
    EXPECT_FLOAT_EQ(level->rock_piece[3]->getRotation(), -30);
    // In piece 4's box, off its rock.
    const eng::Vec2 corner = s.pieceAt(3) + eng::Vec2(45, 0);
    // The point must be inside the box, or the refused tap below would prove nothing about the
    // pixels.
    ASSERT_TRUE(level->rock_piece[3]->getBoundingBox().containsPoint(corner));
    // The tap on the rock has already played this sound, so the count is compared with its earlier
    // value and not with 0.
    const size_t tapsBefore = s.effectCount(kTap);
    s.tap(corner);
    EXPECT_EQ(s.effectCount(kTap), tapsBefore);
    EXPECT_EQ(level->DragStep, 0);
    // Mid-pulse (scale below 1), on its rock.
    ASSERT_TRUE(s.h.stepUntil([&] { return level->rock_piece[3]->getScale() < 0.97f; }, 2));
    // 25 to the right of the middle is still on the rock, where 45 was off it.
    s.h.down(0, s.pieceAt(3).x + 25, s.pieceAt(3).y);
    // DragStep is the index in rock_piece plus one, and 0 while nothing is held.
    EXPECT_EQ(level->DragStep, 4);
    EXPECT_EQ(level->rock_piece[3]->getZOrder(), 1000) << "on top while held";
    s.h.move(0, 700, 500);
    // Holds when at least one of the two is hidden.
    EXPECT_FALSE(level->settingPanel()->isVisible() && level->backItem()->isVisible());
    s.h.up(0, 700, 500);
    // (700, 500) is in no drop spot, so the release sends the piece home. Its order goes back to
    // its own 6, and piece 2's below to 4.
    EXPECT_EQ(level->rock_piece[3]->getPosition(), eng::Vec2(403, 223));
    EXPECT_EQ(level->rock_piece[3]->getZOrder(), 6);

    s.drag(s.pieceAt(1), {700, 500});
    EXPECT_EQ(level->rock_piece[1]->getPosition(), eng::Vec2(579, 361)) << "piece 2 goes home above where it broke to";
    EXPECT_EQ(level->rock_piece[1]->getZOrder(), 4);
}

// Plays the level to its end and works out the late frames from the first clap, since the truck's
// start has no event of its own.
TEST(RockLevel, FourDropsWithBurstsAndPraiseThenTheEndAndTheHaulLevel) {
    RockStage s;
    Ph6_RockOnRoad* level = s.level();
    s.toPieces();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        s.placePiece(i);
        // A dropped piece is not moved to the roadside: it turns transparent and its
        // roadside_piece is shown instead.
        EXPECT_EQ(level->rock_piece[i]->getOpacity(), 0);
        EXPECT_TRUE(level->roadside_piece[i]->isVisible());
    }
    const std::vector<uint64_t> puts = s.effectFrames(kPut);
    ASSERT_EQ(puts.size(), 4u);
    const std::vector<uint64_t> bursts = s.effectFrames(kBurst);
    ASSERT_EQ(bursts.size(), 5u) << "the drill's end, then one per drop";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bursts[1 + i], puts[i] + framesIn(0.1));
    EXPECT_EQ(s.effectFrames("THAT'S NCIE .mp3"), puts);
    const std::vector<uint64_t> careful = s.effectFrames("DO IT CAREFULLY .mp3");
    // The same clip is also the front view's voice, so the drop's frame is looked for in the list
    // and not at a fixed index.
    EXPECT_NE(std::find(careful.begin(), careful.end(), puts[1]), careful.end()) << "piece 2's own voice";

    ASSERT_TRUE(s.h.stepUntil([&] { return s.effectCount("clap.mp3") == 6; }, 4));
    // The first clap comes 13 frames after the check of the last piece, and the truck moves 210
    // frames after that check. With a clap at frame 2000 the check is 1987 and the truck starts at
    // 2197.
    const uint64_t check = s.effectFrames("clap.mp3").at(0) - framesIn(0.2) - 1;
    const uint64_t moveTruck = check + framesIn(3.5);
    // Stops 630 frames after the truck's start, just past the medal at 600.
    s.h.session().runUntil(moveTruck + framesIn(10.5));
    EXPECT_EQ(s.effectFrames("TIME TO GO FURTHER .mp3"), std::vector<uint64_t>{moveTruck + framesIn(0.2)});
    EXPECT_EQ(s.effectFrames(ParticleSetup::kCelebrationSound), std::vector<uint64_t>{moveTruck + framesIn(8.5)});
    std::vector<uint64_t> awards;
    for (const auto& e : s.h.eventsOf("setting")) {
        // Settings saved up to the level's start are left out, so a medal given twice during play
        // would show as two frames.
        if (e.fields.value("key", "").rfind("giveAward_", 0) == 0 && e.frame > s.start) awards.push_back(e.frame);
    }
    EXPECT_EQ(awards, std::vector<uint64_t>{moveTruck + framesIn(10)});
    ASSERT_NE(level->medalOverlay(), nullptr);
    EXPECT_EQ(level->medalOverlay()->getZOrder(), 10000000);

    s.h.session().runUntil(moveTruck + framesIn(17.5));
    s.tap(kNextButton);
    // Exactly one press, so that the frame read below is the one that began the scene change. The
    // change is due 72 frames later, inside the 90 stepped.
    ASSERT_EQ(s.effectCount("Other button.mp3"), 1u);
    const uint64_t pressed = s.effectFrames("Other button.mp3").at(0);
    s.h.stepSeconds(1.5);
    const auto scenes = s.h.eventsOf("scene");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes.back().fields.value("name", ""), "ph8_truckView");
    EXPECT_EQ(scenes.back().frame, pressed + framesIn(1.2));
}

// With a banner the fixture enters another scene first, so the level starts after frame 0 and
// stepTo counts from s.start. Touches here are window points, so each layer point goes through
// seen before it is used.
TEST(RockLevel, UnderTheBannerSqueezeEveryTouchLandsWhereItIsSeen) {
    RockStage s(std::vector<uint32_t>(60, 0), 1, "79");
    Ph6_RockOnRoad* level = s.level();
    ASSERT_NE(level, nullptr);
    const float squeeze = level->getScaleY();
    // Without a real squeeze, window and layer points would nearly coincide and the touches below
    // would prove nothing.
    ASSERT_LT(squeeze, 0.9f) << "squeezed at creation";
    // Anchored at the top: a layer point shows at this window point.
    auto seen = [&](eng::Vec2 p) { return level->convertToWorldSpace(p); };
    // With a scale of 0.9 the rock at y 344 would show at 768 - 424 * 0.9 = 386.4, some 42 units
    // higher.
    EXPECT_NEAR(seen(kRock).y, 768 - (768 - kRock.y) * squeeze, 0.5);
    s.stepTo(10.2);
    s.tap(seen(kRock));
    EXPECT_EQ(s.effectCount(kTap), 1u) << "the rock is tapped where it is seen";
    s.h.stepSeconds(2.9);
    s.h.down(0, seen(kSwitch).x, seen(kSwitch).y);
    EXPECT_TRUE(level->drill_on) << "the switch is touched where it is seen";
    EXPECT_EQ(level->drill_held, 1);
    // Drills by hand because the fixture's drill sends unmapped points. The twelfth tick comes 83
    // frames after the first move, so 110 moves are enough.
    for (int i = 0; i < 110; ++i) s.h.move(0, seen(kDrill).x + static_cast<float>(i % 2) * 2, seen(kDrill).y);
    s.h.up(0, seen(kDrill).x, seen(kDrill).y);
    s.h.stepSeconds(0.8);
    EXPECT_EQ(s.effectCount(kStone), 4u) << "the drag drills where the rock is seen";
    ASSERT_TRUE(level->pieces_phase);
    s.tap(seen(s.pieceAt(3)));
    EXPECT_EQ(level->DragStep, 0);
    s.h.down(0, seen(s.pieceAt(2)).x, seen(s.pieceAt(2)).y);
    // 3 stands for rock_piece[2].
    EXPECT_EQ(level->DragStep, 3) << "the pick lands on the piece where it is seen";
}

// Presses the key too early, then twice within one frame while the lock node is busy.
TEST(RockLevel, TheBackKeyIsRefusedBeforeTwoSecondsAndTakenOnceAFrame) {
    RockStage s;
    s.stepTo(1.5);
    s.h.back();
    s.h.stepSeconds(0.1);
    EXPECT_EQ(s.h.sceneNames().size(), 1u) << "refused before 2 s";
    s.stepTo(2.5);
    // The key neither tests nor takes the navigation lock.
    s.level()->lockNode()->runAction(eng::DelayTime::create(5));
    s.h.clearEvents();
    // Both presses are posted before the single step, so they are handled in the same frame. A
    // step between them would test something else.
    s.h.session().post(fb::ScriptEvent::simple(fb::ScriptOp::Back));
    s.h.session().post(fb::ScriptEvent::simple(fb::ScriptOp::Back));
    s.h.step();
    const uint64_t pressed = s.h.frame();
    EXPECT_EQ(s.h.eventsWith("host", "method", "mainScreenFalse").size(), 1u) << "one level map built";
    s.h.stepSeconds(1.6);
    // The events were cleared before the presses, so a second accepted press would add names to
    // this list.
    EXPECT_EQ(s.h.sceneNames(), (std::vector<std::string>{"GxTransitionRoundFade", "level_screen"}));
    EXPECT_EQ(s.h.eventsWith("scene", "name", "level_screen").at(0).frame, pressed + framesIn(1.5));
}

// Each case builds a new stage, so its list of draws starts from the beginning. The press takes
// the third value: another draw at the level's start would shift it and open the wrong scene.
TEST(RockLevel, TheBackButtonDrawsKiteOrCatOnEveryAcceptedPress) {
    const struct {
        uint32_t draw;
        const char* opens;
    } cases[] = {{2, "Ph12_Kite_Saving"}, {7, "Ph12_Cat_Saving"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        // Two branch pauses at the start, then the press's draw.
        RockStage s({0, 0, c.draw});
        s.stepTo(10.5);
        s.tap({160, 700});
        s.h.stepSeconds(1.3);
        EXPECT_EQ(s.h.sceneName(), c.opens);
    }
}

}  // namespace
}  // namespace rock_test
