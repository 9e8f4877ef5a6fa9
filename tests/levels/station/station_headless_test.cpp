// The real fb_headless binary playing the water and the petrol level from
// their scripts (the .txt files beside this test): every step's sound in
// order, one medal counted, and next opening the following level.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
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

std::string scriptPath(const std::string& name) { return std::string(FB_SOURCE_DIR) + "/tests/levels/station/" + name; }

class StationHeadless : public fb_test::HeadlessRun {};

// The sounds that mark the steps, the medal count and the scenes, in order.
std::vector<std::string> story(const std::vector<nlohmann::json>& lines, const std::set<std::string>& marks) {
    // Scene changes and medal counts are kept whatever the marks are; the marks filter only the
    // sounds. A sound outside the set is dropped without a trace, so it can neither break nor
    // prove the order.
    std::vector<std::string> out;
    for (const auto& j : lines) {
        const std::string type = j["type"];
        if (type == "scene") out.push_back("scene " + j["name"].get<std::string>());
        if (type == "effect" && marks.count(j["file"].get<std::string>())) out.push_back(j["file"]);
        // Values set in frame 0 are part of starting up and would look like medals won. For the
        // rest, rfind at position 0 tests for the prefix, and the number written becomes the text,
        // as in "medal 1".
        if (type == "setting" && j["frame"] != 0 && j["key"].get<std::string>().rfind("giveAward_", 0) == 0) {
            out.push_back("medal " + std::to_string(j["value"].get<int>()));
        }
    }
    return out;
}

// The round brackets matter: they ask for n copies of the text, where braces would be read as a
// list of elements first.
std::vector<std::string> times(int n, const std::string& what) { return std::vector<std::string>(n, what); }

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(StationHeadless, TheWaterLevelPlaysItsTwelveStepsCountsOneMedalAndNextOpensThePetrolLevel) {
    // The draws are fixed on the command line so that the run repeats. The files go under the
    // test's own dir, because "medal 1" is only right when no earlier count is found there.
    const auto lines = run({"--start", "ph2_waterfilling", "--script", scriptPath("water_session.txt"), "--writable",
                            dir + "/w", "--random", "10,20,30,1,2,3,4", "--seconds", "76"});
    // This one clip marks four runs of turns, 5, 3, 4 and 5 of them, so only their number and
    // place between the other sounds tell the steps apart.
    const std::string notch = "water pump lid open.mp3";
    const std::vector<std::string> expected = joined({
        {"scene ph2_waterfilling"},
        times(5, notch),
        {"water pour out side.mp3", "AW LOOK THERE IS WATER HERE .mp3", "objects put.mp3"},         // steps 1, 2
        times(3, notch),                                                                            // step 3
        {"lid open big.mp3", "lid open.mp3", "water fill with tube.mp3", "objects put.mp3",         // steps 4 to 6
         "water pour out side.mp3", "objects pull out.mp3", "lid close.mp3", "lid close big.mp3"},  // 7 to 9
        times(4, notch),                                                                            // step 10
        {"objects put.mp3"},                                                                        // step 11
        times(5, notch),                                                                            // step 12
        {"fire truck go.mp3", "YES THE VAN IS FILLED NOW .mp3", "particle 2.mp3", "medal 1",
         "scene GxTransitionRoundFade", "scene Ph3_PetrolFilling"},
    });
    // Each sound in the expected list must be named here as well, or it is filtered out and the
    // comparison fails. Names match whole, so "lid close.mp3" does not let "lid close big.mp3"
    // through.
    EXPECT_EQ(story(lines, {notch, "water pour out side.mp3", "AW LOOK THERE IS WATER HERE .mp3", "objects put.mp3",
                            "lid open big.mp3", "lid open.mp3", "water fill with tube.mp3", "objects pull out.mp3",
                            "lid close.mp3", "lid close big.mp3", "fire truck go.mp3", "YES THE VAN IS FILLED NOW .mp3",
                            "particle 2.mp3"}),
              expected);
}

TEST_F(StationHeadless, ThePetrolLevelPoursReturnsTheCapEndsAndNextOpensTheJungleLevel) {
    // No draws are scripted here, so which praise is heard may differ from run to run. The praise
    // clips are therefore left out of the marks below.
    const auto lines = run({"--start", "Ph3_PetrolFilling", "--script", scriptPath("petrol_session.txt"), "--writable",
                            dir + "/w", "--seconds", "54"});
    // The transition is logged as a scene of its own, so next gives two scene lines: first the
    // fade, then the level it opens.
    const std::vector<std::string> expected = {
        "scene Ph3_PetrolFilling",
        "lid open big.mp3",
        "lid open.mp3",
        "FILL THE FUEL .mp3",
        // The cap goes back 0.3 s after the pour, before the voice that waits 0.5 s.
        "Fuel fill 2.mp3",
        "lid close.mp3",
        "THE TANK IS FULL NOW .mp3",
        "lid close big.mp3",
        "fire truck go.mp3",
        "TIME TO GO .mp3",
        "particle 2.mp3",
        "medal 1",
        "scene GxTransitionRoundFade",
        "scene ph11_jungleView",
    };
    EXPECT_EQ(story(lines, {"lid open big.mp3", "lid open.mp3", "FILL THE FUEL .mp3", "Fuel fill 2.mp3",
                            "THE TANK IS FULL NOW .mp3", "lid close.mp3", "lid close big.mp3", "fire truck go.mp3",
                            "TIME TO GO .mp3", "particle 2.mp3"}),
              expected);
}

}  // namespace
