// The title screen driven through the harness at exact 1/60 s frames.
#include <gtest/gtest.h>

#include <cmath>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/director/application.h"
#include "engine/platform/settings.h"
#include "game/app/app_globals.h"
#include "game/app/character_seletion.h"
#include "game/app/mainscreen.h"
#include "game/bridge/host_bridge.h"
#include "tests/harness/harness.h"

namespace {

using fb_test::framesOf;
using fb_test::Harness;
using fb_test::RecordedEvent;

constexpr uint64_t kFps = 60;

// The title layer is squeezed to 0.8 across about the window's centre: where
// a point of the layer shows on the screen.
eng::Vec2 onScreen(float layerX, float layerY) { return {512 + 0.8f * (layerX - 512), layerY}; }

// Only x is squeezed: Play's 514 becomes 513.6, while the switches' 1030 becomes 926.4. An
// unconverted tap on a switch would land 103.6 too far right.
const eng::Vec2 kPlayOnScreen = onScreen(514, 170);
const eng::Vec2 kTitleOnScreen = onScreen(532, 649);
const eng::Vec2 kMusicOnScreen = onScreen(1030, 719);
const eng::Vec2 kEffectsOnScreen = onScreen(1030, 610);

// Matched against the "file" field of recorded effects. The voice belongs to the title, the
// sparkle to Play and the click to the two switches, so each sound tells which target took a tap.
constexpr const char* kTitleVoice = "Zuvika play town.mp3";
constexpr const char* kSparkle = "sticker sparkle.mp3";
constexpr const char* kClick = "Other button.mp3";

std::string pictureOf(const eng::Sprite* sprite) { return sprite->getTexture()->name(); }

void tapAt(Harness& h, eng::Vec2 p) { h.tap(p.x, p.y); }

// Steps until the clock reads `seconds` from the start.
void stepTo(Harness& h, double seconds) {
    // Rounded rather than cut off, because a product a hair below a whole number would otherwise
    // stop one frame early. Times made by dividing a frame count by 60 come back to the same frame
    // this way.
    uint64_t target = static_cast<uint64_t>(std::llround(seconds * kFps));
    // The guard keeps the unsigned subtraction from wrapping to a huge count; a time already
    // reached is simply no step at all.
    if (target > h.frame()) h.step(static_cast<int>(target - h.frame()));
}

class MainscreenTest : public ::testing::Test {
protected:
    // The switches are process-wide and not stored: every run starts with both on.
    void SetUp() override { music = effects = 1; }
    // Runs after a failed test too, so a switch left off can't leak into later tests of the same
    // process.
    void TearDown() override { music = effects = 1; }

    // May return null: a fatal assertion can't be used in a function that returns a value, so this
    // one only reports, and callers assert the pointer before using it.
    Mainscreen* title(Harness& h) {
        Mainscreen* layer = h.layer<Mainscreen>();
        EXPECT_NE(layer, nullptr) << "running scene: " << h.sceneName();
        return layer;
    }
};

// --- the whole road from the launch ---------------------------------------------

TEST_F(MainscreenTest, SessionFromLaunchThroughPlay) {
    Harness h;
    ASSERT_TRUE(h.startGame());
    ASSERT_EQ(h.sceneName(), "Mainscreen");

    stepTo(h, 6);
    tapAt(h, kPlayOnScreen);
    const uint64_t tapFrame = h.frame() - 1;  // the down of the tap
    h.stepSeconds(3);

    auto musicStart = h.eventsOf("music");
    ASSERT_EQ(musicStart.size(), 1u);
    EXPECT_EQ(musicStart[0].frame, 0u);
    EXPECT_EQ(musicStart[0].fields["file"], "music.mp3");
    EXPECT_EQ(musicStart[0].fields["loop"], true);

    // The host hears that the title shows at once and again 1.2 s later.
    auto shown = h.eventsWith("host", "method", "mainScreenTrue");
    EXPECT_EQ(framesOf(shown), (std::vector<uint64_t>{0, 72}));
    for (const RecordedEvent& e : shown) {
        EXPECT_EQ(e.fields["class"], demoClass::kMainActivityClass);
        EXPECT_EQ(e.fields["signature"], demoClass::kActivitySignature);
    }
    // This run starts without a stored launch date, unlike the review tests below, which either
    // plant one or keep a folder across starts.
    EXPECT_TRUE(h.eventsWith("host", "method", "requestReview").empty()) << "the first launch asks for no review";

    // Exactly one voice, at frame 120: the tap on Play must not set off the title as well.
    EXPECT_EQ(framesOf(h.eventsWith("effect", "file", kTitleVoice)), (std::vector<uint64_t>{2 * kFps}));
    EXPECT_EQ(framesOf(h.eventsWith("effect", "file", kSparkle)), (std::vector<uint64_t>{tapFrame}));

    // The iris starts when the five 0.1 s wobble steps are over; the next scene runs 1.2 s later.
    auto iris = h.eventsWith("scene", "name", "GxTransitionRoundFade");
    auto next = h.eventsWith("scene", "name", "character_seletion");
    ASSERT_EQ(iris.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    // Five wobble steps make 30 frames and 1.2 s makes 72, so the new scene runs 102 frames, or
    // 1.7 s, after the tap. The 3 s stepped above leave room for that.
    EXPECT_EQ(iris[0].frame, tapFrame + 30);
    EXPECT_EQ(next[0].frame, tapFrame + 30 + 72);
    EXPECT_EQ(h.sceneName(), "character_seletion");
    auto* selection = h.layer<character_seletion>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->caption->getString(), "select character");
}

TEST_F(MainscreenTest, BothScenesAreRegisteredByTheirLayerClass) {
    fb::registerScenes();
    EXPECT_TRUE(eng::SceneRegistry::shared().has("Mainscreen"));
    EXPECT_TRUE(eng::SceneRegistry::shared().has("character_seletion"));
    Harness h;
    // Entering by name goes through the registry, whereas most tests here pass Mainscreen::scene
    // and would not notice a wrong registration.
    ASSERT_TRUE(h.enterScene("character_seletion"));
    EXPECT_EQ(h.sceneName(), "character_seletion");
}

// --- the title ------------------------------------------------------------------

TEST_F(MainscreenTest, TitleAnswersFrom4point5sAndThenEvery3s) {
    Harness h;
    ASSERT_TRUE(h.enterScene(Mainscreen::scene));
    Mainscreen* m = title(h);
    ASSERT_NE(m, nullptr);

    // Just short of the 4.5 s mark, so the tap must be dropped without changing the state or being
    // remembered for later.
    stepTo(h, 4.3);
    tapAt(h, kTitleOnScreen);
    EXPECT_EQ(m->title_state, Mainscreen::kTitleWaiting);
    EXPECT_EQ(h.eventsWith("effect", "file", kTitleVoice).size(), 1u) << "only the 2 s voice";

    stepTo(h, 5);
    tapAt(h, kTitleOnScreen);
    // The tap leaves the clock one frame past its down, and the voice is recorded on the down, so
    // the frame is taken back by one.
    const uint64_t firstFlip = h.frame() - 1;
    EXPECT_EQ(m->title_state, Mainscreen::kTitleFlipping);
    EXPECT_EQ(framesOf(h.eventsWith("effect", "file", kTitleVoice)), (std::vector<uint64_t>{2 * kFps, firstFlip}));
    h.stepSeconds(0.5);
    EXPECT_NEAR(m->title->getScaleY(), 0, 0.05) << "half way into the flip the title lies flat";

    // 2.9 s after the tap: still flipping, nothing happens.
    stepTo(h, (firstFlip + 174) / double(kFps));
    tapAt(h, kTitleOnScreen);
    EXPECT_EQ(h.eventsWith("effect", "file", kTitleVoice).size(), 2u);

    // The flip lasts 3 s, or 180 frames. Frame 174 above and 186 here lie six frames to either
    // side, and the title must have become tappable again on its own before the third tap.
    stepTo(h, (firstFlip + 186) / double(kFps));
    EXPECT_EQ(m->title_state, Mainscreen::kTitleTappable);
    tapAt(h, kTitleOnScreen);
    EXPECT_EQ(h.eventsWith("effect", "file", kTitleVoice).size(), 3u);
    EXPECT_EQ(m->title_state, Mainscreen::kTitleFlipping);
}

// Puts the title over Play and taps once. The title must swallow the tap even while it isn't
// tappable yet; otherwise an early tap would fall through and leave the screen.
TEST_F(MainscreenTest, TapWhereTitleCoversPlayGoesToTheTitleAlone) {
    struct Case {
        const char* name;
        double tapAt;
        bool flips;
    };
    const Case cases[] = {
        {"title tappable", 5.0, true},
        {"title not yet tappable", 4.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        ASSERT_TRUE(h.enterScene(Mainscreen::scene));
        Mainscreen* m = title(h);
        ASSERT_NE(m, nullptr);
        stepTo(h, c.tapAt);
        m->title->setPosition(m->play_button->getPosition());
        tapAt(h, kPlayOnScreen);
        // Long enough to make the empty results mean something: had Play taken the tap, the iris
        // would have come after 30 frames and the next scene after 102.
        h.stepSeconds(2.5);
        // The timed voice at 2 s counts as one in both cases; only a flip adds the second.
        EXPECT_EQ(h.eventsWith("effect", "file", kTitleVoice).size(), c.flips ? 2u : 1u);
        EXPECT_TRUE(h.eventsWith("effect", "file", kSparkle).empty());
        EXPECT_TRUE(h.eventsWith("scene", "name", "GxTransitionRoundFade").empty());
        EXPECT_EQ(h.sceneName(), "Mainscreen");
    }
}

// --- the switches ---------------------------------------------------------------

struct SwitchCase {
    const char* name;
    eng::Vec2 onScreen;
    int* flag;
    eng::Sprite* Mainscreen::*button;
    const char* volumeEvent;
    const char* onPicture;
    const char* offPicture;
};
const SwitchCase kSwitches[] = {
    {"music", kMusicOnScreen, &music, &Mainscreen::music_button, "music-volume", "main_screen_soundon.png",
     "main_screen_soundof.png"},
    {"effects", kEffectsOnScreen, &effects, &Mainscreen::effects_button, "effects-volume", "main_screen_micon.png",
     "main_screen_micof.png"},
};

TEST_F(MainscreenTest, SwitchTurnsOffAndOnWithTouchPausedBetween) {
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not per row, so a failed first row could otherwise
        // hand the second one a switch that is off.
        music = effects = 1;
        Harness h;
        ASSERT_TRUE(h.enterScene(Mainscreen::scene));
        Mainscreen* m = title(h);
        ASSERT_NE(m, nullptr);
        eng::Sprite* button = m->*c.button;
        EXPECT_EQ(pictureOf(button), c.onPicture);

        stepTo(h, 7.2);  // both switches have slid in
        tapAt(h, c.onScreen);
        EXPECT_EQ(*c.flag, 0);
        EXPECT_EQ(pictureOf(button), c.offPicture);
        auto volumes = h.eventsOf(c.volumeEvent);
        // Exactly one event: entering the scene with the switch on must not record a volume, only
        // the tap does.
        ASSERT_EQ(volumes.size(), 1u);
        EXPECT_EQ(volumes[0].fields["value"], 0.0);
        EXPECT_EQ(h.eventsWith("effect", "file", kClick).size(), 1u);
        EXPECT_FALSE(m->isTouchEnabled());

        h.stepSeconds(1.0);  // touch is still off
        tapAt(h, c.onScreen);
        EXPECT_EQ(*c.flag, 0);
        EXPECT_EQ(h.eventsWith("effect", "file", kClick).size(), 1u);

        // Touch must return somewhere between 1 s and about 1.5 s after the tap. The lock keeps a
        // quick second tap from undoing the first, as the unchanged flag and click count above
        // show.
        h.stepSeconds(0.5);
        EXPECT_TRUE(m->isTouchEnabled());
        tapAt(h, c.onScreen);
        EXPECT_EQ(*c.flag, 1);
        EXPECT_EQ(pictureOf(button), c.onPicture);
        // Fetched again because the earlier list is a copy that doesn't grow with new events.
        volumes = h.eventsOf(c.volumeEvent);
        ASSERT_EQ(volumes.size(), 2u);
        EXPECT_EQ(volumes[1].fields["value"], 1.0);
        // After two taps the button must be back at full size; effects of repeated taps on its
        // scale may not add up.
        h.stepSeconds(0.6);
        EXPECT_FLOAT_EQ(button->getScaleX(), 1);
        EXPECT_FLOAT_EQ(button->getScaleY(), 1);
    }
}

TEST_F(MainscreenTest, MusicOffStaysOffAfterLeavingAndComingBack) {
    Harness h;
    ASSERT_TRUE(h.enterScene(Mainscreen::scene));
    stepTo(h, 7.2);
    tapAt(h, kMusicOnScreen);
    ASSERT_EQ(music, 0);
    // The switch tap at 7.2 s turns touch off for up to about 1.5 s, so Play is tapped only at 9
    // s; sooner, the tap could be lost and the scene would never change.
    stepTo(h, 9);
    tapAt(h, kPlayOnScreen);
    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "character_seletion"; }, 3));
    h.stepSeconds(2.1);  // character selection's back key comes on after 2 s
    h.back();
    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "Mainscreen"; }, 2));

    Mainscreen* again = title(h);
    ASSERT_NE(again, nullptr);
    // The returning title is a new layer, so it must choose its picture from the flag. The effects
    // picture shows that the other switch stayed on.
    EXPECT_EQ(pictureOf(again->music_button), "main_screen_soundof.png");
    EXPECT_EQ(pictureOf(again->effects_button), "main_screen_micon.png");
    auto volumes = h.eventsOf("music-volume");
    // The same harness recorded both visits, so this counts volume changes over the whole round
    // trip.
    ASSERT_EQ(volumes.size(), 1u) << "nothing turns the music back up";
    EXPECT_EQ(volumes[0].fields["value"], 0.0);
    EXPECT_EQ(music, 0);
}

// --- back key -------------------------------------------------------------------

TEST_F(MainscreenTest, BackKeyOnlyAsksForTheHostInstance) {
    Harness h;
    ASSERT_TRUE(h.enterScene(Mainscreen::scene));
    h.back();
    stepTo(h, 5);
    h.back();
    h.stepSeconds(3);
    auto calls = h.eventsWith("host", "method", "getInstance");
    ASSERT_EQ(calls.size(), 2u);
    for (const RecordedEvent& e : calls) {
        EXPECT_EQ(e.fields["class"], demoClass::kMainActivityClass);
        EXPECT_EQ(e.fields["signature"], demoClass::kActivitySignature);
    }
    EXPECT_EQ(h.sceneNames(), (std::vector<std::string>{"Mainscreen"}));
}

// --- the clapping fire-fighter's gestures -----------------------------------------

TEST_F(MainscreenTest, RandomExpressionQueuesItsRowThenIdlesForTheBusyTime) {
    struct Row {
        uint32_t draw;
        std::vector<std::string> played;  // after the entrance clap
        int busyFrames;
    };
    // The draw picks a row by its remainder on division by 7: the last one, 7006, leaves 6. That
    // row keeps its 120 busy frames although only "Idle" can be queued.
    const Row rows[] = {
        {0, {"Idle", "Claping_2", "Idle"}, 180},
        {1, {"Idle_Down", "Idle", "Idle"}, 180},
        {2, {"Idle", "Idle_up", "Idle"}, 180},
        {3, {"Idle", "Idle_Left", "Idle"}, 180},
        {4, {"Idle"}, 60},
        {5, {"Idle", "Idle", "Idle_Right", "Idle"}, 240},
        {6 + 7 * 1000, {"Idle"}, 120},  // "jump" is not one of this skeleton's names
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("draw " + std::to_string(row.draw));
        fb::SessionOptions options;
        // Only the first value is under test. The fours after it pick the short single "Idle" row,
        // so later gestures stay harmless and the draws can be counted by how many values are
        // left.
        options.randomValues = {row.draw, 4, 4, 4, 4, 4};
        std::vector<std::string> finished;  // outlives the harness and its scene
        Harness h(options);
        ASSERT_TRUE(h.enterScene(Mainscreen::scene));
        Mainscreen* m = title(h);
        ASSERT_NE(m, nullptr);
        m->character->setCompleteListener(
            [&](int track, const std::string& name, int) { finished.push_back(std::to_string(track) + ":" + name); });

        h.step();
        ASSERT_EQ(eng::Random::shared().scriptedLeft(), 5u) << "one draw in the first frame";
        const uint64_t firstDraw = h.frame();
        EXPECT_TRUE(m->expression_busy);
        EXPECT_EQ(m->character->currentAnimation(1), "Claping_2");
        // The entrance clap is playing and so isn't counted as queued; what waits behind it is
        // exactly the row.
        EXPECT_EQ(m->character->queuedAnimations(1), row.played.size());

        ASSERT_TRUE(h.stepUntil([&] { return eng::Random::shared().scriptedLeft() == 4u; }, 6));
        // For row 0 the next draw comes 181 frames after the first: 180 busy frames and one more.
        // The 6 s limit leaves room for the longest row, 240 frames.
        EXPECT_EQ(h.frame() - firstDraw, static_cast<uint64_t>(row.busyFrames) + 1)
            << "the next draw comes in the frame after the busy time ran out";

        std::vector<std::string> expected{"1:Claping_2"};
        for (const std::string& name : row.played) expected.push_back("1:" + name);
        // Allows 1 s for each queued animation and one more for the clap, on top of the busy time
        // already stepped.
        h.stepSeconds(row.played.size() + 1.0);
        ASSERT_GE(finished.size(), expected.size());
        // Animations of later draws may have finished too, so the list is cut to the row under
        // test. The check before it ensures that this only shortens and doesn't pad with empty
        // names.
        finished.resize(expected.size());
        EXPECT_EQ(finished, expected);

        bool jumpLogged = false;
        for (const std::string& line : h.logLines()) jumpLogged |= line.find("'jump'") != std::string::npos;
        // Checked in both directions: the unknown name must be logged for its own row, and no
        // other row may log it.
        EXPECT_EQ(jumpLogged, row.draw % 7 == 6);
    }
}

// --- the review request ---------------------------------------------------------

TEST_F(MainscreenTest, ReviewRequestFollowsTheFirstLaunchDate) {
    // 1 March 2024 is day 60 of a leap year; years count from 1900.
    struct Case {
        const char* name;
        fb::Date today;
        int firstMail;
        bool asks;
    };
    // Days count from 0, so 7 March is day 66, a difference of 6 and too early, while 8 March is
    // day 67 and asks. 2 January 2025 is day 1, below 60, so the year has to be compared as well
    // as the day.
    const Case cases[] = {
        {"the day of the first launch", {2024, 3, 1}, 0, false},
        {"6 days later", {2024, 3, 7}, 0, false},
        {"7 days later", {2024, 3, 8}, 0, true},
        {"an earlier day of a later year", {2025, 1, 2}, 0, true},
        {"already asked", {2024, 6, 1}, 1, false},
        {"already asked, later year", {2026, 6, 1}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fb::SessionOptions options;
        options.date = c.today;
        Harness h(options);
        // The values are planted inside the scene factory, before Mainscreen::scene() runs, so the
        // title finds them however early it reads them.
        ASSERT_TRUE(h.enterScene([&] {
            eng::UserDefaults& store = eng::UserDefaults::shared();
            store.setInt("FirstHour", 124);
            store.setInt("FirstDate", 60);
            store.setInt("FirstMail", c.firstMail);
            store.flush();
            return Mainscreen::scene();
        }));
        h.step();
        auto asked = h.eventsWith("host", "method", "requestReview");
        ASSERT_EQ(asked.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(h.settings().getInt("FirstMail"), c.asks ? 1 : c.firstMail);
        if (!c.asks) continue;
        EXPECT_EQ(asked[0].fields["class"], demoClass::kMainActivityClass);
        EXPECT_EQ(asked[0].fields["signature"], "()V");
        // The mark is stored before the host is asked.
        const auto& all = h.events();
        // Returns the index of the first match, or the event count if there is none. An absent
        // mark therefore fails the order check below instead of passing as early.
        auto at = [&](const std::function<bool(const RecordedEvent&)>& match) {
            for (size_t i = 0; i < all.size(); ++i) {
                if (match(all[i])) return i;
            }
            return all.size();
        };
        // Looks for the value 1, so the 0 planted by this test can't be taken for the mark.
        size_t mark = at([](const RecordedEvent& e) {
            return e.type == "setting" && e.fields["key"] == "FirstMail" && e.fields["value"] == 1;
        });
        size_t ask =
            at([](const RecordedEvent& e) { return e.type == "host" && e.fields["method"] == "requestReview"; });
        ASSERT_LT(mark, ask);
        // A flush must lie between mark and request. With the mark only in memory, a process ended
        // during the request would ask again at the next launch.
        EXPECT_NE(std::find_if(all.begin() + mark, all.begin() + ask,
                               [](const RecordedEvent& e) { return e.type == "flush"; }),
                  all.begin() + ask);
    }
}

TEST_F(MainscreenTest, ReviewIsAskedOncePerInstallationAcrossStarts) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fb-title-review-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so the folder is copied from the
    // pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;  // one installation, kept across the starts
    // The starts fall 0, 2 and 7 days after the first, then months later and in a new year. Only
    // the third asks; the last two would be due by date and are held back by the stored mark.
    const fb::Date starts[] = {{2024, 3, 1}, {2024, 3, 3}, {2024, 3, 8}, {2024, 5, 1}, {2025, 1, 1}};
    const int asked[] = {0, 0, 1, 0, 0};
    for (size_t i = 0; i < std::size(starts); ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        fb::SessionOptions options;
        options.date = starts[i];
        options.writableDir = folder;
        // Each harness ends with its loop pass, before the next one opens the same folder, so a
        // start sees only what the one before really stored.
        Harness h(options);
        ASSERT_TRUE(h.startGame());
        h.step();
        EXPECT_EQ(h.eventsWith("host", "method", "requestReview").size(), static_cast<size_t>(asked[i]));
        EXPECT_EQ(h.settings().getInt("FirstMail"), i >= 2 ? 1 : 0);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
