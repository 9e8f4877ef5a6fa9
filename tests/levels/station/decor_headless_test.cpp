// The real fb_headless binary playing the dress-up and decorating levels from
// the scripts beside this test: their JSON logs tell each level's story.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.h"

#ifndef FB_HEADLESS_BINARY
#error "FB_HEADLESS_BINARY must name the fb_headless binary"
#endif
#ifndef FB_SOURCE_DIR
#error "FB_SOURCE_DIR must name the source tree"
#endif

namespace {

namespace fs = std::filesystem;

class DressAndPaintHeadless : public fb_test::HeadlessRun {
protected:
    std::vector<nlohmann::json> run(const std::string& level, const std::string& script) {
        return HeadlessRun::run({"--start", level, "--script",
                                 std::string(FB_SOURCE_DIR) + "/tests/levels/station/" + script, "--writable", dir});
    }
};

// "effect file@frame" and "scene name@frame" lines.
std::vector<std::string> story(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> out;
    for (const auto& j : lines) {
        const std::string type = j["type"];
        const std::string at = "@" + std::to_string(j["frame"].get<uint64_t>());
        if (type == "scene") out.push_back("scene " + j["name"].get<std::string>() + at);
        if (type == "effect") out.push_back("effect " + j["file"].get<std::string>() + at);
    }
    return out;
}

size_t countOf(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

size_t medals(const std::vector<nlohmann::json>& lines) {
    size_t n = 0;
    for (const auto& j : lines) {
        // The first start zeroes every counter at frame 0; later writes are medals.
        if (j["type"] == "setting" && j["key"].get<std::string>().rfind("giveAward_", 0) == 0 && j["frame"] != 0) ++n;
    }
    return n;
}

TEST_F(DressAndPaintHeadless, DressUpPutsGarmentsOnAndOffEndsWithOneMedalAndGoesOnToTheBuckets) {
    const auto lines = run("Ph1_dressup", "dressup_session.script");
    const auto s = story(lines);
    // Four garments on, each with its sparkle on the next frame; the shoes off again.
    EXPECT_EQ(countOf(s, "effect dress up sparkle.mp3"), 4u);
    for (uint64_t frame : {151u, 361u, 571u, 781u}) {
        EXPECT_TRUE(has(s, "effect dress up sparkle.mp3@" + std::to_string(frame))) << frame;
    }
    EXPECT_TRUE(has(s, "effect tap button.mp3@840")) << "the second tap on the shoes takes them off";
    EXPECT_TRUE(has(s, "effect TIME TO GET DRESSED UP NOW.mp3@60"));
    EXPECT_TRUE(has(s, "effect YES YOU ARE READY NOW .mp3@900"));
    EXPECT_TRUE(has(s, "effect particle 2.mp3@930")) << "the celebration 0.5 s after done";
    EXPECT_EQ(medals(lines), 1u);
    EXPECT_TRUE(has(s, "scene Ph7_Fill_Bucket@1393")) << "next pressed at 22 s, the iris takes 1.2 s";
}

TEST_F(DressAndPaintHeadless, DecoratingChoosesInAllFourPalettesPlacesAStickerAndEnds) {
    const auto lines = run("ph4_paint_view", "paint_session.script");
    const auto s = story(lines);
    for (const char* sound : {"color sparkle.mp3", "Texture sparkle.mp3", "tyre sparkle.mp3", "sticker sparkle.mp3"}) {
        EXPECT_EQ(countOf(s, std::string("effect ") + sound), 1u) << sound;
    }
    EXPECT_TRUE(has(s, "effect THE VAN LOOKS BEAUTIFUL NOW .mp3@1410")) << "0.5 s after the fourth category";
    // The second finger on the sticker button while the first holds the sticker opens nothing.
    for (const auto& line : s) {
        if (line.rfind("effect tap button.mp3@", 0) == 0) {
            const uint64_t frame = std::stoull(line.substr(line.find('@') + 1));
            EXPECT_FALSE(frame >= 1620 && frame <= 1680) << line;
        }
    }
    EXPECT_EQ(medals(lines), 1u);
    // The default seed's draw at the press is odd: the cat rescue.
    EXPECT_TRUE(has(s, "scene Ph12_Cat_Saving@2233"));
    for (const auto& j : lines) {
        if (j["type"] == "host" && j["method"] == "multitouchon") return;
    }
    ADD_FAILURE() << "the level switches multi-touch on";
}

}  // namespace
