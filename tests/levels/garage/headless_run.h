#pragma once
// Running the real fb_headless binary on a script written by a test, and the
// writer of such scripts: one finger's events at exact frames.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/geometry.h"

#ifndef FB_HEADLESS_BINARY
#error "FB_HEADLESS_BINARY must name the fb_headless binary"
#endif

namespace garage_test {

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A script of one finger's events at exact frames.
class ScriptWriter {
public:
    void at(double t, const std::string& line) {
        out_ << t << ' ' << line << '\n';
        now_ = t;
    }
    void comment(const std::string& text) { out_ << "# " << text << '\n'; }
    void down(double t, eng::Vec2 p) { at(t, "down 0 " + xy(p)); }
    void up(double t, eng::Vec2 p) { at(t, "up 0 " + xy(p)); }
    void tap(double t, eng::Vec2 p) { at(t, "tap " + xy(p)); }
    // One move a frame at p (alternating by a unit), starting a frame after the last line.
    void hold(eng::Vec2 p, int frames) {
        for (int i = 0; i < frames; ++i)
            at(now_ + 1.0 / 60, "move 0 " + xy(p + eng::Vec2(static_cast<float>(i % 2), 0)));
    }
    double now() const { return now_; }
    std::string text() const { return out_.str(); }

private:
    static std::string xy(eng::Vec2 p) {
        std::ostringstream s;
        s << p.x << ' ' << p.y;
        return s.str();
    }
    std::ostringstream out_ = precise();
    double now_ = 0;
    static std::ostringstream precise() {
        std::ostringstream s;
        s.precision(10);
        return s;
    }
};

// The binary run with the script and the options (a writable folder in dir is added);
// the parsed log lines, or a failure with its standard error.
inline std::vector<nlohmann::json> runHeadless(const std::string& dir, const std::vector<std::string>& options,
                                               const std::string& script) {
    std::ofstream(dir + "/script.txt") << script;
    std::ostringstream command;
    command << quoted(FB_HEADLESS_BINARY);
    for (const std::string& o : options) command << ' ' << quoted(o);
    command << " --script " << quoted(dir + "/script.txt") << " --writable " << quoted(dir + "/w") << " 2>"
            << quoted(dir + "/stderr.txt") << " </dev/null";
    std::vector<nlohmann::json> lines;
    std::FILE* pipe = popen(command.str().c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command.str();
        return lines;
    }
    std::string out;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    std::ifstream errors(dir + "/stderr.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << std::string((std::istreambuf_iterator<char>(errors)), {});
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

inline std::vector<uint64_t> effectFramesIn(const std::vector<nlohmann::json>& lines, const std::string& file) {
    std::vector<uint64_t> frames;
    for (const auto& j : lines) {
        if (j["type"] == "effect" && j["file"] == file) frames.push_back(j["frame"]);
    }
    return frames;
}

}  // namespace garage_test
