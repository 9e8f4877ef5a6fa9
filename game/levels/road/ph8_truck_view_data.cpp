/*
 * Holds the places, pictures and animation names from which the scene is built and its targets are
 * set. Many rows carry pointers to members of ph8_truckView, so a builder can loop over a table,
 * create each sprite and store it in the right member. Row order matters, since it decides what is
 * drawn on top at equal z and also serves as an index. Positions of parts are in the space of
 * their parent, the others in that of the layer.
 */
#include "game/levels/road/ph8_truck_view_data.h"

#include <iterator>

namespace haul {

using V = ph8_truckView;

// The centres are 1024 apart. After the scroll of 2048 the right backdrop stands where the left
// one began: 2560 - 2048 = 512.
const Vec2 kBackdropLeftAt{512, 384}, kBackdropMiddleAt{1536, 384}, kBackdropRightAt{2560, 384};

// The first pointer names the parent, the second the member that receives the sprite. The wind
// rows come after the towers so that they are drawn over them.
const DecorRow kDecor[] = {
    {&V::backdrop_left, {&V::tree_left, "8_Tree.png", {511, 701}, 1}},
    {&V::backdrop_middle, {&V::tree_middle, "8_Tree.png", {511, 701}, 1}},
    {&V::backdrop_left, {&V::tower_left, "8_Tower.png", {256, 654}}},
    {&V::backdrop_right, {&V::tower_right, "8_Tower.png", {256, 654}}},
    {&V::backdrop_left, {&V::wind_left, "8_wind.png", {255, 709}}},
    {&V::backdrop_right, {&V::wind_right, "8_wind.png", {255, 709}}},
    {&V::backdrop_right, {&V::garage, "8_Garage.png", {624, 609}, 1}},
};
// Counted from the table, so a new row is built without changing a number elsewhere.
const size_t kDecorCount = std::size(kDecor);

// Beyond the left edge, and at the same height as the end of the first drive, so the truck comes
// in level.
const Vec2 kCraneTruckStart{-300, 680};

// In drawing order: later rows over earlier ones at equal z.
const PartRow kCraneTruckParts[] = {
    {&V::crane_truck_shadow, "9_Shadow.png", {300, 10}, -1, {0.5f, 0.5f}, 0, 0.8f},
    {&V::crane_bhopu, "8_Bhopu.png", {414, 301}},
    {&V::bell_fixed, "8_Bell2.png", {329, 207}},
    {&V::bell_swinging, "8_Bell1.png", {331, 247}, 0, {0.5f, 1}},
    {&V::crane_tyre_rear, "8_Tyre.png", {159, 24}},
    {&V::crane_tyre_front, "8_Tyre.png", {525, 24}},
    {&V::crane_pipe_small, "8_PipeSmall2.png", {-24, 230}},
    {&V::crane_pipe, "8_Pipe1.png", {10, 168}},
    {&V::crane_part3, "8_CranePart3.png", {-80, 385}, 0, {1, 0.5f}, -10},
    {&V::crane_part4, "8_CranePart4.png", {-120, 422}, 0, {1, 0.5f}, -48},
    {&V::crane_part2, "8_CranePart2.png", {-10, 300}, 0, {0.5f, 0.25f}, -45},
    {&V::crane_part1, "8_CranePart1.png", {-8, 110}},
    {&V::crane_hook, "8_AAnkdo.png", {-177, 355}, 0, {0.4f, 0.75f}},
};
const size_t kCraneTruckPartCount = std::size(kCraneTruckParts);

const Vec2 kBrokenTruckAt{350, 485};

// The far tyres have z -1 and lie behind the truck body. kSmokeAfterPart counts these rows, so
// adding or moving one before the smoke shifts where it is drawn.
const PartRow kBrokenTruckParts[] = {
    {&V::front_lock, "8_Front_Lock2.png", {671, 69}},
    {&V::broken_truck_shadow, "8_Sedow.png", {342, 117}},
    {&V::far_tyre_rear, "8_Tyre_Puncher_Animation_4.png", {135, 60}, -1},
    {&V::far_tyre_front, "8_Tyre_Puncher_Animation_4.png", {511, 51}, -1},
    {&V::near_tyre_left, "8_Tyre_Puncher_Animation_1.png", {82, 5}},
    {&V::near_tyre_right, "8_Tyre_Puncher_Animation_1.png", {476, 2}},
    // (the smoke comes here)
    {&V::front_part, "8_Front_Part2.png", {346, 177}},
};
const size_t kBrokenTruckPartCount = std::size(kBrokenTruckParts);
const Vec2 kSmokeAt{55, 218};
// Three slots below and two above, each upper one over the gap between two lower ones: 380 lies
// midway between 320 and 440. The places are relative to the broken truck.
const Vec2 kPipeSlotAt[ph8_truckView::kPipeCount] = {{320, 167}, {440, 167}, {561, 167}, {380, 271}, {501, 271}};
const Vec2 kTieRopeAt{638, 117};
const Vec2 kTieRopeAnchor{0.65f, 0.45f};

// Start and landing share x 450, so the pump falls straight down.
const Vec2 kPumpStart{450, 1500}, kPumpLanding{450, 510}, kPumpWaiting{450, 500}, kPumpAtRightTyre{530, 281},
    kPumpAtLeftTyre{136, 281}, kPumpGone{-450, 500};
const Vec2 kPumpHandleAt{70, 120}, kPumpHandleAnchor{0, 0.5f}, kPumpBackAt{65, 47};
// In layer space, unlike the slots, so the two sets cannot be compared without conversion.
const Vec2 kGroundPipeAt[ph8_truckView::kPipeCount] = {{596, 111}, {387, 176}, {333, 152}, {388, 109}, {131, 124}};

const Vec2 kHintHandAtPump{554, 488};
const Vec2 kRightTyreDrop{540, 240}, kRightTyreStroke{570, 405}, kLeftTyreDrop{110, 240}, kLeftTyreStroke{177, 401},
    kPipeDropZone{448, 502}, kCraneTarget1{886, 565}, kCraneTarget2{787, 631}, kHookTarget{662, 376};

// The anchor's y of 1 pins the rope's top, so it stretches downwards.
const Vec2 kTowRopeAt{709, 556}, kTowRopeAnchor{0.5f, 1}, kTowHookAt{709, 560}, kTowHookAnchor{0.4f, 0.75f},
    kTowHookBack{713, 560}, kTowHookParked{713, 553};

// One row per view, with %d standing for the chosen character. Only the side view is visible at
// first; walkUp later swaps it for the front view.
const FireFighterRow kFireFighters[3] = {
    {&V::side_fireman,
     &V::side_shadow,
     "Character_%d_Side.json",
     "Character_%d_Side.atlas",
     "Walk_step_2_eb",
     "Walk_step_2_eb",
     0.7f,
     {1400, 384},
     true,
     {"cap", "het", nullptr}},
    {&V::front_fireman,
     &V::front_shadow,
     "Character_%d_Front.json",
     "Character_%d_Front.atlas",
     "walk",
     "Walk_2",
     0.3f,
     {512, 384},
     false,
     {"Cap", "hetL", "hetR"}},
    {&V::back_fireman,
     &V::back_shadow,
     "Character_%d_Back.json",
     "Character_%d_Back.atlas",
     "walk",
     "walk",
     1,
     {700, 384},
     false,
     {"Cap3", "55", "66"}},
};
const Vec2 kFireFighterShadowAt{0, 10};

// One row per character, used with index fireman() - 1. The looks must stay four, as the random
// pick gives 0 to 3. Spelling and capitals differ between rows and the names are passed on
// unchanged, so do not make them uniform.
const MoodRow kMoods[4] = {
    {"idle", {"down_idle_happy", "left_idle_happy", "right_idle_happy", "up_idle_happy"}, "clapping_2"},
    {"Idle", {"Idle_Down", "Idle_Left", "Idle_Right", "Idle_up"}, "Claping_2"},
    {"Idle", {"Down", "Left", "Right", "Up"}, "Clapping_2"},
    {"idle", {"Down", "left", "right", "up"}, "Claping_2"},
};

// The space before .mp3 is part of each name.
const char* const kPraiseClips[8] = {
    "BRAVO .mp3",    "GOOD JOB .mp3",  "LOVELY .mp3",     "THAT'S PERFECT .mp3",
    "TOO GOOD .mp3", "WELL DONE .mp3", "VERY QUICK .mp3", "WOW .mp3",
};

}  // namespace haul
