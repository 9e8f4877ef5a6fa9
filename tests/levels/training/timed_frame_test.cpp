// The timed game frame on the bucket and house games: the opening, the clock,
// the overlays and their buttons, the best-time rule and the navigation rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/actions/actions.h"
#include "game/kit/level_globals.h"
#include "tests/levels/training/timed_fixture.h"

namespace {

using namespace timed_test;

// Every bucket but `last` full, so that one more filling ends the game.
void fillAllBut(Ph7_Fill_Bucket* game, int last) {
    // The count is written straight into the buckets, past the game's own filling code, so no
    // full-bucket sound or check runs here. Buckets are numbered from 1 while the array starts at
    // 0.
    for (int k = 1; k <= bucket::kBuckets; ++k) {
        if (k != last) game->buckets[k - 1].fill_count = bucket::kFull;
    }
    // The game keeps its own tally of full buckets, and the loop above bypasses it, so it has to
    // be set to match. With one bucket left, the next filling brings the tally to the total and
    // ends the game.
    game->filled_count = bucket::kBuckets - 1;
}

// Bucket 2 never rides with layout 3 (riders 1 and 5).
constexpr int kStill = 2;
// Where a finger must press to fill bucket 2. It holds because the tests using it build layout 3,
// in which that bucket stays put; another layout could need another point.
const eng::Vec2 kBucket2{501, 590};

// Runs to frame 540, which takes in the ticks at 480 and 540. The clock starts at 60, so two ticks
// leave 58.
TEST(TimedOpening, VoiceCountdownTouchAndTicksComeOnTime) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick + 60);
    EXPECT_EQ(s.effectFrames("FILL THE BUCKETS WITH WATER .mp3"), std::vector<uint64_t>{60});
    // The id ties the stop event to this very playback. The voice starts at frame 60 and is cut
    // 1.9 s, or 114 frames, later at frame 174, which is at(2.9).
    const unsigned voiceId = s.h.eventsWith("effect", "file", "FILL THE BUCKETS WITH WATER .mp3")[0].fields["id"];
    bool cut = false;
    for (const auto& e : s.h.eventsOf("effect-stop")) cut = cut || (e.frame == at(2.9) && e.fields["id"] == voiceId);
    EXPECT_TRUE(cut) << "the opening voice is cut when its 1.9 s action ends";
    EXPECT_EQ(s.effectFrames("321 go.mp3"), std::vector<uint64_t>{150});
    EXPECT_EQ(s.effectFrames("tap button.mp3"), (std::vector<uint64_t>{kFirstTick, kFirstTick + 60}));
    EXPECT_EQ(s.timed()->clock_value, 58);
    EXPECT_EQ(s.timed()->clock_label->getString(), "58 S");
}

// The finger goes down on the bucket before touch comes on at frame 420 and is still down
// afterwards. A press begun too early must not start to count once touch is enabled.
TEST(TimedOpening, TouchesBeforeTheCountdownEndsDoNothing) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kTouchOn - 10);
    s.tapAt(kPauseAt);
    s.downAt(kBucket2);
    s.stepTo(kTouchOn + 5);
    EXPECT_EQ(s.timed()->game_state, kPlaying);
    EXPECT_EQ(s.game<Ph7_Fill_Bucket>()->buckets[kStill - 1].fill_count, 0u);
}

// The clock falls by one at frame 480 and then every 60 frames, so tick 60 comes at 480 + 59 * 60
// = 4020 and brings it to 0.
TEST(TimedClock, SixtiethTickFailsAt67SecondsWithTheDrawnVoice) {
    struct Case {
        const char* game;
        std::vector<uint32_t> draws;
        uint32_t failDraw;
        const char* voice;
    };
    const Case cases[] = {
        {"Ph7_Fill_Bucket", bucketBuildDraws(3), 1, "TRY AGAIN.mp3"},
        {"Ph7_Fill_Bucket", bucketBuildDraws(3), 2, "BETTER LUCK NEXT TIME .mp3"},
        {"ph7_House_Save", houseDraws(0), 3, "A AW YOU MISSED IT .mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.voice);
        Stage s(c.game, c.draws);
        s.stepTo(kLastTick - 1);
        EXPECT_EQ(s.timed()->game_state, kPlaying);
        // Scripted one frame before the last tick, so that the draw for the fail voice, made in
        // that tick, takes this value and not one left from building the scene.
        eng::Random::shared().script({c.failDraw});
        s.stepTo(kLastTick);
        EXPECT_EQ(s.timed()->game_state, kFailShown);
        EXPECT_EQ(s.effectFrames(c.voice), std::vector<uint64_t>{kLastTick});
        EXPECT_EQ(s.effectFrames("tap button.mp3").back(), kLastTick) << "the last tick sounds too";
        EXPECT_FALSE(s.timed()->isTouchEnabled());
        // The pause button is parked far outside the 1024 by 768 screen, where no tap can reach
        // it.
        EXPECT_EQ(s.timed()->pause_sprite->getPosition(), eng::Vec2(10000, 10000));
        // The label is dereferenced next, so a missing overlay has to end the test here rather
        // than crash it.
        ASSERT_NE(s.timed()->done_value_label, nullptr);
        EXPECT_EQ(s.timed()->done_value_label->getString(), "60 S");
        EXPECT_EQ(s.timed()->best_value_label->getString(), "60 S") << "a first-ever fail stores 60";
        s.stepTo(kLastTick + 120);
        // Another 120 frames would add two ticks if the clock still ran. The 60 sounds are those
        // for the values 59 down to 0.
        EXPECT_EQ(s.count("tap button.mp3"), 60u) << "the clock stopped at 0";
    }
}

// The rows must stay in falling order of clock value, because one stage plays through them all and
// can only run forward. The plain values 41, 8 and 5 sit beside decorated ones to catch a
// condition that is off by one.
TEST(TimedClock, DecorationsByValue) {
    // What the clock sprite does at a tick: pulse (scale), shake (rotation) or nothing.
    enum Deco { None, Pulse, Shake };
    const struct {
        int value;
        Deco deco;
    } rows[] = {{59, None}, {50, Pulse}, {41, None}, {40, Pulse}, {30, Pulse}, {20, Pulse}, {10, Pulse},
                {9, Shake}, {8, None},   {5, None},  {4, Pulse},  {3, Pulse},  {2, Pulse},  {1, Pulse}};
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        // Turns a clock value into the frame of its tick: 59 is the first tick at 480, and 50
        // comes nine seconds later at 480 + 60 * 9 = 1020.
        const uint64_t tick = kFirstTick + 60 * static_cast<uint64_t>(59 - row.value);
        s.stepTo(tick + 6);  // 0.1 s into the decoration
        TimedGame* game = s.timed();
        ASSERT_EQ(game->clock_value, row.value);
        const float scale = game->clock_sprite->getScaleX();
        const float angle = game->clock_sprite->getRotation();
        // Comparing the two truths checks both ways: a missing pulse fails, and so does a pulse on
        // a row that should have none.
        EXPECT_EQ(row.deco == Pulse, scale > 1.05f) << scale;
        // The angle must be exactly 0 outside the shake. Row 8 directly follows the shake at 9, so
        // it also shows that the shake puts the sprite back upright.
        EXPECT_EQ(row.deco == Shake, angle != 0) << angle;
        // At 40 frames the pulse is over and the next tick is still 20 frames away, so the scale
        // must be back at 1.
        s.stepTo(tick + 40);
        EXPECT_FLOAT_EQ(game->clock_sprite->getScaleX(), 1);
    }
}

// --- the best-time rule ------------------------------------------------------------------

TEST(TimedBestTime, RuleByStoredTimeAndResult) {
    struct Row {
        const char* what;
        int storedBest;  // -1: nothing stored
        bool firstKey;
        bool completed;
        int done;
        int expectBest;
        // The order matters as well as the content: the time is written and flushed before the
        // key, so the time is the first of the two to reach the store.
        std::vector<std::string> expectWrites;
    };
    // The rows show the rule: with no time or a time of 0 stored, any result is kept and the key
    // is set; otherwise a result is written when it is not slower than the stored one. So 30
    // against 30 writes again, and 31 against 30 writes nothing.
    const Row rows[] = {
        {"first completion", 0, false, true, 30, 30, {"bestTimeBucket=30", "flush", "IsFirstTimeBucket=true", "flush"}},
        {"first fail stores 60",
         0,
         false,
         false,
         60,
         60,
         {"bestTimeBucket=60", "flush", "IsFirstTimeBucket=true", "flush"}},
        {"faster", 40, true, true, 30, 30, {"bestTimeBucket=30", "flush"}},
        {"equal stores again", 30, true, true, 30, 30, {"bestTimeBucket=30", "flush"}},
        {"slower stores nothing", 30, true, true, 31, 30, {}},
        {"fail after a result", 30, true, false, 60, 30, {}},
        {"completion after a first fail", 60, true, true, 60, 60, {"bestTimeBucket=60", "flush"}},
        // A kill between the two first writes of the old order left the key
        // true and the time 0: the stored time decides, so this is a first result.
        {"key true, time 0", 0, true, true, 25, 25, {"bestTimeBucket=25", "flush", "IsFirstTimeBucket=true", "flush"}},
        {"no key stored at all",
         -1,
         false,
         true,
         45,
         45,
         {"bestTimeBucket=45", "flush", "IsFirstTimeBucket=true", "flush"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder store;
        const std::string folder = store.path;
        {
            // The store is filled and flushed before the stage is made on the same folder, because
            // the game reads its best time while the scene is being built. Setting it later would
            // not reach best_time.
            eng::UserDefaults::shared().resetForTests(folder);
            if (row.storedBest >= 0) eng::UserDefaults::shared().setInt("bestTimeBucket", row.storedBest);
            eng::UserDefaults::shared().setBool("IsFirstTimeBucket", row.firstKey);
            eng::UserDefaults::shared().flush();
        }
        Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3), folder);
        TimedGame* game = s.timed();
        // A row with -1 writes no time at all, and the game must read that as 0, hence the max.
        EXPECT_EQ(game->best_time, std::max(row.storedBest, 0)) << "read when the scene is built";
        // Drops what the start recorded, so that the comparison below sees the writes of
        // storeResult alone.
        s.h.clearEvents();
        // The result is set by hand and stored directly, which tests the rule without playing up
        // to 60 seconds for each row.
        game->done_time = row.done;
        game->storeResult(row.completed);
        EXPECT_EQ(game->best_time, row.expectBest);
        EXPECT_EQ(s.writes(""), row.expectWrites);
        // Reading back from the folder proves that the value was really flushed and not just held
        // in memory. The default of -7 cannot be a real time, so a missing key shows up as a
        // mismatch.
        eng::UserDefaults::shared().reload();
        EXPECT_EQ(eng::UserDefaults::shared().getInt("bestTimeBucket", -7), row.expectBest == 0 ? -7 : row.expectBest);
    }
}

// The folder is declared outside the inner block, so it outlives the first stage. That stage is
// destroyed before the second one opens the same folder, as in a real restart.
TEST(TimedBestTime, ARestartWithTheSameStoreKeepsTheBestTime) {
    TempFolder store;
    const std::string folder = store.path;
    int done = 0;
    {
        Stage first("Ph7_Fill_Bucket", bucketBuildDraws(3), folder);
        // Ticks came at 480, 540 and so on to 780, and this is frame 781. Filling the last bucket
        // takes 90 frames, during which the tick at 840 arrives, so the done time is 7 and not 6.
        first.stepTo(kFirstTick + 301);  // six ticks: clock 54
        fillAllBut(first.game<Ph7_Fill_Bucket>(), kStill);
        first.downAt(kBucket2);
        first.stepTo(first.h.frame() + 91);
        ASSERT_EQ(first.timed()->game_state, kCompleteShown);
        done = first.timed()->done_time;
        EXPECT_EQ(done, 7) << "seven ticks had come";
    }
    Stage second("Ph7_Fill_Bucket", bucketBuildDraws(3), folder);
    EXPECT_EQ(second.timed()->best_time, done);
}

// --- the complete overlay and the end ------------------------------------------------------

TEST(TimedComplete, SixthBucketOpensCongratsInItsFrameAndTheMedalHalfASecondLater) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick + 30);
    fillAllBut(s.game<Ph7_Fill_Bucket>(), kStill);
    s.downAt(kBucket2);
    const uint64_t touched = s.h.frame();
    // An empty bucket needs 90 frames under a held finger. One frame short of that the game must
    // still be running, which pins the end to an exact frame.
    s.stepTo(touched + 89);
    EXPECT_EQ(s.timed()->game_state, kPlaying);
    s.stepTo(touched + 90);
    const uint64_t full = touched + 90;
    EXPECT_EQ(s.effectFrames("Duck toy.mp3"), std::vector<uint64_t>{full});
    EXPECT_EQ(s.effectFrames("CONGRATULATIONS .mp3"), std::vector<uint64_t>{full});
    EXPECT_EQ(s.timed()->game_state, kCompleteShown);
    EXPECT_FALSE(s.timed()->isTouchEnabled());
    s.stepTo(full + at(7));
    EXPECT_EQ(s.effectFrames("particle 2.mp3"), std::vector<uint64_t>{full + 6});
    // Medals are recognised by their setting key. Frame 0 is left out because settings written
    // while the scene is built do not belong to this win.
    const auto medals = s.h.eventsWhere([](const fb_test::RecordedEvent& e) {
        return e.type == "setting" && e.fields.value("key", "").rfind("giveAward_", 0) == 0 && e.frame > 0;
    });
    // An assertion that ends the test, since the next line reads the first element.
    ASSERT_EQ(medals.size(), 1u);
    EXPECT_EQ(medals[0].frame, full + 30);
    EXPECT_TRUE(s.timed()->nextItem()->isVisible()) << "the buttons come back at 6.3 s";
    EXPECT_GT(s.timed()->nextItem()->numberOfRunningActions(), 0u) << "next wobbles";

    // Next is refused after a completed game; the overlay's map button leads on.
    s.tapAt(kNextAt);
    // Longer than the 1.2 s that an accepted press on next takes to open its scene, so an empty
    // list means the press was refused and not merely slow.
    s.stepTo(s.h.frame() + at(1.5));
    EXPECT_TRUE(s.laterScenes().empty());
    s.tapAt(kEndMenuAt);
    s.stepTo(s.h.frame() + at(1.6));
    // The transition is recorded as a scene of its own, ahead of the scene it leads to, so one
    // change gives two names.
    EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", "level_screen"}));
}

TEST(TimedComplete, HouseCelebratesFirstAndShowsCongratsAfterIt) {
    Stage s("ph7_House_Save", houseDraws());
    s.stepTo(kFirstTick);
    auto* game = s.game<ph7_House_Save>();
    // Windows 2 to 6 are put out by hand, and the tally of fires is set to match, which leaves
    // window 1 as the last fire.
    for (int k = 2; k <= house::kWindows; ++k) game->windows[k - 1].spray_count = house::kOut;
    game->fires_out = 5;
    const eng::Rect r = game->fireRect(1);
    s.downAt({r.origin.x + 15, r.origin.y + 15});
    // The last fire goes out after 20 frames of spraying, and the later moments are measured from
    // that frame.
    const uint64_t out = s.h.frame() + 20;
    s.stepTo(out + at(1));
    EXPECT_EQ(s.effectFrames("particle 2.mp3"), std::vector<uint64_t>{out + 6});
    EXPECT_EQ(s.effectFrames("CONGRATULATIONS .mp3"), std::vector<uint64_t>{out + 12});
    const auto medals = s.h.eventsWhere([](const fb_test::RecordedEvent& e) {
        return e.type == "setting" && e.fields.value("key", "").rfind("giveAward_", 0) == 0 && e.frame > 0;
    });
    ASSERT_EQ(medals.size(), 1u);
    // The congratulations come 12 frames after the fire is out and the medal 30 frames after them,
    // so 42 in all. The half second between the two is the same as in the bucket game.
    EXPECT_EQ(medals[0].frame, out + 42);
}

// --- pause ------------------------------------------------------------------------------

TEST(TimedPause, PauseStopsClockAndFillingPlayResumes) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick + 10);
    s.downAt(kBucket2);
    s.stepTo(s.h.frame() + 20);
    s.upAt(kBucket2);
    const unsigned filled = s.game<Ph7_Fill_Bucket>()->buckets[kStill - 1].fill_count;
    s.tapAt(kPauseAt);
    EXPECT_EQ(s.timed()->game_state, kPauseShown);
    const int clock = s.timed()->clock_value;
    // Three seconds would bring three ticks if the clock were still running.
    s.stepTo(s.h.frame() + at(3));
    EXPECT_EQ(s.timed()->clock_value, clock) << "the clock stands still";
    s.tapAt(kNextAt);
    s.stepTo(s.h.frame() + at(1.5));
    EXPECT_TRUE(s.laterScenes().empty()) << "next is refused while paused";

    s.tapAt(kPausePlayAt);
    const uint64_t played = s.h.frame();
    EXPECT_EQ(s.timed()->game_state, kPlaying);
    EXPECT_EQ(s.timed()->pause_layer, nullptr);
    // Play starts a fresh full second instead of finishing the one that the pause cut short. Hence
    // no tick at 59 frames, and one by 61.
    s.stepTo(played + 59);
    EXPECT_EQ(s.timed()->clock_value, clock);
    s.stepTo(played + 61);
    EXPECT_EQ(s.timed()->clock_value, clock - 1) << "the clock ticks again 1.0 s after play";
    EXPECT_EQ(s.game<Ph7_Fill_Bucket>()->buckets[kStill - 1].fill_count, filled) << "fill counts are kept";
}

TEST(TimedPause, ASecondTapWhileTheOverlayGrowsAddsNothing) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick + 10);
    s.tapAt(kPauseAt);
    // Counted after the first tap, so the number already includes the pause layer. A second layer
    // would raise it, and play must lower it by exactly one.
    const size_t children = s.timed()->getChildrenCount();
    s.stepTo(s.h.frame() + 10);
    s.tapAt(kPauseAt);
    EXPECT_EQ(s.timed()->getChildrenCount(), children) << "one pause layer only";
    s.stepTo(s.h.frame() + at(1.2));
    s.tapAt(kPausePlayAt);
    EXPECT_EQ(s.timed()->getChildrenCount(), children - 1);
}

// The press on the pause button opens the overlay while the finger is still down. The finger then
// rests on the bucket for 120 frames, more than the 90 that would fill it, so a touch passed on to
// the hose would show in the counts.
TEST(TimedPause, AFingerSlidingFromPauseOntoABucketFillsNothing) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick + 10);
    s.downAt(kPauseAt);
    s.moveTo({700, 600});
    s.moveTo(kBucket2);
    s.stepTo(s.h.frame() + 120);
    s.upAt(kBucket2);
    auto* game = s.game<Ph7_Fill_Bucket>();
    EXPECT_EQ(game->game_state, kPauseShown);
    for (const auto& b : game->buckets) EXPECT_EQ(b.fill_count, 0u);
}

// --- back key -------------------------------------------------------------------------------

TEST(TimedBackKey, ByState) {
    // Paused: the back key resumes.
    {
        Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
        s.stepTo(kFirstTick + 10);
        s.tapAt(kPauseAt);
        s.h.back();
        EXPECT_EQ(s.timed()->game_state, kPlaying);
        EXPECT_EQ(s.timed()->pause_layer, nullptr);
        const int clock = s.timed()->clock_value;
        // The back key resumes in the same way as the play button, with the next tick a full
        // second later.
        s.stepTo(s.h.frame() + 61);
        EXPECT_EQ(s.timed()->clock_value, clock - 1);
        s.stepTo(s.h.frame() + at(3));
        s.h.back();  // playing: the level map
        s.stepTo(s.h.frame() + at(1.6));
        EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", "level_screen"}));
    }
    // Fail overlay: the back key replays 0.5 s later.
    {
        Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
        s.stepTo(kLastTick + 5);
        s.h.back();
        const uint64_t pressed = s.h.frame();
        // The state leaves the fail overlay at the press itself, although the new scene comes
        // later.
        EXPECT_EQ(s.timed()->game_state, kPlaying);
        s.stepTo(pressed + at(1.6));
        EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", "Ph7_Fill_Bucket"}));
        // The last entry is the replay, as the first is the scene the test entered. It appears
        // after the half-second wait of 30 frames and 60 more for the change.
        EXPECT_EQ(s.sceneFrames("Ph7_Fill_Bucket").back(), pressed + 30 + 60);
    }
}

TEST(TimedBackKey, HouseBackKeyOnPauseLeavesThePeopleMoving) {
    Stage s("ph7_House_Save", houseDraws());
    auto* game = s.game<ph7_House_Save>();
    s.stepTo(kFirstTick);
    // A person of window 1 on its way up.
    game->windows[0].busy = 1;
    // The move lasts 5 s on purpose. The second back key comes a little over 3 s later, so the
    // action cannot have ended by itself, and a count of 0 then proves that leaving stopped it.
    game->windows[0].person->runAction(eng::MoveBy::create(5, {0, 40}));
    s.tapAt(kPauseAt);
    s.h.back();
    ASSERT_EQ(game->game_state, kPlaying);
    EXPECT_GT(game->windows[0].person->numberOfRunningActions(), 0u) << "resuming leaves the person moving";
    // Leaving by the back key stops them.
    s.stepTo(s.h.frame() + at(3.1));
    s.h.back();
    EXPECT_EQ(game->windows[0].person->numberOfRunningActions(), 0u);
}

// --- overlay buttons: the first scene change wins ---------------------------------------------

TEST(TimedOverlayButtons, TheFirstSceneChangeWins) {
    // The presses of a row follow each other with no wait between them, so the later one arrives
    // while the first scene change is still pending.
    struct Case {
        const char* what;
        std::vector<eng::Vec2> taps;
        bool backAfter;
        const char* opens;
    };
    const Case cases[] = {
        {"map then replay", {kEndMenuAt, kEndReplayAt}, false, "level_screen"},
        {"replay then map", {kEndReplayAt, kEndMenuAt}, false, "Ph7_Fill_Bucket"},
        {"replay then back key", {kEndReplayAt}, true, "Ph7_Fill_Bucket"},
        {"map then back key", {kEndMenuAt}, true, "level_screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
        s.stepTo(kLastTick + at(1.2));  // the fail overlay has grown
        for (eng::Vec2 p : c.taps) s.tapAt(p);
        if (c.backAfter) s.h.back();
        // Three seconds leave room for a second scene change to show itself if a later press had
        // been accepted.
        s.stepTo(s.h.frame() + at(3));
        EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", c.opens}));
        EXPECT_EQ(s.count("Other button.mp3"), 1u) << "later presses do nothing";
    }
}

// --- next and previous -----------------------------------------------------------------------

TEST(TimedNavigation, NextAndPreviousDuringPlay) {
    struct Case {
        const char* game;
        std::vector<uint32_t> draws;
        eng::Vec2 button;
        const char* opens;
    };
    const Case cases[] = {
        {"Ph7_Fill_Bucket", bucketBuildDraws(3), kNextAt, "ph7_House_Save"},
        {"Ph7_Fill_Bucket", bucketBuildDraws(3), kBackAt, "Ph1_dressup"},
        {"ph7_House_Save", houseDraws(), kNextAt, "ph7_lost_and_found"},
        {"ph7_House_Save", houseDraws(), kBackAt, "Ph7_Fill_Bucket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " to " + c.opens);
        Stage s(c.game, c.draws);
        // Frame 90 lies before the countdown sound, which is due at frame 150. The run ends 78
        // frames after the press, past frame 150, so a countdown left running in the old scene
        // would have been recorded.
        s.stepTo(at(1.5));
        s.tapAt(c.button);
        const uint64_t pressed = s.h.frame();
        s.stepTo(pressed + at(1.3));
        EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", c.opens}));
        EXPECT_EQ(s.sceneFrames(c.opens).back(), pressed + at(1.2));
        EXPECT_TRUE(s.effectFrames("321 go.mp3").empty()) << "the outgoing scene's countdown never starts";
    }
}

}  // namespace
