// The real fb_headless binary washing the truck from --start ph3_wash_view: the
// script is written from the level's own tables (where the child's finger goes
// for each spot, tyre, bubble and drop), and the JSON log tells the story.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/levels/garage/headless_run.h"
#include "tests/levels/garage/wash_fixture.h"

namespace wash_test {
namespace {

using garage_test::runHeadless;
using garage_test::ScriptWriter;

namespace fs = std::filesystem;

// The times of the last taps travel with the text because they depend on how long all the holds
// before them took; the test turns them into the frames it expects.
struct WashScript {
    std::string text;
    double shinerAt = 0, exitAt = 0, nextAt = 0, end = 0;
};

// Most times are relative to s.now(), so a longer hold moves everything after it. The pauses
// between tools matter: an icon touched before its stage has come gives no answer, and the rest of
// the script would then wash nothing.
WashScript washScript() {
    ScriptWriter s;
    s.comment("the truck wash, written from the level's tables");
    s.tap(2.0, kTapTargetHome);  // cuts the first opening voice
    // The shower hand appears 10.2 s after the shutter tap, at 12.2 s, so this touch comes 0.3 s
    // after it.
    s.down(12.5, kShowerDown);
    for (const eng::Vec2& spot : kSpots) s.hold(showerFingerFor(spot), 90);
    s.up(s.now() + 0.1, {500, 500});
    s.down(s.now() + 2.5, kTools[TyreCleaner].at);
    for (const eng::Vec2& dirt : kTyreDirtAt) s.hold(tyreFingerFor(dirt), 260);
    s.up(s.now() + 0.1, {500, 500});
    s.down(s.now() + 1, kTools[Soap].at);
    s.at(s.now() + 0.1, "move 0 114 80");  // into the bucket
    s.up(s.now() + 0.1, {114, 80});
    // After the dip the soap is taken up from the second point of its dip path, not from its icon.
    s.down(s.now() + 3, kSoapDipPath[1]);
    for (const eng::Vec2& b : kBubbles) s.hold(rubFingerFor(b), 1);
    s.up(s.now() + 0.1, {500, 500});
    s.down(s.now() + 2, kTools[Hose].at);
    // The hose sweeps columns at one height instead of visiting each bubble, as its collider
    // covers several at once. The height must be 250 or more, or the hose washes nothing.
    for (float x : kHoseColumns) s.hold({x, kHoseFingerY}, 52);
    s.up(s.now() + 0.1, {500, 500});
    s.tap(s.now() + 1.5, kTools[UnderWash].at);
    // The under-wash sprays until 3 s after its tap and sparkles at 3.1 s; the dryer answers only
    // once that step is over.
    s.down(s.now() + 4.5, kTools[Dryer].at);
    // Long enough over each drop for its longest wait and ten hits.
    for (const eng::Vec2& d : kUnderDrops) s.hold(dryerFingerFor(d + eng::Vec2{0, -10}), 222);
    for (const eng::Vec2& d : kHoseDrops) s.hold(dryerFingerFor(d + eng::Vec2{0, -10}), 222);
    s.up(s.now() + 0.1, {500, 500});
    WashScript w;
    w.shinerAt = s.now() + 1.5;
    s.tap(w.shinerAt, kTools[Shiner].at);
    // The last voice starts 25.2 s after the shiner tap, so the exit tap comes after the
    // celebration has run its course.
    w.exitAt = w.shinerAt + 27;
    s.tap(w.exitAt, kTapTargetHome);
    // The next button starts to wobble 13.5 s after the exit tap; 15 s is safely later.
    w.nextAt = w.exitAt + 15;
    s.tap(w.nextAt, {970, 700});
    // Leaves room for the 1.2 s fade, so the repair level still gets into the log.
    w.end = w.nextAt + 2;
    w.text = s.text();
    return w;
}

class WashSession : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string; each test gets a
        // directory of its own.
        std::string pattern = (fs::temp_directory_path() / "fb-wash-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<nlohmann::json> run(const std::string& script, double seconds) {
        return runHeadless(dir, {"--start", "ph3_wash_view", "--seconds", std::to_string(seconds)}, script);
    }
    std::string dir;
};

std::vector<uint64_t> effectFrames(const std::vector<nlohmann::json>& lines, const std::string& file) {
    std::vector<uint64_t> frames;
    for (const auto& j : lines) {
        // The type is tested first because other lines need not have a file, and reading a missing
        // key from a const json object is undefined.
        if (j["type"] == "effect" && j["file"] == file) frames.push_back(j["frame"]);
    }
    return frames;
}

TEST_F(WashSession, TheWholeWashHeadlessFromTheShutterToTheRepairLevel) {
    const WashScript script = washScript();
    const auto lines = run(script.text, script.end);
    const uint64_t tap = framesIn(2.0);
    EXPECT_EQ(effectFrames(lines, sound::Wash), std::vector<uint64_t>{framesIn(1)});
    EXPECT_TRUE(effectFrames(lines, sound::OpenShutter).empty()) << "the early tap cut the opening";
    EXPECT_EQ(effectFrames(lines, sound::TruckComes), std::vector<uint64_t>{tap + framesIn(3)});
    EXPECT_EQ(effectFrames(lines, sound::CleanProperly), std::vector<uint64_t>{tap + framesIn(12.8)});

    // Every looped sound stopped by its id (or by the celebration's stop-all).
    std::map<unsigned, std::string> playing;
    int praises = 0;
    for (const auto& j : lines) {
        if (j["type"] == "effect" && j.value("loop", false)) playing[j["id"]] = j["file"];
        if (j["type"] == "effect-stop") playing.erase(j["id"].get<unsigned>());
        if (j["type"] == "effects-stop-all") playing.clear();
        if (j["type"] == "effect") {
            for (const char* clip : kPraiseClips) praises += j["file"] == clip;
        }
    }
    // The message is built only when the check fails, so begin() is not read on an empty map.
    EXPECT_TRUE(playing.empty()) << playing.size() << " loops left, one is " << playing.begin()->second;
    EXPECT_EQ(praises, 6) << "shower, two tyres, soap, hose, dryer";
    for (const char* loop : {sound::Shower, sound::Blower, sound::Brush}) {
        EXPECT_FALSE(effectFrames(lines, loop).empty()) << loop;
    }
    EXPECT_FALSE(effectFrames(lines, sound::SoapSoak).empty());

    const uint64_t shiner = framesIn(script.shinerAt);
    EXPECT_EQ(effectFrames(lines, "particle 2.mp3"), std::vector<uint64_t>{shiner + framesIn(19)});
    EXPECT_EQ(effectFrames(lines, sound::VeryWellDone), std::vector<uint64_t>{shiner + framesIn(19.1)});
    EXPECT_EQ(effectFrames(lines, sound::TimeToGo), std::vector<uint64_t>{shiner + framesIn(25.2)});
    const uint64_t exitTap = framesIn(script.exitAt);
    EXPECT_EQ(effectFrames(lines, sound::TruckGoes), std::vector<uint64_t>{exitTap + framesIn(1)});

    std::vector<std::string> medals, scenes;
    for (const auto& j : lines) {
        // Settings logged in frame 0 are left out, so that only a medal given during play counts.
        if (j["type"] == "setting" && j["frame"] != 0 && j["key"].get<std::string>().rfind("giveAward_", 0) == 0) {
            medals.push_back(j["key"].get<std::string>() + "@" + std::to_string(j["frame"].get<uint64_t>()));
        }
        if (j["type"] == "scene")
            scenes.push_back(j["name"].get<std::string>() + "@" + std::to_string(j["frame"].get<uint64_t>()));
    }
    ASSERT_EQ(medals.size(), 1u);
    EXPECT_NE(medals[0].find("@" + std::to_string(exitTap + framesIn(6))), std::string::npos) << medals[0];
    const uint64_t next = framesIn(script.nextAt) + 1;  // the item fires as the finger lifts
    // The full list shows that no other scene opened: the fade starts as the finger lifts and the
    // repair level follows 1.2 s later.
    EXPECT_EQ(scenes, (std::vector<std::string>{"ph3_wash_view@0", "GxTransitionRoundFade@" + std::to_string(next),
                                                "Ph10_TruckRepairing@" + std::to_string(next + framesIn(1.2))}));
}

TEST_F(WashSession, PreviousOpensTheHaulLevel) {
    // Tapped at 1 s, the fade is over at about 2.2 s, within the three seconds of the run.
    const auto lines = run("1 tap 160 700\n", 3);
    std::vector<std::string> scenes;
    for (const auto& j : lines) {
        if (j["type"] == "scene") scenes.push_back(j["name"]);
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"ph3_wash_view", "GxTransitionRoundFade", "ph8_truckView"}));
}

}  // namespace
}  // namespace wash_test
