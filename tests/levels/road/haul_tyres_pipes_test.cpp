// The haul level's tyres and pipes: the pump's steps, its way back, the
// strokes and tyre pictures, the pipes in any order, and the guarded slot
// index for picks that come after the last pipe or after the tie.
#include "engine/media/texture_cache.h"
#include "tests/levels/road/haul_fixture.h"

namespace haul_test {
namespace {

// Allows for float rounding on either axis, since many places here are the end points of moves.
bool near(eng::Vec2 a, eng::Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

// Looks the picture up by file name in the shared cache. The tests compare pointers, so a match
// means the tyre uses that very cached texture. Picture 1 is the tyre at the start and picture 4
// the full one.
eng::Texture2D* tyrePicture(int n) {
    return eng::TextureCache::shared().find("8_Tyre_Puncher_Animation_" + std::to_string(n) + ".png");
}

// The right tyre takes the step through 1, 2, 3 and 4 and its last stroke jumps to 11, from where
// the left tyre goes on with 12 to 15. The same stroke thus has a different step on each side.
TEST(HaulTyres, PumpStepRunsThroughItsTableWithTheTyrePicturesFromTheCache) {
    HaulStage s;
    ph8_truckView* v = s.level();
    EXPECT_EQ(v->near_tyre_right->getTexture(), tyrePicture(1));
    s.at(29);
    // Down, move and up are sent one by one, not as a drag, so that the step can be read between
    // them.
    s.h.down(0, kPumpAt.x, kPumpAt.y);
    EXPECT_EQ(v->PumpStep, 1);
    EXPECT_TRUE(near(v->hint_circle->getPosition(), {540, 240}));
    s.h.step(10);  // the circle's pulse grows it from scale 0
    s.h.move(0, kRightDrop.x, kRightDrop.y);
    // The drop is taken during the move, before the finger lifts, and the pump snaps to its own
    // place at the tyre, not to the finger at (540, 240).
    EXPECT_EQ(v->PumpStep, 2);
    EXPECT_TRUE(near(v->pump->getPosition(), {530, 281}));
    EXPECT_TRUE(near(v->hint_circle->getPosition(), {570, 405}));
    s.h.up(0, kRightDrop.x, kRightDrop.y);
    EXPECT_EQ(v->PumpStep, 2) << "a release at a tyre does nothing";

    // The strokes are 1.1 s apart because each one hides the circle for 1 s. Picture n + 1 follows
    // stroke n.
    const struct {
        double at;
        int stepAfter;
        int picture;
    } right[] = {{30, 3, 2}, {31.1, 4, 3}, {32.2, 11, 4}};
    for (const auto& c : right) {
        s.at(c.at);
        s.tap(kRightStroke);
        EXPECT_EQ(v->PumpStep, c.stepAfter) << c.at;
        EXPECT_EQ(v->near_tyre_right->getTexture(), tyrePicture(c.picture)) << c.at;
    }
    EXPECT_FALSE(v->isTouchEnabled()) << "1.5 s off after the full tyre";
    // The last stroke at 32.2 s plus 1.5 s gives 33.7 s, so touch is back just before this check.
    s.at(33.8);
    EXPECT_TRUE(v->isTouchEnabled());
    EXPECT_TRUE(near(v->hint_circle->getPosition(), {110, 240}));

    s.at(34);
    // Held without a tap: a drag that begins anywhere takes the still pulsing pump.
    EXPECT_GT(v->pump->numberOfRunningActions(), 0u);
    // The drag starts at (700, 650), well away from the pump at (450, 500), to show that step 11
    // needs no grab on the pump itself.
    s.drag({700, 650}, kLeftDrop);
    EXPECT_EQ(v->PumpStep, 12);
    EXPECT_EQ(s.effectCount("tap button.mp3"), 1u);
    // The circle was never shown, so no stroke yet; a tap on the pump's body shows it.
    EXPECT_FALSE(v->hint_circle->isVisible());
    s.at(34.7);
    // Right place, but the hidden circle refuses the stroke.
    s.tap(kLeftStroke);
    EXPECT_EQ(v->PumpStep, 12);
    s.tap({136, 281});
    EXPECT_TRUE(v->hint_circle->isVisible());
    EXPECT_EQ(s.effectCount("tap button.mp3"), 1u) << "silent at a tyre";
    EXPECT_TRUE(near(v->pump->getPosition(), {136, 281}));
    const struct {
        double at;
        int stepAfter;
        int picture;
    } left[] = {{35, 13, 2}, {36.1, 14, 3}, {37.2, 15, 4}};
    for (const auto& c : left) {
        s.at(c.at);
        s.tap(kLeftStroke);
        EXPECT_EQ(v->PumpStep, c.stepAfter) << c.at;
        EXPECT_EQ(v->near_tyre_left->getTexture(), tyrePicture(c.picture)) << c.at;
    }
    // The left strokes must leave the right tyre's full picture alone.
    EXPECT_EQ(v->near_tyre_right->getTexture(), tyrePicture(4));
    s.at(40.5);
    EXPECT_FLOAT_EQ(v->pump->getScale(), 0) << "the pump has left";
    EXPECT_TRUE(near(v->pump->getPosition(), {-450, 500}));
    EXPECT_TRUE(near(v->hint_circle->getPosition(), {448, 502}));
    EXPECT_FLOAT_EQ(v->hint_circle->getScale(), 2.5f);
    EXPECT_FALSE(v->hint_circle->isVisible());
    EXPECT_TRUE(v->hint_hand->isVisible());
    // The hand stands at the first pipe's place shifted by (-41, 150), here (555, 261).
    EXPECT_TRUE(near(v->hint_hand->getPosition(), {596 - 41, 111 + 150}));
}

// The drag runs from 29 s to about 29.5 s, so touch returns at about 30.5 s: the tap at 29.9 s is
// lost and the drag at 30.6 s counts.
TEST(HaulTyres, APumpReleasedAwayFromTheCircleGoesBackAndTouchIsOffForASecond) {
    HaulStage s;
    ph8_truckView* v = s.level();
    s.at(29);
    s.drag(kPumpAt, {800, 300});
    EXPECT_EQ(v->PumpStep, 0);
    EXPECT_TRUE(near(v->pump->getPosition(), {450, 500}));
    EXPECT_EQ(v->pump->getZOrder(), 0);
    EXPECT_FLOAT_EQ(v->hint_circle->getScale(), 0);
    EXPECT_TRUE(v->hint_hand->isVisible());
    EXPECT_FALSE(v->isTouchEnabled());
    EXPECT_EQ(s.effectCount("tap button.mp3"), 1u);

    s.at(29.9);
    s.tap(kPumpAt);  // still off
    EXPECT_EQ(s.effectCount("tap button.mp3"), 1u);
    s.at(30.6);
    s.drag(kPumpAt, kRightDrop);
    EXPECT_EQ(s.effectCount("tap button.mp3"), 2u) << "the next tap sounds again";
    EXPECT_EQ(v->PumpStep, 2);
}

// A tap on the pump cuts the one-second wait short, so the second stroke counts about half a
// second after the first.
TEST(HaulTyres, ATapOnThePumpAtATyreOnlyShowsTheCircleAndStrokesComeAtMostOneASecond) {
    HaulStage s;
    ph8_truckView* v = s.level();
    s.at(29);
    s.drag(kPumpAt, kRightDrop);
    s.at(30);
    s.tap(kRightStroke);
    EXPECT_FALSE(v->hint_circle->isVisible());
    s.at(30.5);
    s.tap(kRightStroke);  // the circle is hidden for 1 s
    EXPECT_EQ(v->PumpStep, 3);
    EXPECT_EQ(s.effectCount("air fill in tyre.mp3"), 1u);

    s.tap({530, 281});  // the pump's body
    EXPECT_EQ(v->PumpStep, 3);
    EXPECT_EQ(s.effectCount("tap button.mp3"), 1u);
    EXPECT_TRUE(v->hint_circle->isVisible()) << "shown at once";
    s.tap(kRightStroke);
    EXPECT_EQ(v->PumpStep, 4);
}

TEST(HaulPipes, PipesInAnyOrderFillTheSlotsInOrderAndAMissedDropGoesHome) {
    HaulStage s;
    ph8_truckView* v = s.level();
    s.pumpRightTyre();
    s.pumpLeftTyre();
    s.at(43);
    // The last pipe goes first: the slot is chosen by how many are loaded, not by the pipe's
    // number, so pipe 4 fills slot 0.
    s.drag(kPipeAt[4], kPipeDrop);
    EXPECT_EQ(v->PipesLoaded, 1);
    EXPECT_EQ(v->pipe_slots[0]->getOpacity(), 255);
    EXPECT_EQ(v->pipe_slots[1]->getOpacity(), 0);
    EXPECT_FLOAT_EQ(v->ground_pipes[4]->getScale(), 0);
    EXPECT_EQ(v->PipeInHand, ph8_truckView::kNoPipe);

    s.at(44);
    s.drag(kPipeAt[2], {900, 200});  // dropped on nothing
    EXPECT_EQ(v->PipesLoaded, 1);
    EXPECT_TRUE(near(v->ground_pipes[2]->getPosition(), kPipeAt[2]));
    EXPECT_EQ(v->ground_pipes[2]->getZOrder(), 2);
    s.at(44.7);
    // Pipe 4 is loaded, so the highest left is pipe 3 at (388, 109), which puts the hand at (347,
    // 259).
    EXPECT_TRUE(near(v->hint_hand->getPosition(), kPipeAt[3] + eng::Vec2(-41, 150)))
        << "the hand ends over the highest-numbered pipe still on the road";

    // The count so far includes the pump and earlier pipes, so only the difference matters.
    const size_t taps = s.effectCount("tap button.mp3");
    s.at(45);
    s.tap(kPipeAt[4]);  // the loaded pipe's place
    EXPECT_EQ(s.effectCount("tap button.mp3"), taps);
    EXPECT_EQ(v->PipeInHand, ph8_truckView::kNoPipe);
    EXPECT_EQ(v->PipesLoaded, 1);
}

// The slots are numbered 0 to 4, so neither a count of 5 nor the tied value of -1 may be used as
// an index. Each case needs its own stage because the tie cannot be taken back.
TEST(HaulPipes, APickForcedAfterTheLastPipeOrAfterTheTieTouchesNoSlotOutsideTheFive) {
    for (int loaded : {5, ph8_truckView::kTied}) {
        SCOPED_TRACE(loaded);
        HaulStage s;
        ph8_truckView* v = s.level();
        s.pumpRightTyre();
        s.pumpLeftTyre();
        s.loadPipes();
        if (loaded == ph8_truckView::kTied) s.tie();
        ASSERT_EQ(v->PipesLoaded, loaded);
        s.at(56);
        const eng::Vec2 hand = v->hint_hand->getPosition();
        // A pipe in hand that no touch can pick any more.
        v->PipeInHand = 0;
        // The loaded pipe was shrunk to 0. With it full size again and the circle enlarged over
        // the drop place, the drop itself would succeed, leaving the slot index as the thing that
        // stops it.
        v->ground_pipes[0]->setScale(1);
        v->hint_circle->setScale(2.5f);
        v->hint_circle->setPosition(kPipeDrop);
        s.h.down(0, 300, 300);
        s.h.move(0, kPipeDrop.x, kPipeDrop.y);
        s.h.up(0, kPipeDrop.x, kPipeDrop.y);
        EXPECT_EQ(v->PipesLoaded, loaded);
        EXPECT_TRUE(near(v->hint_hand->getPosition(), hand)) << "no slot to point at";
        // The five sounds are those of the normal loading; a sixth would mean that the forced drop
        // was counted.
        EXPECT_EQ(s.effectCount("metal bamboo put on truck.mp3"), 5u);
        for (eng::Sprite* slot : v->pipe_slots) EXPECT_EQ(slot->getOpacity(), 255);
        // PipeInHand past the five pipes moves nothing either.
        v->PipeInHand = 5;
        // Index 5 is one past the last ground pipe, and down, move and up are all sent because
        // each of them could use it.
        s.h.down(0, 300, 300);
        s.h.move(0, 310, 310);
        s.h.up(0, 310, 310);
        EXPECT_EQ(v->PipesLoaded, loaded);
    }
}

}  // namespace
}  // namespace haul_test
