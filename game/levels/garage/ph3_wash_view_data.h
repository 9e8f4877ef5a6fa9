#pragma once
// Places, pictures, times and counts of the truck wash, as tables: the build-up
// reads the child table in order (the order decides drawing within one z), the
// tool steps read the tool rows, spot and bubble tables and thresholds.
#include <cstdint>

#include "engine/base/geometry.h"

namespace wash {

// Every sprite or node of the wash layer the level keeps, in the order it is added.
enum class Part {
    BackWall,
    Shutter,
    FrontWall,
    TapTarget,
    Light,
    BrushA,
    Floor,
    Jets,
    PanelLayer,
    TruckLayer,
    Shower,
    ShowerSpray,
    ShowerCollider,
    ShowerHand,
    TyreCleaner,
    TyreCollider,
    ToolHand,
    SoapHand,
    RubHand,
    BucketTop,
    Soap,
    BucketCollider,
    BucketBody,
    BucketShadow,
    Bubbles,
    HoseDrops,
    UnderDrops,
    HoseHead,
    HoseSpray,
    HoseCollider,
    Dryer,
    DryerCollider,
    BrushB,
    ShineParticles,
    Count
};

enum class Kind { Sprite, Particles, ColourLayer, Bubbles, HoseDrops, UnderDrops };

struct ChildRow {
    Part part;
    Kind kind;
    const char* file;  // picture or particle file; none for layers and groups
    eng::Vec2 at;
    int z;
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 scale{1, 1};
    float rotation = 0;
    bool shown = true;
    uint8_t opacity = 255;
    bool flipX = false;
};

// Children 4 to 37 of the wash layer (the frame adds the panel, the particle
// layer and the buttons; the level adds the hints before these).
extern const ChildRow kChildren[];
extern const int kChildCount;

// --- the truck and the panel ---------------------------------------------------------------
enum class TruckPart {
    Shadow,
    Siren,
    Truck,
    Horn,
    Bell2,
    Bell1,
    LeftTyre,
    RightTyre,
    LeftDirt,
    RightDirt,
    DryerLayer,
    Grime,
    Spots,
    DullLayer
};
struct TruckRow {
    TruckPart part;
    bool onWheelLayer;
    const char* file;
    eng::Vec2 at;
    uint8_t opacity = 255;
};
extern const TruckRow kTruckChildren[];
extern const int kTruckChildCount;

constexpr int kSpotCount = 8;
constexpr const char* kSpotPattern = "ph3_wash_view_Color_Dirt (%d).png";
extern const eng::Vec2 kSpots[kSpotCount];

constexpr int kBubbleCount = 78;
constexpr int kHoseDropCount = 15;
constexpr int kUnderDropCount = 20;
constexpr const char* kBubblePicture = "ph3_wash_view_Bubble.png";
constexpr const char* kDropPicture = "ph3_wash_view_Drop.png";
constexpr int kBubbleZ = 3, kDropZ = 50;
extern const eng::Vec2 kBubbles[kBubbleCount];
extern const eng::Vec2 kHoseDrops[kHoseDropCount];
extern const eng::Vec2 kUnderDrops[kUnderDropCount];

// Tools on the panel, in panel order (the panel picture comes first).
enum Tool { TyreCleaner, Soap, Hose, UnderWash, Dryer, Shiner, ToolCount };
struct ToolRow {
    const char* icon;
    eng::Vec2 at;      // the icon's place on the panel (and the in-hand sprite's home)
    uint8_t opacity;   // at the build-up
    int stage;         // WashStage in which the icon answers
    eng::Vec2 handAt;  // where the turn puts the tool hand
    bool moveHand;     // the first turn leaves the hand where it is
};
extern const ToolRow kTools[ToolCount];
constexpr const char* kPanelPicture = "ph3_wash_view_Panel.png";
const eng::Vec2 kPanelAt{514, 736};

// --- stages --------------------------------------------------------------------------------
namespace stage {
constexpr int Shower = 0, TyreCleaner = 1, Soap = 2, Hose = 3, UnderWash = 4, UnderWashRunning = 100, Dryer = 5,
              Shiner = 6, Polishing = 500, AwaitExit = 1000, Leaving = 5000000;
}
constexpr int kShowerFree = 0, kShowerHeld = 1, kShowerDone = 10;
constexpr int kNoTool = 0, kToolInHand = 1, kSoapDipping = 50;

// --- places ------------------------------------------------------------------------------------
const eng::Vec2 kTapTargetHome{1000, 441};
const eng::Vec2 kShutterHint{980, 453};
const eng::Vec2 kParked{10000, 10000};
const eng::Vec2 kShutterOpen{919, 660}, kShutterClosed{919, 197};
const eng::Vec2 kShowerDown{863, 764};
const eng::Vec2 kNozzleAt{11, -13};
const eng::Vec2 kNozzleAnchor{0.7f, 0.6f};
constexpr const char* kNozzlePicture = "ph3_wash_view_Fountain.png";
const eng::Vec2 kMiddleBurst{510, 358};
const eng::Vec2 kScreenCentre{512, 384};
const eng::Vec2 kTruckOut{1500, 0};
const eng::Vec2 kBucketHint{120, 232};
const eng::Vec2 kTyreHints[2] = {{369, 198}, {795, 198}};
const eng::Vec2 kTyreDirtAt[2] = {{369, 199}, {791, 199}};
const eng::Vec2 kDirtParticleAt[2] = {{369, 170}, {791, 170}};
const eng::Vec2 kUnderWashBurst{583, 195};
const eng::Vec2 kHoseHeadChildren[2] = {{14, 39}, {14, 40}};
constexpr const char* kHoseHeadChildPictures[2] = {"ph3_wash_view_part-2.png", "ph3_wash_view_part1.png"};
const eng::Vec2 kDryerParticleAt{260, 198};
constexpr const char* kDryerParticleFile = "DryerParticle.plist";
const eng::Vec2 kSoapDipAt{110, 195};
const eng::Vec2 kSoapDipPath[2] = {{124, 150}, {120, 220}};

// Offsets of what follows the finger, from the touch point.
const eng::Vec2 kShowerFromFinger{0, 250};
const eng::Vec2 kShowerColliderFromFinger{-140, -220};
const eng::Vec2 kShowerSprayFromFinger{-65, -157};
const eng::Vec2 kTyreCleanerFromFinger{0, 100};
const eng::Vec2 kSoapFromFinger{0, 100};
const eng::Vec2 kRubRectFromFinger{10, 50};
constexpr float kRubRectSide = 10;
const eng::Vec2 kHoseHeadFromFinger{0, 550};
const eng::Vec2 kHoseColliderFromFinger{0, -330};
const eng::Vec2 kHoseSprayFromFinger{0, -114};
const eng::Vec2 kDryerFromFinger{0, 50};
const eng::Vec2 kDryerAirFromFinger{118, 100};
constexpr float kShowerLowestY = 194;  // below it the shower only slides sideways
constexpr float kHoseLowestY = 250;
constexpr float kShowerGoneY = 2500;

// --- z-orders set on the way -----------------------------------------------------------------
constexpr int kHeldShowerZ = 100, kHeldTyreCleanerZ = 100, kHeldHoseZ = 100, kHeldDryerZ = 50, kRubbingSoapZ = 10;
constexpr int kDirtParticleZ = 80, kToolCompleteZ = 10000;
constexpr int kHintCount = 10;

// --- counters ------------------------------------------------------------------------------------
constexpr int kFull = 255;
constexpr uint8_t kDimmed = 150;  // an icon whose turn has not come or is over
constexpr int kSpotStep = 3, kSpotHitAbove = 2, kSpotDoneAtMost = 3, kSpotBurstBelow = 4;
constexpr int kBubbleHoseStep = 5, kBubbleHoseFrom = 5;
constexpr int kHoseEndAbove = 3890;
constexpr int kGrimeBubble = 5;  // the grime layer follows this bubble (1-based)
struct Threshold {
    int count;
    int dryerLayer;  // -1: no change
    int hoseDrops;   // -1: no change
};
extern const Threshold kHoseThresholds[];
extern const int kHoseThresholdCount;
constexpr int kDryerLayerStep = 5, kDryerLayerAbove = 4;
constexpr int kDropStep = 25, kDropAbove = 24;
constexpr int kDryerLayerHitsNeeded = 10, kHoseDropHitsNeeded = 120, kUnderDropHitsNeeded = 180;

// --- times (seconds) ---------------------------------------------------------------------------
constexpr float kOpeningWait1 = 1, kOpeningVoice1 = 1.72f, kOpeningWait2 = 1, kOpeningVoice2 = 1.38f;
constexpr float kShutterMove = 1.5f;
constexpr float kTruckSoundAt = 3, kTruckSoundFor = 5;
constexpr float kTruckWait = 1, kTruckDrive = 7;
constexpr float kTyreTurn = 4;
constexpr unsigned kTyreTurns = 2;
constexpr float kShutterCloseAt = 9;
constexpr float kShutterSoundAt = 9.1f, kShutterSoundFor = 2.2f;
constexpr float kDirtyVoiceAt = 10, kDirtyVoiceFor = 1.8f, kCleanVoiceWait = 1, kCleanVoiceFor = 1.92f;
constexpr float kShowerComes = 2, kShowerHandAfter = 2.2f;
constexpr float kHintDelay = 0.2f;
constexpr float kShowerLeaves = 1.5f, kPanelAfterShower = 1, kTouchBackAfterShower = 1.5f;
constexpr float kPanelSlide = 2, kFirstToolAfterPanel = 2.3f;
constexpr float kNextToolAfter = 0.5f, kFifthToolAfter = 1;
constexpr float kIconPulse = 0.2f, kIconPulseY = 1.15f;
constexpr float kBob = 0.3f;
const eng::Vec2 kBobBy{10, 10};
constexpr float kBrushFrame = 0.2f;
constexpr float kNozzleSwing = 1, kNozzleAngle = -15;
constexpr float kDryerJump = 0.5f, kDryerJumpHeight = 6;
constexpr unsigned kDryerJumps = 20;
constexpr float kDirtParticleGap = 1.4f, kScrubberGap = 0.35f, kSoapRubGap = 1.2f;
constexpr float kBucketScale = 1;
constexpr float kDipWait = 0.2f, kDipMove = 0.5f, kDipHold = 1;
constexpr float kRubFade = 0.5f, kRubLeg = 1;
extern const eng::Vec2 kRubPath[8];
const eng::Vec2 kRubHandHome{192, 532};
constexpr float kBubblePulseBack = 1, kBubblePulseBase = 1.06f, kBubblePulseSpread = 0.03f;
constexpr float kDripGrow = 0.2f, kDripFall = 1, kDripShrink = 0.3f;
const eng::Vec2 kDripBy{0, -20};
constexpr float kUnderWashFrame = 0.2f;
extern const char* const kUnderWashFrames[];
extern const int kUnderWashFrameCount;
constexpr float kDropsAfterTap = 3, kShowerSoundAfterTap = 0.7f, kUnderWashBurstAfter = 3.1f;
constexpr float kBrushStep = 1, kBrushOff = 0.5f, kBrushOffY = 2500;
constexpr int kBrushStops = 17;
extern const float kBrushBPath[kBrushStops];
extern const float kBrushAPath[kBrushStops];
constexpr float kBrushY = 487;
constexpr float kPolishBurstAfter = 19, kDullFade = 18, kPolishFor = 17;
constexpr float kCelebrationAfterPolish = 2.2f, kPanelLeavesAfterPolish = 1;
const eng::Vec2 kPanelParked{0, 10000};
constexpr float kClosingWait = 2.1f, kClosingVoice1 = 1.6f, kClosingVoice2 = 4, kClosingWait2 = 0.5f,
                kClosingVoice3 = 1.2f;
constexpr float kExitTruckWait = 1, kExitSoundFor = 6, kExitTyreTurn = 5, kExitShutterAt = 6;
constexpr float kAwardAt = 6, kRemoveAt = 12.5f, kPanelBackAt = 13.5f;
constexpr float kBackKeyAfter = 2;

// --- sounds ----------------------------------------------------------------------------------------
namespace sound {
constexpr const char* Wash = "TIME TO WASH THE VAN.mp3";
constexpr const char* OpenShutter = "OPEN THE SHUTTER .mp3";
constexpr const char* Tap = "tap button.mp3";
constexpr const char* Shutter = "Shutter open close.mp3";
constexpr const char* TruckComes = "fire truck come & stop.mp3";
constexpr const char* Dirty = "A AW IT'S SO DIRTY .mp3";
constexpr const char* CleanProperly = "CLEAN THE VAN PROPERLY .mp3";
constexpr const char* Shower = "shower.mp3";
constexpr const char* Scrubber = "scrubber.mp3";
constexpr const char* SoapSoak = "soap soak.mp3";
constexpr const char* SoapRub = "soap rub.mp3";
constexpr const char* Blower = "blower.mp3";
constexpr const char* Brush = "shining brush.mp3";
constexpr const char* Sparkle = "dress up sparkle.mp3";
constexpr const char* VeryWellDone = "VERY WELL DONE .mp3";
constexpr const char* Clean = "WOW THE VAN IS CLEAN NOW .mp3";
constexpr const char* TimeToGo = "TIME TO GO .mp3";
constexpr const char* TruckGoes = "fire truck go.mp3";
}  // namespace sound
constexpr const char* kDirtParticleFile = "dirt_particle.plist";
constexpr const char* kToolCompleteFile = "toolComplete.plist";
extern const char* const kBrushFrames[3];
extern const char* const kPraiseClips[9];
constexpr int kPraiseModulus = 9;
constexpr float kPraiseGuard = 3;

}  // namespace wash
