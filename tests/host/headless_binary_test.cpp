// The real fb_headless binary, run on scripts: its exit codes, its standard
// error, and its JSON log, which must match what the harness records.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/headless/log_writer.h"
#include "host/headless/script_reader.h"
#include "tests/harness/harness.h"

#ifndef FB_HEADLESS_BINARY
#error "FB_HEADLESS_BINARY must name the fb_headless binary"
#endif

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) result.push_back(line);
        return result;
    }
};

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class HeadlessBinary : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fb-headless-test-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string file(const std::string& name, const std::string& contents) {
        std::string path = dir + "/" + name;
        std::ofstream(path) << contents;
        return path;
    }

    Outcome run(const std::vector<std::string>& args, const std::string& input = "") {
        std::string in = file("stdin.txt", input);
        std::string err = dir + "/stderr.txt";
        std::string command = shellQuoted(FB_HEADLESS_BINARY);
        for (const auto& a : args) command += " " + shellQuoted(a);
        command += " <" + shellQuoted(in) + " 2>" + shellQuoted(err);
        Outcome r;
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            ADD_FAILURE() << "cannot run " << command;
            return r;
        }
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
        int status = pclose(pipe);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errors(err);
        r.err.assign(std::istreambuf_iterator<char>(errors), {});
        return r;
    }

    std::string dir;
};

const char* const kScript =
    "# press the demo's button, then let the host talk to the game\n"
    "0.5  tap 512 384\n"
    "1    banner 7\n"
    "1    background\n"
    "1.5  foreground\n"
    "2    back\n";

TEST_F(HeadlessBinary, LogLinesAreJsonWithTimeFrameAndTypeFirst) {
    std::string script = file("session.txt", kScript);
    Outcome r = run({"--script", script, "--writable", dir + "/w", "--seconds", "3", "--seed", "9"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    auto lines = r.lines();
    ASSERT_FALSE(lines.empty());
    uint64_t previous = 0;
    std::vector<std::string> types;
    for (const std::string& line : lines) {
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "not JSON: " << line;
        ASSERT_TRUE(j.is_object());
        auto key = j.begin();
        ASSERT_EQ(key.key(), "t") << line;
        ASSERT_EQ((++key).key(), "frame") << line;
        ASSERT_EQ((++key).key(), "type") << line;
        uint64_t frame = j["frame"].get<uint64_t>();
        EXPECT_EQ(j["t"].get<double>(), static_cast<double>(frame) / 60) << line;
        EXPECT_GE(frame, previous) << line;
        previous = frame;
        types.push_back(j["type"].get<std::string>() + "@" + std::to_string(frame));
    }
    // The run lasts exactly three seconds; the background half second holds the game back.
    auto has = [&](const std::string& t) { return std::find(types.begin(), types.end(), t) != types.end(); };
    EXPECT_TRUE(has("setting@0"));
    EXPECT_TRUE(has("flush@0"));
    EXPECT_TRUE(has("music@0"));
    EXPECT_TRUE(has("scene@0"));
    EXPECT_TRUE(has("effect@31"));
    EXPECT_TRUE(has("log@60")) << "the banner has no handler yet";
    EXPECT_LE(previous, 180u);
}

TEST_F(HeadlessBinary, LogMatchesTheHarnessOnTheSameScript) {
    std::string script = file("session.txt", kScript);
    Outcome r = run({"--script", script, "--writable", dir + "/w1", "--seconds", "4", "--random", "1,2"});
    ASSERT_EQ(r.code, 0) << r.err;

    fb::SessionOptions options;
    options.writableDir = dir + "/w2";
    options.randomValues = {1, 2};
    std::vector<std::string> expected;
    {
        fb_test::Harness h(options);
        ASSERT_TRUE(h.startGame());
        auto parsed = fb::headless::parseScriptText(kScript);
        ASSERT_TRUE(parsed.ok);
        h.play(parsed.events);
        h.session().runUntil(240);
        for (const auto& e : h.events()) expected.push_back(fb::headless::formatLogLine(e));
    }
    EXPECT_EQ(r.lines(), expected);
    bool sawNextScene = false;
    for (const auto& line : expected) sawNextScene |= line.find("EngineDemoNext") != std::string::npos;
    EXPECT_TRUE(sawNextScene) << "the run is long enough to show the second scene";
}

TEST_F(HeadlessBinary, WithoutSecondsTheRunEndsWithTheScript) {
    Outcome r = run({"--script", "-", "--writable", dir + "/w"}, "0.5 tap 512 384\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = r.lines();
    ASSERT_FALSE(lines.empty());
    auto last = nlohmann::json::parse(lines.back());
    EXPECT_EQ(last["type"], "effect");
    EXPECT_EQ(last["frame"], 31) << "the tap's up is the script's last event";
    EXPECT_EQ(r.out.find("EngineDemoNext"), std::string::npos);
}

TEST_F(HeadlessBinary, EventsAfterTheEndAreReported) {
    Outcome r = run({"--script", "-", "--writable", dir + "/w", "--seconds", "1"}, "0.5 back\n5 tap 1 1\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto last = nlohmann::json::parse(r.lines().back());
    EXPECT_EQ(last["frame"], 60);
    EXPECT_EQ(last["text"], "host: 2 script events after the end of the run were not applied");
}

TEST_F(HeadlessBinary, WritableFolderPersistsBetweenRuns) {
    for (int launch = 1; launch <= 2; ++launch) {
        Outcome r = run({"--writable", dir + "/w", "--seconds", "0"});
        ASSERT_EQ(r.code, 0) << r.err;
        auto first = nlohmann::json::parse(r.lines().at(0));
        EXPECT_EQ(first["type"], "setting");
        EXPECT_EQ(first["key"], "demo_launches");
        EXPECT_EQ(first["value"], launch);
    }
}

TEST_F(HeadlessBinary, StartOpensTheNamedScene) {
    Outcome r = run({"--writable", dir + "/w", "--start", "EngineDemoNext", "--seconds", "0.1"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> scenes;
    for (const auto& line : r.lines()) {
        auto j = nlohmann::json::parse(line);
        if (j["type"] == "scene") scenes.push_back(j["name"]);
    }
    EXPECT_EQ(scenes, std::vector<std::string>{"EngineDemoNext"});
}

TEST_F(HeadlessBinary, LogFileLeavesStandardOutputEmpty) {
    std::string log = dir + "/events.jsonl";
    Outcome r = run({"--writable", dir + "/w", "--seconds", "0", "--log", log});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::ifstream in(log);
    std::string first;
    ASSERT_TRUE(std::getline(in, first));
    EXPECT_EQ(first.rfind("{\"t\":0.0,\"frame\":0,\"type\":\"setting\"", 0), 0u) << first;
}

struct Failure {
    std::vector<std::string> args;
    std::string input;
    int code;
    std::string errorMentions;
};

TEST_F(HeadlessBinary, FailuresGoToStandardErrorOnly) {
    std::string bad = file("bad.txt", "0.5 tap 1 1\n1 wave\n");
    const Failure cases[] = {
        {{"--start", "Nowhere"}, "", 2, "no scene named 'Nowhere'; known scenes: EngineDemo, EngineDemoNext"},
        {{"--script", bad}, "", 2, bad + ":2: unknown event 'wave'"},
        {{"--script", "-"}, "1 tap x 1\n", 2, "<stdin>:1: 'tap X Y': 'x' is not a coordinate"},
        {{"--script", dir + "/none.txt"}, "", 1, "cannot read the script"},
        {{"--seed", "ten"}, "", 2, "--seed 'ten': expected a whole number"},
        {{"--bogus"}, "", 2, "unknown option '--bogus'"},
        {{"--assets", dir + "/missing"}, "", 2, "the assets folder '" + dir + "/missing' does not exist"},
        {{"--log", dir + "/no/such/folder/log"}, "", 1, "cannot write the log"},
    };
    for (const Failure& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--writable", dir + "/w", "--seconds", "1"});
        Outcome r = run(args, c.input);
        EXPECT_EQ(r.code, c.code) << c.errorMentions << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.errorMentions;
        EXPECT_NE(r.err.find(c.errorMentions), std::string::npos) << "stderr was: " << r.err;
    }
}

TEST_F(HeadlessBinary, HelpGoesToStandardOutput) {
    Outcome r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("usage: fb_headless", 0), 0u);
}

}  // namespace
