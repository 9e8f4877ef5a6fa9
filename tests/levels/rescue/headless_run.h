#pragma once
// Runs the real fb_headless binary on a script kept beside the tests and
// gives back its event log, for the rescue levels' whole sessions.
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

namespace rescue_test {

namespace fs = std::filesystem;

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string scriptPath(const std::string& file) {
    return (fs::path(FB_SOURCE_DIR) / "tests" / "levels" / "rescue" / file).string();
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fb-rescue-headless-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The parsed log lines; a failure with the binary's standard error when it fails.
    std::vector<nlohmann::json> run(std::vector<std::string> args) {
        args.push_back("--writable");
        args.push_back(dir + "/w");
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
        const int status = pclose(pipe);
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

// "effect FILE@FRAME", "scene NAME@FRAME" and "medal KEY@FRAME" for the lines that tell the story.
inline std::vector<std::string> story(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> out;
    for (const auto& j : lines) {
        const std::string type = j["type"];
        const std::string at = "@" + std::to_string(j["frame"].get<uint64_t>());
        if (type == "scene") out.push_back("scene " + j["name"].get<std::string>() + at);
        if (type == "effect") out.push_back("effect " + j["file"].get<std::string>() + at);
        if (type == "setting" && j["frame"] != 0 && j["key"].get<std::string>().rfind("giveAward_", 0) == 0) {
            out.push_back("medal " + j["key"].get<std::string>() + at);
        }
    }
    return out;
}

}  // namespace rescue_test
