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

#ifndef FB_HEADLESS_BINARY
#error "FB_HEADLESS_BINARY must name the fb_headless binary"
#endif

namespace {

namespace fs = std::filesystem;

// Tests the program from outside, as a child process started through the shell, with its script,
// error output and saved data in a scratch directory made for the test. run() builds the command,
// reads the output to its end and parses it line by line as JSON. story() then cuts the log down
// to short strings with frame numbers, so that one comparison covers events, order and timing
// together.
std::string quoted(const std::string& s) {
    std::string q = "'";
    // Inside single quotes the shell takes everything literally except a quote, so that one closes
    // the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class HeadlessStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable string,
        // and dir is taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "fb-frame-headless-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error code remove_all reports a failed removal there instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the binary; the parsed log lines, or a failure with its standard error.
    std::vector<nlohmann::json> run(const std::vector<std::string>& args) {
        std::string command = quoted(FB_HEADLESS_BINARY);
        for (const auto& a : args) command += " " + quoted(a);
        // Standard error goes to a file so that standard output holds nothing but JSON lines, and
        // the empty input keeps the program from waiting on a terminal.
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
        // Called after the output has been read to its end; closing earlier could cut the program
        // off while it is still writing.
        int status = pclose(pipe);
        std::ifstream errors(dir + "/stderr.txt");
        std::string err((std::istreambuf_iterator<char>(errors)), {});
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::string dir;
};

// "type name@frame" for the lines that tell the story.
std::vector<std::string> story(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> out;
    for (const auto& j : lines) {
        const std::string type = j["type"];
        const std::string at = "@" + std::to_string(j["frame"].get<uint64_t>());
        if (type == "scene") out.push_back("scene " + j["name"].get<std::string>() + at);
        if (type == "effect") out.push_back("effect " + j["file"].get<std::string>() + at);
        // A flush is told only if the last line kept is a medal count, which ties it to that write
        // and leaves out other flushes.
        if (type == "flush" && !out.empty() && out.back().rfind("setting giveAward_", 0) == 0)
            out.push_back("flush" + at);
        // Counter writes at frame 0 belong to the start of the game and are left out.
        if (type == "setting" && j["key"].get<std::string>().rfind("giveAward_", 0) == 0 && j["frame"] != 0) {
            out.push_back("setting " + j["key"].get<std::string>() + "=" + std::to_string(j["value"].get<int>()) + at);
        }
    }
    return out;
}

TEST_F(HeadlessStandIn, FinishingTheBuildingStandInAndPressingNextOpensTheWaterLevel) {
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the program starts.
    std::ofstream(dir + "/script.txt") << "# finish the level, wait for its end, move on\n"
                                          "2.5  tap 512 384\n"
                                          "11   tap 960 700\n";
    // A draw of 4 gives medal 5, hence giveAward_5. 13 s is 780 frames, enough to pass the last
    // expected line at 733, which is 72 frames or 1.2 s after the press at 661.
    const auto lines = run({"--start", "ph9_buildingView", "--script", dir + "/script.txt", "--writable", dir + "/w",
                            "--random", "4", "--seconds", "13"});
    // The tap's touch comes in at frame 150 and ends at 151; next is pressed at 661.
    const std::vector<std::string> expected = {
        "scene ph9_buildingView@0",           "effect particle 2.mp3@151",
        "setting giveAward_5=1@210",          "flush@210",
        "effect medals give sparkle.mp3@450", "effect Other button.mp3@661",
        "scene GxTransitionRoundFade@661",    "scene ph2_waterfilling@733",
    };
    EXPECT_EQ(story(lines), expected);

    // The first start zeroes the counters; the count written later is the level's.
    std::vector<std::string> hostCalls;
    // Frame 661 is when the transition starts: the water level is already created then, though its
    // own scene line follows at 733.
    for (const auto& j : lines) {
        if (j["type"] == "host" && j["frame"] == 661) hostCalls.push_back(j["method"]);
    }
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"mainScreenFalse", "displayInterstitial"}))
        << "the water level opens with the frame's host calls";
}

}  // namespace
