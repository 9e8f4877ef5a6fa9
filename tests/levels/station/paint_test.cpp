// The decorating level through the harness: the opening, the palettes and
// what each choice does, the all-four reaction, the end, the back key.
#include <gtest/gtest.h>

#include "engine/media/particles.h"
#include "game/kit/hint_animation.h"
#include "game/kit/level_globals.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/station/ph4_paint_view.h"
#include "tests/levels/station/paint_fixture.h"

namespace station_test {
namespace {

using namespace paint;

TEST(Paint, BeforeTheShutterTapNothingElseAnswersAndTheOpeningRunsOnce) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    // The shutter has not been tapped yet, so time alone must not start the opening or make the
    // other buttons answer.
    s.stepTo(2.5);
    // The dimmed done button (its top: its lower edge meets the shutter's touch area), the
    // buttons' places below the screen's top, the hidden delete button.
    for (eng::Vec2 p :
         {eng::Vec2{970, 630}, kPalettes[Colour].buttonDropPlace, kPalettes[Tyre].buttonDropPlace, kDeletePlace}) {
        s.tapAt(p);
    }
    EXPECT_EQ(s.effectCount(), 0u);
    EXPECT_FALSE(level->palette_open);
    EXPECT_FALSE(level->levelEnded());

    // The frame of this tap is the zero point for the whole opening; the times below are counted
    // from it.
    const uint64_t t = s.tapAt(kShutterHitPlace);
    EXPECT_EQ(s.effectFrames(kTap), std::vector<uint64_t>{t});
    EXPECT_EQ(s.effectFrames(kShutterSound), std::vector<uint64_t>{t});
    s.tapAt(kShutterHitPlace);
    EXPECT_EQ(s.effectFrames(kShutterSound).size(), 1u) << "the shutter opens once";
    // The extra 0.05 s here and in the later waits lets a move that ends on the full or tenth of a
    // second finish before it is checked.
    s.h.session().runUntil(t + framesIn(8.05));
    EXPECT_EQ(level->truck_layer->getPosition(), eng::Vec2(0, 0));
    s.h.session().runUntil(t + framesIn(10.35));
    EXPECT_EQ(level->category_panel->getPosition(), kCategoryPanelDropPlace);
    for (int c = 0; c < kCategories; ++c)
        EXPECT_EQ(level->category_buttons[c]->getPosition(), kPalettes[c].buttonDropPlace);
    // The panel and the buttons are already down, but done comes on later, so the two must not be
    // taken for one step.
    EXPECT_FALSE(level->done_enabled);
    // Done works by 11 s after the tap. This is why openGarage, which taps at 0.5 s, waits until
    // 12 s: 0.5 + 11 = 11.5.
    s.h.session().runUntil(t + framesIn(11));
    EXPECT_TRUE(level->done_enabled);
    EXPECT_EQ(level->done_button->getOpacity(), 255);
    EXPECT_EQ(s.effectFrames(kTruckSound), std::vector<uint64_t>{t + framesIn(3)});
    EXPECT_EQ(s.effectFrames(kDecorateVoice), std::vector<uint64_t>{t + framesIn(9)});
    // The list is compared whole, so it also shows that the second tap on the shutter added no
    // sound. The entry at 9.1 s belongs to the shutter coming down again.
    EXPECT_EQ(s.effectFrames(kShutterSound), (std::vector<uint64_t>{t, t + framesIn(9.1)}));
    EXPECT_EQ(level->shutter->getPosition(), kShutterPlace) << "the shutter came back down";
}

TEST(Paint, EachPaletteOpensAloneAndItsCloseButtonSendsItBack) {
    for (PaintCategory c : kBuildOrder) {
        SCOPED_TRACE(c);
        // A new stage for each category keeps the sound lists and the markers free of the palette
        // before it.
        PaintStage s;
        ph4_paint_view* level = s.level;
        s.openGarage();
        s.tapAt(kPalettes[c].buttonDropPlace);
        EXPECT_EQ(level->palette_marker[c], 1);
        EXPECT_TRUE(level->palette_open);
        EXPECT_EQ(level->category_state, 2);
        EXPECT_FALSE(is_sticker_move);
        EXPECT_FALSE(level->isTouchEnabled()) << "touch is off while the palette slides";
        // Only the button of the open palette stays enabled, so a second palette cannot be opened
        // over it.
        for (int other = 0; other < kCategories; ++other) EXPECT_EQ(level->category_enabled[other], other == c);
        EXPECT_TRUE(level->dim_overlay->isVisible());
        s.h.stepSeconds(1.05);
        EXPECT_TRUE(level->isTouchEnabled());
        EXPECT_EQ(level->palette_layer[c]->getPosition(), eng::Vec2(0, 0));
        EXPECT_EQ(level->palette_layer[c]->getZOrder(), kPalettes[c].layerZ);

        const uint64_t t = s.tapAt(kPaletteClosePlace);
        EXPECT_EQ(s.effectFrames(kOtherButton), std::vector<uint64_t>{t});
        EXPECT_FALSE(level->isTouchEnabled());
        // Touch comes back 1.4 s after the close tap, later than the 1 s after an opening, so a
        // test that taps earlier finds nothing answering.
        s.h.session().runUntil(t + framesIn(1.45));
        EXPECT_TRUE(level->isTouchEnabled()) << "a close takes 1.4 s until touch is on";
        EXPECT_EQ(level->palette_layer[c]->getPosition(), kPaletteParked) << "every palette parks at (0, 1442)";
        EXPECT_EQ(level->palette_marker[c], 0);
        EXPECT_FALSE(level->palette_open);
        EXPECT_TRUE(is_sticker_move);
        EXPECT_FALSE(level->dim_overlay->isVisible());
        // Opening and closing a palette is not a use of its category; only a choice counts.
        EXPECT_EQ(level->categories_used, 0);
    }
}

TEST(Paint, AChoiceChangesTheTruckBurstsSoundsAndAsksForPraise) {
    const struct {
        PaintCategory category;
        // Thumbnails are numbered from 1, like the pictures, while the places are indexed from 0;
        // hence n - 1 below.
        int n;
        eng::Vec2 burst;
        const char* sound;
    } cases[] = {
        {Colour, 3, kBodyColour.place, "color sparkle.mp3"},
        {Texture, 4, kTextureOverlay.place, "Texture sparkle.mp3"},
        {Sticker, 5, kStickerPlace, "sticker sparkle.mp3"},
        {Tyre, 6, kLeftTyre.place, "tyre sparkle.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        fb::SessionOptions options;
        // The scripted draw fixes the praise clip: 7 gives "THAT'S BEAUTIFUL .mp3", which is
        // checked below.
        options.randomValues = {7};
        PaintStage s(options);
        ph4_paint_view* level = s.level;
        s.openGarage();
        s.openPalette(c.category);
        const uint64_t t = s.tapAt(kPalettes[c.category].places[c.n - 1]);
        EXPECT_EQ(s.effectFrames(kPopUpTap), std::vector<uint64_t>{t});
        // The count and the truck's pictures change in the frame of the tap; the burst, the praise
        // and the sounds follow later.
        EXPECT_EQ(level->categories_used, 1);
        switch (c.category) {
            case Colour:
                EXPECT_EQ(pictureOf(level->body_colour), "ph4_paint_view_truck_use_3.png");
                break;
            case Texture:
                EXPECT_TRUE(level->texture_overlay->isVisible());
                EXPECT_EQ(level->texture_overlay->getOpacity(), kTextureOpacity);
                EXPECT_EQ(pictureOf(level->texture_overlay), "ph7_paint_view_Texture_4.png");
                break;
            case Sticker:
                ASSERT_NE(level->stickerWithTag(1), nullptr);
                EXPECT_EQ(pictureOf(level->stickerWithTag(1)), "ph4_paint_view_Stickers_Thunmbs_5.png");
                break;
            case Tyre:
                EXPECT_EQ(pictureOf(level->left_tyre), "ph7_paint_view_Tyre_Left_6.png");
                EXPECT_EQ(pictureOf(level->right_tyre), "ph7_paint_view_Tyre_Right_6.png");
                break;
        }
        // The burst and the praise come at 1.2 s, and one more frame makes sure that frame has
        // been run.
        s.h.session().runUntil(t + framesIn(1.2) + 1);
        EXPECT_EQ(ph4_partical->burst_point, c.burst);
        EXPECT_EQ(s.effectFrames("THAT'S BEAUTIFUL .mp3"), std::vector<uint64_t>{t + framesIn(1.2)});
        EXPECT_TRUE(s.effectFrames("dress up sparkle.mp3").empty()) << "the burst plays without its sound";
        if (c.category == Tyre) {
            // ph4_partical holds one burst only, here the one at the left tyre, so the right
            // tyre's is kept in its own field.
            ASSERT_NE(level->right_tyre_burst, nullptr) << "a second burst at the right tyre";
            EXPECT_EQ(level->right_tyre_burst->getPosition(), kRightTyre.place);
        }
        s.h.session().runUntil(t + framesIn(1.45));
        // The order after a choice is the praise at 1.2 s, the category's sound at 1.3 s and touch
        // on again at 1.4 s.
        EXPECT_EQ(s.effectFrames(c.sound), std::vector<uint64_t>{t + framesIn(1.3)});
        EXPECT_TRUE(level->isTouchEnabled());
        EXPECT_EQ(level->palette_layer[c.category]->getPosition(), kPaletteParked);

        // The same category again counts once but changes the truck again.
        s.openPalette(c.category);
        s.tapAt(kPalettes[c.category].places[1]);
        s.h.stepSeconds(1.45);
        EXPECT_EQ(level->categories_used, 1);
        // The first choice and the repeat each play the category's sound, although only the first
        // raised the count.
        EXPECT_EQ(s.effectFrames(c.sound).size(), 2u);
    }
}

TEST(Paint, TheEleventhThumbnailsClearWithoutCounting) {
    {
        PaintStage s;
        ph4_paint_view* level = s.level;
        s.openGarage();
        s.choose(Texture, 2);
        s.openPalette(Texture);
        // Counted after the palette is open, so the tap that opened it is not part of the
        // difference.
        const size_t effects = s.effectCount();
        s.tapAt(kPalettes[Texture].places[10]);
        s.h.stepSeconds(1.5);
        EXPECT_FALSE(level->texture_overlay->isVisible());
        // The 1 comes from choosing texture 2 before. Clearing neither adds a use nor takes that
        // one back.
        EXPECT_EQ(level->categories_used, 1);
        EXPECT_EQ(s.effectCount(), effects + 1) << "only the pop-up tap";
        EXPECT_EQ(level->palette_layer[Texture]->getPosition(), kPaletteParked);
    }
    {
        PaintStage s;
        ph4_paint_view* level = s.level;
        s.openGarage();
        s.openPalette(Sticker);
        const size_t effects = s.effectCount();
        s.tapAt(kPalettes[Sticker].places[10]);
        s.h.stepSeconds(1.1);
        // With nothing to remove the thumbnail only sends the palette back. Once a sticker has
        // been placed it sounds as well.
        EXPECT_EQ(s.effectCount(), effects) << "with no sticker ever placed: no sound";
        EXPECT_EQ(level->palette_layer[Sticker]->getPosition(), kPaletteParked);
        EXPECT_EQ(level->categories_used, 0);
        s.choose(Sticker, 1);
        s.choose(Sticker, 2);
        EXPECT_EQ(level->sticker_count, 2);
        s.openPalette(Sticker);
        const uint64_t t = s.tapAt(kPalettes[Sticker].places[10]);
        EXPECT_EQ(s.effectFrames(kPopUpTap).back(), t);
        // Removing stickers plays two sounds in the same frame, the pop-up tap and the plain tap.
        EXPECT_EQ(s.effectFrames(kTap).back(), t);
        EXPECT_EQ(level->sticker_count, 0);
        // Here the stickers leave the level, while one deleted by its cross stays a child and is
        // only parked.
        EXPECT_EQ(level->stickerWithTag(1), nullptr);
        EXPECT_EQ(level->delete_button->getScale(), 0);
        s.h.stepSeconds(1.5);
        s.choose(Sticker, 3);
        // Removing all does not reset the counter: tags 1 and 3 were used, so this one is 5.
        EXPECT_NE(level->stickerWithTag(5), nullptr) << "the next tag of the running counter";
        EXPECT_EQ(level->categories_used, 1);
    }
}

TEST(Paint, TheColourVoicePlaysAtTheFirstOpeningOnly) {
    PaintStage s;
    s.openGarage();
    const uint64_t t = s.tapAt(kPalettes[Colour].buttonDropPlace);
    s.h.stepSeconds(1.05);
    // The close comes about 1.05 s after the opening, before the voice is due at 1.4 s. The voice
    // plays all the same.
    s.tapAt(kPaletteClosePlace);
    s.h.stepSeconds(1.5);
    s.openPalette(Colour);
    // The wait is longer than 1.4 s, so a second voice after this opening would have been heard
    // and listed.
    s.h.stepSeconds(3);
    EXPECT_EQ(s.effectFrames(kColourVoice), std::vector<uint64_t>{t + framesIn(1.4)});
}

TEST(Paint, TheAllFourReactionComesOnceAndTakesThePraiseOfItsOwnTouch) {
    fb::SessionOptions options;
    options.randomValues = {1, 1, 1, 1, 1};  // "GREAT COLOR .mp3" for every praise
    PaintStage s(options);
    ph4_paint_view* level = s.level;
    s.openGarage();
    for (PaintCategory c : {Colour, Texture, Tyre}) {
        s.choose(c, 1);
        // With the 1.45 s in choose and the 1.05 s of the next opening, the choices are 4.5 s
        // apart, long enough for each to get its praise.
        s.h.stepSeconds(2);  // past the praise guard
    }
    EXPECT_EQ(s.effectFrames("GREAT COLOR .mp3").size(), 3u);
    EXPECT_EQ(level->done_button->numberOfRunningActions(), 0u);
    s.openPalette(Sticker);
    const uint64_t t = s.tapAt(kPalettes[Sticker].places[0]);
    // The reaction is settled in the frame of the fourth category's tap, before its voice plays at
    // 0.5 s.
    EXPECT_FALSE(level->van_voice_pending);
    EXPECT_EQ(level->done_button->numberOfRunningActions(), 1u);
    // The praise would come 1.2 s after the tap, so 4 s is enough to show that it was left out.
    s.h.stepSeconds(4);
    EXPECT_EQ(s.effectFrames(kVanVoice), std::vector<uint64_t>{t + framesIn(0.5)});
    EXPECT_EQ(s.effectFrames("GREAT COLOR .mp3").size(), 3u) << "the fourth choice's praise does not play";
    s.choose(Colour, 2);
    s.h.stepSeconds(3);
    EXPECT_EQ(s.effectFrames(kVanVoice).size(), 1u);
    // Still one action: a later choice does not start the button's animation a second time on top
    // of the first.
    EXPECT_EQ(level->done_button->numberOfRunningActions(), 1u);
}

TEST(Paint, PraiseDrawsFifteenWaysTheLastThreeSilentYetGuarded) {
    // The draw is taken modulo 15: 15 gives 0, the first clip again, and 29 gives 14, one of the
    // three silent results 12 to 14.
    const struct {
        uint32_t draw;
        const char* clip;  // null: silent
    } cases[] = {{0, "AWESOME .mp3"}, {1, "GREAT COLOR .mp3"}, {11, "WOW .mp3"}, {12, nullptr},
                 {14, nullptr},       {15, "AWESOME .mp3"},    {29, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        fb::SessionOptions options;
        // The second value is for the second choice: a draw of 4 would play "LOVELY .mp3", so that
        // clip would show that the guard let it through.
        options.randomValues = {c.draw, 4};
        PaintStage s(options);
        s.openGarage();
        const size_t before = s.effectCount();
        s.choose(Colour, 1);  // praise at 1.2 s; the choice sound at 1.3 s
        s.openPalette(Colour);
        // The 2.5 s are the 1.45 s at the end of choose plus the 1.05 s of the opening.
        s.tapAt(kPalettes[Colour].places[1]);  // 2.5 s after the first: still guarded
        s.h.stepSeconds(1.45);
        // Two openings, two pop-up taps, two choice sounds, the colour voice, and the one praise.
        EXPECT_EQ(s.effectCount() - before, c.clip ? 8u : 7u);
        if (c.clip) {
            EXPECT_EQ(s.effectFrames(c.clip).size(), 1u);
        }
        // This holds for the silent draws too: a praise that plays nothing still starts the guard.
        EXPECT_TRUE(s.effectFrames("LOVELY .mp3").empty()) << "the guard held the second praise";
    }
}

TEST(Paint, DoneEndsTheLevelWheneverNoPaletteIsOpen) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    s.openGarage();
    s.openPalette(Tyre);
    // The tap is made with the palette fully down and touch on, so it is the open palette that
    // stops it, not the slide.
    s.tapAt(kDonePlace);
    EXPECT_FALSE(level->levelEnded()) << "not while a palette is open";
    s.tapAt(kPaletteClosePlace);
    s.h.stepSeconds(1.5);
    const uint64_t t = s.tapAt(kDonePlace);
    EXPECT_TRUE(level->levelEnded()) << "with no category used";
    EXPECT_EQ(s.effectFrames(kTap).back(), t);
    for (eng::Node* node : {static_cast<eng::Node*>(level->category_panel), static_cast<eng::Node*>(level->done_button),
                            static_cast<eng::Node*>(level->delete_button)}) {
        // The three nodes are both hidden and moved away, and both are checked, since either alone
        // could be undone without the other.
        EXPECT_FALSE(node->isVisible());
        EXPECT_EQ(node->getPosition(), eng::Vec2(kParked, kParked));
    }
    EXPECT_FALSE(level->isTouchEnabled());
    // The particle sound starts one frame after the tap, so it is not yet listed in the tap's own
    // frame.
    s.h.step(1);
    EXPECT_EQ(s.effectFrames("particle 2.mp3"), std::vector<uint64_t>{t + 1});
    // The medal, the moved menus and the next button are read together after the 6.3 s of the
    // ending, plus one frame.
    s.h.session().runUntil(t + framesIn(6.3) + 1);
    EXPECT_EQ(s.medals(), 1u);
    SettingPanal* panel = level->settingPanel();
    EXPECT_EQ(panel->setting_menu->getPositionX(), SettingPanal::kHiddenX);
    EXPECT_EQ(panel->menu_menu->getPosition(), eng::Vec2(70, 700));
    EXPECT_TRUE(level->nextItem()->isVisible());
}

TEST(Paint, NextDrawsTheCatOnOddAndTheKiteOnEven) {
    const struct {
        uint32_t draw;
        const char* scene;
    } cases[] = {{7, "Ph12_Cat_Saving"}, {10, "Ph12_Kite_Saving"}, {0, "Ph12_Kite_Saving"}, {1, "Ph12_Cat_Saving"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        PaintStage s;
        // The shutter is left closed: next and back work without the opening.
        s.stepTo(0.5);
        // The script is set just before the tap, so draws made while the level was starting cannot
        // use up the value.
        eng::Random::shared().script({c.draw});
        s.tapAt({970, 700});
        s.h.stepSeconds(1.3);
        EXPECT_EQ(s.h.sceneName(), c.scene);
        EXPECT_TRUE(eng::Director::shared().touchDispatcher().multiTouch()) << "nothing switches it off";
    }
    PaintStage s;
    s.stepTo(0.5);
    // This is the place of the back menu; the tap above was on the next menu.
    s.tapAt({160, 700});
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "ph7_lost_and_found");
}

TEST(Paint, TheBackKeyClosesAnOpenPaletteAndOnlyTheNextPressLeaves) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    s.openGarage();
    s.openPalette(Sticker);
    const size_t effects = s.effectCount();
    s.h.back();
    EXPECT_EQ(level->palette_marker[Sticker], 0);
    EXPECT_FALSE(level->palette_open);
    EXPECT_EQ(s.effectCount(), effects) << "no sound";
    s.h.stepSeconds(1.05);
    EXPECT_EQ(level->palette_layer[Sticker]->getPosition(), kPaletteParked);
    // This press comes 1.05 s after the one that closed the palette, inside the 3 s lock, so it
    // does nothing.
    s.h.back();
    s.h.stepSeconds(1.6);
    EXPECT_EQ(s.h.sceneName(), "ph4_paint_view") << "the 3 s lock";
    // The next press is 1.05 + 1.6 + 1 = 3.65 s after the first, past the lock, but only 2.6 s
    // after the ignored one. So the lock runs from the press that closed the palette and an
    // ignored press does not renew it.
    s.h.stepSeconds(1);
    s.h.back();
    s.h.stepSeconds(1.6);
    EXPECT_EQ(s.h.sceneName(), "level_screen");
}

TEST(Paint, OnlyTheOpenPaletteAnswersTaps) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    s.openGarage();
    // Where the parked palettes' thumbnails would be once down: nothing.
    for (eng::Vec2 p : {kPalettes[Colour].places[1], kPalettes[Tyre].places[6], kPaletteClosePlace}) s.tapAt(p);
    EXPECT_TRUE(s.effectFrames(kPopUpTap).empty());
    EXPECT_TRUE(s.effectFrames(kOtherButton).empty());
    EXPECT_EQ(level->categories_used, 0);
    s.openPalette(Texture);
    s.tapAt(kPalettes[Texture].places[2]);
    // One tap on the open palette must count for that category alone, not for a parked palette
    // with a thumbnail at a similar place.
    EXPECT_EQ(level->categories_used, 1);
    EXPECT_FALSE(level->category_used[Colour]);
    EXPECT_TRUE(level->category_used[Texture]);
}

TEST(Paint, FrameValues) {
    PaintStage s;
    ph4_paint_view* level = s.level;
    EXPECT_EQ(which_level, 4);
    EXPECT_FALSE(issettingverticle);
    EXPECT_EQ(s.h.eventsWith("host", "method", "displayInterstitial").size(), 1u);
    // The host is told once to switch multitouch on. The level needs it, because scaling and
    // turning a sticker takes two fingers.
    EXPECT_EQ(s.h.eventsWith("host", "method", "multitouchon").size(), 1u);
    EXPECT_TRUE(eng::Director::shared().touchDispatcher().multiTouch());
    EXPECT_EQ(level->settingPanel()->getZOrder(), 10);
    // The particle layer lies far above the setting panel at 10, so bursts are drawn over it.
    EXPECT_EQ(level->particleLayer()->getZOrder(), 1000);
    EXPECT_EQ(ph4_setting, level->settingPanel());
    EXPECT_EQ(ph4_paint_view_hint->getZOrder(), 1000);
    EXPECT_EQ(level->nextMenu()->getPosition(), eng::Vec2(970, 700));
    EXPECT_EQ(level->backMenu()->getPosition(), eng::Vec2(160, 700));
    EXPECT_EQ(level->lockNode(), level->garage_front);
    EXPECT_EQ(level->delete_button->getTag(), SettingPanal::kDeleteButtonTag);
    // Done starts dimmed, and the opening raises it to 255 when it begins to answer.
    EXPECT_EQ(level->done_button->getOpacity(), kDoneDimmed);
}

}  // namespace
}  // namespace station_test
