// The real fb_headless binary playing each tree rescue from --start to its
// medal and on to the rock level, with the session scripts kept beside this
// test. The story is the log's sounds, scenes and medal count at their frames.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#ifndef FB_HEADLESS_BINARY
#error "FB_HEADLESS_BINARY must name the fb_headless binary"
#endif

namespace {

namespace fs = std::filesystem;

// Plays whole levels by starting the headless binary through the shell and checking its event log,
// one JSON object per output line. The fixture's run() builds the command, reads the log and hands
// the parsed lines to story(), which condenses them to short strings compared with an exact list.
// Footsteps stay out of that list and are checked as runs of frames 60 apart. The runs share only
// the fixture's temporary folder, made before each test and removed after it, which holds the
// program's settings and its error output.
std::string quoted(const std::string& s) {
    std::string q = "'";
    // Inside single quotes the shell has no escape, so an embedded quote closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class TreeRescueHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the path must be a writable string, and the
        // same string then holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "fb-tree-headless-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failed cleanup there instead of throwing, so
        // leftovers cannot fail a test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Blocks until the program ends. Failures to start or a bad exit are recorded as test
    // failures, and whatever was read is still returned.
    std::vector<nlohmann::json> run(const std::string& level, const std::string& script, const std::string& seconds) {
        const std::string scriptPath = std::string(FB_SOURCE_DIR) + "/tests/levels/rescue/" + script;
        std::string command = quoted(FB_HEADLESS_BINARY);
        for (const std::string& a : {std::string("--start"), level, std::string("--script"), scriptPath,
                                     std::string("--writable"), dir + "/w", std::string("--seconds"), seconds}) {
            command += " " + quoted(a);
        }
        // Errors go to a file so that they cannot mix with the JSON on standard output and can be
        // quoted if the run fails.
        command += " </dev/null 2>" + quoted(dir + "/stderr.txt");
        std::vector<nlohmann::json> lines;
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            // ADD_FAILURE rather than an ASSERT, because a fatal assertion can only return from a
            // void function.
            ADD_FAILURE() << "cannot run " << command;
            return lines;
        }
        // The pipe is read to its end before pclose waits for the child; waiting first could hang
        // once the log had filled the pipe.
        std::string out;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        const int status = pclose(pipe);
        std::ifstream errors(dir + "/stderr.txt");
        const std::string err((std::istreambuf_iterator<char>(errors)), {});
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
        // A line that is not valid JSON makes parse throw, which also fails the test.
        return lines;
    }

    std::string dir;
};

bool isFootstep(const std::string& file) { return file.rfind("foot step on ", 0) == 0; }

// "effect FILE@frame", "scene NAME@frame" and "medal@frame" (a medal counter
// written after the launch), footsteps left out.
// From the frame the iris starts, only scene changes and the press's click
// count: the next level, built in that frame, plays sounds of its own.
std::vector<std::string> story(const std::vector<nlohmann::json>& lines) {
    // Without an iris in the log this stays at the maximum, so no entry is cut.
    uint64_t leaving = UINT64_MAX;
    for (const auto& j : lines) {
        if (j["type"] == "scene" && j["name"] == "GxTransitionRoundFade") {
            leaving = std::min(leaving, j["frame"].get<uint64_t>());
        }
    }
    std::vector<std::string> out;
    for (const auto& j : lines) {
        const std::string type = j["type"];
        const std::string at = "@" + std::to_string(j["frame"].get<uint64_t>());
        // Comes before the cut below, so the next level's scene is kept: the iris starts at 4381
        // in the kite session and Ph6_RockOnRoad follows at 4453.
        if (type == "scene") out.push_back("scene " + j["name"].get<std::string>() + at);
        // The click falls in the same frame as the iris, so the >= test would drop it without this
        // exception.
        if (j["frame"].get<uint64_t>() >= leaving && !(type == "effect" && j["file"] == "Other button.mp3")) continue;
        if (type == "effect" && !isFootstep(j["file"])) out.push_back("effect " + j["file"].get<std::string>() + at);
        // Frame 0 holds what is written at launch, so only later counter writes count as a medal.
        if (type == "setting" && j["frame"] != 0 && j["key"].get<std::string>().rfind("giveAward_", 0) == 0) {
            out.push_back("medal" + at);
        }
    }
    return out;
}

std::vector<uint64_t> footsteps(const std::vector<nlohmann::json>& lines, const std::string& file) {
    std::vector<uint64_t> frames;
    for (const auto& j : lines) {
        if (j["type"] == "effect" && j["file"] == file) frames.push_back(j["frame"]);
    }
    return frames;
}

// Counts from the first frame at 60 frames a second: everySecond(3474, 3) gives 3474, 3534 and
// 3594.
std::vector<uint64_t> everySecond(uint64_t from, int count) {
    std::vector<uint64_t> frames;
    for (uint64_t i = 0; i < static_cast<uint64_t>(count); ++i) frames.push_back(from + 60 * i);
    return frames;
}

// Keeps the order of its arguments, so runs must be passed in the order they are heard.
template <class T>
std::vector<T> joined(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(TreeRescueHeadless, TheKiteLevelPlaysToItsMedalAndOnToTheRockLevel) {
    // 76 seconds are 4560 frames, enough to pass the rock level's start at 4453.
    const auto lines = run("Ph12_Kite_Saving", "kite_session.txt", "76");
    // The ladder meets the tree in frame 1903 of its drag; the swipe passes 50
    // in 1988; the move over the branches comes in 2892, the hand-over in 3738.
    const std::vector<std::string> expected = {
        "scene Ph12_Kite_Saving@0",
        "effect oh the kite is stuckup lets take out the kite from the tree.mp3@120",
        "effect fire truck come & stop.mp3@576",
        "effect NEED TO REMOVE THE KITE .mp3@1620",
        "effect tap button.mp3@1860",
        "effect dress up sparkle.mp3@1909",
        "effect ladder drag.mp3@1988",
        "effect dress up sparkle.mp3@2054",
        "effect DO IT CAREFULLY .mp3@2780",
        "effect tap button.mp3@2880",
        "effect scissor cut.mp3@2904",
        "effect scissor cut.mp3@2904",
        "effect scissor cut.mp3@2904",
        "effect scissor cut.mp3@2904",
        "effect dress up sparkle.mp3@2982",
        "effect LOVELY .mp3@3012",
        "effect BRAVO.mp3@3312",
        "effect AHA THE KITE IS FREE NOW .mp3@3378",
        "effect tap button.mp3@3720",
        "effect dress up sparkle.mp3@3768",
        "effect particle 2.mp3@3804",
        "medal@3918",
        "effect medals give sparkle.mp3@4158",
        "effect Other button.mp3@4381",
        "scene GxTransitionRoundFade@4381",
        "scene Ph6_RockOnRoad@4453",
    };
    EXPECT_EQ(story(lines), expected);
    // Three walks on the road: 1020 to 1560, 1988 to 2348 beginning with the ladder's drag sound,
    // and 3474 to 3594.
    EXPECT_EQ(footsteps(lines, "foot step on road.mp3"),
              joined(joined(everySecond(1020, 10), everySecond(1988, 7)), everySecond(3474, 3)));
    EXPECT_EQ(footsteps(lines, "foot step on stairs.mp3"), joined(everySecond(2420, 6), everySecond(3024, 6)));
}

TEST_F(TreeRescueHeadless, TheCatLevelPlaysToItsMedalAndOnToTheRockLevel) {
    // 75 seconds are 4500 frames, past the rock level's start at 4393. Each fish is heard 12
    // frames after it meets the mouth and sparkles 36 frames later: 2885, 2897, 2933.
    const auto lines = run("Ph12_Cat_Saving", "cat_session.txt", "75");
    // The fish meet the mouth in frames 2885, 3001 and 3123 of their drags;
    // the swipe over the cat comes in 3241.
    const std::vector<std::string> expected = {
        "scene Ph12_Cat_Saving@0",
        "effect AW THE CAT IS CAUGHT UP IN THE TREE.mp3@120",
        "effect fire truck come & stop.mp3@576",
        "effect NEED TO RESCUE THE CAT .mp3@1620",
        "effect tap button.mp3@1860",
        "effect dress up sparkle.mp3@1909",
        "effect ladder drag.mp3@1988",
        "effect dress up sparkle.mp3@2054",
        "effect tap button.mp3@2880",
        "effect eating.mp3@2897",
        "effect dress up sparkle.mp3@2933",
        "effect tap button.mp3@3000",
        "effect eating.mp3@3013",
        "effect dress up sparkle.mp3@3049",
        "effect tap button.mp3@3120",
        "effect eating.mp3@3135",
        "effect dress up sparkle.mp3@3171",
        "effect WELL DONE .mp3@3171",
        "effect THE CAT IS SAVED NOW .mp3@3271",
        "effect BRAVO.mp3@3541",
        "effect cat.mp3@3643",
        "effect particle 2.mp3@3691",
        "medal@3781",
        "effect medals give sparkle.mp3@4021",
        "effect Other button.mp3@4321",
        "scene GxTransitionRoundFade@4321",
        "scene Ph6_RockOnRoad@4393",
    };
    EXPECT_EQ(story(lines), expected);
    // Up the ladder from 2420 to 2720, and again from 3253, 12 frames after the swipe over the
    // cat, to 3553.
    EXPECT_EQ(footsteps(lines, "foot step on stairs.mp3"), joined(everySecond(2420, 6), everySecond(3253, 6)));
}

}  // namespace
