/*
 * Holds the rows that dress and people the rescue scene, with no logic of its own. Readers index
 * them, so row order and table size are part of the agreement with the header. Including that
 * header is essential: its extern declarations give these const tables external linkage, and
 * without them other files would fail to link.
 */
#include "game/levels/rescue/ph9_building_view_data.h"

namespace building {

// A row is a start and two timed legs: the first cloud covers 1500 units across in 25 s, then 1700
// back in 40 s. A negative x scale mirrors the picture. A missing row still compiles but leaves a
// null picture at the end.
const std::array<FogCloud, kClouds> kFogClouds = {{
    {"fog.png", {0, 1384}, {1, 1}, 25, {1500, 1384}, 40, {-200, 1284}},
    {"fog.png", {1024, 1384}, {1, 1}, 30, {1500, 1350}, 35, {-200, 1350}},
    {"fog.png", {2048, 1384}, {1, 1}, 30, {-200, 1400}, 30, {1500, 1400}},
    {"fog.png", {3072, 1384}, {1, 1}, 25, {-200, 1450}, 40, {1500, 1450}},
    {"fog (2).png", {874, 1350}, {-0.4f, 0.4f}, 30, {1500, 1384}, 25, {-200, 1284}},
    {"fog (2).png", {1898, 1350}, {-0.4f, 0.4f}, 25, {1500, 1350}, 30, {-200, 1350}},
    {"fog (2).png", {2922, 1350}, {-0.4f, 0.4f}, 40, {-200, 1400}, 45, {1500, 1400}},
    {"fog (2).png", {3946, 1350}, {-0.4f, 0.4f}, 40, {-200, 1450}, 35, {1500, 1450}},
    {"fog.png", {1348, 1400}, {0.7f, 0.7f}, 50, {1500, 1384}, 20, {-200, 1284}},
    {"fog.png", {2372, 1400}, {0.7f, 0.7f}, 40, {1500, 1350}, 30, {-200, 1350}},
    {"fog.png", {3396, 1400}, {0.7f, 0.7f}, 25, {-200, 1400}, 35, {1500, 1400}},
    {"fog.png", {4420, 1400}, {0.7f, 0.7f}, 30, {-200, 1450}, 45, {1500, 1450}},
}};

const std::array<Scenery, 2> kFarBuildings = {{{"9_Bulding3.png", {2000, 850}}, {"9_Bulding4.png", {-100, 830}}}};
const std::array<Scenery, 2> kNearBuildings = {{{"9_Bulding1.png", {-330, 249}}, {"9_Bulding2.png", {2510, 373}}}};

// The sign of the turn goes with the direction: the first car drives left, x 3500 to -1000, at
// -360, the second right at 360.
const std::array<Car, 2> kCars = {{
    {"9_Car_Body1.png", {3500, 610}, {-1000, 610}, "9_Tyre1.png", {{{237, 20}, {64, 20}}}, -360},
    {"9_Car_Body2.png", {-1000, 120}, {3500, 120}, "9_Tyre2.png", {{{277, 20}, {58, 20}}}, 360},
}};

const std::array<Tree, 2> kTrees = {{{"9_Tree-left.png", {367, -50}, -5}, {"9_TreeRight.png", {1680, -50}, 5}}};

// Each help cloud sits 100 left of and 200 above its person (430, 122 gives 330, 322), so move
// both together. Animation names vary in case and word order between rows, so never assume one
// row's name in another. The first row repeats three picks: an even draw gives each of those 2 in
// 7.
const std::array<Person, kPeople> kPersons = {{
    {{430, 122},
     0.4f,
     "Sad_idle_eb",
     {330, 322},
     {"Sad_idle_Right", "Sad_idle_down", "Sad_idle_up", "sad_idle_Left", "Sad_idle_Right", "Sad_idle_up",
      "Sad_idle_down"},
     "jump",
     "Walk_eb",
     "BOY JUMP.mp3",
     0.4f},
    {{686, 770},
     0.7f,
     "sad_idle",
     {586, 970},
     {"help_1", "help_2", "help_3", "sad_down", "sad_left", "sad_right", "sad_up"},
     "jump_from_window",
     "Walk",
     "BOY JUMP.mp3",
     0.8f},
    {{1360, 446},
     0.4f,
     "Sad_Idle",
     {1260, 646},
     {"Help_Step_1", "Help_Step_2", "Help_Step_3", "Sad_Down", "Sad_Left", "Sad_Right", "Sad_Up"},
     "Jump_into_Window",
     "walk",
     "GIRL JUMP.mp3",
     0.45f},
    {{1620, 770},
     0.7f,
     "idle_Sad",
     {1520, 970},
     {"Help_step_1", "Help_step_2", "Help_step_3", "Down_Sad", "left_Sad", "right_Sad", "up_Sad"},
     "jump_into_window",
     "walk",
     "GIRL JUMP.mp3",
     0.8f},
}};

const std::array<eng::Vec2, kFires> kFirePoints = {
    {{430, 830}, {686, 506}, {686, 182}, {1025, 805}, {1025, 157}, {1360, 830}, {1360, 182}, {1620, 506}}};

const std::array<Fitting, 3> kTruckFittings = {
    {{"9_Shadow.png", {765, 10}}, {"9_Bhopu.png", {885, 410}}, {"9_Bell1.png", {751, 301}}}};

const std::array<const char*, 5> kAlarmFrames = {"9_Alarm1.png", "9_Alarm2.png", "9_Alarm3.png", "9_Alarm4.png",
                                                 "9_Alarm5.png"};

}  // namespace building
