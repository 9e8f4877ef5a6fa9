/*
 * Fills in the petrol level's tables: touch tests, scenery, truck parts, digit places and timed
 * sounds. Other code walks them through the extern declarations in the header, and for the touch
 * tests and truck parts the row order carries meaning as well as the values.
 */
#include "game/levels/station/ph3_petrol_filling_data.h"

namespace petrol {

// In the order they are tried; each reads the FuelStep as it is then.
const std::vector<FuelTest> kFuelTests = {
    {Test::DoorTap, kParked, true},  {Test::DoorCloseTap, kCapBack, false}, {Test::CapTap, kDoorOpen, false},
    {Test::PumpTap, kCapOff, false}, {Test::CapPickUp, kTankFull, false},
};

const std::vector<Placed> kTrees = {
    {"Ph3_tree_1.png", {355, 677}, 5},
    {"Ph3_tree_2.png", {32, 566}, 7},
    {"Ph3_tree_3.png", {1056, 567}, 7},
};

const std::vector<Placed> kHouses = {
    {"Ph3_house_1.png", {790, 648}, 5}, {"Ph3_house_2.png", {929, 568}, 6}, {"Ph3_house_3.png", {554, 648}, 5},
    {"Ph3_house_4.png", {211, 654}, 6}, {"Ph3_house_5.png", {56, 657}, 5},
};

// The header's kBellPart 2, kCapPart 6 and kDoorPart 7 are indexes into these rows, so a row put
// in or taken out earlier must change them too. With z 0 throughout, the order also stacks the
// door over the cap and the cap over the hole.
const std::vector<Placed> kTruckParts = {
    {"Ph3_Shadow.png", {58, 241}, 0},  {"Ph3_Truck.png", {152, 594}, 0},
    {"Ph3_Bell1.png", {2, 600}, 0},    {"Ph5_Alarm (1).png", {-100, 681}, 0},
    {"Ph3_Bhopu.png", {-130, 672}, 0}, {"Ph3_Petrol_Filling_Hole.png", {19, 415}, 0},
    {"Ph3_Cap.png", {22, 410}, 0},     {"Ph3_Petrol_Filling_Hole_Door.png", {18, 416}, 0},
};

const std::vector<eng::Vec2> kTyres = {{226, 328}, {-253, 328}};

const std::vector<Placed> kStreetParts = {
    {"Ph3_Pump.png", {210, 422}, 8},
    {"Ph3_Meter_Back.png", {198, 504}, 8},
    {"Ph3_Meter_Back.png", {197, 476}, 8},
};

// Runs hundreds first, the reverse of meter_count, which starts with units: place 0 here belongs
// to meter_count[2].
const std::vector<eng::Vec2> kUpperDigits = {{176, 507}, {195, 507}, {215, 507}};
const std::vector<eng::Vec2> kLowerDigits = {{174, 480}, {193, 480}, {214, 481}};

const std::vector<TimedSound> kVoices = {
    {1, "TIME TO FILL FUEL IN THE VAN.mp3", 3},
    {17, "OPEN THE FUEL TANK LID .mp3", 3},
};
const std::vector<TimedSound> kEngineSounds = {
    {0, "fire truck come & stop.mp3", 0.7f},
    {0.7f, "fire truck come & stop NEW.mp3", 22},
};

}  // namespace petrol
