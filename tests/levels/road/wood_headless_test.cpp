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

namespace {

namespace fs = std::filesystem;

// Wraps a word for the shell that popen starts. An embedded quote closes the quoted run, adds an
// escaped quote and opens a new run, so it's becomes 'it'\''s' and reaches the binary as one
// argument.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class WoodHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fb-wood-headless-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer, and
        // dir is set from that same buffer once the directory exists.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal in ec instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the binary to its end and returns one JSON value per line of its standard output.
    // Standard error goes to a file in dir, which keeps it out of the JSON and lets a failed exit
    // print it.
    std::vector<nlohmann::json> run(const std::vector<std::string>& args) {
        std::string command = quoted(FB_HEADLESS_BINARY);
        for (const auto& a : args) command += " " + quoted(a);
        command += " </dev/null 2>" + quoted(dir + "/stderr.txt");
        std::vector<nlohmann::json> lines;
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            ADD_FAILURE() << "cannot run " << command;
            return lines;
        }
        std::string out;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        // pclose waits for the child, so stderr.txt is complete when it is read below. The pipe
        // has been drained first, as a child blocked on a full pipe would never exit.
        const int status = pclose(pipe);
        std::ifstream errors(dir + "/stderr.txt");
        std::string err((std::istreambuf_iterator<char>(errors)), {});
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The output is
        // still parsed after a bad exit, and a line that isn't JSON makes parse throw.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::string dir;
};

// Frames come back in log order with repeats kept, so callers can index the n-th play of a sound.
// The file name must match exactly, including a space before ".mp3".
std::vector<uint64_t> effectFrames(const std::vector<nlohmann::json>& lines, const std::string& file) {
    std::vector<uint64_t> frames;
    for (const auto& j : lines) {
        if (j["type"] == "effect" && j["file"] == file) frames.push_back(j["frame"].get<uint64_t>());
    }
    return frames;
}

// Seconds to frames at 60 a second. Rounding matters because 4.3 has no exact binary form: a
// product a hair under 258 would be cut down to 257.
uint64_t ticks(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

TEST_F(WoodHeadless, TheKeptSessionPlaysTheLevelToItsMedalAndLeavesByTheBackButton) {
    const std::string script = std::string(FB_SOURCE_DIR) + "/tests/levels/road/fixtures/wood_session.txt";
    // Every draw 0: the first praise clip each time, the first piece pulsing.
    std::string zeros = "0";
    // Forty draws in all: the first 0 and 39 more.
    for (int i = 0; i < 39; ++i) zeros += ",0";
    // 53 s is frame 3180, which leaves room for the last expected scene change at frame 3073.
    const auto lines = run({"--start", "Ph5_WoodOnRoad", "--script", script, "--writable", dir + "/w", "--random",
                            zeros, "--seconds", "53"});
    ASSERT_FALSE(lines.empty());

    EXPECT_EQ(effectFrames(lines, "DRIVE THE VAN CAREFULLY.mp3"), std::vector<uint64_t>{ticks(0.1)});
    EXPECT_EQ(effectFrames(lines, "AW LOOK THERE IS AN OBSTACLE .mp3"), std::vector<uint64_t>{ticks(2.2)});
    EXPECT_EQ(effectFrames(lines, "AW NEED TO REMOVE THE OBSTACLE .mp3"), std::vector<uint64_t>{ticks(4.3)});

    // Taps: the wood once (the 5 s tap is refused, the 10.4 s one finds it tapped),
    // the saw once, the three pieces (the tap on their transparent parts picks nothing).
    const std::vector<uint64_t> taps = effectFrames(lines, "tap button.mp3");
    ASSERT_EQ(taps.size(), 5u);
    EXPECT_EQ(taps[0], ticks(10.2));
    // Compared with 1007, so frame 1008, which is 16.8 s, already passes.
    EXPECT_GT(taps[1], ticks(16.8) - 1);

    // Each cut's praise 0.4 s after the cut (its sound starts a frame after the cut).
    const std::vector<uint64_t> cuts = effectFrames(lines, "Chainsaw cut wood.mp3");
    const std::vector<uint64_t> praise = effectFrames(lines, "THAT'S NCIE .mp3");
    ASSERT_EQ(cuts.size(), 2u);
    ASSERT_EQ(praise.size(), 5u) << "two cuts, three pieces";
    // The first two praises belong to the cuts. One frame back from the sound gives the cut, then
    // 24 frames on gives the praise, which is 23 frames after the sound.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(praise[i], cuts[i] - 1 + ticks(0.4));

    const std::vector<uint64_t> puts = effectFrames(lines, "wood pieces put.mp3");
    const std::vector<uint64_t> bursts = effectFrames(lines, "dress up sparkle.mp3");
    ASSERT_EQ(puts.size(), 3u);
    ASSERT_EQ(bursts.size(), 5u);
    // The first two bursts came with the cuts, so those of the pieces start at index 2, each 6
    // frames after its put sound.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bursts[2 + i], puts[i] + ticks(0.1));

    const std::vector<uint64_t> claps = effectFrames(lines, "clap.mp3");
    ASSERT_EQ(claps.size(), 6u);
    // Six claps leave five gaps of 0.31 s, 93 frames together. The 2 frames of slack absorb the
    // rounding of delays to whole frames.
    EXPECT_NEAR(double(claps[5] - claps[0]), 5 * 0.31 * 60, 2);
    // Works back from the first clap to the completion check (12 frames and 1 more), then 3.5 s
    // forward to the departure, so it lies 197 frames after that clap. The celebration and the
    // medal are measured from here.
    const uint64_t moveTruck = claps[0] - ticks(0.2) - 1 + ticks(3.5);
    EXPECT_EQ(effectFrames(lines, "particle 2.mp3"), std::vector<uint64_t>{moveTruck + ticks(8)});
    std::vector<uint64_t> awards;
    for (const auto& j : lines) {
        // Frame 0 is left out because settings written at the start are not medals. The type is
        // tested first, so key is read from setting lines alone.
        if (j["type"] == "setting" && j["frame"] != 0 && j["key"].get<std::string>().rfind("giveAward_", 0) == 0)
            awards.push_back(j["frame"].get<uint64_t>());
    }
    // Comparing the whole vector also proves that a second medal was not granted.
    EXPECT_EQ(awards, std::vector<uint64_t>{moveTruck + ticks(10)});

    std::vector<std::string> scenes;
    for (const auto& j : lines) {
        if (j["type"] == "scene")
            scenes.push_back(j["name"].get<std::string>() + "@" + std::to_string(j["frame"].get<uint64_t>()));
    }
    // The script's back tap at 50 s is frame 3000. The transition scene enters at 3001 and the
    // jungle view 72 frames later, at 3073. Any further scene change would break the match.
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"Ph5_WoodOnRoad@0", "GxTransitionRoundFade@" + std::to_string(ticks(50) + 1),
                                        "ph11_jungleView@" + std::to_string(ticks(50) + 1 + ticks(1.2))}));
}

}  // namespace
