// The settings panel's buttons: the layout in both arrangements, the gear's
// fold-out with its flips and touch timers, a second gear tap in the middle
// of the flips, music and effects, presses refused while a share runs or
// while the button still wobbles, hiding and showing, and the finished
// level's menu-and-share pair.
#include <cmath>
#include <functional>

#include "engine/director/director.h"
#include "engine/platform/audio.h"
#include "game/kit/gx_transition_round_fade.h"
#include "tests/game/panel/panel_fixture.h"

namespace panel_test {
namespace {

// The expected place of one button in both arrangements, and its menu's z order.
struct Button {
    const char* name;
    eng::Vec2 column, row;
    int z;
};

// In the row the buttons stand 95 apart at height 700, in the column 90 apart at x 70, and the
// gear keeps its place in both. Tests rely on the order: index 0 is the gear and index 2 is music.
const Button kButtons[] = {
    {"gear", kGearAt, {70, 700}, 499},    {"menu", kMenuAt, {165, 700}, 502},
    {"music", kMusicAt, {260, 700}, 503}, {"effects", kEffectsAt, {355, 700}, 503},
    {"share", kShareAt, {450, 700}, 504},
};

// The item carries the scale, the flips and the picture; the menu around it carries the position
// and the touch switch.
struct Parts {
    eng::MenuItemImage* item;
    eng::Menu* menu;
};

// The panel's five buttons in the order of kButtons.
std::vector<Parts> partsOf(SettingPanal* p) {
    // Tests walk this list and kButtons with one index, so a change of order in one must be made
    // in the other.
    return {{p->setting_item, p->setting_menu},
            {p->menu_item, p->menu_menu},
            {p->sound_item, p->sound_menu},
            {p->effect_item, p->effect_menu},
            {p->share_item, p->share_menu}};
}

// True when the four fold-out menus all match the asked state. A mixed state gives false for both
// on and off, so a half-finished switch fails either check. The gear is left out because it stays
// live.
bool foldOutTouch(SettingPanal* p, bool on) {
    for (eng::Menu* m : {p->menu_menu, p->sound_menu, p->effect_menu, p->share_menu}) {
        if (m->isEnabled() != on) return false;
    }
    return true;
}

TEST(SettingPanalLayout, BuiltClosedWithOnlyTheGearLiveInEitherArrangement) {
    for (bool row : {false, true}) {
        SCOPED_TRACE(row ? "row" : "column");
        // A fresh stage for each pass, because the arrangement is fixed when the panel is built.
        PanelStage stage(9, row);
        SettingPanal* p = stage.panel();
        EXPECT_EQ(p->panel_state, SettingPanal::kClosed);
        EXPECT_FALSE(p->isTouchEnabled());
        std::vector<Parts> parts = partsOf(p);
        for (size_t i = 0; i < parts.size(); ++i) {
            const Button& b = kButtons[i];
            SCOPED_TRACE(b.name);
            EXPECT_EQ(parts[i].menu->getParent(), p);
            EXPECT_EQ(parts[i].item->getParent(), parts[i].menu);
            EXPECT_EQ(parts[i].menu->getPosition(), row ? b.row : b.column);
            EXPECT_EQ(parts[i].menu->getZOrder(), b.z);
            // Closed means folded to scale 0 in place, not hidden or removed; the gear alone
            // starts at full size.
            EXPECT_EQ(parts[i].item->getScale(), i == 0 ? 1.0f : 0.0f);
            EXPECT_EQ(parts[i].menu->isEnabled(), i == 0);
        }
        EXPECT_EQ(pictureOf(p->setting_item), "setting_setting.png");
        EXPECT_EQ(pictureOf(p->menu_item), "setting_menu.png");
        EXPECT_EQ(pictureOf(p->share_item), "setting_share.png");
    }
}

TEST(SettingPanalLayout, BuiltWhileSoundIsOffShowsTheOffPicturesFromTheStart) {
    struct Case {
        int music, effects;
        const char *musicPicture, *effectsPicture;
    };
    // The soundon and soundof pictures follow music, while micon and micof follow effects. The
    // mixed rows would expose a panel that read one value for both buttons.
    const Case cases[] = {
        {1, 1, "setting_soundon.png", "setting_micon.png"},
        {0, 1, "setting_soundof.png", "setting_micon.png"},
        {1, 0, "setting_soundon.png", "setting_micof.png"},
        {0, 0, "setting_soundof.png", "setting_micof.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("music " + std::to_string(c.music) + " effects " + std::to_string(c.effects));
        PanelStage stage(9, false, c.music, c.effects);
        EXPECT_EQ(pictureOf(stage.panel()->sound_item), c.musicPicture);
        EXPECT_EQ(pictureOf(stage.panel()->effect_item), c.effectsPicture);
    }
}

// Follows one full cycle. Opening delays the touch until the flips are over, while closing
// withdraws it within a frame, so a button that is folding away cannot be pressed.
TEST(SettingPanalGear, OpensWithFlipsAndTouchAfterOneSecondThenClosesWithTouchOffNextFrame) {
    PanelStage stage;
    SettingPanal* p = stage.panel();
    stage.h.tap(kGearAt.x, kGearAt.y);
    EXPECT_EQ(p->panel_state, SettingPanal::kOpen);
    EXPECT_EQ(stage.clicks(), 1);
    EXPECT_TRUE(foldOutTouch(p, false));
    // The gear starts flipping at once; the share item waits 0.3 s first.
    stage.h.step(6);
    // At 6 frames, 0.1 s, the gear is already turning while the share item is still inside its
    // delay.
    EXPECT_NE(p->setting_item->getRotation(), 0.0f);
    EXPECT_EQ(p->share_item->getScale(), 0.0f);
    EXPECT_EQ(p->share_item->getRotation(), 0.0f);
    // 0.3 s delay + 0.5 s flip: everything stands upright at full size.
    stage.h.stepSeconds(0.85);
    // About 0.95 s after the tap: past the last flip's end at 0.8 s, yet short of the touch-on at
    // 1 s.
    for (const Parts& part : partsOf(p)) {
        EXPECT_EQ(part.item->numberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(part.item->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(part.item->getScaleY(), 1.0f);
        EXPECT_EQ(part.item->getRotation(), 0.0f);
        EXPECT_EQ(part.item->getPosition(), eng::Vec2(0, 0)) << "the jump lands in place";
    }
    EXPECT_TRUE(foldOutTouch(p, false)) << "the fold-outs are not live before 1 s";
    // Brings the time to about 1.15 s, past the touch-on.
    stage.h.stepSeconds(0.2);
    EXPECT_TRUE(foldOutTouch(p, true));

    stage.h.tap(kGearAt.x, kGearAt.y);
    EXPECT_EQ(p->panel_state, SettingPanal::kClosed);
    EXPECT_EQ(stage.clicks(), 2);
    EXPECT_TRUE(foldOutTouch(p, true)) << "the touch goes off in the next frame";
    stage.h.step(1);
    EXPECT_TRUE(foldOutTouch(p, false));
    EXPECT_TRUE(p->setting_menu->isEnabled());
    // Closing turns the other way.
    stage.h.step(5);
    // A negative angle tells the closing flip from the opening one, which turns through positive
    // angles.
    EXPECT_LT(p->setting_item->getRotation(), 0.0f);
    stage.h.stepSeconds(1.5);
    for (const Parts& part : partsOf(p)) EXPECT_EQ(part.item->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(p->setting_item->getScale(), 1.0f) << "the gear flips and stays";
    // Folded items end at scale 0 with their rotation back at 0, ready for the next opening.
    for (eng::MenuItemImage* item : {p->menu_item, p->sound_item, p->effect_item, p->share_item}) {
        EXPECT_FLOAT_EQ(item->getScaleY(), 0.0f);
    }
    EXPECT_TRUE(foldOutTouch(p, false));
}

// Covers the two things an early second tap must undo: flips still under way and the touch-on
// still scheduled.
TEST(SettingPanalGear, ASecondQuickTapStopsTheFlipsWhereTheyStandAndFlipsBack) {
    PanelStage stage;
    SettingPanal* p = stage.panel();
    stage.h.tap(kGearAt.x, kGearAt.y);
    ASSERT_EQ(p->panel_state, SettingPanal::kOpen);
    // 0.25 s in: the menu item is half way through its fold.
    stage.h.stepSeconds(0.25);
    // Press and release are sent separately so that the pose can be read just before the release,
    // which is what triggers the closing.
    stage.h.down(1, kGearAt.x, kGearAt.y);
    const float menuScaleY = p->menu_item->getScaleY(), menuRotation = p->menu_item->getRotation();
    // Makes sure the item really is in mid-turn; at 0 or 180 degrees the checks below would prove
    // little.
    ASSERT_GT(menuRotation, 0.0f);
    ASSERT_LT(menuRotation, 180.0f);
    stage.h.up(1, kGearAt.x, kGearAt.y);
    EXPECT_EQ(p->panel_state, SettingPanal::kClosed);
    EXPECT_EQ(stage.clicks(), 2);
    // The menu item's new flip waits 0.1 s: it holds where the first one was stopped.
    stage.h.step(3);
    // Compared exactly, because an item waiting out its delay must not have moved at all. Three
    // frames are 0.05 s, half of that delay.
    EXPECT_EQ(p->menu_item->getScaleY(), menuScaleY);
    EXPECT_EQ(p->menu_item->getRotation(), menuRotation);
    // Then it turns back from there.
    stage.h.stepSeconds(0.2);
    EXPECT_LT(p->menu_item->getRotation(), menuRotation);

    // The touch-on of the first tap (due 1 s after it) was cancelled.
    stage.h.stepSeconds(1.5);
    // About 2 s after the first tap, so its touch-on would have fired by now if it were still
    // scheduled.
    EXPECT_TRUE(foldOutTouch(p, false));
    for (eng::MenuItemImage* item : {p->menu_item, p->sound_item, p->effect_item, p->share_item}) {
        // Stopping a flip halfway must leave no leftover angle or scale once the closing flip is
        // done.
        EXPECT_FLOAT_EQ(item->getScaleY(), 0.0f);
        EXPECT_EQ(item->getRotation(), 0.0f);
    }
    EXPECT_FLOAT_EQ(p->setting_item->getScale(), 1.0f);
}

// Runs both switches through off and on again with the same steps, each on its own stage.
TEST(SettingPanalSound, MusicAndEffectsSwitchTheirVolumeAndPictureAndClickOnlyWhenSwitchedOn) {
    struct Case {
        const char* name;
        eng::Vec2 at;
        int* value;
        // A function rather than a pointer, because the panel does not exist until the stage is
        // built inside the loop.
        std::function<eng::MenuItemImage*(SettingPanal*)> item;
        const char *onPicture, *offPicture, *volumeEvent;
    };
    const Case cases[] = {
        {"music", kMusicAt, &music, [](SettingPanal* p) { return p->sound_item; }, "setting_soundon.png",
         "setting_soundof.png", "music-volume"},
        {"effects", kEffectsAt, &effects, [](SettingPanal* p) { return p->effect_item; }, "setting_micon.png",
         "setting_micof.png", "effects-volume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelStage stage;
        stage.openPanel();
        // Drops the gear's click from opening the panel, so the counts below start at 0.
        stage.h.clearEvents();
        stage.h.tap(c.at.x, c.at.y);
        EXPECT_EQ(*c.value, 0);
        EXPECT_EQ(pictureOf(c.item(stage.panel())), c.offPicture);
        ASSERT_EQ(stage.h.eventsOf(c.volumeEvent).size(), 1u);
        // The fallback of -1 matches neither 0 nor 1, so an event without a value fails the check.
        EXPECT_EQ(stage.h.eventsOf(c.volumeEvent)[0].fields.value("value", -1.0), 0.0);
        EXPECT_EQ(stage.clicks(), 0) << "no click when switching off";

        // Waits out the wobble of the first press, during which a second tap would be ignored.
        stage.h.stepSeconds(1);
        stage.h.tap(c.at.x, c.at.y);
        EXPECT_EQ(*c.value, 1);
        EXPECT_EQ(pictureOf(c.item(stage.panel())), c.onPicture);
        // The events were not cleared in between, so the second press is the entry at index 1.
        ASSERT_EQ(stage.h.eventsOf(c.volumeEvent).size(), 2u);
        EXPECT_EQ(stage.h.eventsOf(c.volumeEvent)[1].fields.value("value", -1.0), 1.0);
        EXPECT_EQ(stage.clicks(), 1);
    }
}

// Music and effects are toggles, so an accepted second tap would flip the value back and show up
// at once. For share, the click count serves the same purpose.
TEST(SettingPanalSound, ATapWhileTheButtonStillWobblesIsIgnored) {
    struct Case {
        const char* name;
        eng::Vec2 at;
        std::function<int(const PanelStage&)> observe;  // changes with every accepted press
    };
    const Case cases[] = {
        {"music", kMusicAt, [](const PanelStage&) { return music; }},
        {"effects", kEffectsAt, [](const PanelStage&) { return effects; }},
        // Without a picture to share the share is dropped at once; each accepted press still clicks.
        {"share", kShareAt, [](const PanelStage& s) { return s.clicks(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelStage stage;
        stage.openPanel();
        stage.h.clearEvents();
        const int before = c.observe(stage);
        stage.h.tap(c.at.x, c.at.y);
        const int afterFirst = c.observe(stage);
        EXPECT_NE(afterFirst, before);
        // The wobble lasts 0.75 s.
        stage.h.stepSeconds(0.4);
        // At 0.4 s the 0.75 s wobble is still running, so this tap must change nothing.
        stage.h.tap(c.at.x, c.at.y);
        EXPECT_EQ(c.observe(stage), afterFirst);
        // Now about 0.9 s after the first tap. This also shows that the ignored tap did not
        // restart the wobble, which would then have lasted until 0.4 + 0.75 = 1.15 s.
        stage.h.stepSeconds(0.5);
        stage.h.tap(c.at.x, c.at.y);
        EXPECT_NE(c.observe(stage), afterFirst);
    }
}

TEST(SettingPanalSharing, WhileAShareRunsNoPanelButtonDoesAnything) {
    PanelStage stage;
    SettingPanal* p = stage.panel();
    stage.openPanel();
    // Raising the flag by hand stands for a share in progress, without needing a picture or a host
    // call.
    isSharing = true;
    stage.h.clearEvents();
    for (eng::Vec2 at : {kGearAt, kMenuAt, kMusicAt, kEffectsAt, kShareAt}) stage.h.tap(at.x, at.y);
    // Long enough for a delayed effect of a press, such as a scene change or a touch switch, to
    // show.
    stage.h.stepSeconds(2);
    EXPECT_EQ(p->panel_state, SettingPanal::kOpen);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(stage.clicks(), 0);
    // An accepted menu press stops the level's sounds first, so even that early step must be
    // absent.
    EXPECT_TRUE(stage.h.eventsOf("effects-stop-all").empty());
    EXPECT_TRUE(stage.shareCalls().empty());
    EXPECT_TRUE(stage.h.sceneNames().empty()) << "the menu button did not leave the level";
    EXPECT_EQ(stage.h.layer<PanelLevel>(), stage.level);
    EXPECT_TRUE(foldOutTouch(p, true)) << "the refused menu press did not switch its touch off";
    // Refused presses do not wobble either, so no item has an action running.
    for (const Parts& part : partsOf(p)) EXPECT_EQ(part.item->numberOfRunningActions(), 0u);

    // The host's answer brings the buttons back.
    stage.h.shareDone();
    EXPECT_FALSE(isSharing);
    stage.h.tap(kMusicAt.x, kMusicAt.y);
    EXPECT_EQ(music, 0);
}

// Hiding moves the menus aside instead of closing the panel, so its open state has to survive the
// round trip.
TEST(SettingPanalVisibility, HiddenWhileOpenItComesBackOpenInEitherArrangement) {
    for (bool row : {false, true}) {
        SCOPED_TRACE(row ? "row" : "column");
        PanelStage stage(9, row);
        SettingPanal* p = stage.panel();
        stage.openPanel();
        p->hideSettingPanal();
        std::vector<Parts> parts = partsOf(p);
        for (size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(kButtons[i].name);
            // Parking changes x alone; the height is kept, which is why it is compared with the
            // normal layout.
            EXPECT_EQ(parts[i].menu->getPositionX(), SettingPanal::kHiddenX);
            EXPECT_EQ(parts[i].menu->getPositionY(), (row ? kButtons[i].row : kButtons[i].column).y);
        }
        // Nothing answers at the old places.
        stage.h.tap(kMusicAt.x, kMusicAt.y);
        stage.h.tap(kGearAt.x, kGearAt.y);
        EXPECT_EQ(music, 1);
        // The tap at the gear's old place did not reach it, so the panel still counts as open.
        EXPECT_EQ(p->panel_state, SettingPanal::kOpen);

        p->showSettingPanal();
        p->showSettingPanal();  // levels call it at every touch end
        for (size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(kButtons[i].name);
            // Showing twice must give the same result as showing once, with the buttons at their
            // exact places and still unfolded.
            EXPECT_EQ(parts[i].menu->getPosition(), row ? kButtons[i].row : kButtons[i].column);
            EXPECT_FLOAT_EQ(parts[i].item->getScale(), 1.0f);
        }
        EXPECT_EQ(p->panel_state, SettingPanal::kOpen);
        EXPECT_TRUE(foldOutTouch(p, true));
        const eng::Vec2 musicAt = row ? kButtons[2].row : kButtons[2].column;
        stage.h.tap(musicAt.x, musicAt.y);
        EXPECT_EQ(music, 0);
    }
}

// Switching the touch off does not fold the panel: it stays open with dead buttons until the gear
// closes it.
TEST(SettingPanalVisibility, NavigationSwitchesTheFoldOutsOffButLeavesTheGearLive) {
    PanelStage stage;
    SettingPanal* p = stage.panel();
    stage.openPanel();
    p->fun_settingTouchOff();
    EXPECT_TRUE(foldOutTouch(p, false));
    EXPECT_TRUE(p->setting_menu->isEnabled());
    stage.h.tap(kMusicAt.x, kMusicAt.y);
    EXPECT_EQ(music, 1);
    stage.h.tap(kGearAt.x, kGearAt.y);
    EXPECT_EQ(p->panel_state, SettingPanal::kClosed);
}

TEST(SettingPanalMenu, OpensTheLevelMapThroughTheIrisAndClosesThePanel) {
    PanelStage stage;
    SettingPanal* p = stage.panel();
    stage.openPanel();
    // Without this the gear's own click would appear in the sound list below.
    stage.h.clearEvents();
    stage.h.tap(kMenuAt.x, kMenuAt.y);
    EXPECT_EQ(p->panel_state, SettingPanal::kClosed);
    EXPECT_FALSE(p->menu_menu->isEnabled());
    EXPECT_GT(p->menu_item->numberOfRunningActions(), 0u) << "the press wobble";
    // The level's sounds stop before the click.
    std::vector<std::string> sounds;
    // Keeps the two kinds of sound event in recorded order, so the comparison checks the sequence
    // as well as the presence.
    for (const auto& e : stage.h.events()) {
        if (e.type == "effects-stop-all" || e.type == "effect") {
            sounds.push_back(e.type + " " + e.fields.value("file", ""));
        }
    }
    // The stop event carries no file, which leaves the trailing space in its entry.
    EXPECT_EQ(sounds, (std::vector<std::string>{"effects-stop-all ", "effect Other button.mp3"}));
    // Straight after the tap the running scene is the transition itself; the level map takes over
    // once it has finished, within the 1.3 s below.
    EXPECT_NE(dynamic_cast<GxTransitionRoundFade*>(eng::Director::shared().getRunningScene()), nullptr);
    stage.h.stepSeconds(1.3);
    EXPECT_EQ(stage.h.sceneName(), "level_screen");
}

TEST(SettingPanalDoneView, OnlyMenuAndShareShowAtTheGearsPlaceAndBelowAndMenuOpensTheMap) {
    struct Case {
        const char* name;
        void (SettingPanal::*call)();
    };
    // Member pointers let both calls go through identical steps, as they are expected to give the
    // same result.
    const Case cases[] = {{"isdoneview", &SettingPanal::isdoneview}, {"isdoneview12", &SettingPanal::isdoneview12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelStage stage(1);
        SettingPanal* p = stage.panel();
        // The level's end: the panel is parked before the medal overlay, then the pair comes.
        p->hideSettingPanal();
        // Hidden beforehand, so the visibility check below proves that the call brings the share
        // item back.
        p->share_item->setVisible(false);
        (p->*c.call)();
        EXPECT_EQ(p->panel_state, SettingPanal::kClosed);
        // The pair has its own places: menu moves up to the gear's spot and share stands 100 below
        // it, not at its column height of 340.
        EXPECT_EQ(p->menu_menu->getPosition(), eng::Vec2(70, 700));
        EXPECT_EQ(p->share_menu->getPosition(), eng::Vec2(70, 600));
        // The other three menus stay parked at the hidden x, so nothing lies over the pair.
        for (eng::Menu* parked : {p->setting_menu, p->sound_menu, p->effect_menu}) {
            EXPECT_EQ(parked->getPositionX(), SettingPanal::kHiddenX);
        }
        EXPECT_TRUE(p->menu_menu->isEnabled());
        EXPECT_TRUE(p->share_menu->isEnabled());
        EXPECT_TRUE(p->share_item->isVisible());
        // 0.1 s delay + 0.5 s flip.
        stage.h.step(3);
        // At 0.05 s the 0.1 s delay is still running, so the menu item has not begun to unfold.
        EXPECT_EQ(p->menu_item->getScale(), 0.0f);
        // Together with the three frames this makes about 0.75 s, past the flip's end at 0.6 s.
        stage.h.stepSeconds(0.7);
        for (eng::MenuItemImage* item : {p->menu_item, p->share_item}) {
            EXPECT_FLOAT_EQ(item->getScaleY(), 1.0f);
            EXPECT_EQ(item->getRotation(), 0.0f);
        }
        // The sound item was never unfolded, so it is folded as well as parked.
        EXPECT_EQ(p->sound_item->getScale(), 0.0f);

        // This point normally belongs to the gear; reaching the level map shows that the menu
        // button now answers there.
        stage.h.tap(70, 700);
        stage.h.stepSeconds(1.3);
        EXPECT_EQ(stage.h.sceneName(), "level_screen");
    }
}

}  // namespace
}  // namespace panel_test
