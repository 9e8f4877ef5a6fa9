#pragma once
// Where everything of the water level stands, when it moves, and the tables
// that drive its twelve steps: which test picks a step, what each swipe and
// drag does, and where a dropped thing goes back to.
#include <cstdint>
#include <vector>

#include "engine/base/geometry.h"

namespace water {

// --- the level's sprites as the step tables name them ----------------------------
enum class Part { None, YardSource, OldValve, NewValve, TankDoor, TankCap, Hose, HoseEnd, WaterMeter };
enum class Zone { None, Upper, Lower };
enum class Hint { Down, Up };

// A sprite's opacity used as its step marker.
struct OpacityMark {
    Part part = Part::None;
    uint8_t value = 255;
};

// One touch-began test: a position test (a zone, or a sprite's box) and up to
// two markers; the first test whose position and markers hold acts.
struct StepTest {
    int step;
    Zone zone;
    Part box;
    OpacityMark marks[2];
};

struct SwipeStep {
    int step;
    int dragStep;
    Zone from, to;
    float finger;     // side of the square whose lower-left corner is the touch
    Part moved;       // moved by each notch
    bool movesSpill;  // the spill particle moves with it
    eng::Vec2 notchMove;
    int voiceNotch;
    const char* voice;
    int doneNotch;
    Hint hint;
};

struct DragRow {
    int step;
    int dragStep;
    Part held;         // the sprite that follows the finger
    float heldAbove;   // how far above the finger it is held
    float fingerTest;  // > 0: a square of this side at the finger meets the target; else the held box
    eng::Rect target;
};

extern const std::vector<StepTest> kStepTests;
extern const std::vector<SwipeStep> kSwipeSteps;
extern const std::vector<DragRow> kDragRows;
const SwipeStep* swipeFor(int dragStep);
const DragRow* dragFor(int dragStep);

// --- zones -------------------------------------------------------------------------
constexpr eng::Rect kUpperZone{200, 510, 100, 70};
constexpr eng::Rect kLowerZone{200, 455, 100, 70};
constexpr float kNotchSeconds = 0.3f;

// --- yard (screen 1) -------------------------------------------------------------
struct Placed {
    const char* file;
    eng::Vec2 at;
};
extern const std::vector<Placed> kYardTrees;
constexpr float kYardTreeSway = 3, kYardTreeSwaySeconds = 3;
extern const std::vector<Placed> kTruckParts;  // into body_layer, in this order
constexpr int kBellPart = 0;
constexpr const char* kClapper = "PH2_screen1_Bell-Part1.png";
constexpr const char* kTyre = "PH2_screen1_truck_Tyre.png";
extern const std::vector<eng::Vec2> kTyres;
constexpr const char* kYardBackground = "PH2_screen1_Bg_Ipad.png";
constexpr const char* kValvePicture = "PH2_screen2_Anim_Water_Source_Valve.png";
constexpr const char* kSourcePicture = "PH2_screen2_Anim_Water_Source.png";
constexpr eng::Vec2 kYardValveAt{226, 304};
constexpr eng::Vec2 kYardSourceAt{185, 295};
constexpr float kYardSourceScale = 0.45f;
constexpr float kSourceTappableAfter = 17;
constexpr int kTruckLayerZ = 8;
constexpr float kTruckStartX = -1024;
constexpr const char* kCloud = "PH2_screen1_Thinking_Cloud.png";
constexpr eng::Vec2 kCloudAt{902, 417};
constexpr eng::Vec2 kCloudAnchor{0.66f, 0.05f};
constexpr int kCloudZ = 10;
struct CloudLine {
    const char* text;
    eng::Vec2 at;
};
extern const std::vector<CloudLine> kCloudLines;
constexpr const char* kCloudFont = "Arial";
constexpr float kCloudFontSize = 15;
constexpr float kCloudGrowsAfter = 16, kCloudGrowSeconds = 1;

// Truck arrival: legs of truck_layer (x to reach in seconds, after a wait) and
// the tyres' turns beside them.
struct TruckLeg {
    float waitBefore;
    float x;
    float seconds;
};
extern const std::vector<TruckLeg> kArrival;
struct TyreTurn {
    float waitBefore;
    float degrees;
    float seconds;
};
extern const std::vector<TyreTurn> kArrivalTyres;
constexpr float kBreathEvery = 0.4f, kBreathRise = 0.5f, kBreathSeconds = 0.2f;
constexpr eng::Vec2 kSourceRingAt{203, 314};
constexpr const char* kArrivalSound = "fire truck come & stop NEW.mp3";
constexpr float kArrivalSoundSeconds = 18;
constexpr const char* kOpeningVoice = "TIME TO FILL WATER IN THE VAN.mp3";

// --- screen 2 ----------------------------------------------------------------------
constexpr int kTapLayerZ = 100;
constexpr eng::Vec2 kTapLayerAway{0, 768};
constexpr const char* kCloseUpBackground = "PH2_screen2_Bg_Ipad.png";
constexpr const char* kHandPicture = "Indication_Hand.png";
constexpr eng::Vec2 kSwipeHandStart{152, 537};
constexpr eng::Vec2 kSwipeHandTop{165, 537};
constexpr eng::Vec2 kSwipeHandBottom{165, 446};
constexpr int kSwipeHandZ = 1000;
constexpr float kSwipeHandTurn = 20;
constexpr float kSwipeSlideSeconds = 1, kSwipePause = 0.2f;
constexpr eng::Vec2 kTapHandStart{493, 378};
constexpr int kTapHandHiddenZ = -1000, kTapHandShownZ = 1000;
constexpr float kTapHandTurn = 50, kTapHandBob = 50, kTapHandBobSeconds = 0.5f;
constexpr const char* kCloseUpTree = "PH2_tree-CutScreen2.png";
constexpr eng::Vec2 kCloseUpTreeAt{606, 737};
constexpr eng::Vec2 kCloseUpTreeAnchor{0.8f, 0.7f};
constexpr float kCloseUpTreeSway = 5;
constexpr eng::Vec2 kTapSourceAt{99, 492};
constexpr int kTapSourceZ = 200, kTapSourceFrontZ = 400;
constexpr eng::Vec2 kOldValveAt{191, 505};
constexpr const char* kOldValveShadow = "PH2_screen2_Anim_Water_Source_Valve_Shadow.png";
constexpr eng::Vec2 kOldValveShadowAt{82, 42};
constexpr const char* kNewValvePicture = "PH2_screen2_Anim_Valve2.png";
constexpr const char* kNewValveShadow = "PH2_screen2_Anim_Valve2_Shadow.png";
constexpr eng::Vec2 kNewValveAway{-484, 178};
constexpr eng::Vec2 kNewValveRest{484, 178};
constexpr eng::Vec2 kNewValveShadowAt{160, 20};
constexpr int kNewValveZ = 100, kNewValveHeldZ = 300, kNewValveBehindSourceZ = 399;
constexpr float kNewValveTurn = 13;
constexpr const char* kHosePicture = "PH2_screen2_Anim_Pipe.png";
constexpr const char* kHoseShadow = "PH2_screen2_Anim_Pipe_Shadow.png";
constexpr eng::Vec2 kHoseAway{-583, 194};
constexpr eng::Vec2 kHoseRest{183, 194};
constexpr eng::Vec2 kHoseShadowAt{208, 162};
constexpr int kHoseZ = 300, kHoseShadowZ = -9;
constexpr const char* kHoseEndPicture = "PH2_screen2_Anim_Pipe_Animation (1).png";
constexpr const char* kHoseEndFrames = "PH2_screen2_Anim_Pipe_Animation (%d).png";
constexpr eng::Vec2 kHoseEndAway{-1583, 194};
constexpr int kHoseEndZ = 1000, kHoseEndInTankZ = 10;
constexpr const char* kCloseUpTruck = "PH2_screen2_Anim_Truck.png";
constexpr eng::Vec2 kCloseUpTruckAt{882, 447};
constexpr const char* kTankOpening = "PH2_screen2_Anim_Water_Filling_Part1.png";
constexpr eng::Vec2 kTankOpeningAt{844, 314};
constexpr const char* kCapPicture = "PH2_screen2_Anim_Cap.png";
constexpr eng::Vec2 kCapOn{845, 319};
constexpr eng::Vec2 kCapDown{835, 82};
constexpr int kCapZ = 10, kCapLiftedZ = 100, kCapHeldZ = 5600, kCapDroppedZ = 5;
constexpr const char* kDoorPicture = "PH2_screen2_Anim_Door.png";
constexpr eng::Vec2 kDoorAt{844, 314};
constexpr int kDoorZ = 11;
constexpr float kDoorSlide = 100, kDoorSlideSeconds = 0.5f;
constexpr const char* kMeterPicture = "PH2_screen2_Water_Meter_Back.png";
constexpr eng::Vec2 kMeterAway{-882, 447};
constexpr eng::Vec2 kMeterShown{124, 567};
constexpr int kMeterZ = 10000;
constexpr const char* kMeterWaterPicture = "PH2_screen2_Anim_Water (1).png";
constexpr const char* kMeterWaterFrames = "PH2_screen2_Anim_Water (%d).png";
constexpr eng::Vec2 kMeterWaterAt{70, 165};
constexpr const char* kSpillParticle = "parttext.plist";
constexpr eng::Vec2 kSpillAt{208, 508};
constexpr const char* kPourParticle = "Puuring_Petrol_Particle1.plist";
constexpr eng::Vec2 kPourAt{38, 265};
constexpr const char* kIris = "GxTransitionRoundFade.png";
constexpr eng::Vec2 kIrisAt{512, 386};
constexpr float kIrisOpen = 17, kIrisShut = 1;
constexpr int kIrisZ = 1000000;
constexpr float kIrisSeconds = 1, kIrisHold = 0.3f;
constexpr float kSwapAfter = 1, kCloudHidesAfter = 2.5f;
constexpr float kTouchBackAfterSource = 2;

// --- butterflies --------------------------------------------------------------------
enum class Leg { Wait, MoveTo, RotateTo };
struct FlightLeg {
    Leg kind;
    float seconds;
    eng::Vec2 to;   // MoveTo
    float degrees;  // RotateTo
};
struct Butterfly {
    const char* skeleton;
    const char* animation;
    eng::Vec2 start;
    std::vector<FlightLeg> legs;
};
// A screen-2 butterfly that wanders to a point drawn at start and back.
struct Wanderer {
    const char* skeleton;
    const char* animation;
    eng::Vec2 start;
    eng::Vec2 base;
    int xModulus, yModulus;
    int turnModulus;  // 0: no turn on the way out
    float turnAdd;
};
extern const std::vector<Butterfly> kYardButterflies;
extern const std::vector<Butterfly> kCloseUpButterflies;
extern const std::vector<Wanderer> kWanderers;
constexpr float kButterflyScale = 0.15f;
constexpr float kYardTimeScale = 1, kCloseUpTimeScale = 0.5f;
constexpr float kWanderSeconds = 8;
constexpr int kButterflyTrack = 1;

// --- steps -------------------------------------------------------------------------
constexpr eng::Vec2 kValveBurst{268, 506};
constexpr const char* kTap = "tap button.mp3";
constexpr const char* kNotchSound = "water pump lid open.mp3";
constexpr const char* kPut = "objects put.mp3";
constexpr const char* kSpillSound = "water pour out side.mp3";
constexpr const char* kFillSound = "water fill with tube.mp3";
// Step 1: the old valve flies off, the new one comes in.
constexpr eng::Vec2 kOldValveFlightEnd{542, 291};
constexpr float kFlightSeconds = 1, kFlightJump = 200, kFlightRate = 2;
constexpr float kOldValveTurnSeconds = 0.5f, kNewValveTurnSeconds = 1;
constexpr float kOldShadowAfter = 1.3f;
constexpr float kNewValveComesAfter = 1.5f, kNewValveComeSeconds = 1;
constexpr float kPulseScale = 0.9f, kPulseSeconds = 0.5f;
constexpr float kTapHandShowsAfter = 2;
constexpr float kTouchBackAfterStep1 = 3;
constexpr const char* kWaterHereVoice = "AW LOOK THERE IS WATER HERE .mp3";
// Step 2.
constexpr eng::Vec2 kNewValveRing{254, 504};
constexpr eng::Vec2 kSpillBesideNewValve{381, 500};
constexpr eng::Vec2 kNewValveFitted{306, 503};
// Steps 3 to 5.
constexpr eng::Vec2 kDoorRing{844, 314};
constexpr eng::Vec2 kDoorBurst{837, 313};
constexpr const char* kLidOpenBig = "lid open big.mp3";
constexpr const char* kLidOpen = "lid open.mp3";
constexpr float kCapDropSeconds = 0.5f, kHoseComeSeconds = 1;
constexpr float kTouchBackAfterStep5 = 1.5f;
constexpr eng::Vec2 kHoseHand{160, 410};
constexpr float kHoseHandAfter = 1;
// Step 6: the hose in the tank and the fill.
constexpr eng::Vec2 kHoseRing{362, 505};
constexpr eng::Vec2 kTankRing{844, 310};
constexpr eng::Vec2 kHoseEndInTank{554, 359};
constexpr eng::Vec2 kFillBurst{554, 282};
constexpr eng::Vec2 kHoseEndHand{553, 370};
constexpr float kFillSeconds = 13;
constexpr float kMeterInSeconds = 0.2f;
constexpr eng::Vec2 kMeterOut{-550, 0};
constexpr float kMeterOutSeconds = 0.56f;
constexpr double kHoseFrameSeconds = 0.2;
constexpr unsigned kHoseFrameLoops = 7;
constexpr float kMeterFillAfter = 1;
constexpr double kMeterFrameSeconds = 0.3;
constexpr float kPourHidesAfter = 12;
constexpr float kTouchBackAfterFill = 14;
// Step 7.
constexpr const char* kPullOut = "objects pull out.mp3";
constexpr eng::Vec2 kHoseEndDrop{0, -1000};
constexpr float kHoseEndDropSeconds = 0.5f;
constexpr eng::Vec2 kCapHand{831, 183};
constexpr eng::Vec2 kPullBurst{466, 315};
// Steps 8 and 9.
constexpr eng::Vec2 kCapRing{844, 315};
constexpr const char* kLidClose = "lid close.mp3";
constexpr const char* kLidCloseBig = "lid close big.mp3";
constexpr eng::Vec2 kDoorHand{925, 421};
constexpr eng::Vec2 kCapBurst{841, 317};
// Step 10: the new valve flies off.
constexpr eng::Vec2 kSpillAtBarePipe{195, 508};
constexpr eng::Vec2 kNewValveFlightEnd{542, -391};
constexpr eng::Vec2 kOldValveHand{543, 394};
constexpr float kTouchBackAfterStep10 = 1;
// Step 11.
constexpr int kOldValveHeldZ = 2500, kOldValveFittedZ = 1;
constexpr eng::Vec2 kOldValveRing{253, 507};
constexpr eng::Vec2 kOldValveFitted{280, 505};
// Rest places after a release, and where spent things go.
constexpr eng::Vec2 kFarAway{10000, 10000};
// The end.
constexpr float kCompleteAfter = 2;
constexpr const char* kDriveOff = "fire truck go.mp3";
constexpr float kDriveOffX = 1024, kDriveOffSeconds = 10;
constexpr const char* kFilledVoice = "YES THE VAN IS FILLED NOW .mp3";

}  // namespace water
