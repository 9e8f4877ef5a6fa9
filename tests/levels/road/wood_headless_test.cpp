// The real fb_headless binary playing the fallen-tree level from its start
// with the kept script (fixtures/wood_session.txt) and scripted draws: the
// JSON log shows each step at its frame.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

class WoodHeadless : public fb_test::HeadlessRun {};

uint64_t ticks(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

TEST_F(WoodHeadless, TheKeptSessionPlaysTheLevelToItsMedalAndLeavesByTheBackButton) {
    const std::string script = std::string(FB_SOURCE_DIR) + "/tests/levels/road/fixtures/wood_session.txt";
    // Every draw 0: the first praise clip each time, the first piece pulsing.
    std::string zeros = "0";
    for (int i = 0; i < 39; ++i) zeros += ",0";
    const auto lines = run({"--start", "Ph5_WoodOnRoad", "--script", script, "--writable", dir + "/w", "--random",
                            zeros, "--seconds", "53"});
    ASSERT_FALSE(lines.empty());

    EXPECT_EQ(fb_test::effectFrames(lines, "DRIVE THE VAN CAREFULLY.mp3"), std::vector<uint64_t>{ticks(0.1)});
    EXPECT_EQ(fb_test::effectFrames(lines, "AW LOOK THERE IS AN OBSTACLE .mp3"), std::vector<uint64_t>{ticks(2.2)});
    EXPECT_EQ(fb_test::effectFrames(lines, "AW NEED TO REMOVE THE OBSTACLE .mp3"), std::vector<uint64_t>{ticks(4.3)});

    // Taps: the wood once (the 5 s tap is refused, the 10.4 s one finds it tapped),
    // the saw once, the three pieces (the tap on their transparent parts picks nothing).
    const std::vector<uint64_t> taps = fb_test::effectFrames(lines, "tap button.mp3");
    ASSERT_EQ(taps.size(), 5u);
    EXPECT_EQ(taps[0], ticks(10.2));
    EXPECT_GT(taps[1], ticks(16.8) - 1);

    // Each cut's praise 0.4 s after the cut (its sound starts a frame after the cut).
    const std::vector<uint64_t> cuts = fb_test::effectFrames(lines, "Chainsaw cut wood.mp3");
    const std::vector<uint64_t> praise = fb_test::effectFrames(lines, "THAT'S NCIE .mp3");
    ASSERT_EQ(cuts.size(), 2u);
    ASSERT_EQ(praise.size(), 5u) << "two cuts, three pieces";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(praise[i], cuts[i] - 1 + ticks(0.4));

    const std::vector<uint64_t> puts = fb_test::effectFrames(lines, "wood pieces put.mp3");
    const std::vector<uint64_t> bursts = fb_test::effectFrames(lines, "dress up sparkle.mp3");
    ASSERT_EQ(puts.size(), 3u);
    ASSERT_EQ(bursts.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bursts[2 + i], puts[i] + ticks(0.1));

    const std::vector<uint64_t> claps = fb_test::effectFrames(lines, "clap.mp3");
    ASSERT_EQ(claps.size(), 6u);
    EXPECT_NEAR(double(claps[5] - claps[0]), 5 * 0.31 * 60, 2);
    const uint64_t moveTruck = claps[0] - ticks(0.2) - 1 + ticks(3.5);
    EXPECT_EQ(fb_test::effectFrames(lines, "particle 2.mp3"), std::vector<uint64_t>{moveTruck + ticks(8)});
    std::vector<uint64_t> awards;
    for (const auto& j : lines) {
        if (j["type"] == "setting" && j["frame"] != 0 && j["key"].get<std::string>().rfind("giveAward_", 0) == 0)
            awards.push_back(j["frame"].get<uint64_t>());
    }
    EXPECT_EQ(awards, std::vector<uint64_t>{moveTruck + ticks(10)});

    std::vector<std::string> scenes;
    for (const auto& j : lines) {
        if (j["type"] == "scene")
            scenes.push_back(j["name"].get<std::string>() + "@" + std::to_string(j["frame"].get<uint64_t>()));
    }
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"Ph5_WoodOnRoad@0", "GxTransitionRoundFade@" + std::to_string(ticks(50) + 1),
                                        "ph11_jungleView@" + std::to_string(ticks(50) + 1 + ticks(1.2))}));
}

}  // namespace
