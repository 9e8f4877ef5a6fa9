// The fallen-tree level through the harness: the arrival and its voices, the
// wood tap and the iris, the saw placement, the two cuts with their praise and
// touch pauses, the pixel-picked pieces, the departure and the medal.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/kit/level_globals.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "tests/levels/road/wood_fixture.h"

namespace wood_test {
namespace {

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kCut = "Chainsaw cut wood.mp3";
constexpr const char* kPut = "wood pieces put.mp3";
constexpr const char* kBurst = ParticleSetup::kBurstSound;
constexpr const char* kCelebration = ParticleSetup::kCelebrationSound;
// In the order of the praise draw: a draw of 1 plays kPraise[1]. The tests use 3 and 4 as silent
// draws, which have no entry here.
const char* const kPraise[] = {"THAT'S NCIE .mp3", "WOW GOOD JOB .mp3", "BE CAREFUL .mp3"};

// The iris the level runs itself: the newest sprite at its z-order.
eng::Node* newestIris(Ph5_WoodOnRoad* level) {
    eng::Node* found = nullptr;
    for (eng::Node* child : level->getChildren()) {
        if (child->getZOrder() == RoadClearingLevel::kIrisZ) found = child;
    }
    return found;
}

// Shows that a repeated tap has not started a second iris on top of the first.
size_t irisCount(Ph5_WoodOnRoad* level) {
    return static_cast<size_t>(std::count_if(level->getChildren().begin(), level->getChildren().end(),
                                             [](eng::Node* c) { return c->getZOrder() == RoadClearingLevel::kIrisZ; }));
}

// Steps through the arrival and looks just before and just after 10 s, so that touch coming back
// too early fails as well as touch coming back too late.
TEST(WoodLevel, ArrivesWithItsVoicesAndServesNothingBeforeTenSeconds) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(which_level, 5);
    // The truck's sound belongs to the very first frame, before a step has been taken.
    EXPECT_EQ(s.effectFrames("fire truck come & stop1.mp3"), std::vector<uint64_t>{0});
    s.stepTo(5);
    s.tap(kWood);
    EXPECT_EQ(s.effectCount(kTap), 0u) << "touch is off during the arrival";
    s.stepTo(9.9);
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_EQ(s.effectFrames("DRIVE THE VAN CAREFULLY.mp3"), std::vector<uint64_t>{framesIn(0.1)});
    EXPECT_EQ(s.effectFrames("AW LOOK THERE IS AN OBSTACLE .mp3"), std::vector<uint64_t>{framesIn(2.2)});
    EXPECT_EQ(s.effectFrames("AW NEED TO REMOVE THE OBSTACLE .mp3"), std::vector<uint64_t>{framesIn(4.3)});
    // The truck has stopped and the fire-fighter walked up.
    EXPECT_EQ(level->truck_layer->getPosition(), eng::Vec2(0, 0));
    EXPECT_TRUE(level->side_fireman->isVisible());
    EXPECT_NEAR(level->side_fireman->getPositionX(), 695, 0.01);
    EXPECT_EQ(level->side_fireman->currentAnimation(RoadClearingLevel::kSkeletonTrack), "idle_eb");
    // Between 9.9 s and 10.05 s touch came on, and the ring hint now stands at the place to tap.
    s.stepTo(10.05);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->ring_hint->ring_sprite->getPosition(), eng::Vec2(955, 357));
}

// The views must change while the iris covers the stage, or the player would see the jump. The
// test reads the iris and both views on either side of the swap.
TEST(WoodLevel, TheWoodIsTappedOnceAndTheIrisSwapsTheViewsWhileClosed) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.stepTo(10.2);
    s.tap(kWood);
    // at(0) throws when the tap was not heard, which ends the test here instead of measuring from
    // a frame that doesn't exist.
    const uint64_t tapped = s.effectFrames(kTap).at(0);
    s.tap(kWood);
    EXPECT_EQ(s.effectCount(kTap), 1u) << "a second tap finds the wood already tapped";
    EXPECT_EQ(level->road_wood->getOpacity(), 254);
    EXPECT_EQ(irisCount(level), 1u);
    eng::Node* iris = newestIris(level);
    // Times from here are absolute frames counted from the tap. At 0.45 s the iris is closed and
    // the front view still has scale 0. By 0.5 s the view has scale 1 with the iris still closed,
    // so the swap falls between the two.
    s.h.session().runUntil(tapped + framesIn(0.45));
    EXPECT_NEAR(iris->getScale(), 1, 1e-3) << "closed";
    EXPECT_EQ(level->front_layer->getScale(), 0);
    s.h.session().runUntil(tapped + framesIn(0.5));
    EXPECT_NEAR(iris->getScale(), 1, 1e-3) << "still closed";
    EXPECT_EQ(level->front_layer->getScale(), 1) << "the front view came in while closed";
    // The wood leaves by being moved far off the stage.
    EXPECT_EQ(level->road_wood->getPosition(), eng::Vec2(5000, 5000));
    s.h.session().runUntil(tapped + framesIn(1.0));
    // The pointer taken before the swap is still followed here: the iris is moved out of sight
    // when it is done, not removed from the level.
    EXPECT_EQ(iris->getPosition(), eng::Vec2(1000000, 1000000)) << "parked once open";
    EXPECT_TRUE(level->saw_placing);
}

// The saw is placed by passing two zones in order. Going straight to the second leaves
// placement_step at 0, while passing the first and then the second in one drag brings it to 100.
TEST(WoodLevel, ThePlacementPathNeedsTheFirstZoneBeforeTheSecond) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.openFrontView();
    s.drag({420, 200}, kZoneTwo, 0.2);
    EXPECT_EQ(level->placement_step, 0) << "zone two first does nothing";
    EXPECT_EQ(s.effectCount("Chainsaw idle.mp3"), 0u);
    s.drag(kZoneOne, kZoneTwo, 0.3);
    EXPECT_EQ(level->placement_step, 100);
    EXPECT_FALSE(level->isTouchEnabled());
    const uint64_t placed = s.h.eventsWith("effect", "file", "Chainsaw idle.mp3").at(0).frame;
    // The default of false makes a missing loop field fail, so the idle sound must be logged as
    // looping.
    EXPECT_TRUE(s.h.eventsWith("effect", "file", "Chainsaw idle.mp3").at(0).fields.value("loop", false));
    // Looks 0.05 s either side of the 2 s during which touch stays off after the placing.
    s.h.session().runUntil(placed + framesIn(1.95));
    EXPECT_FALSE(level->isTouchEnabled());
    s.h.session().runUntil(placed + framesIn(2.05));
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_TRUE(level->saw_movable);
    // The placing saw has shrunk to nothing and the movable one stands at x 417, the home place
    // that a released saw returns to.
    EXPECT_EQ(level->big_saw->getScale(), 0);
    EXPECT_EQ(level->saw_body->getPositionX(), 417);
}

// Measures the first cut on four clocks: praise at 0.4 s, burst at 1 s, touch at 1.5 s, and the
// praise's own shorter touch pause, which must not end the longer one. The second cut then checks
// a silent draw and the start of the pieces stage.
TEST(WoodLevel, EachCutPraisesAfterPointFourSecondsAndTouchComesBackAfterOnePointFive) {
    // Four start draws, then the praise draws 1 and 4 (a clip, then a silent one).
    WoodStage s({0, 0, 0, 0, 1, 4});
    Ph5_WoodOnRoad* level = s.level();
    s.openFrontView();
    s.placeSaw();
    s.drag(kRightFrom, kRightStart);
    // Settling on one line hides both dotted lines, by opacity on the chosen side and by
    // visibility on the other.
    EXPECT_EQ(level->right_armed, 1) << "the saw settled on the right line";
    EXPECT_EQ(level->dotted_right->getOpacity(), 0);
    EXPECT_FALSE(level->dotted_left->isVisible());
    s.h.stepSeconds(0.1);
    s.drag(kRightTraceFrom, kRightTraceTo);
    ASSERT_EQ(s.effectCount(kCut), 1u);
    // The cut's sound starts with its action, a frame after the cut itself.
    const uint64_t cut = s.effectFrames(kCut).at(0) - kNextFrame;
    // The last frame on which touch must still be off. The praise's pause runs from 0.4 s to 0.9
    // s, so by now it would have switched touch on if it were allowed to.
    s.h.session().runUntil(cut + framesIn(1.5) - 1);
    EXPECT_EQ(s.effectFrames(kPraise[1]), std::vector<uint64_t>{cut + framesIn(0.4)});
    EXPECT_FALSE(level->isTouchEnabled()) << "the praise's own guard would have given touch back at 0.9 s";
    s.h.session().runUntil(cut + framesIn(1.5));
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(s.effectFrames(kBurst), std::vector<uint64_t>{cut + framesIn(1)});
    // The piece started at (510, 310), and the drop of (30, -20) gives (540, 290).
    EXPECT_EQ(level->wood_piece[2]->getPosition(), eng::Vec2(540, 290)) << "piece 3 dropped by (30, -20)";
    EXPECT_EQ(level->piece_shadow[2]->getScale(), 0);

    s.cutLeft();
    ASSERT_EQ(s.effectCount(kCut), 2u);
    const uint64_t second = s.effectFrames(kCut).at(1) - kNextFrame;
    // A silent draw logs nothing to look for, so each of the three clips is checked for not
    // starting where a praise would have been.
    for (const char* clip : kPraise) {
        for (uint64_t f : s.effectFrames(clip)) EXPECT_NE(f, second + framesIn(0.4)) << "draw 4 is silent";
    }
    // The second cut is followed by the pieces stage within 2 s. By then piece 1 is at the home
    // place used by the later tests, and the first two shadows are gone.
    s.h.session().runUntil(second + framesIn(2));
    EXPECT_TRUE(level->pieces_phase);
    EXPECT_EQ(level->wood_piece[0]->getPosition(), eng::Vec2(465, 291));
    EXPECT_EQ(level->piece_shadow[0]->getScale(), 0);
    EXPECT_EQ(level->piece_shadow[1]->getScale(), 0);
}

// A cut needs the checkpoints of its line in order, so a trace against the order must leave it
// undone.
TEST(WoodLevel, CheckpointsOutOfTurnDoNothing) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.openFrontView();
    s.placeSaw();
    s.drag(kRightFrom, kRightStart);
    ASSERT_EQ(level->right_armed, 1);
    // Settling the saw arms the line but counts no checkpoint yet.
    EXPECT_EQ(level->right_progress, 0);
    s.h.stepSeconds(0.1);
    // Checkpoint 3 first, then up through 2 and 1: no cut.
    s.drag({550, 225}, {550, 312});
    EXPECT_EQ(s.effectCount(kCut), 0u);
    EXPECT_EQ(level->right_progress, 2) << "1, then 2, met on the way up; 3 needs meeting again";
    // Progress outlives the lifted finger: with 2 already reached, this downward drag from y 260
    // to 225 has 3 left to meet, and it makes the cut.
    s.drag({550, 260}, {550, 225}, 0.2);
    EXPECT_EQ(s.effectCount(kCut), 1u);
}

// Letting go at (700, 150), off both cutting lines, must leave nothing armed and undo the hold.
TEST(WoodLevel, ReleasingTheSawAwayFromALineSendsItHome) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.openFrontView();
    s.placeSaw();
    s.drag({480, 200}, {700, 150});
    // The saw glides back, so its place is read after 0.3 s. The hand on the handle is then shown
    // again to invite another try.
    s.h.stepSeconds(0.3);
    EXPECT_FALSE(level->dotted_right->isVisible());
    EXPECT_FALSE(level->dotted_left->isVisible());
    EXPECT_NEAR(level->saw_body->getPositionX(), 417, 0.01);
    EXPECT_EQ(level->saw_held, 0);
    EXPECT_TRUE(level->handle_hand->isVisible());
}

// Covers the three outcomes of a pick: a transparent part gives nothing, a wrong zone sends the
// piece home, and the right zone swaps the piece for its roadside copy.
TEST(WoodLevel, PiecesArePickedByTheirWoodAndPlacedAtTheRoadside) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.toPieces();
    ASSERT_TRUE(level->pieces_phase);
    s.tap(kOnNoPiece);
    EXPECT_EQ(s.effectCount(kTap), 2u) << "two taps on the saw so far; none for the transparent parts";
    EXPECT_EQ(level->DragStep, 0);

    // Piece 2 dropped in piece 3's zone is not placed and jumps home.
    s.drag(kOnPiece[1], kDropFinger[2]);
    s.h.stepSeconds(0.1);
    // Full opacity tells that the piece was not placed, since placing makes it transparent, as the
    // loop below checks.
    EXPECT_EQ(level->wood_piece[1]->getOpacity(), 255);
    EXPECT_EQ(level->wood_piece[1]->getPosition(), eng::Vec2(512, 310));

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        s.placePiece(i);
        EXPECT_EQ(level->wood_piece[i]->getOpacity(), 0);
        EXPECT_TRUE(level->roadside_piece[i]->isVisible());
        EXPECT_EQ(s.effectCount(kPut), static_cast<size_t>(i + 1));
        // The two cuts have already burst once each, so the first piece brings the count to 3 and
        // the last one to 5.
        EXPECT_EQ(s.effectCount(kBurst), static_cast<size_t>(i + 3));
    }
    const std::vector<uint64_t> puts = s.effectFrames(kPut);
    const std::vector<uint64_t> bursts = s.effectFrames(kBurst);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bursts[2 + i], puts[i] + framesIn(0.1));
    EXPECT_NE(level->piece_hand[0]->getOpacity(), 255);
    EXPECT_EQ(level->piece_hand[1]->getPositionX(), 10000) << "parked (its bob still runs)";
    EXPECT_EQ(level->piece_hand[2]->getPositionX(), 10000);
}

// Placing a piece switches touch off for its praise, so lifting the finger goes unheard and the
// drag stays open until a later touch closes it.
TEST(WoodLevel, APlacedPieceWhoseTouchEndIsLostStaysWhereTheFingerLeftIt) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.toPieces();
    s.drag(kOnPiece[0], kDropFinger[0]);
    EXPECT_EQ(level->DragStep, 1) << "the touch end fell in the praise's touch-off";
    EXPECT_NE(level->wood_piece[0]->getPosition(), eng::Vec2(465, 291));
    // The piece is tested against a rectangle of 50 by 50 at (91, 291) rather than one exact
    // point, because it rests wherever the last heard move put it.
    EXPECT_TRUE(level->wood_piece[0]->getBoundingBox().intersectsRect({91, 291, 50, 50})) << "left where it was placed";
    // Longer than the praise's touch pause of 0.5 s, so the next tap is heard. Hitting no piece,
    // it still ends the open drag and sends the piece home.
    s.h.stepSeconds(0.6);
    s.tap(kNowhere);
    EXPECT_EQ(level->DragStep, 0);
    EXPECT_EQ(level->wood_piece[0]->getPosition(), eng::Vec2(465, 291)) << "home, transparent";
    s.tap(kOnPiece[0]);
    EXPECT_EQ(level->DragStep, 0) << "a placed piece cannot be picked again";
}

TEST(WoodLevel, TouchesAtAndPastTheEdgesWithPiecesLeftThereCrashNothing) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.toPieces();
    // Piece 1 placed and left half off screen by a lost touch end.
    s.drag(kOnPiece[0], {-60, -30});
    // This drag begins at the piece's usual place again, so it counts on the first one, let go
    // outside the stage, having sent the piece home.
    s.drag(kOnPiece[0], kDropFinger[0]);
    s.h.stepSeconds(0.6);
    // Two corners of the 1024 by 768 stage, a point one unit beyond each side, and two points far
    // outside with values up to 1e9, which would give absurd pixel positions if used unchecked.
    const eng::Vec2 edges[] = {{0, 0},    {1024, 768}, {-1, 384},      {1025, 384},
                               {512, -1}, {512, 769},  {-5000, -5000}, {1e9f, -1e9f}};
    for (eng::Vec2 p : edges) {
        s.h.down(0, p.x, p.y);
        // Read while the finger is still down. After the lift it would be 0 even if a piece had
        // been picked.
        EXPECT_EQ(level->DragStep, 0) << p.x << "," << p.y;
        s.h.move(0, p.x, p.y);
        s.h.up(0, p.x, p.y);
    }
    s.tap(kOnPiece[1]);
    EXPECT_EQ(level->DragStep, 0) << "the tap's end came back; piece 2 was picked and let go";
    EXPECT_EQ(level->wood_piece[1]->getOpacity(), 255);
}

// Follows the end from the last piece to the next scene. Its times hang from the completion check,
// which is not logged and so is worked out from the first clap.
TEST(WoodLevel, TheEndClapsDrivesOffAndGrantsOneMedal) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.toPieces();
    for (int i = 0; i < 3; ++i) s.placePiece(i);
    // Long enough for six claps: up to 0.5 s for the next poll, 0.2 s to Clap_Sound and five gaps
    // of 0.31 s make 2.25 s.
    s.h.stepSeconds(2.6);
    EXPECT_FALSE(level->pieces_phase);
    const std::vector<uint64_t> claps = s.effectFrames("clap.mp3");
    ASSERT_EQ(claps.size(), 6u);
    // A gap of 0.31 s is 18.6 frames, so single gaps come out as 18 or 19 and both must pass.
    for (size_t i = 1; i < claps.size(); ++i) EXPECT_NEAR(double(claps[i] - claps[i - 1]), 0.31 * 60, 1.0);
    // Clap_Sound runs 0.2 s after the completion check; its first clap's delay of 0 takes a frame.
    const uint64_t check = claps[0] - framesIn(0.2) - kNextFrame;
    EXPECT_EQ(check % framesIn(0.5), 0u) << "the check polls every 0.5 s from the start";
    const uint64_t moveTruck = check + framesIn(3.5);
    s.h.session().runUntil(moveTruck + framesIn(0.3));
    EXPECT_EQ(s.effectFrames("TIME TO GO AHEAD .mp3"), std::vector<uint64_t>{moveTruck + framesIn(0.2)});
    // Past the medal at 10 s after the departure, so one stop serves both it and the celebration
    // at 8 s.
    s.h.session().runUntil(moveTruck + framesIn(10.5));
    EXPECT_EQ(s.effectFrames(kCelebration), std::vector<uint64_t>{moveTruck + framesIn(8)});
    std::vector<uint64_t> awards;
    for (const auto& e : s.h.eventsOf("setting")) {
        if (e.fields.value("key", "").rfind("giveAward_", 0) == 0 && e.frame > 0) awards.push_back(e.frame);
    }
    EXPECT_EQ(awards, std::vector<uint64_t>{moveTruck + framesIn(10)});
    EXPECT_GT(level->truck_layer->getPositionX(), 1000) << "the truck drove off";
    // The scale is read from the button's parent, as that is the node kept at nothing.
    EXPECT_FALSE(level->nextItem()->getParent()->getScale() > 0) << "the next button never shows";

    s.h.session().runUntil(moveTruck + framesIn(18));
    // A tap here changes no scene even after 1.5 s. The back button then does, and 1.3 s covers
    // its transition of 1.2 s.
    s.tap({980, 700});
    s.h.stepSeconds(1.5);
    EXPECT_EQ(s.h.sceneName(), "Ph5_WoodOnRoad");
    s.tap(kBackButton);
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "ph11_jungleView");
}

// The pulse picks its piece by a draw, so the scripted values decide which pieces move and which
// one must stay still.
TEST(WoodLevel, ThePulseDrawsAPieceEverySecondAndGoesOn) {
    // Start draws, two silent praise draws, then the pulses: 4 (piece 2), 2 (piece 3).
    WoodStage s({0, 0, 0, 0, 3, 3, 4, 2});
    Ph5_WoodOnRoad* level = s.level();
    s.toPieces();
    // The first pulse came 1 s after the pieces stage began; the second 1 s later.
    EXPECT_TRUE(level->isScheduled(&Ph5_WoodOnRoad::Rand_ScalInOut_Effect));
    s.h.stepSeconds(1.2);
    // Neither pulse draw picks piece 1, so its scale is exactly 1.
    EXPECT_EQ(level->wood_piece[0]->getScale(), 1);
}

}  // namespace
}  // namespace wood_test
