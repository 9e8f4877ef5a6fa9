/*
 * Holds the tables that let a touch pick one of the water level's twelve steps and say what that
 * step does. A touch is matched in kStepTests by place and by sprite opacities used as markers;
 * swipe and drag steps also have a row of their own, which swipeFor and dragFor find by DragStep
 * rather than by step number. Steps 4, 5, 7 and 9 have no such row. The remaining tables place the
 * yard scenery and time the truck's arrival and the butterflies' flights.
 */
#include "game/levels/station/ph2_waterfilling_data.h"

namespace water {

namespace {
const OpacityMark kNoMark{};
}  // namespace

// In the order they are tried: the swipes' zones overlap the valves, so the
// zone tests come first, and the markers let only one step hold at a time.
const std::vector<StepTest> kStepTests = {
    {1, Zone::Upper, Part::None, {{Part::OldValve, 255}, {Part::YardSource, 254}}},
    {3, Zone::Lower, Part::None, {{Part::NewValve, 254}, kNoMark}},
    {2, Zone::None, Part::NewValve, {{Part::NewValve, 255}, kNoMark}},
    {6, Zone::None, Part::Hose, {{Part::Hose, 254}, kNoMark}},
    {5, Zone::None, Part::TankCap, {{Part::TankCap, 254}, kNoMark}},
    {4, Zone::None, Part::TankDoor, {{Part::TankDoor, 254}, kNoMark}},
    {7, Zone::None, Part::HoseEnd, {{Part::Hose, 253}, kNoMark}},
    {8, Zone::None, Part::TankCap, {{Part::TankCap, 251}, kNoMark}},
    {9, Zone::None, Part::TankDoor, {{Part::TankDoor, 251}, kNoMark}},
    {10, Zone::Upper, Part::None, {{Part::TankDoor, 250}, kNoMark}},
    {11, Zone::None, Part::OldValve, {{Part::OldValve, 250}, kNoMark}},
    {12, Zone::Lower, Part::None, {{Part::WaterMeter, 254}, kNoMark}},
};

// Steps 3 and 10 shift the new valve by the same 21.7 in opposite directions, so a changed notch
// distance belongs in both rows. The two zones share the strip from y 510 to 525, where a touch
// lies in both.
const std::vector<SwipeStep> kSwipeSteps = {
    // step, DragStep, from, to, finger, moved, spill too, each notch, voice notch, voice, done notch, hint
    {1, 1, Zone::Upper, Zone::Lower, 20, Part::OldValve, false, {20, 0}, 3, "DO IT PROPERLY .mp3", 5, Hint::Down},
    {3, 11, Zone::Lower, Zone::Upper, 15, Part::NewValve, true, {-21.7f, 0}, 1, "FOX IT PROPERLY .mp3", 3, Hint::Up},
    {10, 60, Zone::Upper, Zone::Lower, 15, Part::NewValve, true, {21.7f, 0}, 2, "DO IT PROPERLY .mp3", 4, Hint::Down},
    {12, 71, Zone::Lower, Zone::Upper, 15, Part::OldValve, false, {-18, 0}, 3, "FOX IT PROPERLY .mp3", 5, Hint::Up},
};

// Step 6 is picked up on the Hose sprite but drags HoseEnd, and it alone tests a square at the
// finger. The 0 in the other rows selects the held sprite's box, so their targets can be as small
// as 5 by 5.
const std::vector<DragRow> kDragRows = {
    // step, DragStep, held, held above, finger test, target
    {2, 10, Part::NewValve, 70, 0, {255, 516, 5, 5}},
    {6, 20, Part::HoseEnd, 70, 50, {555, 286, 50, 50}},
    {8, 50, Part::TankCap, 70, 0, {844, 318, 10, 10}},
    {11, 70, Part::OldValve, 80, 0, {267, 514, 5, 5}},
};

// Returns a pointer into the table, or null when the DragStep belongs to no swipe: 11 gives step
// 3, while 10 gives null here and step 2 from dragFor. No DragStep stands in both tables.
const SwipeStep* swipeFor(int dragStep) {
    for (const SwipeStep& s : kSwipeSteps) {
        if (s.dragStep == dragStep) return &s;
    }
    return nullptr;
}

const DragRow* dragFor(int dragStep) {
    for (const DragRow& d : kDragRows) {
        if (d.dragStep == dragStep) return &d;
    }
    return nullptr;
}

const std::vector<Placed> kYardTrees = {
    {"PH2_tree-Cut1Screen1upper.png", {365, 514}},
    {"PH2_TreeCut2Screen1lower.png", {366, 440}},
    {"PH2_tree-Cut1Screen1upper.png", {348, 394}},
};

// The bell has to stay first, because kBellPart is index 0.
const std::vector<Placed> kTruckParts = {
    {"PH2_screen1_Bell_Part2.png", {677, 419}}, {"PH2_screen1_Truck-SHadow.png", {631, 124}},
    {"PH2_screen1_Truck-part.png", {539, 415}}, {"Alarm (1).png", {776, 500}},
    {"PH2_screen1_Bhupu.png", {805, 487}},
};

const std::vector<eng::Vec2> kTyres = {{912, 169}, {469, 169}};

const std::vector<CloudLine> kCloudLines = {{"WATER TANK", {62, 88}}, {"IS EMPTY", {65, 65}}};

// Waits and moves add up to 16 seconds here and in kArrivalTyres, which is also when the thought
// cloud starts to grow; change them together.
const std::vector<TruckLeg> kArrival = {{0, 200, 10}, {1, 0, 2}, {1, 128, 2}};
const std::vector<TyreTurn> kArrivalTyres = {{0, 360, 6}, {0, 180, 4}, {1, -180, 2}, {1, 90, 2}};

namespace {
constexpr float kLegSeconds = 3;
FlightLeg wait(float s) { return {Leg::Wait, s, {}, 0}; }
FlightLeg to(float x, float y, float s) { return {Leg::MoveTo, s, {x, y}, 0}; }
FlightLeg turn(float degrees, float s) { return {Leg::RotateTo, s, {}, degrees}; }
// Four points make 0.5 + 4 x 3 = 12.5 seconds. The butterfly's start is not added as a last leg.
std::vector<FlightLeg> yardLoop(std::initializer_list<eng::Vec2> points) {
    std::vector<FlightLeg> legs = {wait(0.5f)};
    for (eng::Vec2 p : points) legs.push_back(to(p.x, p.y, kLegSeconds));
    return legs;
}
}  // namespace

const std::vector<Butterfly> kYardButterflies = {
    {"orangeBlue1", "Fly", {328, 377}, yardLoop({{330, 351}, {334, 370}, {325, 332}, {326, 393}})},
    {"orange_Butterfly", "Fly", {366, 420}, yardLoop({{364, 403}, {349, 399}, {356, 413}, {362, 325}})},
    {"pinkBlueButterfly1png", "animation", {367, 355}, yardLoop({{356, 326}, {333, 309}, {361, 300}, {360, 302}})},
    {"pinkBlueButterfly1png1", "animation", {696, 205}, yardLoop({{728, 219}, {755, 229}, {691, 226}, {660, 213}})},
    {"orange_Butterfly", "Fly", {656, 198}, yardLoop({{628, 221}, {664, 191}, {606, 235}, {580, 222}})},
    {"orangeBlue1", "Fly", {581, 199}, yardLoop({{602, 219}, {672, 202}, {672, 233}, {603, 209}})},
};

// The last leg of each flight ends on its start point, so a repeat joins without a jump. Turns are
// to an absolute angle: the second turn to -50 changes nothing and only takes its half second.
const std::vector<Butterfly> kCloseUpButterflies = {
    {"orangeBlue1",
     "Fly",
     {494, 678},
     {wait(0.5f), turn(0, 0), to(520, 678, 7), turn(0, 0), to(500, 678, 7), turn(0, 0), to(580, 678, 8), turn(0, 0.5f),
      to(550, 678, 8), to(535, 725, 7), to(616, 732, 3), turn(0, 0), to(494, 678, 8)}},
    {"orange_Butterfly",
     "Fly",
     {573, 613},
     {wait(0.5f), to(610, 704, 5), turn(-50, 0.5f), to(533, 716, 3), turn(-50, 0.5f), wait(2), to(511, 628, 8),
      turn(0, 0), to(573, 613, 7)}},
    {"pinkBlueButterfly1png",
     "animation",
     {527, 616},
     {wait(0.5f), to(461, 670, 5), turn(50, 1), to(643, 694, 7), turn(50, 1), wait(4), to(602, 597, 8), turn(0, 0),
      to(527, 616, 7)}},
};

// Drawn at start in this order: x, y, then the turn.
const std::vector<Wanderer> kWanderers = {
    {"pinkBlueButterfly1png1", "animation", {411, 391}, {411, 391}, 147, 110, 311, 50},
    {"orange_Butterfly", "Fly", {534, 445}, {411, 391}, 41, 110, 0, 0},
    {"orangeBlue1", "Fly", {469, 410}, {469, 500}, 32, 51, 0, 0},
};

}  // namespace water
