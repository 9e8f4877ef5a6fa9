// The map's life: trucks on their routes, falling leaves, squashing pictures,
// swaying and breathing trees, the shaking machine and saw. The map's own
// draws come in this order: the machine's wait, the saw's wait, the squash
// interval and the leaf interval when it is made, then a route in its first
// frame; squash targets, leaf spots and routes are drawn as they come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/app/level_map_data.h"
#include "tests/game/map/map_fixture.h"

namespace map_test {
namespace {

using level_map::TruckA;
using level_map::TruckB;
using level_map::TruckC;
using level_map::TruckD;

// What expectTruck compares of a truck. Mirroring is kept apart, in Checkpoint, because start and
// end states are not checked for it.
struct TruckState {
    Vec2 position;
    bool visible;
    int z;
    float rotation;
};
// Indexed by truck number, so the rows must stay in the order A to D. Truck A waits hidden, the
// other three wait visible.
const TruckState kStarts[level_screen::kTruckCount] = {
    {{268, 127}, false, 1, 0},
    {{95, -30}, true, 1, 0},
    {{1054, 260}, true, 1, 5},
    {{1051, 741}, true, 1, -20},
};

// The truck number becomes a letter in the trace, so 2 reads "truck C". Positions get a tolerance
// of 0.01 because moves are computed in floating point; visibility and z order must match exactly.
void expectTruck(const level_screen* m, int truck, const TruckState& want) {
    SCOPED_TRACE("truck " + std::string(1, static_cast<char>('A' + truck)));
    const eng::Sprite* t = m->trucks[truck];
    EXPECT_NEAR(t->getPositionX(), want.position.x, 0.01f);
    EXPECT_NEAR(t->getPositionY(), want.position.y, 0.01f);
    EXPECT_EQ(t->isVisible(), want.visible);
    EXPECT_EQ(t->getZOrder(), want.z);
    EXPECT_FLOAT_EQ(t->getRotation(), want.rotation);
}

// A truck counts as running while it has an action left, so a wait inside a route counts too. In
// route 0 truck A still stands hidden at its start in frame 480, yet it has been running since
// frame 1.
bool running(const level_screen* m, int truck) { return m->trucks[truck]->numberOfRunningActions() > 0; }

// Where a truck stands at a frame of its route (the route is drawn in frame 1).
struct Checkpoint {
    // Counted from the start of the stage, not of the route, so a point n seconds into the route
    // is frame 1 + 60n: frame 241 is 4 s in.
    uint64_t frame;
    int truck;
    TruckState state;
    bool flipped;
};
// One scripted route from its draw to its end. The test reads the last entry of drivers as the
// truck whose final step brings the next route, so the order of that list matters.
struct RouteCase {
    // The raw random value, placed fifth in the script, after the four draws made while the map is
    // built.
    uint32_t draw;
    std::vector<int> drivers;             // the one that drives longest last
    // The route starts in frame 1, hence the 1 + in the table: 42.5 s are 2550 frames, so route 0
    // ends in frame 2551.
    uint64_t lastFrame;                   // the frame its last step ends in
    std::vector<Checkpoint> checkpoints;  // before lastFrame
    // Read in lastFrame itself, when the next route has already been drawn, so that next route
    // must not use this truck.
    TruckState end;                       // of the last driver
};
// Frames at which a truck stands between two moves, or halfway along one, so
// that no instant step of the same moment is in question.
const RouteCase kRouteCases[] = {
    {0,
     {TruckB, TruckA},
     1 + framesIn(42.5),
     {
         {241, TruckB, {{127, 97}, true, 1, 0}, false},
         {361, TruckB, {{197.5f, 112}, true, 1, 0}, false},
         {500, TruckB, {{326, 125}, false, 1, 0}, false},
         {871, TruckB, {{420, 176}, true, 3, 0}, false},
         {1231, TruckB, {{623, 239}, true, 3, 0}, false},
         {1531, TruckB, {{95, -30}, false, 1, 0}, false},
         {480, TruckA, {{268, 127}, false, 1, 0}, false},
         {556, TruckA, {{288, 123.5f}, true, 1, 0}, true},
         {700, TruckA, {{645, 286}, false, 1, 0}, true},
         {1501, TruckA, {{484, 285}, true, 1, 0}, false},
         {1876, TruckA, {{296, 256}, true, 1, 0}, false},
         {2161, TruckA, {{32, 210}, true, 3, 0}, false},
         {2266, TruckA, {{46, 207.5f}, true, 3, 0}, false},
         {2461, TruckA, {{15, 225}, true, 3, 20}, false},
     },
     {{268, 127}, false, 1, 0}},
    {1,
     {TruckC},
     1 + framesIn(23),
     {
         {361, TruckC, {{724, 296}, true, 1, 0}, false},
         {721, TruckC, {{416, 290}, true, 1, 0}, false},
         {841, TruckC, {{330.5f, 270}, true, 1, 0}, false},
         {1081, TruckC, {{152.5f, 227.5f}, true, 100, 0}, false},
         {1291, TruckC, {{15, 225}, true, 100, 20}, false},
     },
     {{-30, 245}, true, 100, 20}},
    {2,
     {TruckD},
     1 + framesIn(28),
     {
         {181, TruckD, {{959, 704}, true, 1, 0}, false},
         {361, TruckD, {{926, 685}, true, 1, 0}, false},
         {661, TruckD, {{639, 672}, true, 1, 0}, false},
         {1201, TruckD, {{269.5f, 617}, true, 100, 0}, false},
         {1561, TruckD, {{76, 636.5f}, true, 100, 30}, false},
     },
     {{-35, 698}, true, 100, 30}},
};

class MapAmbienceTest : public MapTest {};

// --- trucks ---------------------------------------------------------------------------

TEST_F(MapAmbienceTest, TrucksWaitAtTheEdgesAndTheFirstFrameDrawsARoute) {
    for (const RouteCase& c : kRouteCases) {
        SCOPED_TRACE("route " + std::to_string(c.draw));
        // Building the map takes four of the five values and leaves the route's value for the
        // first frame. The two scriptedLeft checks, 1 before the step and 0 after it, pin down
        // that split.
        MapStage s(draws({0, 0, 0, 0, c.draw}));
        level_screen* m = s.map;
        ASSERT_NE(m, nullptr);
        for (int t = 0; t < level_screen::kTruckCount; ++t) {
            expectTruck(m, t, kStarts[t]);
            EXPECT_FALSE(running(m, t));
        }
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 1u);
        s.h.step();
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u);
        for (int t = 0; t < level_screen::kTruckCount; ++t) {
            // Trucks outside the list must stay idle, so a route that starts one truck too many
            // fails here as well as one that starts too few.
            const bool drives = std::find(c.drivers.begin(), c.drivers.end(), t) != c.drivers.end();
            EXPECT_EQ(running(m, t), drives) << "truck " << t;
        }
        // The table is grouped by truck, but stepTo cannot go back and does nothing for a frame
        // already passed. Unsorted, route 0 would reach truck B's frame 1531 first and then read
        // truck A's frame 480 state far too late.
        std::vector<Checkpoint> inOrder = c.checkpoints;
        std::sort(inOrder.begin(), inOrder.end(),
                  [](const Checkpoint& a, const Checkpoint& b) { return a.frame < b.frame; });
        for (const Checkpoint& p : inOrder) {
            SCOPED_TRACE("frame " + std::to_string(p.frame));
            s.stepTo(p.frame);
            expectTruck(m, p.truck, p.state);
            EXPECT_EQ(m->trucks[p.truck]->isFlipX(), p.flipped);
        }
        // The last step ends in lastFrame, and that frame draws the next route.
        s.stepTo(c.lastFrame - 1);
        // One frame before the end only the longest driver may still run. In route 0 truck B has
        // been idle since frame 1531 while truck A drives on to 2551.
        for (int t : c.drivers) EXPECT_EQ(running(m, t), t == c.drivers.back()) << "truck " << t;
        // Route 1 is followed by 2, and routes 0 and 2 by 1, so the truck that has just finished
        // is not sent off again and its end state can be read. One value is enough: the last
        // frames 2551, 1381 and 1681 are multiples of neither 60 nor 192, so no squash or leaf
        // draw falls in them.
        eng::Random::shared().script({c.draw == 1 ? 2u : 1u});
        s.h.step();
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u);
        expectTruck(m, c.drivers.back(), c.end);
    }
}

TEST_F(MapAmbienceTest, WhileRouteZeroRunsNoOtherTruckMoves) {
    MapStage s(draws({0, 0, 0, 0, 0}));
    level_screen* m = s.map;
    s.h.step();
    // Truck B's part takes 25.5 s, so it still runs in frame 1530 and is idle from 1531. Truck A
    // goes on alone until 2551.
    const uint64_t aEnds = 1 + framesIn(42.5), bEnds = 1 + framesIn(25.5);
    while (s.h.frame() < aEnds - 1) {
        s.h.step();
        // Fatal checks inside the loop stop at the first wrong frame instead of reporting the same
        // failure for the thousands that follow.
        ASSERT_FALSE(running(m, TruckC)) << "frame " << s.h.frame();
        ASSERT_FALSE(running(m, TruckD)) << "frame " << s.h.frame();
        ASSERT_TRUE(running(m, TruckA)) << "frame " << s.h.frame();
        ASSERT_EQ(running(m, TruckB), s.h.frame() < bEnds) << "frame " << s.h.frame();
    }
    expectTruck(m, TruckC, kStarts[TruckC]);
    expectTruck(m, TruckD, kStarts[TruckD]);
    // Truck B is back at its starting point but hidden now, so its kStarts row, which is visible,
    // would not match.
    expectTruck(m, TruckB, {{95, -30}, false, 1, 0});

    // A's last step: the next route comes in the same frame (here route 1).
    eng::Random::shared().script({1});
    s.h.step();
    EXPECT_EQ(s.h.frame(), aEnds);
    expectTruck(m, TruckA, {{268, 127}, false, 1, 0});
    EXPECT_FALSE(running(m, TruckA));
    EXPECT_TRUE(running(m, TruckC));
}

// --- leaves ---------------------------------------------------------------------------

TEST_F(MapAmbienceTest, LeavesSitStoppedAtTheOriginUntilTheirFirstDraw) {
    // The interval is 3.2 s for draw 0 and 4.2 s for draw 1, which gives frames 192 and 252. It
    // stays the same after the first fall, so the second draw comes at twice that frame.
    struct Case {
        uint32_t intervalDraw;
        uint64_t first, second;
    };
    for (const Case& c : {Case{0, 192, 384}, Case{1, 252, 504}}) {
        SCOPED_TRACE("leaf interval draw " + std::to_string(c.intervalDraw));
        MapStage s(draws({0, 0, 0, c.intervalDraw, 0}));
        level_screen* m = s.map;
        ASSERT_NE(m->leaves, nullptr);
        EXPECT_EQ(m->leaves->sourceFile(), level_map::kLeafFile);
        EXPECT_EQ(m->leaves->getZOrder(), 3);
        s.stepTo(c.first - 1);
        EXPECT_EQ(m->leaves->getPosition(), Vec2(0, 0));
        EXPECT_FALSE(m->leaves->isActive());
        EXPECT_EQ(m->leaves->particleCount(), 0u);

        // Set just one frame ahead, since squashes draw every 60 frames and would take a value
        // scripted earlier. The leaf frames 192, 384, 252 and 504 are not multiples of 60, so the
        // value goes to the leaves. Draw 3 picks the spot (523, 759).
        eng::Random::shared().script({3});
        s.h.step();
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u);
        EXPECT_EQ(m->leaves->getPosition(), Vec2(523, 759));
        EXPECT_TRUE(m->leaves->isActive());

        // Draw 9: restarted where they last fell.
        s.stepTo(c.second - 1);
        EXPECT_FALSE(m->leaves->isActive()) << "one fall is over";
        eng::Random::shared().script({9});
        s.h.step();
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u);
        EXPECT_EQ(m->leaves->getPosition(), Vec2(523, 759));
        EXPECT_TRUE(m->leaves->isActive());
    }
}

TEST_F(MapAmbienceTest, EachLeafDrawHasItsSpot) {
    // The index is the draw modulo 10. Nine spots cover 0 to 8; the remaining value, 9, moves
    // nothing and is tested above.
    const Vec2 spots[] = {{373, 108}, {974, 370}, {796, 663}, {523, 759}, {649, 763},
                          {196, 583}, {261, 404}, {33, 154},  {224, 413}};
    MapStage s(draws({0, 0, 0, 0, 0}));
    for (uint32_t d = 0; d < 9; ++d) {
        // Leaf draws come every 192 frames, so draw d falls in frame 192 * (d + 1). For d = 4 that
        // is 960, also a multiple of 60, where a squash draws too.
        s.stepTo(192 * (d + 1) - 1);
        // Twice: a squash may draw in the same frame.
        const uint32_t v = d + 10 * (d % 2);  // modulo 10
        eng::Random::shared().script({v, v});
        s.h.step();
        EXPECT_EQ(s.map->leaves->getPosition(), spots[d]) << "draw " << d;
    }
}

// --- squash -----------------------------------------------------------------------------

TEST_F(MapAmbienceTest, EachSquashDrawSquashesItsPictureTwice) {
    // In draw order, so the index is the draw modulo 11. Names are compared instead of pointers,
    // which ties each entry of kSquashItems to the picture it must mean.
    const char* const targets[level_map::kSquashCount] = {
        "level_screen_Phase1_Dressup.png",
        "level_screen_Phase11_Jungle.png",
        "level_screen_Phase2_Water_Filling_View.png",
        "level_screen_garage_wash.png",
        "level_screen_Phase3_Petrol_Filling_View.png",
        "level_screen_Phase4_Paint_View.png",
        "level_screen_Phase7_Training_View.png",
        "level_screen_Phase8_Truck.png",
        "level_screen_phase9_building.png",
        "level_screen_Phase12_Cat_And_Kite_Saving.png",
        "Wood (2).png",
    };
    MapStage s(draws({0, 0, 0, 0, 0}));  // a squash every second
    level_screen* m = s.map;
    eng::Sprite* previous = nullptr;
    for (int d = 0; d < level_map::kSquashCount; ++d) {
        SCOPED_TRACE(targets[d]);
        // With a squash every 60 frames, draw d falls in frame 60 * (d + 1), from 60 to 660. The
        // leaf draws in that span, at 192, 384 and 576, never share such a frame, so a single
        // scripted value is enough.
        const uint64_t at = 60 * static_cast<uint64_t>(d + 1);
        s.stepTo(at - 1);
        // This is 59 frames after the previous squash began. Its two rounds of 30 frames end in
        // frame 60, so it must still be running here and be finished one step later, when the next
        // one starts.
        if (previous) {
            EXPECT_EQ(previous->numberOfRunningActions(), 1u) << "two rounds of 0.5 s";
        }
        // Draws 1 and 2 are sent as 12 and 24, which checks the modulo as well as the table.
        eng::Random::shared().script({static_cast<uint32_t>(d + 11 * (d % 3))});  // modulo 11
        s.h.step();
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u);
        if (previous) {
            // The picture must return to exactly full size, or repeated squashes would slowly
            // shrink it.
            EXPECT_EQ(previous->numberOfRunningActions(), 0u);
            EXPECT_FLOAT_EQ(previous->getScaleX(), 1);
            EXPECT_FLOAT_EQ(previous->getScaleY(), 1);
        }
        eng::Sprite* target = m->mainPicture(level_map::kSquashItems[d]);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->getTexture()->name(), targets[d]);
        // A round has five steps of 6 frames: x narrows at 6, y at 12, x at 18, y at 24, and full
        // size returns at 30. The reading at 36 is the first squeeze of the second round.
        const struct {
            uint64_t after;
            float x, y;
        } steps[] = {{6, 0.95f, 1}, {12, 1, 0.95f}, {18, 0.95f, 1}, {24, 1, 0.95f}, {30, 1, 1}, {36, 0.95f, 1}};
        for (const auto& step : steps) {
            s.stepTo(at + step.after);
            EXPECT_NEAR(target->getScaleX(), step.x, 1e-4) << step.after;
            EXPECT_NEAR(target->getScaleY(), step.y, 1e-4) << step.after;
        }
        // The target is squeezed to 0.95 at this moment, so a squash that also reached another
        // picture would show up here.
        for (int other = 0; other < level_map::kSquashCount; ++other) {
            if (other == d) continue;
            EXPECT_FLOAT_EQ(m->mainPicture(level_map::kSquashItems[other])->getScaleX(), 1) << targets[other];
        }
        previous = target;
    }
}

// The map draws its squash interval once while it is built; later squashes repeat it. Draw 0 means
// 60 frames, draw 1 means 120.
TEST_F(MapAmbienceTest, TheSquashIntervalIsDrawnOncePerVisit) {
    struct Case {
        uint32_t draw;
        std::vector<uint64_t>
            squashes;  // frames with a squash draw in the first 6 s (the route draws in 1, the leaves in 252)
    };
    for (const Case& c : {Case{0, {60, 120, 180, 240, 300, 360}}, Case{1, {120, 240, 360}}}) {
        SCOPED_TRACE("interval draw " + std::to_string(c.draw));
        MapStage s(draws({0, 0, c.draw, 1, 0}));  // leaves every 4.2 s
        std::vector<uint64_t> seen;
        while (s.h.frame() < 360) {
            // Setting the script afresh before each step replaces what is left of it, so nothing
            // left after the step means that something drew in this very frame. Frames 1 and 252
            // are left out because the route and the leaves draw there.
            eng::Random::shared().script({1000});  // 1000 % 11 = 10: the wood
            s.h.step();
            const uint64_t f = s.h.frame();
            if (eng::Random::shared().scriptedLeft() == 0 && f != 1 && f != 252) seen.push_back(f);
        }
        EXPECT_EQ(seen, c.squashes);
    }
}

TEST_F(MapAmbienceTest, ASquashOnAPulsingPictureRunsBesideThePulse) {
    MapStage s(draws({0, 0, 0, 0, 0}));
    level_screen* m = s.map;
    s.stepTo(40);
    s.tapAt({198, 97});  // the dress-up place pulses from frame 41
    s.stepTo(59);
    // Draw 0 picks the dress-up picture, the same one the tap has set pulsing. It is set at frame
    // 59 so that the squash of frame 60 takes it.
    eng::Random::shared().script({0});
    s.h.step();
    s.h.step();
    // Two actions mean that the squash neither replaced the pulse nor was refused because of it.
    // One would mean that either of them was lost.
    EXPECT_EQ(m->mainPicture(1)->numberOfRunningActions(), 2u);
}

// --- trees, machine and saw ----------------------------------------------------------------

TEST_F(MapAmbienceTest, TreesSwayOrBreatheWithTheirOwnPauses) {
    // Trees with sways set turn around their foot, the others breathe by scaling. The pause is in
    // seconds and lies between one round and the next.
    struct Tree {
        Vec2 position;
        int z;
        bool sways;
        double pause;
    };
    const Tree trees[level_screen::kTreeCount] = {
        {{392, 13}, 2, true, 0.1},   {{534, 680}, 2, true, 0.2},  {{798, 590}, 2, true, 0.3},
        {{216, 476}, 200, false, 2}, {{641, 683}, 2, false, 2.3}, {{828, 702}, 2, false, 2.2},
        {{980, 278}, 2, true, 0.7},  {{4, 530}, 2, true, 0.8},    {{36, 63}, 2, true, 0.9},
    };
    {
        // The braces end this stage before the per-tree stages below are built, so two maps never
        // use the shared random source at once.
        MapStage s(uniformDraws(0));
        level_screen* m = s.map;
        for (int i = 0; i < level_screen::kTreeCount; ++i) {
            EXPECT_EQ(m->trees[i]->getPosition(), trees[i].position) << i;
            // Anchored at the middle of the bottom edge, so swaying and breathing leave the foot
            // of the tree in place.
            EXPECT_EQ(m->trees[i]->getAnchorPoint(), Vec2(0.5f, 0)) << i;
            EXPECT_EQ(m->trees[i]->getZOrder(), trees[i].z) << i;
        }
        // Half a second in, a first sway has turned half a degree on its way to -3, while a breath
        // is already at its lowest.
        s.stepTo(30);
        for (int i = 0; i < level_screen::kTreeCount; ++i) {
            SCOPED_TRACE("tree " + std::to_string(i + 1));
            if (trees[i].sways) {
                EXPECT_NEAR(m->trees[i]->getRotation(), -0.5f, 1e-3);
                EXPECT_FLOAT_EQ(m->trees[i]->getScaleX(), 1);
            } else {
                EXPECT_NEAR(m->trees[i]->getScaleX(), 0.98f, 1e-4);
                EXPECT_FLOAT_EQ(m->trees[i]->getRotation(), 0);
            }
        }
    }
    // The second round starts after the tree's own pause: the lowest point of
    // the next breath, the leftmost point of the next sway.
    for (int i = 0; i < level_screen::kTreeCount; ++i) {
        SCOPED_TRACE("tree " + std::to_string(i + 1));
        // A sway round takes 6 s with its leftmost point at 3 s, a breath 1 s with its lowest at
        // 0.5 s. Tree 1 is therefore read at 6 + 0.1 + 3 = 9.1 s, frame 546, and tree 4 at 1 + 2 +
        // 0.5 = 3.5 s, frame 210.
        const double lowest = trees[i].sways ? 6 + trees[i].pause + 3 : 1 + trees[i].pause + 0.5;
        // A new stage for each tree, because the reading frames do not rise with the index and
        // stepTo cannot go back from 546 to 210.
        MapStage again(uniformDraws(0));
        again.stepTo(framesIn(lowest));
        if (trees[i].sways) {
            EXPECT_NEAR(again.map->trees[i]->getRotation(), -3, 0.05f);
        } else {
            EXPECT_NEAR(again.map->trees[i]->getScaleX(), 0.98f, 1e-3);
        }
        // A second reading proves that the first was a turning point. The sway comes back at 2
        // degrees a second, so 30 frames later it stands at -2. A pause wrong by 0.1 s would shift
        // that by 0.2 degrees, well outside the tolerance.
        again.stepTo(framesIn(lowest) + 30);
        if (trees[i].sways) {
            EXPECT_NEAR(again.map->trees[i]->getRotation(), -2, 0.05f);
        } else {
            EXPECT_NEAR(again.map->trees[i]->getScaleX(), 1, 1e-3);
        }
    }
}

TEST_F(MapAmbienceTest, MachineAndSawShakeAfterTheirDrawnWaits) {
    struct Case {
        uint32_t machineDraw, sawDraw;
        int machineWait, sawWait;
    };
    // Saw draws 1 and 3 both give a wait of 2 s, so the saw's value wraps while the machine's
    // draws 0 to 2 give three different waits.
    const Case cases[] = {{0, 0, 4, 1}, {1, 1, 5, 2}, {2, 3, 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("machine waits " + std::to_string(c.machineWait) + " s, saw " + std::to_string(c.sawWait) + " s");
        MapStage s(draws({c.machineDraw, c.sawDraw, 0, 0, 0}));
        level_screen* m = s.map;
        const Vec2 machineAt{64, 542}, sawAt{570, 75};
        // The saw shakes once for 0.1 s, the machine three times, each then waits again.
        const uint64_t machineShake = framesIn(c.machineWait), sawShake = framesIn(c.sawWait);
        for (uint64_t round = 0; round < 2; ++round) {
            SCOPED_TRACE("saw round " + std::to_string(round));
            // A full cycle is the wait plus 6 frames of shaking. With a 1 s wait the shakes start
            // in frames 60 and 126.
            const uint64_t start = round * (sawShake + 6) + sawShake;
            s.stepTo(start);
            EXPECT_NEAR(m->saw->getPositionY(), sawAt.y, 1e-3);
            s.stepTo(start + 2);
            EXPECT_GT(m->saw->getPositionY(), sawAt.y + 1);
            s.stepTo(start + 6);
            EXPECT_NEAR(m->saw->getPositionY(), sawAt.y, 1e-3);
            EXPECT_NEAR(m->saw->getPositionX(), sawAt.x, 1e-3);
        }
        for (uint64_t round = 0; round < 2; ++round) {
            SCOPED_TRACE("machine round " + std::to_string(round));
            // Three shakes of 6 frames make the cycle the wait plus 18. With a 4 s wait the shakes
            // start in frames 240 and 498.
            const uint64_t start = round * (machineShake + 18) + machineShake;
            // The saw rounds have already moved the clock, to 252 at the latest. If that were past
            // the machine's start, stepTo would do nothing and the readings would be taken at the
            // wrong frame.
            ASSERT_LT(s.h.frame(), start);
            s.stepTo(start);
            EXPECT_NEAR(m->machine->getPositionY(), machineAt.y, 1e-3);
            s.stepTo(start + 2);
            // The distance is taken without its sign, so the machine may jump either way; the saw
            // is expected to go up.
            EXPECT_GT(std::abs(m->machine->getPositionY() - machineAt.y), 1);
            // Frames 12 to 18 hold the third shake, so 14 is two frames into it. A machine that
            // shook fewer times would be back at rest here.
            s.stepTo(start + 14);
            EXPECT_GT(std::abs(m->machine->getPositionY() - machineAt.y), 1) << "the third shake";
            s.stepTo(start + 18);
            EXPECT_NEAR(m->machine->getPositionY(), machineAt.y, 1e-3);
            EXPECT_NEAR(m->machine->getPositionX(), machineAt.x, 1e-3);
        }
    }
}

}  // namespace
}  // namespace map_test
