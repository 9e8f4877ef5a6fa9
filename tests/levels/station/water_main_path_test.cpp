// The water level from the yard to the medal: the source tap, the twelve
// steps with their sounds in order, the touch-off times, the fill, the iris
// back, the drive-off and the end.
#include <gtest/gtest.h>

#include "tests/levels/station/water_fixture.h"

namespace water_test {
namespace {

// The butterflies' draws, then one per praise that is not guarded, then the medal.
std::vector<uint32_t> mainPathDraws() {
    // Twelve values, used in the order the level draws: the seven butterfly targets, then 0 to 4.
    // An extra draw in between would shift the later ones.
    std::vector<uint32_t> draws = butterflyDraws();
    for (uint32_t d : {0u, 1u, 2u, 3u, 4u}) draws.push_back(d);
    return draws;
}

std::vector<std::string> repeat(int n, const std::vector<std::string>& what) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), what.begin(), what.end());
    return out;
}

// The left side is taken by value and grown, so a chain of + builds one list from left to right.
// Operands have to be spelled as vectors, since a bare braced list cannot stand beside +.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kNotch = {"tap button.mp3", "water pump lid open.mp3"};

TEST(WaterMainPath, PlaysAllTwelveStepsWithTheirSoundsInOrder) {
    WaterStage s(mainPathDraws());
    s.toSecond(17);
    // Drops the effects of the first 17 seconds, so the list compared below starts with the source
    // tap.
    s.h.clearEvents();
    s.playThrough(12);
    // The two end sounds come 2 s after the last notch, and "particle 2.mp3" 3 s after those.
    // Stopping about 3 s after the notch takes in the first and leaves out the second.
    s.h.stepSeconds(3);

    // Each notch adds the kNotch pair, so the pairs of a swipe step must match its swipes in
    // mainPath(). Step 1 has 2 + 1 + 1 + 1 = 5, with the voice after the third; step 10 has 1 + 1
    // + 1 + 1 = 4, with the voice after the second.
    const std::vector<std::string> expected =
        std::vector<std::string>{"tap button.mp3"}                                               // the source
        + repeat(2, kNotch) + kNotch + std::vector<std::string>{"DO IT PROPERLY .mp3"} + kNotch  // step 1
        + kNotch +
        std::vector<std::string>{"water pour out side.mp3", "AW LOOK THERE IS WATER HERE .mp3", "dress up sparkle.mp3"}
        //
        + std::vector<std::string>{"tap button.mp3", "objects put.mp3", "PERFECT .mp3",              // step 2
                                   "dress up sparkle.mp3"}                                           //
        + kNotch + std::vector<std::string>{"FOX IT PROPERLY .mp3"} + repeat(2, kNotch)              // step 3,
        + std::vector<std::string>{"dress up sparkle.mp3"}                                           // praise guarded
        + std::vector<std::string>{"lid open big.mp3", "dress up sparkle.mp3"}                       // step 4
        + std::vector<std::string>{"lid open.mp3", "dress up sparkle.mp3"}                           // step 5
        + std::vector<std::string>{"tap button.mp3", "water fill with tube.mp3", "objects put.mp3",  // step 6
                                   "dress up sparkle.mp3", "THAT'S CORRECT .mp3"}                    // at +13 s
        + std::vector<std::string>{"water pour out side.mp3", "objects pull out.mp3",                // step 7
                                   "dress up sparkle.mp3"}                                           //
        + std::vector<std::string>{"tap button.mp3", "lid close.mp3", "VERY GOOD .mp3",              // step 8
                                   "dress up sparkle.mp3"}                                           //
        + std::vector<std::string>{"lid close big.mp3", "dress up sparkle.mp3"}                      // step 9
        + repeat(1, kNotch) + kNotch + std::vector<std::string>{"DO IT PROPERLY .mp3"} + kNotch      // step 10
        + kNotch + std::vector<std::string>{"THAT'S NICE .mp3", "dress up sparkle.mp3"}              //
        + std::vector<std::string>{"tap button.mp3", "objects put.mp3", "WELL DONE.mp3",             // step 11
                                   "dress up sparkle.mp3"}                                           //
        + repeat(2, kNotch) + kNotch + std::vector<std::string>{"FOX IT PROPERLY .mp3"} + kNotch     // step 12,
        + kNotch + std::vector<std::string>{"dress up sparkle.mp3"}                                  // praise guarded
        + std::vector<std::string>{"fire truck go.mp3", "YES THE VAN IS FILLED NOW .mp3"};           // the end
    EXPECT_EQ(s.effectFiles(), expected);
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u) << "seven butterfly draws and five praises";
}

TEST(WaterMainPath, TouchGoesOffAndComesBackAfterTheStepsThatAnimate) {
    const struct {
        int step;
        // Seconds that touch stays off, counted from the frame in which the step's last gesture
        // acts, not from the finger's release.
        double off;
    } cases[] = {{1, 3}, {5, 1.5}, {6, 14}, {10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        WaterStage s;
        // playThrough adds no wait after its last gesture, so touch is still off when it returns.
        const uint64_t at = s.playThrough(c.step)[c.step];
        ph2_waterfilling* level = s.level();
        // Pins the change to one frame: for step 1, 3 s is 180 frames, so touch is still off 179
        // frames after the last notch and on at 180.
        s.h.session().runUntil(at + framesIn(c.off) - 1);
        EXPECT_FALSE(level->isTouchEnabled());
        s.h.step();
        EXPECT_TRUE(level->isTouchEnabled());
    }
}

TEST(WaterMainPath, TheFillRunsThirteenSecondsThenTheMeterSlidesAwayWithBurstPraiseAndSoundStop) {
    WaterStage s(mainPathDraws());
    const uint64_t landed = s.playThrough(6)[6];
    ph2_waterfilling* level = s.level();
    s.h.stepSeconds(0.3);
    EXPECT_EQ(level->water_meter->getPosition(), eng::Vec2(124, 567));
    // Kept while the fill runs, to pick its own stop out of the effect-stop events later. It must
    // not be 0, because an event without an id reads as 0 there.
    const unsigned fill = level->fill_sound;
    ASSERT_NE(fill, 0u);
    const uint64_t end = landed + framesIn(13);
    s.h.session().runUntil(end - 1);
    EXPECT_TRUE(s.effectFrames("THAT'S CORRECT .mp3").empty());
    // Runs one frame past the end; the comparisons below still demand exactly the frame end.
    s.h.session().runUntil(end + 1);
    // Earlier steps play the same sparkle, so only the latest one is compared.
    EXPECT_EQ(s.effectFrames("dress up sparkle.mp3").back(), end);
    EXPECT_EQ(s.effectFrames("THAT'S CORRECT .mp3"), std::vector<uint64_t>{end});
    std::vector<uint64_t> stops;
    for (const auto& e : s.h.eventsOf("effect-stop")) {
        if (e.fields.value("id", 0u) == fill) stops.push_back(e.frame);
    }
    EXPECT_EQ(stops, std::vector<uint64_t>{end});
    // 0.56 s is 33.6 frames, which framesIn rounds to 34; with one frame more the slide is over
    // and the meter stands at 124 - 550 = -426.
    s.h.session().runUntil(end + framesIn(0.56) + 1);
    EXPECT_FLOAT_EQ(level->water_meter->getPositionX(), 124 - 550);
    EXPECT_FALSE(level->pour_particle->isVisible()) << "the pour hides after 12 s";
}

TEST(WaterMainPath, TheEndComesTwoSecondsAfterTheLastNotchWithTheIrisBackAndTheMedal) {
    WaterStage s(mainPathDraws());
    const uint64_t last = s.playThrough(12)[12];
    ph2_waterfilling* level = s.level();
    const uint64_t complete = last + framesIn(2);
    // Long enough for the navigation to return, 2 + 16.5 = 18.5 s after the last notch; the tap on
    // the next button below depends on it.
    s.h.stepSeconds(20);
    EXPECT_EQ(s.effectFrames("fire truck go.mp3"), std::vector<uint64_t>{complete});
    EXPECT_EQ(s.h.eventsWith("effect", "file", "fire truck go.mp3").at(0).fields.value("loop", false), true);
    EXPECT_EQ(s.effectFrames("YES THE VAN IS FILLED NOW .mp3"), std::vector<uint64_t>{complete});
    EXPECT_EQ(s.effectFrames("particle 2.mp3"), std::vector<uint64_t>{complete + framesIn(3)});
    EXPECT_EQ(level->tap_layer->getPosition(), eng::Vec2(10000, 10000)) << "the yard shows again";
    EXPECT_FLOAT_EQ(level->iris_sprite->getScale(), 17);
    EXPECT_FLOAT_EQ(level->truck_layer->getPositionX(), 1024);
    ASSERT_NE(level->medalOverlay(), nullptr);
    EXPECT_EQ(level->medalOverlay()->getZOrder(), 276447232);
    EXPECT_TRUE(s.navigationShown());
    s.h.tap(kNext.x, kNext.y);
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "Ph3_PetrolFilling");
}

TEST(WaterMainPath, TheEndSequenceRunsAtItsDelays) {
    WaterStage s(mainPathDraws());
    const uint64_t complete = s.playThrough(12)[12] + framesIn(2);
    ph2_waterfilling* level = s.level();
    // 8 s is 480 frames: no medal at 479, the medal at 480. The navigation is checked the same way
    // at 16.5 s, hidden at 989 frames and shown at 990.
    s.h.session().runUntil(complete + framesIn(8) - 1);
    EXPECT_EQ(level->medalOverlay(), nullptr);
    s.h.step();
    EXPECT_NE(level->medalOverlay(), nullptr);
    EXPECT_FALSE(s.navigationShown());
    s.h.session().runUntil(complete + framesIn(16.5) - 1);
    EXPECT_FALSE(s.navigationShown());
    s.h.step();
    EXPECT_TRUE(s.navigationShown());
    EXPECT_GT(level->nextItem()->numberOfRunningActions(), 0u) << "the next button wobbles";
}

}  // namespace
}  // namespace water_test
