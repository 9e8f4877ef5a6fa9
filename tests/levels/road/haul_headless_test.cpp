// The real fb_headless binary playing the haul level from its start to the
// wash level with the session script beside this test (haul_session.txt) and
// three scripted praise draws: every sound, scene and medal count at its frame.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.h"

#ifndef FB_HEADLESS_BINARY
#error "FB_HEADLESS_BINARY must name the fb_headless binary"
#endif

namespace {

namespace fs = std::filesystem;

class HaulHeadless : public fb_test::HeadlessRun {};

// "what@frame" for the sounds, the scenes and the medal counts.
std::vector<std::string> story(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> out;
    for (const auto& j : lines) {
        const std::string type = j["type"];
        const std::string at = "@" + std::to_string(j["frame"].get<uint64_t>());
        if (type == "effect") out.push_back(j["file"].get<std::string>() + at);
        if (type == "scene") out.push_back("scene " + j["name"].get<std::string>() + at);
        if (type == "setting" && j["frame"] != 0 && j["key"].get<std::string>().rfind("giveAward_", 0) == 0) {
            out.push_back(j["key"].get<std::string>() + "=" + std::to_string(j["value"].get<int>()) + at);
        }
    }
    return out;
}

TEST_F(HaulHeadless, TheSessionScriptPlaysTheLevelToItsMedalAndOpensTheWashLevel) {
    const std::string script = std::string(FB_SOURCE_DIR) + "/tests/levels/road/haul_session.txt";
    const auto lines = run({"--start", "ph8_truckView", "--script", script, "--writable", dir + "/w", "--random",
                            "3,12,5", "--seconds", "98"});
    // Engine at 0 and 9 s, voices at 1 and 28 s. The drag on the pump at 29 s
    // is its tap; the left drop's praise (2070) falls in the 3 s guard, as do
    // the second, third and fifth pipes'. The crane tap at 52 s is refused. The
    // hooking at 3620 starts the tow voices 14 and 25 s later; the final tap
    // at 5190 brings one celebration 0.1 s later and no burst, the last voice
    // 3 s and the medal 3.5 s after it; the tap on the hook at 87.5 s plays
    // nothing; next at 96 s opens the wash level 1.2 s later.
    const std::vector<std::string> expected = {
        "fire truck idle.mp3@0", "scene ph8_truckView@0", "TIME TO HELP THE TRUCK.mp3@60", "fire truck idle.mp3@540",
        "FILL SOME AIR IN THE TIRES .mp3@1680", "tap button.mp3@1740", "clap.mp3@1756", "dress up sparkle.mp3@1757",
        "THAT'S PERFECT .mp3@1762", "air fill in tyre.mp3@1800", "air fill in tyre.mp3@1866",
        "air fill in tyre.mp3@1932", "clap.mp3@1932", "dress up sparkle.mp3@1933", "TOO GOOD .mp3@1962",
        "clap.mp3@2064", "dress up sparkle.mp3@2065", "air fill in tyre.mp3@2100", "air fill in tyre.mp3@2166",
        "air fill in tyre.mp3@2232", "clap.mp3@2232", "dress up sparkle.mp3@2233", "WELL DONE .mp3@2262",
        "NEED TO ARRANGE THE PIPES ON THE TRUCK .mp3@2352", "tap button.mp3@2580", "metal bamboo put on truck.mp3@2600",
        "clap.mp3@2600", "dress up sparkle.mp3@2601", "VERY QUICK .mp3@2630", "tap button.mp3@2640",
        "metal bamboo put on truck.mp3@2658", "clap.mp3@2658", "dress up sparkle.mp3@2659", "tap button.mp3@2700",
        "metal bamboo put on truck.mp3@2718", "clap.mp3@2718", "dress up sparkle.mp3@2719", "tap button.mp3@2760",
        "metal bamboo put on truck.mp3@2780", "clap.mp3@2780", "dress up sparkle.mp3@2781", "LOVELY .mp3@2810",
        "tap button.mp3@2820", "metal bamboo put on truck.mp3@2839", "clap.mp3@2839", "dress up sparkle.mp3@2840",
        "TIE THEM PROPERLY .mp3@2910", "clap.mp3@2970", "tap button.mp3@2970", "dress up sparkle.mp3@2971",
        "WOW .mp3@3030", "crane part down drag.mp3@3390", "dress up sparkle.mp3@3391", "LOVELY .mp3@3420",
        "crane part down drag.mp3@3510", "dress up sparkle.mp3@3511", "rope drag.mp3@3601",
        "fire truck clamp pick.mp3@3620", "dress up sparkle.mp3@3621", "WELL DONE .mp3@3650",
        "TIME TO TAKE THE TRUCK TO THE GARRAGE .mp3@4460", "fire truck go.mp3@4460", "fire truck go.mp3@4880",
        "WE REACH THE GARRAGE .mp3@5120", "fire truck go.mp3@5190", "fire truck clamp pick.mp3@5196",
        "particle 2.mp3@5196", "WOW JOB DONE .mp3@5370", "giveAward_6=1@5400", "medals give sparkle.mp3@5640",
        "Other button.mp3@5761", "scene GxTransitionRoundFade@5761",
        // The wash runs from the iris's start: its first voice at 1 s.
        "TIME TO WASH THE VAN.mp3@5821", "scene ph3_wash_view@5833"};
    EXPECT_EQ(story(lines), expected);
}

}  // namespace
