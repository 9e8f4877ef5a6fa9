// The real fb_headless binary playing the rock level from its start with the
// kept script (fixtures/rock_session.txt) and scripted draws: the JSON log
// shows each step at its frame.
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

// The command goes through a shell, and within single quotes the shell takes each character
// literally. An inner single quote has to close the string, add an escaped quote and open the
// string again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class RockHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's in place, so it needs a writable string
        // of our own.
        std::string pattern = (fs::temp_directory_path() / "fb-rock-headless-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failure without throwing out of the tear-down.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Returns the binary's stdout as one JSON value per line. Stderr goes to its own file, so that
    // it cannot mix with the log and can be shown when the exit status is wrong.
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
        // Reads to the end of the output before pclose, so that the child can't stall on a full
        // pipe.
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        const int status = pclose(pipe);
        std::ifstream errors(dir + "/stderr.txt");
        std::string err((std::istreambuf_iterator<char>(errors)), {});
        // WEXITSTATUS means something only after a normal exit, so a death by signal fails here
        // too. The failure is not fatal: the lines are still parsed, and one that is not JSON
        // throws.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::string dir;
};

// The lines are const, and a const lookup in nlohmann's json needs the key to exist. So each line
// must have a type, and the file is asked for only once the type is effect.
std::vector<uint64_t> effectFrames(const std::vector<nlohmann::json>& lines, const std::string& file) {
    std::vector<uint64_t> frames;
    for (const auto& j : lines) {
        if (j["type"] == "effect" && j["file"] == file) frames.push_back(j["frame"].get<uint64_t>());
    }
    return frames;
}

// Converts seconds to frames at 60 a second. Rounding keeps a product that lands just under a
// whole number from losing a frame.
uint64_t ticks(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

TEST_F(RockHeadless, TheKeptSessionPlaysTheLevelToItsMedalAndGoesOnToTheHaulLevel) {
    const std::string script = std::string(FB_SOURCE_DIR) + "/tests/levels/road/fixtures/rock_session.txt";
    // Every draw 0: the first praise clip each time, the first piece pulsing.
    std::string zeros = "0";
    for (int i = 0; i < 59; ++i) zeros += ",0";
    const auto lines = run({"--start", "Ph6_RockOnRoad", "--script", script, "--writable", dir + "/w", "--random",
                            zeros, "--seconds", "48"});
    ASSERT_FALSE(lines.empty());

    // Comparing the whole list checks the frame and also that the voice plays once: here frame 18,
    // and 210 for the next one.
    EXPECT_EQ(effectFrames(lines, "A AW THERE IS A ROCK ON THE ROAD.mp3"), std::vector<uint64_t>{ticks(0.3)});
    EXPECT_EQ(effectFrames(lines, "TIME TO REMOVE IT .mp3"), std::vector<uint64_t>{ticks(3.5)});
    // Taps: the rock once (5 s refused, 10.4 s finds it gone), then the four pieces
    // (the tap in piece 4's box off its rock picks nothing).
    const std::vector<uint64_t> taps = effectFrames(lines, "tap button.mp3");
    ASSERT_EQ(taps.size(), 5u);
    EXPECT_EQ(taps[0], ticks(10.2));
    EXPECT_GT(taps[1], ticks(17.4));
    // The 12 s touch on the switch came before the jackhammer: the switch-on is 13.5 s.
    EXPECT_EQ(effectFrames(lines, "switch on.mp3"), std::vector<uint64_t>{ticks(13.5)});

    // With a move every frame the first tick comes 0.1 s after the first move, and
    // each next one 0.1 s after the move that follows a tick: the stone 0.7 s after
    // ticks 5, 8, 10 and 12.
    const std::vector<uint64_t> stones = effectFrames(lines, "stone break1.mp3");
    ASSERT_EQ(stones.size(), 4u);
    // The move after the switch-on is frame 811. A tenth is 6 frames, so tick 1 is at 817 and
    // later ones follow 7 frames apart: tick 5 at 845, with its stone 42 frames later at 887, and
    // tick 12 at 894.
    const uint64_t firstMove = ticks(13.5) + 1;
    const int breaks[] = {5, 8, 10, 12};
    auto tick = [&](int k) { return firstMove + ticks(0.1) + static_cast<uint64_t>(k - 1) * (ticks(0.1) + 1); };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stones[i], tick(breaks[i]) + ticks(0.7)) << breaks[i];
    const uint64_t twelfth = tick(12);
    const std::vector<uint64_t> jack = effectFrames(lines, "jackhammer.mp3");
    ASSERT_EQ(jack.size(), 1u) << "not replayed";
    uint64_t jackStopped = 0;
    for (const auto& j : lines) {
        // The last matching stop wins. With none, the 0 stays and fails the lower bound below.
        if (j["type"] == "effect-stop" && j["id"] == 7) jackStopped = j["frame"].get<uint64_t>();
    }
    // Together the two bounds accept frames 894 to 900, the twelfth tick's own frame included.
    EXPECT_GT(jackStopped, twelfth - 1);
    EXPECT_LE(jackStopped, twelfth + ticks(0.1)) << "stopped within 0.1 s of the twelfth tick";

    const std::vector<uint64_t> puts = effectFrames(lines, "rock pieces put.mp3");
    const std::vector<uint64_t> bursts = effectFrames(lines, "dress up sparkle.mp3");
    ASSERT_EQ(puts.size(), 4u);
    ASSERT_EQ(bursts.size(), 5u);
    // The first burst belongs to no drop, hence the shift by one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bursts[1 + i], puts[i] + ticks(0.1));
    EXPECT_EQ(effectFrames(lines, "THAT'S NCIE .mp3"), puts);
    const std::vector<uint64_t> careful = effectFrames(lines, "DO IT CAREFULLY .mp3");
    ASSERT_EQ(careful.size(), 2u) << "the front view's voice and piece 2's";
    EXPECT_EQ(careful[1], puts[1]);

    const std::vector<uint64_t> claps = effectFrames(lines, "clap.mp3");
    ASSERT_EQ(claps.size(), 6u);
    // The truck's start is not logged, so it is worked back from the first clap: 12 frames and 1
    // more before it is the check of the last piece, and 210 after that the truck moves. That
    // makes 197 frames after the clap.
    const uint64_t moveTruck = claps[0] - ticks(0.2) - 1 + ticks(3.5);
    EXPECT_EQ(effectFrames(lines, "TIME TO GO FURTHER .mp3"), std::vector<uint64_t>{moveTruck + ticks(0.2)});
    EXPECT_EQ(effectFrames(lines, "particle 2.mp3"), std::vector<uint64_t>{moveTruck + ticks(8.5)});
    std::vector<uint64_t> awards;
    for (const auto& j : lines) {
        // Settings logged at frame 0 are left out, and rfind from position 0 is a prefix test.
        if (j["type"] == "setting" && j["frame"] != 0 && j["key"].get<std::string>().rfind("giveAward_", 0) == 0)
            awards.push_back(j["frame"].get<uint64_t>());
    }
    EXPECT_EQ(awards, std::vector<uint64_t>{moveTruck + ticks(10)});

    std::vector<std::string> scenes;
    for (const auto& j : lines) {
        if (j["type"] == "scene")
            scenes.push_back(j["name"].get<std::string>() + "@" + std::to_string(j["frame"].get<uint64_t>()));
    }
    // Frame 2701, with the haul level 72 frames later at 2773, inside the 2880 frames of the run.
    const uint64_t next = ticks(45) + 1;
    EXPECT_EQ(scenes, (std::vector<std::string>{"Ph6_RockOnRoad@0", "GxTransitionRoundFade@" + std::to_string(next),
                                                "ph8_truckView@" + std::to_string(next + ticks(1.2))}));
}

}  // namespace
