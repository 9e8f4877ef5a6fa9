/*
 * Sets the places, delays, files and step numbers that the petrol level is built and timed from.
 * Many values depend on one another although nothing in the code ties them: the places around the
 * fuel hole assume where the truck stops, and the touch delays assume how long it takes to get
 * there. Change one of such a group and the others have to be worked out again.
 */
#pragma once
// Where everything of the petrol level stands, when it moves, and the table of
// its touch tests.
#include <vector>

#include "engine/base/geometry.h"

namespace petrol {

// FuelStep values, in the order the level passes through them.
constexpr int kParked = 0, kDoorOpen = 1, kCapOff = 2, kPouring = 5000, kTankFull = 3, kCapBack = 4, kDone = 100;

// One touch-began test: the FuelStep it needs and what it tests.
enum class Test { DoorTap, DoorCloseTap, CapTap, PumpTap, CapPickUp };
struct FuelTest {
    Test test;
    // The step numbers do not rise with progress: kPouring is 5000 but comes between kCapOff 2 and
    // kTankFull 3. Test for equality, since a greater-than check cannot tell how far the level has
    // got. No row of kFuelTests asks for kPouring or kDone.
    int fuelStep;
    // Set for DoorTap alone. The other rows end the search once their handler has run.
    bool goesOn;  // the handler runs the later tests too
};
extern const std::vector<FuelTest> kFuelTests;

struct Placed {
    const char* file;
    eng::Vec2 at;
    int z;
};
constexpr const char* kBackground = "Ph3Bg_Ipad.png";
extern const std::vector<Placed> kTrees;
extern const std::vector<Placed> kHouses;
extern const std::vector<Placed> kTruckParts;  // into body_layer, in this order
// Indexes into kTruckParts, counted from 0.
constexpr int kBellPart = 2, kCapPart = 6, kDoorPart = 7;
constexpr const char* kClapper = "Ph3_Bell2.png";
constexpr const char* kTyre = "Ph5_Tyre_1.png";
extern const std::vector<eng::Vec2> kTyres;
constexpr float kLayerWidth = 1024, kLayerHeight = 768;
// Beyond the right edge of the 1024 wide layer, so the truck comes in from the right.
constexpr eng::Vec2 kTruckStart{1500, 0};
constexpr int kTruckZ = 8, kStreetZ = 8;

constexpr const char* kDoorPicture = "Ph3_Petrol_Filling_Hole_Door.png";
constexpr eng::Vec2 kDoorTargetAt{719, 415};
constexpr eng::Vec2 kDoorTargetOpen{794, 415};
constexpr int kHiddenZ = -100;
constexpr float kDoorTargetScale = 0.9f;
constexpr float kDoorTappableAfter = 22;
// Matches the arrival: 12 s of driving, 1 s of waiting and 8 s of backing up make 21. The door
// becomes tappable one second later.
constexpr float kTouchOnAfter = 21;

extern const std::vector<Placed> kStreetParts;  // pump and the digit-row backs
constexpr const char* kPumpHose = "Ph3_Pipe_On_Pump.png";
constexpr eng::Vec2 kPumpHoseAt{515, 369};
constexpr const char* kPouringHose = "Ph3_Pipe_Used.png";
constexpr eng::Vec2 kPouringHoseAt{505, 366};
constexpr const char* kHandPicture = "Indication_Hand.png";
constexpr float kHandScale = 0.6f;
constexpr int kHandZ = 150;
constexpr eng::Vec2 kDoorHandAt{754, 390}, kPumpHandAt{368, 443}, kCloseHandAt{806, 395}, kCapHandAt{764, 84};
constexpr float kCapHandJump = 5, kCapHandJumpSeconds = 0.5f;
constexpr const char* kProbe = "close.png";
constexpr eng::Vec2 kCapTargetAt{722, 60};
constexpr float kCapTargetScale = 2.5f;
constexpr eng::Vec2 kPumpTargetAt{330, 460};
constexpr float kPumpTargetScale = 1.5f;
constexpr const char* kCapPicture = "Ph3_Cap.png";
constexpr eng::Vec2 kLooseCapAt{722, 410};
constexpr const char* kGauge = "Petrol_Filling_Meter_Back.png";
// The gauge and its level wait far to the right of the 1024 wide layer and have their visible
// places in kGaugeShown and kGaugeLevelShown.
constexpr eng::Vec2 kGaugeAway{9440, 393};
constexpr const char* kPourParticle = "Puuring_Petrol_Particle.plist";
constexpr eng::Vec2 kPourAt{912, 493};
constexpr float kPourScaleX = 1, kPourScaleY = 1.2f;
constexpr const char* kGaugeLevelPicture = "Water (1).png";
constexpr eng::Vec2 kGaugeLevelAway{9590, 402};
constexpr const char* kDigitFont = "Big_Bottom_Cartoon";
constexpr float kDigitSize = 8;
constexpr int kDigitZ = 9;
// Hundreds, tens, units of each row.
extern const std::vector<eng::Vec2> kUpperDigits;
extern const std::vector<eng::Vec2> kLowerDigits;
constexpr int kHintCount = 10;
constexpr int kDoorRing = 0, kCapRing = 2;
constexpr int kOverlayZ = 100000;

// Arrival.
constexpr eng::Vec2 kParkFirst{480, 0};
// 480 plus the 220 of backing up puts the truck at x 700. The cap, at x 22 within the truck, then
// stands at 722, which is where kLooseCapAt has it, so a new stopping place means moving the door
// and cap places too.
constexpr float kParkFirstSeconds = 12, kParkWait = 1, kBackUp = 220, kBackUpSeconds = 8;
constexpr float kArrivalTurn = -360;
struct TimedSound {
    float waitBefore;
    const char* file;
    float seconds;
};
extern const std::vector<TimedSound> kVoices;
extern const std::vector<TimedSound> kEngineSounds;
constexpr float kBlinkSeconds = 0.5f;

// Steps.
constexpr const char* kTap = "tap button.mp3";
constexpr float kTouchEvery = 1.5f;
constexpr eng::Vec2 kDoorBurst{723, 409};
constexpr float kBurstDelay = 0.1f;
// kDoorTargetOpen lies 75 to the right of kDoorTargetAt, close to this slide, so the two should
// change together.
constexpr float kDoorSlide = 70, kDoorSlideSeconds = 0.2f;
constexpr eng::Vec2 kDoorRingAt{724, 413};
constexpr float kRingDelay = 0.2f;
constexpr float kDoorOpensAfter = 1.5f;
constexpr eng::Rect kCapSpot{720, 413, 20, 20};
constexpr float kCapFinger = 20;
constexpr const char* kFillTheFuel = "FILL THE FUEL .mp3";
constexpr float kVoiceWait = 0.2f, kVoiceSeconds = 3;
// From kLooseCapAt at y 410 this ends at y 110, beside kCapRest at 108 and within reach of the cap
// hand and cap target places.
constexpr float kCapDrop = -300, kCapDropSeconds = 0.5f;
constexpr eng::Vec2 kCapBurst{721, 409};
constexpr eng::Vec2 kFarAway{10000, 10000};
constexpr float kPumpHandAfter = 0.4f;
constexpr float kTouchBackAfterPump = 20;
constexpr eng::Vec2 kGaugeShown{944, 393}, kGaugeLevelShown{945, 401};
constexpr float kGaugeWait = 0.1f, kGaugeSeconds = 1;
constexpr float kFillAnimationAfter = 0.2f;
constexpr const char* kFillSound = "Fuel fill 2.mp3";
// A printf pattern for the frame number; number 1 gives the same file as kGaugeLevelPicture.
constexpr const char* kGaugeFrames = "Water (%d).png";
constexpr double kGaugeFrameSeconds = 0.2;
constexpr float kParticleOnAfter = 1.3f, kParticleOffAfter = 7.5f;
// Over the 8 s of kPourSeconds this makes about 40 steps of the counter.
constexpr float kCounterEvery = 0.2f;
constexpr float kPourSeconds = 8;
constexpr const char* kHoseFrames = "Pipe_Animation%d.png";
constexpr double kHoseFrameSeconds = 0.2;
constexpr const char* kTankFullVoice = "THE TANK IS FULL NOW .mp3";
constexpr float kTankFullWait = 0.5f;
constexpr eng::Vec2 kGaugeGone{5000, 400};
constexpr float kGaugeGoneWait = 0.2f;
constexpr eng::Vec2 kFullBurst{724, 409};
constexpr float kPulseWait = 0.2f, kPulseScale = 0.95f, kPulseSeconds = 0.2f;
constexpr eng::Vec2 kCapRingAt{720, 409};
constexpr float kCapHeldAbove = 50;
constexpr eng::Rect kHoleSpot{719, 412, 50, 50};
constexpr const char* kLidClose = "lid close.mp3";
constexpr eng::Vec2 kCloseBurst{707, 408};
constexpr float kCloseBurstDelay = 0.2f;
constexpr float kCapBackDoneAfter = 0.2f;
constexpr eng::Vec2 kCapRest{718, 108};
constexpr float kDoorTargetBackAfter = 0.1f;
constexpr const char* kLidCloseBig = "lid close big.mp3";
constexpr float kTruckGoesAfter = 1;
// The end.
constexpr const char* kTimeToGo = "TIME TO GO .mp3";
constexpr const char* kDriveOff = "fire truck go.mp3";
constexpr float kDriveOffBy = -1800, kDriveOffSeconds = 25, kDriveOffTurnSeconds = 6;

}  // namespace petrol
