// The real fb_headless binary opening a stand-in level by name, finishing it,
// waiting for the end and pressing next: its JSON log shows each step at its
// frame.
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

class HeadlessStandIn : public fb_test::HeadlessRun {};

// "type name@frame" for the lines that tell the story.
std::vector<std::string> story(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> out;
    for (const auto& j : lines) {
        const std::string type = j["type"];
        const std::string at = "@" + std::to_string(j["frame"].get<uint64_t>());
        if (type == "scene") out.push_back("scene " + j["name"].get<std::string>() + at);
        if (type == "effect") out.push_back("effect " + j["file"].get<std::string>() + at);
        if (type == "flush" && !out.empty() && out.back().rfind("setting giveAward_", 0) == 0)
            out.push_back("flush" + at);
        if (type == "setting" && j["key"].get<std::string>().rfind("giveAward_", 0) == 0 && j["frame"] != 0) {
            out.push_back("setting " + j["key"].get<std::string>() + "=" + std::to_string(j["value"].get<int>()) + at);
        }
    }
    return out;
}

TEST_F(HeadlessStandIn, FinishingTheRepairStandInAndPressingNextOpensTheBuildingLevel) {
    std::ofstream(dir + "/script.txt") << "# finish the level, wait for its end, move on\n"
                                          "2.5  tap 512 384\n"
                                          "11   tap 960 700\n";
    const auto lines = run({"--start", "Ph10_TruckRepairing", "--script", dir + "/script.txt", "--writable", dir + "/w",
                            "--random", "4", "--seconds", "13"});
    // The tap's touch comes in at frame 150 and ends at 151; next is pressed at 661.
    const std::vector<std::string> expected = {
        "scene Ph10_TruckRepairing@0",
        "effect particle 2.mp3@151",
        "setting giveAward_5=1@210",
        "flush@210",
        "effect medals give sparkle.mp3@450",
        "effect Other button.mp3@661",
        // The building level is built by the press and starts its sounds at once.
        "effect Fire Ambiance.mp3@661",
        "scene GxTransitionRoundFade@661",
        "effect A AW THE HOUSE IS ON FIRE.mp3@662",
        "effect fire truck idle.mp3@662",
        "scene ph9_buildingView@733",
    };
    EXPECT_EQ(story(lines), expected);

    // The first start zeroes the counters; the count written later is the level's.
    std::vector<std::string> hostCalls;
    for (const auto& j : lines) {
        if (j["type"] == "host" && j["frame"] == 661) hostCalls.push_back(j["method"]);
    }
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"mainScreenFalse", "displayInterstitial"}))
        << "the building level opens with the frame's host calls";
}

}  // namespace
