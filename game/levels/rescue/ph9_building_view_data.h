/*
 * Fixes the layout, file names and timing of the rescue scene, so that scene code can use names
 * instead of numbers. Single values are defined here and each including file gets its own copy,
 * while the row tables are only declared here and defined once in the source file. Positions
 * belong to different spaces, such as building layer, truck or pipe, so a point cannot move
 * between groups without conversion.
 */
#pragma once
// Places, pictures, animation names and times of the burning-building rescue.
#include <array>

#include "engine/base/geometry.h"

namespace building {

// Must equal rescue::kPeople, which sizes the counter's slots, because one index serves both
// person and slot.
constexpr int kPeople = 4;
constexpr int kFires = 8;
constexpr int kClouds = 12;

// The building layer: its size, the overview and the ladder-stage views.
constexpr float kZoomWidth = 512, kZoomHeight = 786;
// The axes differ: 1000 layer units show as 334 across and 350 up, so offsets need converting per
// axis.
const eng::Vec2 kOverviewScale{0.334f, 0.35f};
constexpr float kLadderScale = 0.95f;
// Lies inside the pan bounds below, with 670 units of travel to the upper x limit and 680 to the
// lower.
const eng::Vec2 kLadderView{-470, -200};
// The pan keeps the view's position inside these bounds.
constexpr float kPanMinX = -1150, kPanMaxX = 200, kPanMinY = -685, kPanMaxY = 250;

struct FogCloud {
    const char* picture;
    eng::Vec2 start;
    eng::Vec2 scale;
    float firstSeconds;
    eng::Vec2 firstTo;
    float secondSeconds;
    eng::Vec2 secondTo;
};
extern const std::array<FogCloud, kClouds> kFogClouds;
constexpr int kFogOpacity = 100;

// A still picture of the scenery.
struct Scenery {
    const char* picture;
    eng::Vec2 at;
};

struct Person {
    eng::Vec2 at;
    float scale;
    const char* idle;
    eng::Vec2 cloudAt;
    // A row with fewer than seven names still compiles and ends in null pointers, so fill spare
    // places by repeating names.
    std::array<const char*, 7> picks;
    const char* jump;
    const char* walk;
    const char* jumpSound;
    float downScale;  // the scale on the way down the ladder
};
extern const std::array<Person, kPeople> kPersons;

extern const std::array<eng::Vec2, kFires> kFirePoints;

// Truck fittings in truck units.
struct Fitting {
    const char* picture;
    eng::Vec2 at;
};

// --- pictures and files ------------------------------------------------------
constexpr const char* kBackdropBack = "9_Bg1ipad.png";
constexpr const char* kBackdropMiddle = "9_Bg2ipad.png";
constexpr const char* kBackdropFront = "9_Bg2i5.png";
const eng::Vec2 kBackdropAt{1024, 384};
extern const std::array<Scenery, 2> kFarBuildings;   // behind the cars
extern const std::array<Scenery, 2> kNearBuildings;  // in front of the cars
constexpr const char* kCloudPicture = "ph9_Thinking_Cloud.png";
constexpr float kCloudScale = 0.8f;
constexpr const char* kHelpText = "HELP";
constexpr const char* kHelpFont = "arial";
constexpr float kHelpSize = 30;
const eng::Vec2 kHelpAt{65, 80};
constexpr const char* kFireFile = "fire11.plist";
constexpr const char* kSmokeFile = "smok_part12.plist";
constexpr float kSmokeScale = 1.2f;
// Far outside the picture, so a node placed here is out of view yet still exists.
const eng::Vec2 kFireParked{10000, 50000};
constexpr const char* kJetFile = "FireParticleWater.plist";
constexpr const char* kHintCircle = "hint_circle.png";
constexpr const char* kFiremanSkeleton = "Character_4_Back";
constexpr const char* kFiremanIdle = "idle";

// Cars drive to and fro; their tyres turn one way, then the other.
struct Car {
    const char* body;
    eng::Vec2 start;
    eng::Vec2 far;
    const char* tyre;
    std::array<eng::Vec2, 2> tyresAt;
    float firstTurn;  // degrees per second while driving to `far`
};
extern const std::array<Car, 2> kCars;
constexpr float kCarSeconds = 15;
// Fits the 15 s drive at 360 degrees per second, one turn a second; if the drive time or the rate
// changes, this must follow.
constexpr int kTyreTurns = 15;

struct Tree {
    const char* picture;
    eng::Vec2 at;
    float angle;
};
extern const std::array<Tree, 2> kTrees;
constexpr float kTreeSwaySeconds = 5;

// --- level-layer children ------------------------------------------------------
const eng::Vec2 kPipeAt{512, 50};
// A fraction of the picture: the middle across and nine tenths up, so most of the pipe hangs below
// kPipeAt.
const eng::Vec2 kPipeAnchor{0.5f, 0.9f};
const eng::Vec2 kPipeScale{0.8f, 1};
// Smaller than kPipeScale by 0.05 on both axes, so a change to the base scale needs the same
// change here.
const eng::Vec2 kPipePulseScale{0.75f, 0.95f};
constexpr float kPipePulseLeg = 0.4f;
const eng::Vec2 kJetParked{4000000, 1620};
const eng::Vec2 kJetAt{40, 1630};  // the nozzle, in pipe units
constexpr float kAimAbovePipe = 350;
// At this size single-precision values step by 8, so a small offset added to this point would be
// lost.
const eng::Vec2 kFarAway{100000000, 100000000};
const eng::Vec2 kTargetParked{100000, 100000};
constexpr float kHintCircleScale = 0.3f;
const eng::Vec2 kLadderStart{512, -150};
const eng::Vec2 kLadderTop{512, 150};
const eng::Vec2 kLadderFiremanAt{130, 230};
constexpr float kLadderFiremanScale = 0.7f;
const eng::Vec2 kCapturePoint{512, 380};
// Sits 80 above kCapturePoint on the same x; move the two together or the ring no longer marks the
// same spot relative to it.
const eng::Vec2 kRedCircleAt{512, 460};
const eng::Vec2 kCaptureParked{100000, 1805000};
const eng::Vec2 kRedCircleParked{100000, 1830000};
const eng::Vec2 kOnLadderAt{512, 354};
const eng::Vec2 kSwipeFrom{462, 300}, kSwipeTo{562, 300};
const eng::Vec2 kPipeHintAt{512, 300};
constexpr float kPipeHintAngle = -95;

// --- the truck -------------------------------------------------------------------
constexpr const char* kTruckPicture = "9_Firetruck.png";
const eng::Vec2 kTruckStart{-1500, -300};
// Level with the start, so the drive is purely sideways: 1420 units in the 2 s of kTruckDrive, or
// 710 a second.
const eng::Vec2 kTruckStop{-80, -300};
const eng::Vec2 kTruckGone{3380, -300};
constexpr float kTruckScale = 1.1f;
constexpr const char* kTyrePicture = "9_Tyre.png";
const std::array<eng::Vec2, 2> kTyresOnTruck = {eng::Vec2{505, 29}, eng::Vec2{1035, 29}};
// Not interchangeable with the pair above: these are 580 apart and those 530, which at the truck's
// scale of 1.1 comes to 583.
const std::array<eng::Vec2, 2> kTyresStill = {eng::Vec2{-170, -615}, eng::Vec2{410, -615}};
const eng::Vec2 kTruckFiremanAt{869, 489};
extern const std::array<Fitting, 3> kTruckFittings;  // shadow, siren, bell mount
const eng::Vec2 kAlarmAt{869, 419};
const eng::Vec2 kBellAt{753, 358};
constexpr const char* kBellPicture = "9_Bel.png";
extern const std::array<const char*, 5> kAlarmFrames;

// --- sounds ------------------------------------------------------------------------
constexpr const char* kAmbience = "Fire Ambiance.mp3";
constexpr const char* kOpeningVoice = "A AW THE HOUSE IS ON FIRE.mp3";
// The space before the dot is part of the file name, here and in several names below; trimming it
// would ask for another file.
constexpr const char* kRescueVoice = "TIME TO RESCUE THE PEOPLE .mp3";
constexpr const char* kTruckIdle = "fire truck idle.mp3";
constexpr const char* kCraneSound = "fire truck crane up.mp3";
constexpr const char* kHurryVoice = "NEED TO HURY UP .mp3";
constexpr const char* kWaterVoice = "LET'S EXTINGUISHED THE FIRE .mp3";
constexpr const char* kWaterLoop = "fire water.mp3";
constexpr const char* kClick = "Other button.mp3";
constexpr const char* kEndVoice = "LOOK THE FIRE IS EXTINGUISHED .mp3";
constexpr float kJumpSoundSeconds = 0.86f;

// --- times (seconds) ------------------------------------------------------------
constexpr float kTruckDrive = 2, kIdleAfterStop = 0.1f, kZoomAfterIdle = 3;
constexpr float kIdlePickEvery = 2;
constexpr float kZoomSeconds = 2;
constexpr float kStageLiveAfterZoom = 4;
constexpr float kTouchBackAfterCapture = 9;
constexpr float kOnLadderAfterCapture = 0.7f;
constexpr float kPraiseAfter = 1;
constexpr float kBurstAfter = 0.5f;
// Exceeds kTouchBackAfterCapture by 2 s, so both counted from the last capture, touch returns at 9
// s and the view pulls back at 11 s.
constexpr float kZoomOutAfterLast = 11;
constexpr float kTouchBackAfterZoomOut = 3.5f;
constexpr float kWaterTick = 1;
constexpr float kEndVoiceAfter = 1, kEndVoiceSeconds = 3;

}  // namespace building
