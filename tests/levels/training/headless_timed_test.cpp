// The real fb_headless binary playing the bucket and house games from their
// scripts (kept beside this test): every success, the end, the stored best
// time and the overlay's map button, each at its frame.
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

// The tests start the built program with a level, a touch script, a folder to write in, a list of
// random draws and a run length, and get its log back as JSON lines. The log is cut down to short
// "what@frame" strings, and the whole list is compared with the expected one. Order counts as well
// as timing, even among events of the same frame. A change to a script, to the number of random
// draws or to any delay in the game therefore moves the entries after it.
std::string fixture(const std::string& name) {
    return std::string(FB_SOURCE_DIR) + "/tests/levels/training/scripts/" + name;
}

// Builds the text for the draws option: 3 gives "0,0,0" and 0 gives an empty string. There is no
// comma at the end, so a caller can append more, as in zeros(12) + ",2", which makes the
// thirteenth draw 2.
std::string zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += i ? ",0" : "0";
    return s;
}

// Adds nothing of its own. The run function and the dir folder used by the tests come from the
// base class.
class HeadlessTimed : public fb_test::HeadlessRun {};

// "what@frame" for the lines that tell a timed game's story.
std::vector<std::string> story(const std::vector<nlohmann::json>& lines, const std::vector<std::string>& effects) {
    std::vector<std::string> out;
    for (const auto& j : lines) {
        const std::string type = j["type"];
        const std::string at = "@" + std::to_string(j["frame"].get<uint64_t>());
        if (type == "scene") out.push_back("scene " + j["name"].get<std::string>() + at);
        if (type == "effect") {
            const std::string file = j["file"];
            // Names must match exactly, including the space some have before the dot. A sound that
            // is not in the list is dropped, so the expected lists say nothing about other sounds.
            for (const auto& e : effects) {
                if (file == e) out.push_back(file + at);
            }
        }
        // Settings written at frame 0 are left out, which keeps the story to what was written
        // during play.
        if (type == "setting" && j["frame"] != 0) {
            const std::string key = j["key"];
            // A search from position 0 that returns 0 means "starts with", so one test covers the
            // best-time keys of all three games.
            if (key.rfind("giveAward_", 0) == 0 || key.rfind("bestTime", 0) == 0) out.push_back(key + at);
        }
    }
    return out;
}

TEST_F(HeadlessTimed, SixBucketsFilledThenTheMapButton) {
    // Layout 3 (riders 1 and 5); each rider is aimed where its shuttle is.
    const auto lines = run({"--start", "Ph7_Fill_Bucket", "--script", fixture("bucket_game.txt"), "--writable",
                            dir + "/w", "--random", zeros(12) + ",2", "--seconds", "30"});
    // The sixth duck, the congratulation and the best time share frame 1176, and the medal follows
    // 30 frames later. The map button at 1621 starts the fade 30 frames on, and the map opens 60
    // frames after that. The 30 s run has 1800 frames, so it ends shortly after the last entry.
    const std::vector<std::string> expected = {
        "scene Ph7_Fill_Bucket@0",
        "Duck toy.mp3@570",
        "Duck toy.mp3@690",
        "Duck toy.mp3@810",
        "Duck toy.mp3@930",
        "Duck toy.mp3@1056",
        "Duck toy.mp3@1176",
        "CONGRATULATIONS .mp3@1176",
        "bestTimeBucket@1176",
        "particle 2.mp3@1182",
        "giveAward_6@1206",
        "Other button.mp3@1621",
        "scene GxTransitionRoundFade@1651",
        "scene level_screen@1711",
    };
    EXPECT_EQ(story(lines, {"Duck toy.mp3", "CONGRATULATIONS .mp3", "particle 2.mp3", "Other button.mp3"}), expected);
    bool flushedAfterMedal = false;
    // The flush must be the very next line after the medal, so that the medal is saved at once.
    // The bound i + 1 keeps the look ahead inside the list and copes with an empty log.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i]["type"] == "setting" && lines[i]["key"] == "giveAward_6" && lines[i + 1]["type"] == "flush")
            flushedAfterMedal = true;
    }
    EXPECT_TRUE(flushedAfterMedal);
}

TEST_F(HeadlessTimed, SixFiresOutThenReplayOpensANewCopy) {
    const auto lines = run({"--start", "ph7_House_Save", "--script", fixture("house_game.txt"), "--writable",
                            dir + "/w", "--random", zeros(400), "--seconds", "24"});
    // The fires go out 60 frames apart. Replay shows as the same scene name a second time, at
    // 1411, after the fade that began at 1351. The 24 s run is 1440 frames, just long enough to
    // see it.
    const std::vector<std::string> expected = {
        "scene ph7_House_Save@0",   "dress up sparkle.mp3@506",         "dress up sparkle.mp3@566",
        "dress up sparkle.mp3@626", "dress up sparkle.mp3@686",         "dress up sparkle.mp3@746",
        "particle 2.mp3@806",       "CONGRATULATIONS .mp3@812",         "bestTimeHouseSave@812",
        "giveAward_1@842",          "scene GxTransitionRoundFade@1351", "scene ph7_House_Save@1411",
    };
    EXPECT_EQ(story(lines, {"dress up sparkle.mp3", "particle 2.mp3", "CONGRATULATIONS .mp3"}), expected);
}

TEST_F(HeadlessTimed, SixVisitorsServedThenTheMapButton) {
    // Each visitor is character 1; the draws are, per visit, the character,
    // the wanted tool and the praise.
    const auto lines = run({"--start", "ph7_lost_and_found", "--script", fixture("lost_and_found.txt"), "--writable",
                            dir + "/w", "--random", "0,0,0,0,2,1,0,17,2,0,21,3,0,16,4,0,30,5,0", "--seconds", "58"});
    // For each visitor the sparkle comes 30 frames after the praise, and the next visitor's cloud
    // 360 frames after it: praise at 587, sparkle at 617, cloud at 947. The last praise, at 2686,
    // is followed by the end of the game 120 frames later.
    const std::vector<std::string> expected = {
        "scene ph7_lost_and_found@0", "THINKING BUBBLE.mp3@540",   "THAT'S CORRECT .mp3@587",
        "dress up sparkle.mp3@617",   "THINKING BUBBLE.mp3@947",   "YES GOT IT .mp3@1008",
        "dress up sparkle.mp3@1038",  "THINKING BUBBLE.mp3@1368",  "HMM THAT'S RIGHT .mp3@1428",
        "dress up sparkle.mp3@1458",  "THINKING BUBBLE.mp3@1788",  "GOOD JOB .mp3@1851",
        "dress up sparkle.mp3@1881",  "THINKING BUBBLE.mp3@2211",  "WOW FOUND IT .mp3@2258",
        "dress up sparkle.mp3@2288",  "THINKING BUBBLE.mp3@2618",  "WELL DONE .mp3@2686",
        "dress up sparkle.mp3@2716",  "CONGRATULATIONS .mp3@2806", "bestTimeFastFind@2806",
        "particle 2.mp3@2807",        "giveAward_1@2848",          "scene GxTransitionRoundFade@3391",
        "scene level_screen@3451",
    };
    // The praise draws run from 0 to 5, one per visitor, so the six voices appear in the order
    // listed here.
    EXPECT_EQ(story(lines, {"THINKING BUBBLE.mp3", "THAT'S CORRECT .mp3", "YES GOT IT .mp3", "HMM THAT'S RIGHT .mp3",
                            "GOOD JOB .mp3", "WOW FOUND IT .mp3", "WELL DONE .mp3", "dress up sparkle.mp3",
                            "CONGRATULATIONS .mp3", "particle 2.mp3"}),
              expected);
}

}  // namespace
