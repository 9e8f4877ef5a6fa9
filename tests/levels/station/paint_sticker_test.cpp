// The decorating level's stickers through the harness: tags and z-orders, the
// pick, the one- and two-finger gestures with their formulas and clamps, the
// crosses and the delete button, and the mended second-finger faults.
#include <gtest/gtest.h>

#include <cmath>

#include "game/kit/setting_panal.h"
#include "game/levels/station/ph4_paint_view.h"
#include "tests/levels/station/paint_fixture.h"

namespace station_test {
namespace {

using namespace paint;

// Sticker pictures are 128 by 128: the cross stands at (28, 88) inside one.
eng::Vec2 crossOf(const eng::Sprite* sticker) {
    // The cross is placed in the sticker's own space, so converting through the sticker gives the
    // screen point to tap, wherever the sticker was moved, turned or scaled. The sticker must not
    // be null and must carry a child tagged kCrossTag; neither is checked here.
    const eng::Node* cross = sticker->getChildByTag(kCrossTag);
    return sticker->convertToWorldSpace(cross->getPosition());
}

TEST(PaintStickers, TagsRiseByTwoAndEachStickerCarriesAHiddenCross) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    // The numbers are out of order on purpose: the number picks the picture, while the tag comes
    // from the order of placing. So 4, 1, 9 get the tags 1, 3, 5.
    for (int n : {4, 1, 9}) level->placeSticker(n);
    // The counter holds the tag for the next sticker. It starts at 1 and rises by 2 for each
    // placement: 1 + 3 * 2 = 7.
    EXPECT_EQ(level->sticker_tag_counter, 7);
    EXPECT_EQ(level->sticker_count, 3);
    const struct {
        // The z-order is the tag plus 1, so a later sticker lies above an earlier one.
        int tag, z;
        const char* picture;
    } cases[] = {{1, 2, "ph4_paint_view_Stickers_Thunmbs_4.png"},
                 {3, 4, "ph4_paint_view_Stickers_Thunmbs_1.png"},
                 {5, 6, "ph4_paint_view_Stickers_Thunmbs_9.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        eng::Sprite* sticker = level->stickerWithTag(c.tag);
        ASSERT_NE(sticker, nullptr);
        EXPECT_EQ(sticker->getParent(), level);
        EXPECT_EQ(sticker->getZOrder(), c.z);
        EXPECT_EQ(pictureOf(sticker), c.picture);
        EXPECT_EQ(sticker->getPosition(), kStickerPlace);
        const eng::Node* cross = sticker->getChildByTag(kCrossTag);
        ASSERT_NE(cross, nullptr);
        EXPECT_EQ(cross->getZOrder(), kCrossZ);
        EXPECT_EQ(cross->getPosition(), eng::Vec2(28, 88));
        EXPECT_FLOAT_EQ(cross->getScale(), kCrossScale);
        EXPECT_FALSE(cross->isVisible());
    }
    // The fixture sets this global to false before it builds the level, so a true here cannot be
    // left over from another test.
    EXPECT_TRUE(is_sticker_move);
    EXPECT_TRUE(level->stickers_placed);
}

TEST(PaintStickers, TheLaterStickerIsPickedAndADragDropsItToZTwo) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    level->placeSticker(1);
    level->placeSticker(2);
    // Both stickers still lie at kStickerPlace and both cover this point, so the pick has to
    // choose between them. It takes the later one, tag 3.
    s.h.down(0, 520, 570);
    EXPECT_EQ(level->selected_sticker, 3);
    // The sticker goes to the finger itself and keeps no offset from where it was grabbed: pressed
    // at (520, 570) and moved to (600, 450), it stands at exactly (600, 450).
    s.h.move(0, 600, 450);
    eng::Sprite* later = level->stickerWithTag(3);
    EXPECT_EQ(later->getPosition(), eng::Vec2(600, 450));
    EXPECT_EQ(later->getZOrder(), kDraggedZ) << "below the stickers placed after the first";
    // A move into the band is dropped whole, not clamped: with y at 90 the x of 650 is not taken
    // over either.
    s.h.move(0, 650, 90);
    EXPECT_EQ(later->getPosition(), eng::Vec2(600, 450)) << "not into the band below y 100";
    s.h.up(0, 650, 90);
    EXPECT_EQ(level->selected_sticker, 0);
    s.h.move(0, 500, 500);
    EXPECT_EQ(later->getPosition(), eng::Vec2(600, 450)) << "nothing held, nothing moves";
    EXPECT_EQ(level->stickerWithTag(1)->getPosition(), kStickerPlace);
}

TEST(PaintStickers, TwoFingersSetScaleRotationAndPlaceByTheirFormulas) {
    const double kPi = 3.14159265358979;
    // With 3.14 in place of pi a half turn comes to about 180.09 degrees, not 180. The rotation
    // below is compared within 0.01, so an exact 180 would fail.
    const double kDegrees = 180 / 3.14;  // the game's own factor
    // The rows fit a scale of the start scale times the new distance over the old, held between
    // 0.6 and 1.5. The first gives 1 * 150 / 100 = 1.5, the second 1.2 * 200 / 100 = 2.4, cut to
    // 1.5, and the third 30 / 100 = 0.3, raised to 0.6. When either distance is 0.2 or less the
    // result is 0.6, even where the fingers moved apart.
    const struct {
        const char* name;
        float startScale;
        eng::Vec2 stickerAt, a, b, bMoved;
        // The rotation is minus the angle of the line from the first finger to the second. With
        // the second finger straight to the left that angle is pi, and straight above it is pi /
        // 2.
        float scale, rotation;
        // The place is the midpoint of a and bMoved, as in (510 + 660) / 2 = 585. The last row
        // differs: its sticker keeps the midpoint from the second finger's landing, (560, 60),
        // because the move at y 60 is refused, while its scale still grows to 1.5.
        eng::Vec2 place;
    } cases[] = {
        {"pinch out", 1, kStickerPlace, {510, 560}, {610, 560}, {660, 560}, 1.5f, 0, {585, 560}},
        {"pinch past the top", 1.2f, kStickerPlace, {510, 560}, {610, 560}, {710, 560}, 1.5f, 0, {610, 560}},
        {"pinch in to the bottom", 1, kStickerPlace, {510, 560}, {610, 560}, {540, 560}, 0.6f, 0, {525, 560}},
        {"fingers 0.2 or less apart before",
         1,
         kStickerPlace,
         {510, 560},
         {510.1f, 560},
         {610, 560},
         0.6f,
         0,
         {560, 560}},
        {"fingers 0.2 or less apart now",
         1,
         kStickerPlace,
         {510, 560},
         {610, 560},
         {510.15f, 560},
         0.6f,
         0,
         {510.075f, 560}},
        {"turned to the line between them",
         1,
         kStickerPlace,
         {510, 560},
         {610, 560},
         {410, 560},
         1,
         static_cast<float>(-kPi * kDegrees),
         {460, 560}},
        {"straight up",
         1,
         kStickerPlace,
         {510, 560},
         {510, 660},
         {510, 640},
         0.8f,
         static_cast<float>(-kPi / 2 * kDegrees),
         {510, 600}},
        {"below the band: no move", 1, {510, 90}, {510, 60}, {610, 60}, {660, 60}, 1.5f, 0, {560, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own stage, so its sticker has tag 1 again and no hold or scale carries
        // over from the row before.
        PaintStage s;
        ph4_paint_view* level = s.level;
        level->placeSticker(1);
        eng::Sprite* sticker = level->stickerWithTag(1);
        sticker->setPosition(c.stickerAt);
        sticker->setScale(c.startScale);
        s.h.down(0, c.a.x, c.a.y);
        // The first finger must hold the sticker before the second lands, because the second only
        // joins a hold that exists.
        ASSERT_EQ(level->selected_sticker, 1);
        s.h.down(1, c.b.x, c.b.y);
        // The start: to the midpoint, turned, the scale as it was.
        EXPECT_EQ(level->gesture_mode, 2);
        EXPECT_NEAR(sticker->getPositionX(), (c.a.x + c.b.x) / 2, 1e-3);
        EXPECT_NEAR(sticker->getPositionY(), (c.a.y + c.b.y) / 2, 1e-3);
        EXPECT_FLOAT_EQ(sticker->getScaleX(), c.startScale);
        s.h.move(1, c.bMoved.x, c.bMoved.y);
        EXPECT_NEAR(sticker->getScaleX(), c.scale, 1e-4);
        EXPECT_NEAR(sticker->getScaleY(), c.scale, 1e-4);
        EXPECT_NEAR(sticker->getRotation(), c.rotation, 1e-2);
        EXPECT_NEAR(sticker->getPositionX(), c.place.x, 1e-3);
        EXPECT_NEAR(sticker->getPositionY(), c.place.y, 1e-3);

        // Either finger's end ends the gesture; the other cannot drag on.
        s.h.up(1, c.bMoved.x, c.bMoved.y);
        EXPECT_EQ(level->selected_sticker, 0);
        EXPECT_EQ(level->gesture_mode, 1);
        const eng::Vec2 before = sticker->getPosition();
        // Finger 0 is still down here. If the hold had outlived finger 1, this move would drag the
        // sticker to (300, 300).
        s.h.move(0, 300, 300);
        EXPECT_EQ(sticker->getPosition(), before);
        s.h.up(0, 300, 300);
    }
}

TEST(PaintStickers, ThreeFingersDoNothing) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    level->placeSticker(1);
    eng::Sprite* sticker = level->stickerWithTag(1);
    s.h.down(0, 510, 560);
    s.h.down(1, 610, 560);
    const eng::Vec2 place = sticker->getPosition();
    s.h.down(2, 700, 300);
    s.h.move(2, 720, 320);
    // With two fingers down this move would give a scale of 190 / 100, cut to 1.5, and a midpoint
    // of (605, 560). With the third finger down the sticker keeps both its scale and its place.
    s.h.move(1, 700, 560);
    EXPECT_EQ(sticker->getPosition(), place);
    EXPECT_FLOAT_EQ(sticker->getScaleX(), 1);
}

TEST(PaintStickers, CrossesDeleteStickersAndTheDeleteButtonFollowsTheCount) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    level->placeSticker(1);
    level->placeSticker(2);
    // The two stickers would otherwise lie on the same spot, and a tap could not tell one cross
    // from the other.
    level->stickerWithTag(3)->setPosition(300, 300);
    EXPECT_EQ(level->delete_button->getScale(), 0);
    s.h.stepSeconds(0.85);
    EXPECT_GT(level->delete_button->getScale(), 0.5f) << "growing from 0.8 s after the placement";
    s.h.stepSeconds(0.3);
    EXPECT_TRUE(level->delete_button->isVisible());

    s.tapAt(kDeletePlace);
    // Mode 2 means the crosses show, mode 1 that they are hidden.
    EXPECT_EQ(level->delete_mode, 2);
    EXPECT_TRUE(level->stickerWithTag(1)->getChildByTag(kCrossTag)->isVisible());
    EXPECT_TRUE(level->stickerWithTag(3)->getChildByTag(kCrossTag)->isVisible());
    s.h.stepSeconds(0.4);

    const uint64_t t = s.tapAt(crossOf(level->stickerWithTag(1)));
    EXPECT_EQ(s.effectFrames(kOtherButton).back(), t);
    EXPECT_EQ(level->sticker_count, 1);
    // The lookup by tag still finds a sticker deleted by its cross, because it is only moved away.
    // Remove all is different: after it the lookup gives null.
    EXPECT_EQ(level->stickerWithTag(1)->getPosition(), kStickerParked) << "parked, still a child";
    EXPECT_EQ(level->delete_mode, 2) << "a cross tap keeps the crosses";
    s.h.stepSeconds(0.6);
    EXPECT_TRUE(level->delete_button->isVisible()) << "one sticker is left";

    s.tapAt(crossOf(level->stickerWithTag(3)));
    EXPECT_EQ(level->sticker_count, 0);
    s.h.stepSeconds(0.6);
    EXPECT_FALSE(level->delete_button->isVisible()) << "the last one went";
    EXPECT_NEAR(level->delete_button->getScale(), 0, 1e-3);

    level->placeSticker(3);
    EXPECT_EQ(level->delete_mode, 1) << "a placement hides the crosses";
    s.h.stepSeconds(1.2);
    EXPECT_TRUE(level->delete_button->isVisible());
    EXPECT_NEAR(level->delete_button->getScale(), 1, 1e-3);
    // Tags are not handed out again after a deletion: 1 and 3 are used up, so this sticker gets 5
    // although the count had gone back to 0.
    EXPECT_NE(level->stickerWithTag(5), nullptr);
}

TEST(PaintStickers, TheDeleteButtonAtScaleZeroHoldsNoPoint) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    s.openGarage();
    // The effect count shows whether anything answered: a tap that hits nothing leaves it as it
    // was.
    const size_t before = s.effectCount();
    s.tapAt(kDeletePlace);  // hidden at scale 0 since the start
    EXPECT_EQ(s.effectCount(), before);
    s.choose(Sticker, 1);
    s.choose(Sticker, 2);
    s.openPalette(Sticker);
    // Index 10 is the eleventh thumbnail, which clears the stickers instead of placing one.
    s.tapAt(kPalettes[Sticker].places[10]);  // all removed: the button goes to 0 at once
    s.h.stepSeconds(1.5);
    EXPECT_EQ(level->delete_button->getScale(), 0);
    const size_t after = s.effectCount();
    s.tapAt(kDeletePlace);
    EXPECT_EQ(s.effectCount(), after);
    EXPECT_FALSE(level->delete_button->isVisible());
}

TEST(PaintStickers, AnyOtherTapHidesTheCrossesAndTheButtonTapKeepsThem) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    level->placeSticker(1);
    s.h.stepSeconds(1.2);
    s.tapAt(kDeletePlace);
    s.h.stepSeconds(0.4);
    // The button does not toggle: a second tap while the crosses show leaves them showing.
    s.tapAt(kDeletePlace);
    EXPECT_EQ(level->delete_mode, 2);
    EXPECT_TRUE(level->stickerWithTag(1)->getChildByTag(kCrossTag)->isVisible());
    s.h.stepSeconds(0.4);
    s.tapAt({200, 200});
    EXPECT_EQ(level->delete_mode, 1);
    EXPECT_FALSE(level->stickerWithTag(1)->getChildByTag(kCrossTag)->isVisible());
}

TEST(PaintStickers, WalksOverTagsTakeOnlyStickers) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    // Another child of the level with a tag in the stickers' range, and a tag-1 child of its own.
    eng::Sprite* other = eng::Sprite::create("ph4_paint_view_Stickers_Thunmbs_1.png");
    other->setPosition(200, 400);
    // Tag 3 is also what the second sticker gets, so a search by tag alone could return this child
    // instead.
    level->addChild(other, 50, 3);
    eng::Sprite* otherChild = eng::Sprite::create("close.png");
    // It is hidden and has the cross's tag, so code that showed crosses without first checking for
    // a sticker would make it visible.
    otherChild->setVisible(false);
    other->addChild(otherChild, 0, kCrossTag);
    level->placeSticker(1);
    level->placeSticker(2);  // tag 3, like the other child
    // This puts the real sticker 500 to the right of the other child, so the press at (200, 400)
    // cannot pick it by overlap.
    level->stickerWithTag(3)->setPosition(700, 400);
    level->ShowCloseButton();
    EXPECT_FALSE(otherChild->isVisible());
    s.h.down(0, 200, 400);
    EXPECT_EQ(level->selected_sticker, 0) << "the other child is not picked";
    s.h.up(0, 200, 400);
    level->removeAllStickers();
    EXPECT_EQ(other->getParent(), level) << "remove all takes only the stickers";
    EXPECT_EQ(level->sticker_count, 0);
    // The delete button is a tagged child of the level too and has to survive remove all.
    EXPECT_EQ(level->getChildByTag(SettingPanal::kDeleteButtonTag), level->delete_button);
}

// --- the second-finger faults, mended ----------------------------------------------

TEST(PaintStickers, ASecondFingerWhileOneHoldsOnlyJoinsTheGesture) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    s.openGarage();
    s.choose(Sticker, 1);
    // The delete button starts to grow 0.8 s after a placement, so it needs this time before it
    // can be tapped.
    s.h.stepSeconds(1);
    s.tapAt(kDeletePlace);  // the crosses show
    s.h.stepSeconds(0.4);
    eng::Sprite* sticker = level->stickerWithTag(1);
    // The point is taken before the fingers land, because the second finger moves and turns the
    // sticker and its cross with it.
    const eng::Vec2 cross = crossOf(sticker);

    s.h.down(0, 540, 530);  // on the sticker, off its cross: held
    ASSERT_EQ(level->selected_sticker, 1);
    s.h.down(1, cross.x, cross.y);  // the second finger on the held sticker's cross
    EXPECT_EQ(level->sticker_count, 1) << "the held sticker is not deleted";
    EXPECT_NE(sticker->getPosition(), kStickerParked);
    EXPECT_EQ(level->gesture_mode, 2);
    s.h.up(1, cross.x, cross.y);
    s.h.up(0, 540, 530);

    // A second finger on a category button does not open its palette.
    s.h.down(0, sticker->getPositionX(), sticker->getPositionY());
    ASSERT_EQ(level->selected_sticker, 1);
    const size_t taps = s.effectFrames(kTap).size();
    s.h.down(1, kPalettes[Colour].buttonDropPlace.x, kPalettes[Colour].buttonDropPlace.y);
    EXPECT_FALSE(level->palette_open);
    // An opening palette switches the level's touch off. If that happened during a hold, the
    // release of the holding finger would be lost and the hold would stay.
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(s.effectFrames(kTap).size(), taps);
    s.h.up(1, kPalettes[Colour].buttonDropPlace.x, kPalettes[Colour].buttonDropPlace.y);
    s.h.up(0, 500, 500);
    EXPECT_EQ(level->selected_sticker, 0) << "the holding finger's release arrives";

    // Taps still work once nothing is held, and the count never goes below 0.
    s.tapAt(kDeletePlace);
    s.h.stepSeconds(0.4);
    s.tapAt(crossOf(sticker));
    EXPECT_EQ(level->sticker_count, 0);
    // The sticker is parked but still a child, so the pointer is good and its cross has a point to
    // tap. The count stays at 0 instead of going to -1.
    s.tapAt(crossOf(sticker));
    EXPECT_EQ(level->sticker_count, 0);
}

TEST(PaintStickers, TheHoldEndsWhenItsStickerGoesOrTheTouchIsCancelled) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    level->placeSticker(1);
    s.h.down(0, 510, 560);
    ASSERT_EQ(level->selected_sticker, 1);
    // A cancelled touch brings no release, so the cancel itself must clear the hold and set the
    // gesture back to one finger.
    eng::Director::shared().touchDispatcher().cancelAll();
    EXPECT_EQ(level->selected_sticker, 0);
    EXPECT_EQ(level->gesture_mode, 1);
    s.h.down(2, 100, 200);  // nothing there
    // A hold left over from finger 0 would let this finger drag the sticker, though it landed on
    // nothing.
    s.h.move(2, 300, 300);
    EXPECT_EQ(level->stickerWithTag(1)->getPosition(), kStickerPlace);
    s.h.up(2, 300, 300);

    s.h.down(0, 510, 560);
    ASSERT_EQ(level->selected_sticker, 1);
    // The sticker goes while finger 0 is still down on it. The hold must go with it, or the next
    // move would reach for a sticker that is no longer in the level.
    level->removeAllStickers();
    EXPECT_EQ(level->selected_sticker, 0);
    EXPECT_EQ(level->heldSticker(), nullptr);
    s.h.move(0, 400, 400);  // no sticker to move, nothing breaks
    s.h.up(0, 400, 400);
    EXPECT_EQ(level->sticker_count, 0);
}

TEST(PaintStickers, UnderABannerSqueezeTheTwoFingersKeepTheStickerBetweenThem) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    s.h.banner("90");
    s.h.stepSeconds(1);
    // Without a real squeeze the level's space and the screen's would nearly agree, and the checks
    // below would prove nothing.
    ASSERT_LT(level->getScaleY(), 0.95f);
    level->placeSticker(1);
    eng::Sprite* sticker = level->stickerWithTag(1);
    // Touches are given in screen points and the sticker's place in the level's space, so the
    // first finger's point has to be converted.
    const eng::Vec2 a = level->convertToWorldSpace(kStickerPlace);
    const eng::Vec2 b = a + eng::Vec2{100, 40};
    s.h.down(0, a.x, a.y);
    ASSERT_EQ(level->selected_sticker, 1);
    s.h.down(1, b.x, b.y);
    // The expected place is found by taking the midpoint on the screen and converting it into the
    // level. Using the screen midpoint as it is would miss by the squeeze.
    const eng::Vec2 middle = level->convertToNodeSpace((a + b) * 0.5f);
    EXPECT_NEAR(sticker->getPositionX(), middle.x, 1e-2);
    EXPECT_NEAR(sticker->getPositionY(), middle.y, 1e-2);
    // The second finger goes on along the same line, from (100, 40) to (150, 60) away from the
    // first, so the angle stays and only the distance and the midpoint change.
    const eng::Vec2 b2 = a + eng::Vec2{150, 60};
    s.h.move(1, b2.x, b2.y);
    const eng::Vec2 middle2 = level->convertToNodeSpace((a + b2) * 0.5f);
    EXPECT_NEAR(sticker->getPositionX(), middle2.x, 1e-2);
    EXPECT_NEAR(sticker->getPositionY(), middle2.y, 1e-2);
    // The sticker stands where the fingers' midpoint is on the screen.
    const eng::Vec2 onScreen = level->convertToWorldSpace(sticker->getPosition());
    EXPECT_NEAR(onScreen.x, (a.x + b2.x) / 2, 1e-2);
    EXPECT_NEAR(onScreen.y, (a.y + b2.y) / 2, 1e-2);
}

}  // namespace
}  // namespace station_test
