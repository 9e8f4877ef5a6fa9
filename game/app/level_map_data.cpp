/*
 * Holds the tables that drive the map, with a few lookups over them. An item number from 1 to 12
 * ties together a place, its pictures, its pop-up choices and its squash entry, while tags tie
 * pop-up buttons to choices. Layouts, drives and routes point into static arrays and carry their
 * lengths, so nothing here is allocated or freed. Row order matters where code uses an index:
 * kPlaces is read at item minus one and kTrucks by Truck value.
 */
#include "game/app/level_map_data.h"

#include <iterator>

#include "engine/nodes/node.h"
#include "game/levels/garage/ph10_truck_repairing.h"
#include "game/levels/garage/ph3_wash_view.h"
#include "game/levels/rescue/ph11_jungle_view.h"
#include "game/levels/rescue/ph9_building_view.h"
#include "game/levels/road/ph5_wood_on_road.h"
#include "game/levels/road/ph6_rock_on_road.h"
#include "game/levels/road/ph8_truck_view.h"
#include "game/levels/station/ph1_dressup.h"
#include "game/levels/station/ph2_waterfilling.h"
#include "game/levels/station/ph3_petrol_filling.h"
#include "game/levels/station/ph4_paint_view.h"
#include "game/levels/training/ph7_fill_bucket.h"
#include "game/levels/training/ph7_house_save.h"
#include "game/levels/training/ph7_lost_and_found.h"

namespace level_map {

namespace {
// Marks the parts that are no choice; the tag matches no row of kPopupChoices, so button_touched
// ignores a press on a board.
constexpr int kNoTag = eng::Node::kInvalidTag;
}  // namespace

// --- places --------------------------------------------------------------------

const Place kPlaces[kItemCount] = {
    // item, opens, level, marker, hit sprite at, hit scale x, y, rotation
    {1, Opens::Level, &Ph1_dressup::scene, {191, 86}, {198, 97}, 2.1f, 2.2f, 0},
    {2, Opens::Level, &ph11_jungleView::scene, {853, 125}, {853, 145}, 3.6f, 2.4f, 0},
    {3, Opens::Level, &ph2_waterfilling::scene, {618, 516}, {634, 505}, 2.1f, 2.2f, 0},
    {4, Opens::GaragePopup, nullptr, {397, 625}, {409, 640}, 2.1f, 2.2f, 0},
    {5, Opens::Level, &Ph3_PetrolFilling::scene, {833, 408}, {828, 412}, 2.1f, 2.2f, 0},
    {6, Opens::Level, &ph4_paint_view::scene, {91, 314}, {92, 288}, 2.4f, 2.2f, 0},
    {7, Opens::TrainingPopup, nullptr, {393, 251}, {400, 234}, 2.4f, 2.4f, 0},
    {8, Opens::Level, &ph8_truckView::scene, {132, 721}, {157, 686}, 1.8f, 1.8f, 0},
    {9, Opens::Level, &ph9_buildingView::scene, {913, 613}, {909, 605}, 1.8f, 1.8f, 0},
    {10, Opens::KiteOrCat, nullptr, {280, 401}, {298, 391}, 2.5f, 2.0f, 0},
    {11, Opens::Level, &Ph6_RockOnRoad::scene, {41, 516}, {55, 524}, 0.8f, 1.5f, 0},
    {12, Opens::Level, &Ph5_WoodOnRoad::scene, {559, 75}, {561, 75}, 1.2f, 1.5f, -20},
};

// Items 9 to 12 have two pictures each, but every item has exactly one main row. Keep it so:
// tapPlace uses the result of mainPicture without a null check. The main flag is independent of
// pulsing; a tap on item 10 pulses both its pictures, while the burst plays at the first.
const PlacePicture kPictures[kPictureCount] = {
    // item, file, position, z, main, pulses, shake, child particle, at, z
    {1, "level_screen_Phase1_Dressup.png", {194, 107}, 2, true, true, ShakeLoop::None, nullptr, {}, 0},
    {2, "level_screen_Phase11_Jungle.png", {856, 144}, 2, true, true, ShakeLoop::None, nullptr, {}, 0},
    {3, "level_screen_Phase2_Water_Filling_View.png", {638, 495}, 2, true, true, ShakeLoop::None, nullptr, {}, 0},
    {4, "level_screen_garage_wash.png", {414, 637}, 200, true, true, ShakeLoop::None, nullptr, {}, 0},
    {5, "level_screen_Phase3_Petrol_Filling_View.png", {833, 413}, 2, true, true, ShakeLoop::None, nullptr, {}, 0},
    {6, "level_screen_Phase4_Paint_View.png", {100, 289}, 2, true, true, ShakeLoop::None, nullptr, {}, 0},
    {7, "level_screen_Phase7_Training_View.png", {392, 249}, 2, true, true, ShakeLoop::None, nullptr, {}, 0},
    {8, "level_screen_Phase8_Truck.png", {163, 678}, 2, true, true, ShakeLoop::None, nullptr, {}, 0},
    {9,
     "level_screen_phase9_building.png",
     {908, 603},
     2,
     true,
     true,
     ShakeLoop::None,
     "level_screen_fire11.plist",
     {64, 40},
     2},
    // Decor beside the building; it takes no part in taps.
    {9, "level_screen_phase9_building1.png", {525, 485}, 2, false, false, ShakeLoop::None, nullptr, {}, 0},
    {10, "level_screen_Phase12_Cat_And_Kite_Saving.png", {294, 382}, 2, true, true, ShakeLoop::None, nullptr, {}, 0},
    {10, "level_screen_Phase12_Cat_And_Kite_Saving1.png", {248, 422}, 2, false, true, ShakeLoop::None, nullptr, {}, 0},
    {11, "level_screen_machine.png", {64, 542}, 2, false, true, ShakeLoop::Machine, nullptr, {}, 0},
    {12, "Wood (2).png", {555, 70}, 2, true, true, ShakeLoop::None, nullptr, {}, 0},
    {12, "Saw.png", {570, 75}, 2, false, false, ShakeLoop::Saw, nullptr, {}, 0},
    {11, "level_screen_stone.png", {59, 482}, 2, true, true, ShakeLoop::None, nullptr, {}, 0},
};

const DecorNode kBackdrop = {"level_screen_bg.png", {512, 384}, 1};
// The high z-order puts the button above the pictures, whose highest value is 200.
const DecorNode kHomeButton = {"setting_back.png", {49, 719}, 1000};

// --- pop-ups ---------------------------------------------------------------------

namespace {

constexpr const char* kBlockerFile = "Transaprant_Image.png";
// The same point as the backdrop's centre, so the enlarged blocker spreads evenly over the map.
const eng::Vec2 kBlockerPlace = {512, 384};

// Parts are added in this order, and later menus get a touch first, so the blocker must stay the
// first row. Each button tag needs a matching row for item 4 in kPopupChoices.
const PopupPart kGarageParts[] = {
    {PartKind::Blocker, kBlockerFile, kBlockerPlace, kNoTag},
    {PartKind::Board, "level_screen_Back_pop_Up.png", {516, 490}, kNoTag},
    {PartKind::Button, "level_screen_Repairing.png", {624, 461}, 6000},
    {PartKind::Button, "level_screen_Washing.png", {405, 466}, 7000},
    {PartKind::Button, "setting_close.png", {744, 584}, 8000},
};

// Same rules as the garage parts, with the choices under item 7. The tags must also differ from
// the garage's, because isCloseTag and isLevelTag look at the tag alone.
const PopupPart kTrainingParts[] = {
    {PartKind::Blocker, kBlockerFile, kBlockerPlace, kNoTag},
    {PartKind::Board, "level_screen_Back.png", {509, 396}, kNoTag},
    {PartKind::Button, "level_screen_Lvl1.png", {380, 490}, 1000},
    {PartKind::Button, "level_screen_Lvl2.png", {646, 490}, 2000},
    {PartKind::Button, "level_screen_Lvl3.png", {503, 308}, 3000},
    {PartKind::Button, "setting_close.png", {798, 593}, 4000},
};

// buildPopup stores each part's item and menu at the part's index, so a layout must fit the limit.
// The training pop-up already has six parts; a seventh fails here until kMaxPopupParts is raised.
static_assert(std::size(kGarageParts) <= kMaxPopupParts && std::size(kTrainingParts) <= kMaxPopupParts);

}  // namespace

// The states 1 and 2 are written out in openPopup and keyBackClicked as well; change them
// together.
const PopupLayout kGaragePopup = {1, kGarageParts, std::size(kGarageParts)};
const PopupLayout kTrainingPopup = {2, kTrainingParts, std::size(kTrainingParts)};

// A null level marks a close button. Item 7 with tag 2000 opens ph7_House_Save, while item 7 with
// tag 4000 closes the training pop-up.
const PopupChoice kPopupChoices[] = {
    {7, 1000, &Ph7_Fill_Bucket::scene},
    {7, 2000, &ph7_House_Save::scene},
    {7, 3000, &ph7_lost_and_found::scene},
    {7, 4000, nullptr},
    {4, 6000, &Ph10_TruckRepairing::scene},
    {4, 7000, &ph3_wash_view::scene},
    {4, 8000, nullptr},
};
const size_t kPopupChoiceCount = std::size(kPopupChoices);

// Both keys must match: item 4 with tag 7000 finds the wash level, but item 7 with tag 7000 gives
// null and the caller does nothing. The pointer is into the static table and stays valid.
const PopupChoice* popupChoice(int item, int tag) {
    for (const PopupChoice& choice : kPopupChoices) {
        if (choice.item == item && choice.tag == tag) return &choice;
    }
    return nullptr;
}

// The first row with the tag decides, whatever its item, so a tag must not be a close button in
// one pop-up and a level button in the other. An unknown tag gives false here and in isLevelTag.
bool isCloseTag(int tag) {
    for (const PopupChoice& choice : kPopupChoices) {
        if (choice.tag == tag) return choice.level == nullptr;
    }
    return false;
}

bool isLevelTag(int tag) {
    for (const PopupChoice& choice : kPopupChoices) {
        if (choice.tag == tag) return choice.level != nullptr;
    }
    return false;
}

// --- ambience ----------------------------------------------------------------------

const Tree kTrees[kTreeCount] = {
    {"level_screen_3.png", {392, 13}, 2, TreeMotion::Sway, 0.1f},
    {"level_screen_1.png", {534, 680}, 2, TreeMotion::Sway, 0.2f},
    {"level_screen_1.png", {798, 590}, 2, TreeMotion::Sway, 0.3f},
    {"level_screen_2.png", {216, 476}, 200, TreeMotion::Breathe, 2.0f},
    {"level_screen_5.png", {641, 683}, 2, TreeMotion::Breathe, 2.3f},
    {"level_screen_5.png", {828, 702}, 2, TreeMotion::Breathe, 2.2f},
    {"level_screen_3.png", {980, 278}, 2, TreeMotion::Sway, 0.7f},
    {"level_screen_3.png", {4, 530}, 2, TreeMotion::Sway, 0.8f},
    {"level_screen_3.png", {36, 63}, 2, TreeMotion::Sway, 0.9f},
};

// The last row's position is not read, since tree_partical_2 checks the flag first. New spots need
// kLeafSpotCount raised, as the draw uses it.
const LeafSpot kLeafSpots[kLeafSpotCount] = {
    {true, {373, 108}}, {true, {974, 370}}, {true, {796, 663}}, {true, {523, 759}}, {true, {649, 763}},
    {true, {196, 583}}, {true, {261, 404}}, {true, {33, 154}},  {true, {224, 413}}, {false, {}},
};

// Item numbers, not picture indexes. Item 11 is left out, so its stone does not squash.
const int kSquashItems[kSquashCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};

// Rows follow the Truck enum, A to D. A starts hidden at the point where route 0 lets it take over
// from B, and B waits below the bottom edge at y = -30.
const TruckStart kTrucks[kTruckCount] = {
    {"level_screen_truck_1.png", {268, 127}, 1, 0, true},
    {"level_screen_truck_2.png", {95, -30}, 1, 0, false},
    {"level_screen_truck_1.png", {1054, 260}, 1, 5, false},
    {"level_screen_truck_1.png", {1051, 741}, 1, -20, false},
};

namespace {

using S = StepKind;

// These builders set only the fields their kind reads and leave the rest zero. That keeps
// driveSeconds right: a step that takes no time adds 0.
constexpr TruckStep show() { return {S::Show, 0, {}, 0}; }
constexpr TruckStep hide() { return {S::Hide, 0, {}, 0}; }
// With zero seconds this is a jump to the point, used to reposition a truck while it is hidden.
constexpr TruckStep move(float seconds, float x, float y) { return {S::MoveTo, seconds, {x, y}, 0}; }
constexpr TruckStep place(float x, float y) { return {S::Place, 0, {x, y}, 0}; }
constexpr TruckStep wait(float seconds) { return {S::Wait, seconds, {}, 0}; }
// The order travels as a float and is cast back in stepAction; the small whole numbers used here
// survive that exactly.
constexpr TruckStep z(int order) { return {S::Z, 0, {}, static_cast<float>(order)}; }
// An absolute angle, so turn(0) straightens the truck whatever its rotation was.
constexpr TruckStep turn(float degrees) { return {S::Turn, 0, {}, degrees}; }
constexpr TruckStep flip(bool on) { return {S::Flip, 0, {}, on ? 1.0f : 0.0f}; }

// Route 0: B along the lower road while A crosses the middle of the town.
const TruckStep kRoute0B[] = {
    show(),
    move(0, 95, 26),
    move(4, 127, 97),
    move(4, 268, 127),
    hide(),
    move(0, 326, 125),
    wait(2.5f),
    show(),
    z(3),
    move(4, 420, 176),
    move(4, 572, 221),
    move(4, 674, 257),
    hide(),
    wait(3),
    z(1),
    move(0, 95, -30),
};
// Timed against B's drive so that the two trucks take turns. B hides at (268, 127) after 4 + 4 = 8
// s, just as A's wait ends there; A drives 2.5 s and hides while B waits 2.5 s, then B reappears
// at 10.5 s. B hides again after another 12 s, at 22.5 s, when A's second wait ends. Changing a
// time in one drive needs the same change in the other. The last steps put A back at its start,
// hidden and upright.
const TruckStep kRoute0A[] = {
    hide(),
    wait(8),
    flip(true),
    show(),
    move(2.5f, 308, 120),
    hide(),
    move(0, 645, 286),
    wait(12),
    flip(false),
    show(),
    move(2.5f, 484, 285),
    move(2.5f, 379, 300),
    move(2.5f, 363, 271),
    move(2.5f, 229, 241),
    z(3),
    move(3.5f, 32, 210),
    move(3.5f, 60, 205),
    turn(20),
    move(3, -30, 245),
    hide(),
    z(1),
    turn(0),
    move(0, 268, 127),
};
// Route 1: C from the right edge across to the left.
const TruckStep kRoute1C[] = {
    z(1),   turn(0),          place(1054, 260), move(6, 724, 296), move(6, 416, 290), turn(0), move(4, 245, 250),
    z(100), move(4, 60, 205), turn(20),         move(3, -30, 245),
};
// Route 2: D along the top road.
const TruckStep kRoute2D[] = {
    z(1),   turn(0),           place(1041, 741), move(3, 959, 704), move(3, 926, 685), turn(0), move(10, 352, 659),
    z(100), move(8, 187, 575), turn(30),         move(4, -35, 698),
};

// The order of the two rows does not matter, since both drives start in the same call.
const TruckDrive kDrives0[] = {
    {TruckB, kRoute0B, std::size(kRoute0B)},
    {TruckA, kRoute0A, std::size(kRoute0A)},
};
// C's drive begins by resetting z-order, angle and position, because its previous run ended off
// the left side, turned by 20 degrees and at z-order 100. It lasts 6 + 6 + 4 + 4 + 3 = 23 s.
const TruckDrive kDrives1[] = {{TruckC, kRoute1C, std::size(kRoute1C)}};
// D resets itself in the same way before driving, and takes 3 + 3 + 10 + 8 + 4 = 28 s.
const TruckDrive kDrives2[] = {{TruckD, kRoute2D, std::size(kRoute2D)}};

}  // namespace

// Picked by a random index below kRouteCount, so each route has the same weight.
const TruckRoute kRoutes[kRouteCount] = {
    {kDrives0, std::size(kDrives0)},
    {kDrives1, std::size(kDrives1)},
    {kDrives2, std::size(kDrives2)},
};

// An empty drive gives 0. For route 0 the sums are 25.5 s for B and 42.5 s for A; as they run
// together, the route lasts as long as the longer one, not their total.
float driveSeconds(const TruckDrive& drive) {
    float total = 0;
    for (size_t i = 0; i < drive.count; ++i) total += drive.steps[i].seconds;
    return total;
}

}  // namespace level_map
