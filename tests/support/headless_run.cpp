/*
 * Starts the binary through the shell and turns each line of its standard output into a JSON
 * value. SetUp() must have made the folder first, because run() sends standard error to a file
 * there; effectFrames() then filters the parsed lines.
 */
#include "tests/support/headless_run.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#ifndef FB_HEADLESS_BINARY
#error "FB_HEADLESS_BINARY must name the fb_headless binary"
#endif

namespace fb_test {

namespace fs = std::filesystem;

std::string shellQuoted(const std::string& text) {
    std::string q = "'";
    // A single quote cannot stand inside single quotes, so each one closes the word, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

void HeadlessRun::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "fb-headless-run-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
}

void HeadlessRun::TearDown() {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

std::vector<nlohmann::json> HeadlessRun::run(const std::vector<std::string>& args) {
    std::string command = shellQuoted(FB_HEADLESS_BINARY);
    for (const auto& a : args) command += " " + shellQuoted(a);
    command += " </dev/null 2>" + shellQuoted(dir + "/stderr.txt");
    std::vector<nlohmann::json> lines;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = ::pclose(pipe);
    // Read only after pclose() has waited for the process, so the file is complete. A second run
    // in the same test overwrites it.
    std::ifstream errors(dir + "/stderr.txt");
    std::string err((std::istreambuf_iterator<char>(errors)), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<uint64_t> effectFrames(const std::vector<nlohmann::json>& lines, const std::string& file) {
    std::vector<uint64_t> frames;
    for (const auto& j : lines) {
        if (j["type"] == "effect" && j["file"] == file) frames.push_back(j["frame"].get<uint64_t>());
    }
    return frames;
}

}  // namespace fb_test
