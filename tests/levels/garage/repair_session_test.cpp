// The real fb_headless binary repairing the truck from --start Ph10_TruckRepairing
// --random 0,1,2 (asked parts 1, 2 and 3): every tool in order at the places of
// the level's tables, the celebration 3 s after the cap with the closing voice
// heard whole, one medal 2 s later and the way on to the burning building.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <filesystem>
#include <map>

#include "tests/levels/garage/headless_run.h"
#include "tests/levels/garage/repair_fixture.h"

namespace repair_test {
namespace {

namespace fs = std::filesystem;
using garage_test::effectFramesIn;
using garage_test::runHeadless;
using garage_test::ScriptWriter;

// Events of one gesture are spaced by this, so each falls on a frame of its own.
constexpr double kFrame = 1.0 / 60;

// The script with the moments the test checks against, in seconds from the start; framesIn turns
// them into frames.
struct RepairScript {
    std::string text;
    double capBack = 0, next = 0, end = 0;
};

// Down, move and up on three successive frames. Afterwards now() is the time of the lift, so a gap
// written as now() + 0.5 is counted from there: a drag at 10 s lifts at about 10.033 s.
void drag(ScriptWriter& s, double t, eng::Vec2 from, eng::Vec2 to) {
    s.down(t, from);
    s.at(t + kFrame, "move 0 " + std::to_string(to.x) + " " + std::to_string(to.y));
    s.up(t + 2 * kFrame, to);
}

// A script cannot look at the level's counters as the fixture's rubWith does, so each spot gets a
// fixed 52 moves, one more than the 51 that clean it. The finger stays down from spot to spot, and
// lifts only after the last.
void rub(ScriptWriter& s, double t, int tool, eng::Vec2 icon) {
    for (const RubTool& r : kRubTools) {
        if (r.tool != tool) continue;
        s.down(t, icon);
        for (int k = 0; k < r.spots; ++k) s.hold(r.spot[k].rub - r.offset + eng::Vec2{2, 2}, 52);
        s.up(s.now() + kFrame, {900, 400});
    }
}

// Every time after the first is built on now(), so lengthening one step shifts all the later ones,
// and capBack, next and end with them. The pauses have to outlast the level's animations, because
// nothing here can wait for touches to be enabled again.
RepairScript repairScript() {
    ScriptWriter s;
    s.comment("the truck repair, written from the level's tables");
    rub(s, 3, Towel, kTopIcons[0].at);
    drag(s, s.now() + 0.5, kTopIcons[1].at, {342, 242});
    // Holds only for the draws 0,1,2 that the test passes with --random; other draws would ask for
    // other parts, and these rows must change with them.
    const eng::Vec2 asked[3] = {kParts[2].home, kParts[3].home, kParts[1].home};  // ids 1, 2, 3
    for (eng::Vec2 home : asked) drag(s, s.now() + 0.8, home, {428, 320});
    drag(s, s.now() + 0.5, {828, 176}, {461, 337});
    rub(s, s.now() + 3, Brush, kTopIcons[2].at);
    rub(s, s.now() + 0.5, Scratch, kTopIcons[3].at);
    drag(s, s.now() + 0.5, kTopIcons[4].at, {530, 135});
    // The finger stays down for all three strokes, which the test later counts as three AirFill
    // sounds.
    s.down(s.now() + 0.5, {550, 290});
    for (int i = 0; i < 3; ++i) {
        s.at(s.now() + kFrame, "move 0 550 350");
        s.at(s.now() + kFrame, "move 0 550 290");
    }
    s.up(s.now() + kFrame, {550, 290});
    s.tap(s.now() + 1, {250, 265});
    drag(s, s.now() + 0.8, {660, 370}, {500, 300});
    drag(s, s.now() + 0.3, {585, 395}, {640, 190});
    for (int i = 0; i < 5; ++i) drag(s, s.now() + 0.3, {800, 580}, {810, 500});
    drag(s, s.now() + 0.8, {250, 344}, {834, 566});
    for (int i = 0; i < 3; ++i) drag(s, s.now() + 0.3, {810, 500}, {800, 580});
    s.tap(s.now() + 0.3, {351, 452});
    s.tap(s.now() + 1.5, {270, 344});  // the bonnet
    drag(s, s.now() + 3.2, kEngineIcons[0].at, {300, 280});
    s.tap(s.now() + 0.3, {247, 279});
    drag(s, s.now() + 0.8, {444, 603}, {665, 432});
    drag(s, s.now() + 0.3, {355, 318}, {558, 394});
    drag(s, s.now() + 0.3, {448, 332}, {616, 160});
    rub(s, s.now() + 0.8, EngineTowel, kEngineIcons[1].at);
    drag(s, s.now() + 0.5, kEngineIcons[2].at, {447, 357});
    // Fixed pauses of 2.2 s or 3.8 s stand where the fixture polls for touches for up to 3 s.
    drag(s, s.now() + 2.2, {420, 357}, {726, 345});
    drag(s, s.now() + 3.8, kEngineIcons[3].at, {340, 470});
    drag(s, s.now() + 2.2, {224, 440}, {418, 164});
    drag(s, s.now() + 2.2, {320, 140}, {734, 440});
    rub(s, s.now() + 3.8, EngineBrush, kEngineIcons[4].at);
    drag(s, s.now() + 0.5, {348, 170}, {469, 72});
    drag(s, s.now() + 0.5, kEngineIcons[5].at, {481, 74});
    RepairScript r;
    s.down(s.now() + 6.5, {459, 162});
    // The closing move comes one frame after the press. The time is kept before at() advances
    // now(), and the test counts the celebration, voice and medal from it.
    r.capBack = s.now() + kFrame;
    s.at(r.capBack, "move 0 359 83");
    s.up(s.now() + kFrame, {359, 83});
    // Late enough for what follows the cap: the burst at 3 s, the voice at 3.1 s and the medal at
    // 5 s.
    r.next = r.capBack + 14;
    s.tap(r.next, {980, 700});
    // The building scene is due 73 frames after this tap, so two seconds, or 120 frames, leave 47
    // to spare.
    r.end = r.next + 2;
    r.text = s.text();
    return r;
}

// Gives each test a new temporary folder, which receives the script, the binary's standard error
// and its writable folder.
class RepairSession : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, and dir is set only
        // once the folder exists.
        std::string pattern = (fs::temp_directory_path() / "fb-repair-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
};

// Checks one log several ways: sounds heard, loops ended, the timing after the cap, and the order
// of scenes.
TEST_F(RepairSession, TheWholeRepairHeadlessFromTheTowelToTheBuildingLevel) {
    const RepairScript script = repairScript();
    const auto lines = runHeadless(
        dir, {"--start", "Ph10_TruckRepairing", "--random", "0,1,2", "--seconds", std::to_string(script.end)},
        script.text);
    for (const char* voice :
         {"towel.mp3", "color paint.mp3", "scratches remover.mp3", sound::Welding, sound::BulbBroken, sound::LightOn,
          sound::Bonnet, sound::Scanning, sound::JoinWires, "cleaning brush.mp3", sound::LidOpen, sound::Pour}) {
        EXPECT_FALSE(effectFramesIn(lines, voice).empty()) << voice;
    }
    EXPECT_EQ(effectFramesIn(lines, sound::AirFill).size(), 3u);
    EXPECT_EQ(effectFramesIn(lines, sound::CableJoint).size(), 5u);
    EXPECT_EQ(effectFramesIn(lines, sound::Spray).size(), 15u) << "three puffs for each of five hits";

    // Loops of this level: the next one, built by the press, starts its own.
    uint64_t leaving = UINT64_MAX;
    // The earliest transition frame is taken; if there is none, leaving stays at its maximum and
    // the whole log is replayed below.
    for (const auto& j : lines) {
        if (j["type"] == "scene" && j["name"] == "GxTransitionRoundFade")
            leaving = std::min(leaving, j["frame"].get<uint64_t>());
    }
    std::map<unsigned, std::string> playing;
    for (const auto& j : lines) {
        // Stopping at the first later line relies on the log being in frame order.
        if (j["frame"].get<uint64_t>() >= leaving) break;
        if (j["type"] == "effect" && j.value("loop", false)) playing[j["id"]] = j["file"];
        if (j["type"] == "effect-stop") playing.erase(j["id"].get<unsigned>());
        if (j["type"] == "effects-stop-all") playing.clear();
    }
    EXPECT_TRUE(playing.empty()) << "a loop left: " << (playing.empty() ? "" : playing.begin()->second);

    // The script's time is a long sum of fractions, so it is rounded to the nearest frame rather
    // than cut.
    const uint64_t capBack = framesIn(script.capBack);
    const auto celebration = effectFramesIn(lines, "particle 2.mp3");
    ASSERT_EQ(celebration.size(), 1u);
    EXPECT_EQ(celebration[0], capBack + framesIn(3) + 1) << "levelcmpt at 3 s, the burst the frame after";
    const auto voice = effectFramesIn(lines, sound::VeryWellDone);
    ASSERT_EQ(voice.size(), 1u);
    // That is 186 frames after the cap, five after the burst at 181.
    EXPECT_EQ(voice[0], capBack + framesIn(3.1)) << "just after the celebration's stop-all";
    for (const auto& j : lines) {
        const uint64_t f = j["frame"];
        // A stop-all in the voice's own frame fails too; the first one allowed comes more than 96
        // frames later.
        if (j["type"] == "effects-stop-all" && f >= voice[0]) {
            EXPECT_GT(f, voice[0] + framesIn(1.6)) << "the voice is heard whole";
        }
    }
    std::vector<uint64_t> medals;
    std::vector<std::string> scenes;
    for (const auto& j : lines) {
        // Settings logged at frame 0 are left out, so only awards given during play count.
        if (j["type"] == "setting" && j["frame"] != 0 && j["key"].get<std::string>().rfind("giveAward_", 0) == 0) {
            medals.push_back(j["frame"]);
        }
        if (j["type"] == "scene") scenes.push_back(j["name"]);
    }
    // Comparing the whole list checks both that there is one medal and that it comes 300 frames
    // after the cap.
    EXPECT_EQ(medals, std::vector<uint64_t>{capBack + framesIn(5)});
    EXPECT_EQ(scenes, (std::vector<std::string>{"Ph10_TruckRepairing", "GxTransitionRoundFade", "ph9_buildingView"}));
    uint64_t building = 0;
    for (const auto& j : lines) {
        if (j["type"] == "scene" && j["name"] == "ph9_buildingView") building = j["frame"];
    }
    // The scene follows the scripted tap by one frame plus the 72 of 1.2 s. If it never came,
    // building would still be 0 and this would fail.
    EXPECT_EQ(building, framesIn(script.next) + 1 + framesIn(1.2));
}

}  // namespace
}  // namespace repair_test
