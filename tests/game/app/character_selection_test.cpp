// Character selection driven through the harness at exact 1/60 s frames, with
// the gesture draws scripted.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/media/particles.h"
#include "game/app/character_globals.h"
#include "game/app/character_seletion.h"
#include "game/app/mainscreen.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/gx_transition_round_fade.h"
#include "game/kit/particle_setup.h"
#include "tests/harness/harness.h"

namespace {

using eng::Vec2;
using fb_test::framesOf;
using fb_test::Harness;
using fb_test::RecordedEvent;

constexpr int kCount = character_seletion::kCharacterCount;
constexpr int kTrack = 1;

// What each fire-fighter is and does, as the scene must show it.
struct Expected {
    // Where the character's feet stand; the tap points are worked out from here.
    Vec2 position;
    const char* start;
    // Where the burst of particles appears once this character has been chosen.
    Vec2 sparklePoint;
    const char* idle;
    // Indexed by the random draw: a draw of 2 for character 1 must play "up_idle_happy". The order
    // differs from character to character, so it cannot be shared.
    const char* gestures[5];
    const char* jump;
};
// The names must match the skeletons letter for letter, and their case and spelling vary between
// characters. Tests count characters from 1, so character n is entry n - 1.
const Expected kExpected[kCount] = {
    {{161, 136},
     "idle",
     {157, 282},
     "idle",
     {"clapping_2", "down_idle_happy", "up_idle_happy", "left_idle_happy", "right_idle_happy"},
     "Happy_jump"},
    {{395, 136}, "Idle", {400, 282}, "Idle", {"Idle_Right", "Claping_2", "Idle_Down", "Idle_up", "Idle_Left"}, "Jump"},
    {{630, 134}, "Idle", {634, 282}, "Idle", {"Left", "Right", "Clapping_2", "Down", "Up"}, "jump"},
    {{866, 150}, "idle", {867, 282}, "idle", {"up", "left", "right", "Claping_2", "Down"}, "jump"},
};

using Timer = void (character_seletion::*)(float);
// Member pointers, so that a test can ask the scene whether one particular character's gesture
// timer is still scheduled.
const Timer kGestureTimers[kCount] = {
    &character_seletion::random_anim_fireman_1, &character_seletion::random_anim_fireman_2,
    &character_seletion::random_anim_fireman_3, &character_seletion::random_anim_fireman_4};

constexpr const char* kSparkle = "dress up sparkle.mp3";
constexpr const char* kClick = "Other button.mp3";
const Vec2 kHome = {49, 719};
const eng::Color4B kButtonColour = {150, 250, 94, 0};
const eng::Color4B kNoColour = {0, 0, 0, 0};

// Well inside a character's body (its box is 135 wide and 300 high above the feet).
Vec2 bodyOf(int index) { return kExpected[index - 1].position + Vec2(0, 200); }

// The values are used up in order, one per gesture. In a frame where all four characters draw, the
// first value goes to character 1 and the fourth to character 4.
fb::SessionOptions withDraws(std::vector<uint32_t> draws) {
    fb::SessionOptions options;
    options.randomValues = std::move(draws);
    return options;
}

std::vector<std::string> linesContaining(const Harness& h, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& line : h.logLines()) {
        if (line.find(part) != std::string::npos) found.push_back(line);
    }
    return found;
}

void tapAt(Harness& h, Vec2 p) { h.tap(p.x, p.y); }

// Steps until the frame counter reads `frame`.
void stepToFrame(Harness& h, uint64_t frame) {
    // The guard keeps the unsigned subtraction from wrapping round; a frame that has already
    // passed leaves the harness where it is.
    if (frame > h.frame()) h.step(static_cast<int>(frame - h.frame()));
}

// Looks at direct children only and keeps their order; particle systems deeper in the tree are not
// found.
std::vector<eng::ParticleSystem*> systemsOf(const eng::Node* layer) {
    std::vector<eng::ParticleSystem*> out;
    for (eng::Node* n : layer->getChildren()) {
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(n)) out.push_back(p);
    }
    return out;
}

// The transition that runs now, or null.
GxTransitionRoundFade* runningIris() {
    return dynamic_cast<GxTransitionRoundFade*>(eng::Director::shared().getRunningScene());
}

class CharacterSelectionTest : public ::testing::Test {
protected:
    // Both globals outlive scene and harness, so they are cleared before and after each test to
    // keep one test's choice out of the next.
    void SetUp() override { which_character = which_fireman = 0; }
    void TearDown() override { which_character = which_fireman = 0; }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failure
    // therefore comes back as null, and the caller has to stop on it.
    character_seletion* enter(Harness& h) {
        EXPECT_TRUE(h.enterScene(character_seletion::scene));
        auto* layer = h.layer<character_seletion>();
        EXPECT_NE(layer, nullptr) << "running scene: " << h.sceneName();
        return layer;
    }
};

// --- idling -----------------------------------------------------------------------

TEST_F(CharacterSelectionTest, EachCharacterQueuesItsFirstGestureInTheFirstFrameAfterItsStart) {
    // Over five runs every character meets every draw 0 to 4 once.
    for (uint32_t run = 0; run < 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::vector<uint32_t> draws;
        // Shifts the draws by one per run: run 3 gives 3, 4, 0, 1. The five runs together pair
        // each character with each of its five gestures.
        for (uint32_t c = 0; c < kCount; ++c) draws.push_back((run + c) % 5);
        Harness h(withDraws(draws));
        character_seletion* s = enter(h);
        ASSERT_NE(s, nullptr);

        for (int n = 1; n <= kCount; ++n) {
            EXPECT_EQ(s->character(n)->currentAnimation(kTrack), kExpected[n - 1].start);
            EXPECT_EQ(s->character(n)->queuedAnimations(kTrack), 0u);
        }
        // Entering the scene must not draw yet; the four values are still there until the first
        // frame.
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 4u);

        h.step();
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u) << "all four draw in the first frame";
        for (int n = 1; n <= kCount; ++n) {
            EXPECT_TRUE(s->isExpressionBusy(n));
            s->character(n)->setTimeScale(4);  // play the queue through quickly
        }

        // What each track plays from now on, with what is left queued behind it.
        using Played = std::pair<std::string, size_t>;
        std::vector<std::vector<Played>> played(kCount);
        // These 120 frames are 2 s, well inside the 4 s busy time, so no second gesture can join
        // the queue while it is being watched. At four times the speed they play 8 s of animation.
        for (int frame = 0; frame < 120; ++frame) {
            for (int n = 1; n <= kCount; ++n) {
                Played now{s->character(n)->currentAnimation(kTrack), s->character(n)->queuedAnimations(kTrack)};
                // Records only changes, so an animation that lasts many frames gives one entry.
                // The queue length is part of the entry, which keeps the three idles in a row
                // apart.
                if (played[n - 1].empty() || played[n - 1].back() != now) played[n - 1].push_back(now);
            }
            h.step();
        }
        for (int n = 1; n <= kCount; ++n) {
            SCOPED_TRACE("character " + std::to_string(n));
            const Expected& e = kExpected[n - 1];
            // The first draw queues four animations behind the start: the gesture and three idles.
            // The count behind the current one then falls from 4 to 0, and at the end the track is
            // empty.
            const std::vector<Played> want = {
                {e.start, 4}, {e.gestures[draws[n - 1]], 3}, {e.idle, 2}, {e.idle, 1}, {e.idle, 0}, {"", 0}};
            EXPECT_EQ(played[n - 1], want);
        }
        // This search would also catch a misspelt name that the comparison of the track missed.
        EXPECT_TRUE(linesContaining(h, "SkeletonNode").empty()) << "every name is one the skeleton holds";
    }
}

TEST_F(CharacterSelectionTest, NextGestureComesTheFrameAfterTheFourSecondBusyTimeEnds) {
    // Two rounds of four: the first is used in frame 1, the second once the characters are free
    // again.
    Harness h(withDraws({0, 1, 2, 3, 4, 4, 4, 4}));
    character_seletion* s = enter(h);
    ASSERT_NE(s, nullptr);
    h.step();  // frame 1: first draws, busy for 4 s
    ASSERT_EQ(eng::Random::shared().scriptedLeft(), 4u);

    // The finish timers fire at frame 241, after that frame's gesture callbacks.
    stepToFrame(h, 240);
    for (int n = 1; n <= kCount; ++n) EXPECT_TRUE(s->isExpressionBusy(n));
    h.step();
    EXPECT_EQ(h.frame(), 241u);
    for (int n = 1; n <= kCount; ++n) EXPECT_FALSE(s->isExpressionBusy(n));
    // The busy flags fell after the gesture callbacks had already run in this frame, so the second
    // round has to wait for frame 242.
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 4u);
    h.step();
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u);
    for (int n = 1; n <= kCount; ++n) EXPECT_TRUE(s->isExpressionBusy(n));
}

// --- choosing -----------------------------------------------------------------------

TEST_F(CharacterSelectionTest, TapOnACharacterChoosesItAndOpensTheMapThroughTheIris) {
    for (int chosen = 1; chosen <= kCount; ++chosen) {
        SCOPED_TRACE("character " + std::to_string(chosen));
        // No character has the number 9, so the checks below prove that the tap wrote both
        // globals.
        which_character = which_fireman = 9;
        Harness h;
        character_seletion* s = enter(h);
        ASSERT_NE(s, nullptr);
        // By now every character has a gesture queued, which gives the jump a queue to replace.
        h.stepSeconds(0.5);
        h.clearEvents();

        tapAt(h, bodyOf(chosen));
        // The counter has moved on by one since the touch began, so the frame of the touch is one
        // less. The later times are counted from it.
        const uint64_t down = h.frame() - 1;
        EXPECT_EQ(which_character, chosen);
        EXPECT_EQ(which_fireman, chosen);
        EXPECT_FALSE(s->ready);
        for (int n = 1; n <= kCount; ++n) {
            SCOPED_TRACE("looking at character " + std::to_string(n));
            eng::SkeletonNode* c = s->character(n);
            // Only the chosen character stops idling; the other three keep their gesture timers.
            EXPECT_EQ(s->isScheduled(kGestureTimers[n - 1]), n != chosen);
            if (n == chosen) {
                EXPECT_EQ(c->currentAnimation(kTrack), kExpected[n - 1].jump);
                EXPECT_EQ(c->queuedAnimations(kTrack), 0u) << "the jump replaces the whole queue";
            } else {
                EXPECT_NE(c->currentAnimation(kTrack), kExpected[n - 1].jump);
            }
        }

        // The sparkle 0.2 s after the tap, at the character's own point.
        stepToFrame(h, down + 12);
        EXPECT_EQ(framesOf(h.eventsWith("effect", "file", kSparkle)), std::vector<uint64_t>{down + 12});
        ASSERT_NE(part_char, nullptr);
        auto systems = systemsOf(part_char);
        ASSERT_EQ(systems.size(), 1u);
        EXPECT_EQ(systems[0]->sourceFile(), ParticleSetup::kBurstFile);
        EXPECT_EQ(systems[0]->getPosition(), kExpected[chosen - 1].sparklePoint);

        // The map 1.1 s after the tap, through a 1.2 s iris in colour.
        stepToFrame(h, down + 65);
        EXPECT_TRUE(h.eventsOf("scene").empty());
        h.step();
        EXPECT_EQ(framesOf(h.eventsWith("scene", "name", "GxTransitionRoundFade")), std::vector<uint64_t>{down + 66});
        GxTransitionRoundFade* iris = runningIris();
        ASSERT_NE(iris, nullptr);
        // The duration was stored as a float, so it is compared with 1.2f; against the double 1.2
        // the float's rounding error would fail the check.
        EXPECT_DOUBLE_EQ(iris->duration(), 1.2f);
        EXPECT_EQ(iris->color(), kButtonColour);
        ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "level_screen"; }, 2));
        // The new scene takes over when the iris ends, 1.2 * 60 = 72 frames after it began.
        EXPECT_EQ(framesOf(h.eventsWith("scene", "name", "level_screen")), std::vector<uint64_t>{down + 66 + 72});
        EXPECT_EQ(which_character, chosen) << "the choice outlives the scene";
        EXPECT_EQ(part_char, nullptr) << "no pointer to the gone particle layer is kept";
    }
}

TEST_F(CharacterSelectionTest, WhereTwoCharactersOverlapTheLowerIndexAloneIsChosen) {
    struct Case {
        const char* name;
        int moved;  // the character moved onto the other one
        Vec2 to;
        Vec2 tap;
        int chosen;
        // The character that also lies under the tap but must not react.
        int passedOver;
    };
    // The tap in the first case, at x 181, is 20 from both positions, 161 and 201. In the last
    // case the lower index is the one that was moved, which rules out that the choice depends on
    // who stands there originally.
    const Case cases[] = {
        {"2 half over 1", 2, {201, 136}, {181, 336}, 1, 2},
        {"4 over 3", 4, {630, 134}, {630, 334}, 3, 4},
        {"1 stands on 4's place", 1, {866, 150}, {866, 350}, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        character_seletion* s = enter(h);
        ASSERT_NE(s, nullptr);
        s->character(c.moved)->setPosition(c.to);
        h.step();
        // Both boxes must really hold the tap point, otherwise the case would pass without testing
        // an overlap.
        ASSERT_TRUE(s->character(c.chosen)->getBoundingBox().containsPoint(c.tap));
        ASSERT_TRUE(s->character(c.passedOver)->getBoundingBox().containsPoint(c.tap));

        tapAt(h, c.tap);
        EXPECT_EQ(which_character, c.chosen);
        EXPECT_EQ(which_fireman, c.chosen);
        EXPECT_EQ(s->character(c.chosen)->currentAnimation(kTrack), kExpected[c.chosen - 1].jump);
        EXPECT_NE(s->character(c.passedOver)->currentAnimation(kTrack), kExpected[c.passedOver - 1].jump);
        EXPECT_TRUE(s->isScheduled(kGestureTimers[c.passedOver - 1])) << "the other one keeps idling";
        // Half a second is past the sparkle at 0.2 s and short of the map at 1.1 s, after which
        // the particle layer is gone.
        h.stepSeconds(0.5);
        ASSERT_EQ(systemsOf(part_char).size(), 1u);
        EXPECT_EQ(systemsOf(part_char)[0]->getPosition(), kExpected[c.chosen - 1].sparklePoint);
        EXPECT_EQ(h.eventsWith("effect", "file", kSparkle).size(), 1u);
    }
}

TEST_F(CharacterSelectionTest, TapsAfterTheChoiceChangeNothing) {
    Harness h;
    character_seletion* s = enter(h);
    ASSERT_NE(s, nullptr);
    h.stepSeconds(0.5);
    tapAt(h, bodyOf(3));
    const uint64_t down = h.frame() - 1;

    // The later taps fall after the sparkle and before the map opens, while the scene still runs
    // and could wrongly take them.
    h.stepSeconds(0.3);
    tapAt(h, bodyOf(1));
    tapAt(h, bodyOf(3));
    h.stepSeconds(0.2);
    tapAt(h, bodyOf(4));
    EXPECT_EQ(which_character, 3);
    EXPECT_EQ(which_fireman, 3);
    EXPECT_NE(s->character(1)->currentAnimation(kTrack), "Happy_jump");
    EXPECT_NE(s->character(4)->currentAnimation(kTrack), "jump");
    // The characters tapped too late must go on idling, as if they had not been touched.
    EXPECT_TRUE(s->isScheduled(&character_seletion::random_anim_fireman_1));
    EXPECT_TRUE(s->isScheduled(&character_seletion::random_anim_fireman_4));

    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "level_screen"; }, 3));
    EXPECT_EQ(framesOf(h.eventsWith("effect", "file", kSparkle)), std::vector<uint64_t>{down + 12});
    EXPECT_EQ(framesOf(h.eventsWith("scene", "name", "GxTransitionRoundFade")), std::vector<uint64_t>{down + 66})
        << "the map opens once, at the time of the first tap";
}

// --- leaving for the title -----------------------------------------------------------

TEST_F(CharacterSelectionTest, HomeAndBackKeyLeadToTheTitleAlsoAfterAChoice) {
    struct Case {
        const char* name;
        bool home;    // else the back key
        bool chosen;  // a character was tapped 0.5 s before
        // How long the iris lasts, which also fixes the frame in which the title arrives.
        double seconds;
        eng::Color4B colour;
    };
    const Case cases[] = {
        {"home", true, false, 1.2, kButtonColour},
        {"home after a choice", true, true, 1.2, kButtonColour},
        {"back key", false, false, 1.5, kNoColour},
        {"back key after a choice", false, true, 1.5, kNoColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        character_seletion* s = enter(h);
        ASSERT_NE(s, nullptr);
        h.stepSeconds(2.5);  // the back key is on
        if (c.chosen) {
            tapAt(h, bodyOf(2));
            // The way back starts 0.5 s after the choice, so the timer that opens the map is still
            // pending when home or the back key is used.
            h.stepSeconds(0.5);
        }
        h.clearEvents();

        if (c.home) {
            tapAt(h, kHome);
        } else {
            h.back();
        }
        // A tap has stepped one frame past its touch, while a back key press takes effect in the
        // frame the counter shows now.
        const uint64_t pressed = c.home ? h.frame() - 1 : h.frame();
        if (c.home) {
            EXPECT_EQ(framesOf(h.eventsWith("effect", "file", kClick)), std::vector<uint64_t>{pressed});
            // The two ways out sound different: home plays the click and lets other effects run
            // on, while the back key stops the effects and plays no click.
            EXPECT_TRUE(h.eventsOf("effects-stop-all").empty());
        } else {
            EXPECT_EQ(framesOf(h.eventsOf("effects-stop-all")), std::vector<uint64_t>{pressed});
            EXPECT_TRUE(h.eventsWith("effect", "file", kClick).empty());
        }
        EXPECT_EQ(framesOf(h.eventsWith("scene", "name", "GxTransitionRoundFade")), std::vector<uint64_t>{pressed});
        GxTransitionRoundFade* iris = runningIris();
        ASSERT_NE(iris, nullptr);
        EXPECT_DOUBLE_EQ(iris->duration(), static_cast<float>(c.seconds));
        EXPECT_EQ(iris->color(), c.colour);
        if (c.home) {
            EXPECT_FALSE(s->isTouchEnabled());
            // The tap has already used one frame since the press, so five more make 6 frames, or
            // 0.1 s. The button is then stretched in width alone.
            h.step(5);  // the first 0.1 s step of the press feedback
            EXPECT_NEAR(s->home_button->getScaleX(), 1.1f, 1e-4);
            EXPECT_NEAR(s->home_button->getScaleY(), 1.0f, 1e-4);
        }

        // Longer than the longest iris and the rest of the map's timer together, so a map opened
        // by mistake would have shown up by now.
        h.stepSeconds(3);
        EXPECT_EQ(h.sceneName(), "Mainscreen");
        // 1.2 s gives 72 frames and 1.5 s gives 90. Rounding guards against a product that falls
        // just below the whole number.
        const uint64_t arrived = pressed + static_cast<uint64_t>(std::llround(c.seconds * 60));
        EXPECT_EQ(framesOf(h.eventsWith("scene", "name", "Mainscreen")), std::vector<uint64_t>{arrived});
        // A choice made just before does not open the map on top of the way back.
        EXPECT_TRUE(h.eventsWith("scene", "name", "level_screen").empty());
        EXPECT_EQ(h.eventsWith("scene", "name", "GxTransitionRoundFade").size(), 1u);
        EXPECT_TRUE(linesContaining(h, "ignored").empty());
    }
}

TEST_F(CharacterSelectionTest, BackKeyDoesNothingForTwoSeconds) {
    Harness h;
    character_seletion* s = enter(h);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isKeypadEnabled());
    // Keys reach the scene before its timers run: one delivered in frame 120
    // still finds the key off, the timer turns it on later that frame.
    stepToFrame(h, 59);
    // This press is delivered in frame 60 and the next one in frame 120, the last frame in which
    // the key is still off.
    h.back();
    stepToFrame(h, 119);
    h.back();
    EXPECT_EQ(h.frame(), 120u);
    EXPECT_TRUE(h.eventsOf("effects-stop-all").empty());
    EXPECT_TRUE(h.eventsWith("scene", "name", "GxTransitionRoundFade").empty());
    EXPECT_EQ(h.sceneName(), "character_seletion");
    // The timer ran after the key had been delivered in this same frame, so the key is on now
    // although that press had no effect.
    EXPECT_TRUE(s->isKeypadEnabled());

    h.back();
    EXPECT_EQ(framesOf(h.eventsOf("effects-stop-all")), std::vector<uint64_t>{121});
    EXPECT_EQ(framesOf(h.eventsWith("scene", "name", "GxTransitionRoundFade")), std::vector<uint64_t>{121});
}

// --- host, banner and the whole road ------------------------------------------------

TEST_F(CharacterSelectionTest, TellsTheHostTheTitleNoLongerShowsAndNothingElse) {
    Harness h;
    ASSERT_NE(enter(h), nullptr);
    // Three seconds are run so that a further call sent by one of the scene's timers would be
    // caught.
    h.stepSeconds(3);
    auto calls = h.eventsOf("host");
    ASSERT_EQ(calls.size(), 1u);
    // Frame 0 means that the host is told while the scene is being set up, before the first step.
    EXPECT_EQ(calls[0].frame, 0u);
    EXPECT_EQ(calls[0].fields["method"], "mainScreenFalse");
    EXPECT_EQ(calls[0].fields["class"], demoClass::kMainActivityClass);
    EXPECT_EQ(calls[0].fields["signature"], demoClass::kActivitySignature);
}

TEST_F(CharacterSelectionTest, SqueezedForTheBannerAtOnceAndWhenTheHostSendsANewValue) {
    Harness h;
    // The values are stored inside the factory, right before the scene is made, so the scene finds
    // them at its creation.
    ASSERT_TRUE(h.enterScene([] {
        ScalePixels.store(-80);
        IsScaleWithAnimation.store(true);
        return character_seletion::scene();
    }));
    auto* s = h.layer<character_seletion>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0));
    // A value of -80 squeezes the layer to 80 percent towards its bottom edge, hence the anchor at
    // y 0. The flag is cleared as a sign that the value has been used.
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    EXPECT_FALSE(IsScaleWithAnimation.load());

    h.banner("89");  // the host's text is one below the value it stands for
    h.stepSeconds(0.5);
    // The text "89" stands for 90. Being positive, it holds the layer at its top edge and scales
    // it to 0.9.
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_NEAR(s->getScaleY(), 0.9f, 1e-4);

    // Taps land in layer units: character 1's body as it shows in the squeezed layer.
    const Vec2 body = bodyOf(1);
    // The layer shrinks towards the top at y 768, so layer y 336 shows at 768 - 0.9 * 432 = 379.2.
    // The x coordinate is unchanged.
    tapAt(h, {body.x, 768 - 0.9f * (768 - body.y)});
    EXPECT_EQ(which_character, 1);
}

TEST_F(CharacterSelectionTest, SessionFromTheTitleThroughTheChoiceToTheMap) {
    Harness h;
    ASSERT_TRUE(h.startGame());
    h.stepSeconds(6);
    // The title layer is squeezed to 0.8 across about the centre; its play button stands at (514, 170).
    h.tap(512 + 0.8f * (514 - 512), 170);
    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "character_seletion"; }, 3));
    // The first iris marks the frame in which the title handed over to the selection scene.
    const uint64_t created = h.eventsWith("scene", "name", "GxTransitionRoundFade").at(0).frame;
    // The host call belongs to the frame in which the iris starts, not to the later one in which
    // the selection is fully shown.
    auto selectionCalls = h.eventsWhere([&](const RecordedEvent& e) { return e.type == "host" && e.frame == created; });
    ASSERT_EQ(selectionCalls.size(), 1u);
    EXPECT_EQ(selectionCalls[0].fields["method"], "mainScreenFalse");

    h.stepSeconds(1);
    tapAt(h, bodyOf(4));
    const uint64_t down = h.frame() - 1;
    EXPECT_EQ(which_character, 4);
    EXPECT_EQ(which_fireman, 4);
    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "level_screen"; }, 3));
    // One iris leads to the selection and one to the map; a third would mean that a scene change
    // was started twice.
    auto irises = h.eventsWith("scene", "name", "GxTransitionRoundFade");
    ASSERT_EQ(irises.size(), 2u);
    EXPECT_EQ(irises[1].frame, down + 66);
    EXPECT_EQ(framesOf(h.eventsWith("scene", "name", "level_screen")), std::vector<uint64_t>{down + 66 + 72});
    EXPECT_EQ(h.sceneNames(), (std::vector<std::string>{"Mainscreen", "GxTransitionRoundFade", "character_seletion",
                                                        "GxTransitionRoundFade", "level_screen"}));
}

}  // namespace
