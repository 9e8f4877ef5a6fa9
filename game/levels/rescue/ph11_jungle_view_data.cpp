/*
 * Fills the jungle level's fixed tables of trees, clouds, birds, people and fires; there is no
 * logic here. Rows are addressed by index, so inserting or reordering one changes which tree group
 * or fire an index means. The header include is needed for linking as well as for the types: a
 * const object at namespace scope has internal linkage unless an earlier extern declaration says
 * otherwise.
 */
#include "game/levels/rescue/ph11_jungle_view_data.h"

namespace jungle {

const std::array<TreeRow, 8> kTreeRows = {{
    {"11_Tree4.png", 10, 20, 1, 0.7f, 2},
    {"11_Tree4.png", 50, 100, 2, 1, -2},
    {"11_Tree4.png", 384, 20, 1.3f, 0.7f, 2},
    {"11_Tree_Down.png", 100, 0, 1, 0.7f, -5},
    {"11_Tree4.png", 800, 10, 1.2f, 1, -1},
    {"11_Tree4.png", 870, 50, 1.3f, 1, -2},
    {"11_Tree4.png", 950, 20, 1, 1, 2},
    {"11_Tree_Down.png", 600, 0, 1, 0.7f, 5},
}};

// Each picture has four rows starting 1024 units apart. Both targets of a row share one height, so
// the second leg is level: row 0 goes to x 3500 in 125 seconds, then to -1000 in 140.
const std::array<Cloud, 12> kClouds = {{
    {"11_Clouds1.png", {0, 384}, 125, {3500, 384}, 140, {-1000, 384}},
    {"11_Clouds1.png", {1024, 384}, 130, {3500, 450}, 135, {-1000, 450}},
    {"11_Clouds1.png", {2048, 384}, 130, {-1000, 500}, 130, {3500, 500}},
    {"11_Clouds1.png", {3072, 384}, 125, {-1000, 550}, 140, {3500, 550}},
    {"11_Clouds2.png", {874, 650}, 130, {3500, 384}, 125, {-1000, 384}},
    {"11_Clouds2.png", {1898, 650}, 125, {3500, 450}, 130, {-1000, 450}},
    {"11_Clouds2.png", {2922, 650}, 140, {-1000, 500}, 145, {3500, 500}},
    {"11_Clouds2.png", {3946, 650}, 140, {-1000, 550}, 135, {3500, 550}},
    {"11_Clouds3.png", {1348, 500}, 150, {3500, 384}, 120, {-1000, 384}},
    {"11_Clouds3.png", {2372, 500}, 140, {3500, 450}, 130, {-1000, 450}},
    {"11_Clouds3.png", {3396, 500}, 125, {-1000, 500}, 135, {3500, 500}},
    {"11_Clouds3.png", {4420, 500}, 130, {-1000, 550}, 145, {3500, 550}},
}};

// In each row farX is start.x plus 4200, so equal leg times give equal speeds and the flock keeps
// its shape.
const std::array<Bird, 6> kBirds = {{
    {{-200, 680}, 4000, 0.05f},
    {{-150, 630}, 4050, 0.055f},
    {{-100, 580}, 4100, 0.045f},
    {{-250, 655}, 3950, 0.056f},
    {{-200, 605}, 4000, 0.058f},
    {{-150, 555}, 4050, 0.053f},
}};

// Animation names differ in spelling and case between rows, such as Sad_Down and Down_Sad, and
// must match the person's own skeleton.
const std::array<Person, kPeople> kPersons = {{
    {0.35f,
     "idle_eb",
     {"idle_Left", "idle_Right", "idle_down", "idle_up", "Sad_idle_down", "Sad_idle_up", "sad_idle_Left"},
     "Sad_idle_eb",
     0.3f,
     0.18f,
     "climb",
     "climb_idle"},
    {0.65f,
     "help_3",
     {"help_(jungle)1", "help_(jungle)2", "help_(jungle)3", "sad_down", "sad_left", "sad_right", "sad_up"},
     "sad_idle",
     0.3f,
     0.18f,
     "climb",
     "climb_idle"},
    {0.35f,
     "Jungle_Help",
     {"Help_Step_1", "Help_Step_2", "Help_Step_3", "Sad_Down", "Sad_Left", "Sad_Right", "Sad_Up"},
     "Sad_Idle",
     0.7f,
     0.48f,
     "step_1",
     "idle_up"},
    {0.65f,
     "Help_step_2",
     {"Help_step_1", "Help_step_2", "Help_step_3", "Down_Sad", "left_Sad", "right_Sad", "up_Sad"},
     "idle_Sad",
     0.7f,
     0.48f,
     "step_1",
     "idle_up"},
}};

// The rows marked true must stay the ones listed in kGroundFires: 0, 2, 4, 7 and 9.
const std::array<Fire, kFires> kFireTable = {{
    {{300, 10}, 1, true},
    {{650, 170}, 0.75f, false},
    {{1024, 10}, 1, true},
    {{1341, 100}, 0.65f, false},
    {{1986, 10}, 1.1f, true},
    {{2308, 100}, 1, false},
    {{2733, 160}, 0.7f, false},
    {{3010, 10}, 1, true},
    {{3392, 135}, 0.8f, false},
    {{3757, 10}, 1.1f, true},
}};

}  // namespace jungle
