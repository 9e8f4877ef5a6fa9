#pragma once
// The rescue levels' whole sessions: the real fb_headless binary on a script
// kept beside the tests, and the story its event log tells.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.h"

namespace rescue_test {

inline std::string scriptPath(const std::string& file) {
    return (std::filesystem::path(FB_SOURCE_DIR) / "tests" / "levels" / "rescue" / file).string();
}

class HeadlessRun : public fb_test::HeadlessRun {
protected:
    // Each run keeps its settings in a folder of its own.
    std::vector<nlohmann::json> run(std::vector<std::string> args) {
        args.push_back("--writable");
        args.push_back(dir + "/w");
        return fb_test::HeadlessRun::run(args);
    }
};

// "effect FILE@FRAME", "scene NAME@FRAME" and "medal KEY@FRAME" for the lines
// that tell the story. From the frame the iris starts, only scene changes and
// the press's click count: the next level, built then, has sounds of its own.
inline std::vector<std::string> story(const std::vector<nlohmann::json>& lines) {
    uint64_t leaving = UINT64_MAX;
    for (const auto& j : lines) {
        if (j["type"] == "scene" && j["name"] == "GxTransitionRoundFade") {
            leaving = std::min(leaving, j["frame"].get<uint64_t>());
        }
    }
    std::vector<std::string> out;
    for (const auto& j : lines) {
        const std::string type = j["type"];
        const uint64_t frame = j["frame"].get<uint64_t>();
        const std::string at = "@" + std::to_string(frame);
        if (type == "scene") out.push_back("scene " + j["name"].get<std::string>() + at);
        if (frame >= leaving && !(type == "effect" && j["file"] == "Other button.mp3")) continue;
        if (type == "effect") out.push_back("effect " + j["file"].get<std::string>() + at);
        if (type == "setting" && frame != 0 && j["key"].get<std::string>().rfind("giveAward_", 0) == 0) {
            out.push_back("medal " + j["key"].get<std::string>() + at);
        }
    }
    return out;
}

}  // namespace rescue_test
