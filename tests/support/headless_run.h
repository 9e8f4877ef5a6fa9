#pragma once
// The real fb_headless binary run by a test in a throw-away folder of its own:
// its JSON log lines parsed, a run that does not exit 0 failing the test with
// its standard error.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fb_test {

// One shell word, whatever the text holds.
std::string shellQuoted(const std::string& text);

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the binary with the arguments (standard input empty); the log's lines.
    std::vector<nlohmann::json> run(const std::vector<std::string>& args);

    std::string dir;  // the run's folder, removed after the test
};

// The frames in which an effect of that file started.
std::vector<uint64_t> effectFrames(const std::vector<nlohmann::json>& lines, const std::string& file);

}  // namespace fb_test
