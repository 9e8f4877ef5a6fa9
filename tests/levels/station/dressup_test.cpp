// The dress-up level through the harness: the figure per character, the face,
// the wardrobe wheel and its taps, the praise and the end.
#include <gtest/gtest.h>

#include "engine/actions/action.h"
#include "game/kit/level_globals.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/station/ph1_dressup.h"
#include "tests/levels/station/station_fixture.h"

namespace station_test {
namespace {

using namespace dressup;
using Stage = StationStage<Ph1_dressup>;

constexpr double kAfterSpin = 2.1;  // the opening spin ends at 2 s (it starts on the first frame)

// Thumbnails are numbered from 1 and the ring's places from 0. The place passes through the
// wheel's current rotation, so the result holds only for that moment: ask again after a turn.
eng::Vec2 thumbAt(const Ph1_dressup* level, int n) { return level->wheel->convertToWorldSpace(kRingPlaces[n - 1]); }

// Makes `c` the active category (after the opening spin) and waits out its spin.
void choose(Stage& s, Category c) {
    if (s.h.time() < kAfterSpin) s.stepTo(kAfterSpin);
    if (c == Caps) return;
    s.tapAt(kWardrobe[c].iconPlace);
    // A category change spins the wheel for as long as the opening does, so the same wait fits.
    s.h.stepSeconds(kAfterSpin);
}

// A new stage for each character, since the set is chosen while the level is built. The table
// pairs the pictures and places that differ, and the checks read them back from the sprites.
TEST(DressUp, EachCharacterWearsItsOwnSet) {
    const struct {
        int character;
        const char* body;
        const char* eyeballL;
        const char* browL;
        const char* mouth;
        bool backHair;
        eng::Vec2 frontHairPlace;  // boys: (0, 0), no front hair
        const char* frontHair;
        const char* cap;
        eng::Vec2 capPlace;
    } cases[] = {
        {1,
         "dressup_Boy1_Body.png",
         "ph1_dressup_boy_eyeball_L.png",
         "ph1_dressup_boy_eyebrow_normal_L.png",
         "ph1_dressup_boy_happy.png",
         false,
         {0, 0},
         "",
         "dressup_Caps_Char1 (10).png",
         {511, 553}},
        {2,
         "dressup_Boy1_Body.png",
         "ph1_dressup_eyeballCh2L.png",
         "ph1_dressup_boych2_eyebrow_normal_L.png",
         "ph1_dressup_boy_happy.png",
         false,
         {0, 0},
         "",
         "dressup_Caps_Char2 (10).png",
         {509, 548}},
        {3,
         "dressup_Girl1_Body.png",
         "ph1_dressup_girl_eyeball_L.png",
         "ph1_dressup_girl_eye_brow_normal_L.png",
         "ph1_dressup_girl_normal.png",
         true,
         {507, 585},
         "ph1_dressup_girl_Front_Hair.png",
         "dressup_Caps_Char3 (10).png",
         {510, 569}},
        {4,
         "dressup_Girl1_Body.png",
         "ph1_dressup_girl_eyeball_Lch4.png",
         "ph1_dressup_girl_eye_brow_normal_L.png",
         "ph1_dressup_girl_normal.png",
         false,
         {463, 591},
         "ph1_dressup_girl_hair_new.png",
         "dressup_Caps_Char4 (10).png",
         {510, 569}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("character " + std::to_string(c.character));
        Stage s("Ph1_dressup", c.character);
        s.h.step(2);
        Ph1_dressup* level = s.level;
        ASSERT_NE(level, nullptr);
        // The body is the figure's first child. The cast gives null if another kind of node stands
        // there.
        auto* body = dynamic_cast<eng::Sprite*>(level->figure_layer->getChildren().front());
        EXPECT_EQ(pictureOf(body), c.body);
        EXPECT_EQ(pictureOf(level->eyeball_l), c.eyeballL);
        EXPECT_EQ(pictureOf(level->brow_l), c.browL);
        EXPECT_EQ(pictureOf(level->mouth), c.mouth);
        // A missing sprite and a hidden one both count as having no back hair.
        EXPECT_EQ(level->back_hair != nullptr && level->back_hair->isVisible(), c.backHair);
        // A character may have no front hair sprite at all. The table's empty values then go
        // unused.
        if (level->front_hair) {
            EXPECT_EQ(level->front_hair->getPosition(), c.frontHairPlace);
            EXPECT_EQ(pictureOf(level->front_hair), c.frontHair);
        }
        EXPECT_EQ(pictureOf(level->garments[Caps]), c.cap);
        EXPECT_EQ(level->garments[Caps]->getPosition(), c.capPlace);
        // Each character's cap sprite starts with picture 10, but hidden: no cap is worn until one
        // is tapped.
        EXPECT_FALSE(level->garments[Caps]->isVisible());
        // A swapped picture keeps the rectangle of the one it replaced.
        if (c.character == 2) {
            EXPECT_EQ(level->eyeball_l->getContentSize(), eng::Size(22, 22));
        }
        EXPECT_EQ(level->figure_layer->getAnchorPoint(), kFigurePivot);
    }
}

// Taps everything of the wardrobe in the middle of the spin, then repeats the done tap after it,
// which shows that the spin and not a wrong place kept the first one quiet.
TEST(DressUp, DuringTheOpeningSpinNothingOfTheWardrobeAnswers) {
    Stage s("Ph1_dressup");
    Ph1_dressup* level = s.level;
    s.h.step(1);
    EXPECT_EQ(level->wheel_busy, 1);
    for (int c = 0; c < kCategories; ++c) {
        for (eng::Sprite* thumb : level->thumbnails[c]) EXPECT_EQ(thumb->isVisible(), c == Caps);
    }
    // Early enough that the opening voice, due at 1 s, has not sounded. That lets the effect count
    // below be exactly 0.
    s.stepTo(0.6);
    for (eng::Vec2 p :
         {kNextArrowPlace, kPreviousArrowPlace, kWardrobe[Shirts].iconPlace, thumbAt(level, 5), kDonePlace}) {
        s.tapAt(p);
    }
    EXPECT_EQ(s.effectCount(), 0u);
    EXPECT_FALSE(level->levelEnded()) << "done does nothing during the spin";
    EXPECT_EQ(level->active_category, Caps);
    // Still busy at exactly 2 s, because the spin began on the first frame and not at time 0.
    s.stepTo(2.0);
    EXPECT_EQ(level->wheel_busy, 1);
    s.stepTo(kAfterSpin);
    EXPECT_EQ(level->wheel_busy, 0);
    // A full turn leaves the angle at -360 and it is not brought back to 0. The arrow test counts
    // on from this value.
    EXPECT_FLOAT_EQ(level->wheel->getRotation(), -360);
    s.tapAt(kDonePlace);
    EXPECT_TRUE(level->levelEnded()) << "the same tap after the spin ends the level";
}

// One case per category, on different characters, so that the cap's own pictures, the shared
// garment pictures and the sparkle's height are all covered.
TEST(DressUp, AThumbnailPutsItsGarmentOnAndASecondTapTakesItOff) {
    const struct {
        Category category;
        int character;
        int item;
        const char* worn;
        eng::Vec2 sparkle;
        const char* off;  // the picture after taking off; "" for the hidden cap
    } cases[] = {
        {Caps, 3, 4, "dressup_Caps_Char3 (4).png", {508, 648}, ""},
        {Shirts, 1, 6, "dressup_Shirts (6).png", {511, 322}, "ph1_dressup_Default-Shirt.png"},
        {Pants, 2, 5, "dressup_Pants (5).png", {511, 322}, "ph1_dressup_Default-Pant.png"},
        {Shoes, 4, 7, "dressup_Shoes (7).png", {506, 115}, "ph1_dressup_Default-Shoes.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worn);
        Stage s("Ph1_dressup", c.character);
        Ph1_dressup* level = s.level;
        choose(s, c.category);
        // Taken before the tap, as the worn picture replaces the default one in the same sprite.
        const eng::Size startSize = level->garments[c.category]->getContentSize();
        s.tapAt(thumbAt(level, c.item));
        s.h.step(1);
        eng::Sprite* garment = level->garments[c.category];
        EXPECT_EQ(pictureOf(garment), c.worn);
        EXPECT_TRUE(garment->isVisible());
        // Caps are left out of the size check. The other garments must keep the rectangle they
        // started with.
        if (c.category != Caps) {
            EXPECT_EQ(garment->getContentSize(), startSize) << "the garment keeps its rectangle";
        }
        EXPECT_EQ(level->selected_item[c.category], c.item);
        EXPECT_TRUE(level->worn_once[c.category]);
        EXPECT_EQ(particle_dressup->burst_point, c.sparkle);
        EXPECT_EQ(s.effectFrames("dress up sparkle.mp3").size(), 1u);
        EXPECT_EQ(pictureOf(level->mouth), figureSetFor(c.character).happyMouth);

        // The smile lasts about 1.5 s, so by now it is over and the mouth checked at the end can't
        // be a leftover of putting the garment on.
        s.h.stepSeconds(3.5);
        s.tapAt(thumbAt(level, c.item));
        // Shorter than a smile: if taking off caused one, it would still be on the face below.
        s.h.stepSeconds(1);
        // 0 means nothing chosen, which works because the items count from 1. A cap is then
        // hidden, while other garments return to their default picture.
        EXPECT_EQ(level->selected_item[c.category], 0);
        if (c.category == Caps) {
            EXPECT_FALSE(garment->isVisible());
        } else {
            EXPECT_EQ(pictureOf(garment), c.off);
        }
        EXPECT_TRUE(level->worn_once[c.category]) << "worn once stays";
        EXPECT_EQ(s.effectFrames("dress up sparkle.mp3").size(), 1u) << "no sparkle for taking off";
        EXPECT_EQ(pictureOf(level->mouth), figureSetFor(c.character).normalMouth) << "no smile";
    }
}

// The praise clip follows a draw, but a guard of 3 s lets just the first of several quick garments
// speak. Draw 12 gives the same clip as 0, and 23 the same as 11.
TEST(DressUp, PraiseClipsFollowTheDrawAndTheGuardHoldsThreeSeconds) {
    const struct {
        uint32_t draw;
        const char* clip;
    } cases[] = {
        {0, "AWESOME .mp3"}, {7, "THAT'S NICE .mp3"}, {11, "WOW .mp3"}, {12, "AWESOME .mp3"}, {23, "WOW .mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        fb::SessionOptions options;
        // The first touch comes at 2.1 s, before the random faces would draw at 4 s, so the first
        // value goes to the first garment's praise. The 4 stands for "HMM NICE .mp3".
        options.randomValues = {c.draw, 4};
        Stage s("Ph1_dressup", 1, options);
        Ph1_dressup* level = s.level;
        choose(s, Caps);
        // Three garments within 3 s: three sparkles and smiles, one praise.
        for (int item : {1, 2, 3}) {
            s.tapAt(thumbAt(level, item));
            // Three taps half a second apart stay well within the 3 s guard.
            s.h.stepSeconds(0.5);
        }
        EXPECT_EQ(s.effectFrames("dress up sparkle.mp3").size(), 3u);
        EXPECT_EQ(s.effectFrames(c.clip).size(), 1u);
        // The guard began with the first garment at 2.1 s and was not renewed by the two that
        // followed, so at 5.2 s a praise can sound again.
        s.stepTo(kAfterSpin + 3.1);
        s.tapAt(thumbAt(level, 4));
        EXPECT_EQ(s.effectFrames("HMM NICE .mp3").size(), 1u) << "the guard is over after 3 s";
    }
}

// The done button starts to pulse once caps, shirts, pants and shoes have each been worn, and
// every later garment put on adds one more pulse.
TEST(DressUp, OnceAllFourWereWornEachGarmentAddsAPulseToTheDoneButton) {
    Stage s("Ph1_dressup");
    Ph1_dressup* level = s.level;
    const Category order[] = {Caps, Shirts, Pants, Shoes};
    for (Category c : order) {
        choose(s, c);
        // Read before the tap, so it also covers the moment when three of the four have been worn.
        EXPECT_EQ(level->done_button->numberOfRunningActions(), 0u);
        s.tapAt(thumbAt(level, 2));
    }
    EXPECT_EQ(level->done_button->numberOfRunningActions(), 1u);
    s.h.stepSeconds(0.6);
    s.tapAt(thumbAt(level, 2));  // the shoes come off: no pulse
    s.h.stepSeconds(0.6);
    // Still 1: the pulse goes on running, and taking the shoes off neither stops it nor adds
    // another.
    EXPECT_EQ(level->done_button->numberOfRunningActions(), 1u);
    s.tapAt(thumbAt(level, 3));
    s.h.stepSeconds(0.6);
    s.tapAt(thumbAt(level, 4));
    // The pulses pile up. The fourth category gave the first one, then shoes 3 and 4 gave one
    // each.
    EXPECT_EQ(level->done_button->numberOfRunningActions(), 3u);
}

// The first smile at 2.5 s sets a restore for about 4 s. A second smile at 3.5 s would last until
// about 5 s if it moved that restore, so the mouth is read on both sides of 4 s.
TEST(DressUp, APendingFaceRestoreIsNotPutOffByTheNextSmile) {
    Stage s("Ph1_dressup");
    Ph1_dressup* level = s.level;
    choose(s, Caps);
    s.stepTo(2.5);
    s.tapAt(thumbAt(level, 1));
    s.stepTo(3.5);
    s.tapAt(thumbAt(level, 2));
    s.stepTo(3.95);
    EXPECT_EQ(pictureOf(level->mouth), "ph1_dressup_boy_happy.png");
    s.stepTo(4.1);
    EXPECT_EQ(pictureOf(level->mouth), "ph1_dressup_boy_normal.png") << "the restore the first smile set";
}

// Left alone, the face draws its first expression at 4 s. The draw decides whether the eyelids
// play and when the smile ends: 1.5, 2 or 2.5 s later.
TEST(DressUp, UntilTheFirstTouchTheFaceChangesEveryFourSecondsByTheDraw) {
    const struct {
        uint32_t draw;
        bool eyelids;     // the eyelids play
        double normalAt;  // the boy's smile ends then
    } cases[] = {{8, false, 6.5}, {1, true, 5.5}, {12, true, 5.5}, {7, true, 5.5},
                 {2, true, 6.0},  {3, true, 6.0}, {13, true, 6.0}, {6, true, 6.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        fb::SessionOptions options;
        options.randomValues = {c.draw, 8};
        Stage s("Ph1_dressup", 1, options);
        Ph1_dressup* level = s.level;
        // Just past the first draw at 4 s, while the eyelid action it started is still running.
        s.stepTo(4.02);
        EXPECT_EQ(level->eyelid_l->numberOfRunningActions() > 0, c.eyelids);
        EXPECT_EQ(pictureOf(level->mouth), "ph1_dressup_boy_happy.png") << "the boy smiles from the start";
        // 0.05 s before and after the expected end, so a wrong length fails in either direction.
        s.stepTo(c.normalAt - 0.05);
        EXPECT_EQ(pictureOf(level->mouth), "ph1_dressup_boy_happy.png");
        s.stepTo(c.normalAt + 0.05);
        EXPECT_EQ(pictureOf(level->mouth), "ph1_dressup_boy_normal.png");
    }
}

// The touch lands on nothing that makes a sound, yet it turns the face to normal at once and ends
// the random faces for good.
TEST(DressUp, TheFirstTouchStopsTheRandomFaces) {
    Stage s("Ph1_dressup");
    s.stepTo(1);
    s.tapAt({300, 300});
    EXPECT_EQ(pictureOf(s.level->mouth), "ph1_dressup_boy_normal.png");
    // Two periods of 4 s have passed by now, so a face still scheduled would have had its chance.
    s.stepTo(9);
    EXPECT_FALSE(s.level->isScheduled(&Ph1_dressup::RandomExpression));
    EXPECT_EQ(s.h.eventsOf("effect").size(), 1u) << "only the opening voice";
}

// Ten steps of 34 degrees make 340 without meeting a stop.
TEST(DressUp, ArrowsTurnTheWheelThirtyFourDegreesAStepWithoutEnd) {
    Stage s("Ph1_dressup");
    Ph1_dressup* level = s.level;
    choose(s, Caps);
    for (int i = 0; i < 10; ++i) {
        s.tapAt(kNextArrowPlace);
        // Lets the turn finish, since a tap during a turn starts from the angle reached and the
        // sum would fall short of 340.
        s.h.stepSeconds(0.6);
    }
    // The opening spin left -360, so ten steps forward end at -20.
    EXPECT_FLOAT_EQ(level->wheel->getRotation(), -360 + 340);
    EXPECT_EQ(s.effectFrames("tap button.mp3").size(), 10u);
    EXPECT_EQ(level->wheel_busy, 0) << "a turn does not make the wheel busy";
    // The thumbnails turn by the opposite angle, 20 against -20, and so stay upright.
    for (eng::Sprite* thumb : level->thumbnails[Caps]) EXPECT_FLOAT_EQ(thumb->getRotation(), 20);
    s.tapAt(kPreviousArrowPlace);
    s.h.stepSeconds(0.1);
    s.tapAt(kPreviousArrowPlace);  // from the angle reached
    s.h.stepSeconds(0.6);
    // Two full steps back from -20 would reach -88 and a single one -54. The second tap came 0.1 s
    // into the first turn and started from there, so the end lies between them.
    EXPECT_LT(level->wheel->getRotation(), -20 - 34);
    EXPECT_GT(level->wheel->getRotation(), -20 - 68);
    // The thumbnails are tested in the wheel's own, turned coordinates.
    s.h.stepSeconds(1);
    s.tapAt(thumbAt(level, 3));
    EXPECT_EQ(level->selected_item[Caps], 3);
}

TEST(DressUp, TheActiveIconDoesNothingAndAnotherSpinsTheWheel) {
    Stage s("Ph1_dressup");
    Ph1_dressup* level = s.level;
    choose(s, Caps);
    // Later counts are compared with this one because the opening voice has already been logged.
    const size_t before = s.effectCount();  // the opening voice
    s.tapAt(kWardrobe[Caps].iconPlace);
    EXPECT_EQ(s.effectCount(), before);
    EXPECT_EQ(level->wheel_busy, 0);
    s.tapAt(kWardrobe[Pants].iconPlace);
    EXPECT_EQ(level->active_category, Pants);
    EXPECT_EQ(level->wheel_busy, 1);
    // The chosen icon takes opacity 254 at once and the others keep 255. The grey tint is read 0.6
    // s later.
    EXPECT_EQ(level->category_icons[Pants]->getOpacity(), 254);
    EXPECT_EQ(level->category_icons[Caps]->getOpacity(), 255);
    s.h.stepSeconds(0.6);
    EXPECT_EQ(level->category_icons[Pants]->getColor(), (eng::Color3B{150, 150, 150}));
    EXPECT_EQ(level->category_icons[Caps]->getColor(), (eng::Color3B{255, 255, 255}));
    // The new thumbnails are on show in mid-spin although they do not answer yet.
    for (int c = 0; c < kCategories; ++c) {
        for (eng::Sprite* thumb : level->thumbnails[c]) EXPECT_EQ(thumb->isVisible(), c == Pants);
    }
    s.tapAt(thumbAt(level, 1));
    EXPECT_EQ(level->selected_item[Pants], 0) << "the thumbnails wait for the spin";
    // Together with the 0.6 s before, this makes the 2.1 s a spin needs.
    s.h.stepSeconds(1.5);
    EXPECT_EQ(level->wheel_busy, 0);
}

// Done is accepted without a single garment on. The test then follows the voice, the celebration,
// the medal and the way on to the next level.
TEST(DressUp, DoneEndsTheLevelWithNothingOnAndOnlyTheFaceAnswersAfter) {
    Stage s("Ph1_dressup");
    Ph1_dressup* level = s.level;
    choose(s, Caps);
    const uint64_t done = s.tapAt(kDonePlace);
    EXPECT_EQ(s.effectFrames("YES YOU ARE READY NOW .mp3"), std::vector<uint64_t>{done});
    // Parking the button takes it out of reach, and both side panels slide away in opposite
    // directions.
    EXPECT_EQ(level->done_button->getPosition(), eng::Vec2(kParked, kParked));
    EXPECT_FLOAT_EQ(level->left_panel_layer->getPositionX(), -kParked);
    EXPECT_FLOAT_EQ(level->right_panel_layer->getPositionX(), kParked);
    // The celebration starts 0.5 s after done and first stops every effect, so one stop must be
    // logged by now.
    s.h.stepSeconds(0.55);
    EXPECT_EQ(s.h.eventsOf("effects-stop-all").size(), 1u) << "the celebration cuts the done voice off";
    EXPECT_EQ(s.effectFrames("particle 2.mp3"), std::vector<uint64_t>{done + framesIn(0.5)});
    EXPECT_EQ(s.medals(), 1u);
    const size_t effects = s.effectCount();
    for (eng::Vec2 p : {kNextArrowPlace, kWardrobe[Shirts].iconPlace, eng::Vec2{877, 509}}) s.tapAt(p);
    // Wardrobe places tapped after the end add no sound, which shows that the wardrobe no longer
    // listens.
    EXPECT_EQ(s.effectCount(), effects);
    s.h.stepSeconds(6.3);
    SettingPanal* panel = level->settingPanel();
    EXPECT_EQ(panel->setting_menu->getPositionX(), SettingPanal::kHiddenX) << "only menu and share come back";
    EXPECT_EQ(panel->menu_menu->getPosition(), eng::Vec2(70, 700));
    EXPECT_GT(level->nextItem()->numberOfRunningActions(), 0u) << "the next button wobbles";
    // The place of the next menu, as the last test checks. The wait after the tap covers the
    // iris's 1.2 s.
    s.tapAt({778, 700});
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "Ph7_Fill_Bucket");
}

// Checks the values the level hands to the shared frame around it: its number, the panel's
// direction, the z-orders and the places of the two menus.
TEST(DressUp, FrameValuesAndTheHiddenPreviousButton) {
    Stage s("Ph1_dressup");
    Ph1_dressup* level = s.level;
    EXPECT_EQ(which_level, 1);
    EXPECT_TRUE(issettingverticle);
    EXPECT_TRUE(s.h.eventsWith("host", "method", "displayInterstitial").empty()) << "no full-screen ad";
    EXPECT_EQ(level->settingPanel()->getZOrder(), 10000000);
    EXPECT_EQ(level->particleLayer()->getZOrder(), 1000000);
    EXPECT_EQ(particle_dressup, level->particleLayer());
    EXPECT_EQ(level->nextMenu()->getPosition(), eng::Vec2(778, 700));
    EXPECT_EQ(level->nextMenu()->getZOrder(), 5002);
    EXPECT_EQ(level->backMenu()->getPosition(), eng::Vec2(142, 700));
    EXPECT_EQ(level->backMenu()->getZOrder(), -5002);
    // Scale 0 leaves the previous button no area to hit, and its z-order of -5002 puts it behind
    // the rest.
    EXPECT_EQ(level->backMenu()->getScale(), 0);
    EXPECT_EQ(level->lockNode(), level->background);
    // After the voice at 1 s, so the same run can also check that it sounded once and on time.
    s.stepTo(1.2);
    s.tapAt({142, 700});
    s.h.stepSeconds(1.5);
    EXPECT_EQ(s.h.sceneName(), "Ph1_dressup") << "the previous button is never there";
    EXPECT_EQ(s.effectFrames("TIME TO GET DRESSED UP NOW.mp3"), std::vector<uint64_t>{framesIn(1)});
}

}  // namespace
}  // namespace station_test
