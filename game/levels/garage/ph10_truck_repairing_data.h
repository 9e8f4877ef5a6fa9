#pragma once
// Places, pictures and times of the truck repair, as tables: the rubbing tools
// with their spots, the hands, the tool order, the inside view's parts, the
// bulb view's and the X-ray panel's rectangles, the sprays' targets.
#include <cstdint>

#include "engine/base/geometry.h"

namespace repair {

// RepairTool values.
enum Tool {
    NoTool = 0,
    Towel = 1,
    InsideTools = 2,
    Brush = 3,
    Scratch = 4,
    Pump = 5,
    Scanner = 6,
    EngineTowel = 7,
    ScratchSpray = 8,
    DirtSpray = 9,
    EngineBrush = 10,
    WaterTank = 11,
    Cap = 15
};

// OpacityMark values.
namespace mark {
constexpr uint8_t Usable = 255, Taken = 254, Locked = 150, PumpPlaced = 149;
constexpr uint8_t GlassUntouched = 255, GlassOpen = 254, GlassRepaired = 0;
constexpr uint8_t BulbWaiting = 255, BulbPlaced = 254, BulbScrewed = 253, BulbLit = 252, BulbClosed = 251,
                  BulbEngine = 150;
constexpr uint8_t CapReady = 255, CapLocked = 254, CapLifted = 253, CapPoured = 252, CapBack = 251;
constexpr uint8_t InjuryHidden = 255, InjuryFound = 254, InjuryOpen = 253, InjuryJoined = 252;
constexpr uint8_t SpotPresent = 255, SpotSprayed = 254;
constexpr uint8_t BonnetClosed = 255, BonnetOpen = 254;
}  // namespace mark

struct Rect {
    float x, y, w, h;
    eng::Rect rect() const { return {x, y, w, h}; }
};

// --- the rubbing tools -----------------------------------------------------------------------
enum class RingOut { ZMinus1100, Scale0, ZMinus5000 };
struct RubSpot {
    int sprite;  // index into the level's spot sprites (kSpotSprites)
    eng::Vec2 rub, particle, burst;
    int hint;
    eng::Vec2 ring;
};
struct RubTool {
    Tool tool;
    eng::Vec2 offset;
    const char* voice;
    float window;
    int firstCounter;  // the tool's counters in the level's 13
    int spots;
    RubSpot spot[3];
    const char* particle;
    int particleZ;
    RingOut ringOut;
    int darkening;  // towel darkening counter index, -1 none
};
constexpr int kRubToolCount = 5;
extern const RubTool kRubTools[kRubToolCount];
constexpr float kSpotRubSide = 5;
constexpr int kRubStep = 5, kRubAbove = 4;

// Spot sprites: outside (children of the level) and in the engine view.
struct SpotPicture {
    const char* file;
    eng::Vec2 at;
    bool inEngine;
};
constexpr int kSpotSpriteCount = 18;
extern const SpotPicture kSpotSprites[kSpotSpriteCount];
// Indexes of kSpotSprites with a role of their own.
enum SpotIndex {
    Oil1,
    Oil2,
    Oil3,
    Dirt1,
    Dirt2,
    Dirt3,
    Scratch1,
    Scratch2,
    Glass,
    Hole,
    EngOil1,
    EngOil2,
    EngOil3,
    Crack1,
    Crack2,
    EngDirt1,
    EngDirt2,
    EngDirt3
};
// Engine brush spots come after (engine view too).
constexpr int kBrushSpotCount = 2;
extern const SpotPicture kBrushSpots[kBrushSpotCount];

// --- hands -------------------------------------------------------------------------------------
enum class HandMotion { BobTen, Vertical80, Bulb, XRay, Unscrew, Screw, Down50 };
struct HandRow {
    eng::Vec2 at;
    float rotation;
    bool flipX;
    HandMotion motion;
};
constexpr int kHandCount = 9;
extern const HandRow kHands[kHandCount];

// --- the top panel and the engine panel --------------------------------------------------------
struct IconRow {
    Tool tool;
    const char* file;
    eng::Vec2 at;
    uint8_t opacity;
};
constexpr int kTopIconCount = 5;
extern const IconRow kTopIcons[kTopIconCount];
constexpr int kEngineIconCount = 6;
extern const IconRow kEngineIcons[kEngineIconCount];
constexpr float kEngineIconScale = 0.8f;

// Where hand 1 goes when a tool is done, and after how long it shows (0: at once).
struct HandStep {
    eng::Vec2 at;
    float after;
};

// --- the inside view ----------------------------------------------------------------------------
struct PartRow {
    const char* file;
    eng::Vec2 home;
    const char* shadow;
    eng::Vec2 shadowAt;
    int id;
};
constexpr int kPartCount = 5;
extern const PartRow kParts[kPartCount];
constexpr const char* kHintNumberPattern = "ph10_inside_injueryview_hint_panal_%d.png";
const eng::Vec2 kNumberAt[3] = {{369, 616}, {538, 613}, {710, 613}};
constexpr float kNumberAfter[3] = {0.1f, 0.5f, 1.0f};
const Rect kInsideToolsDrop{307, 295, 10, 5};
const Rect kHoleDrop{416, 418, 25, 5};
const Rect kTorchDrop{439, 435, 5, 5};

// --- pump and bulb view ---------------------------------------------------------------------------
const Rect kPumpDrop{525, 130, 50, 50};
const Rect kPumpArm{509, 286, 90, 20};
const Rect kPumpUp{508, 347, 90, 20};
const Rect kPumpDown{501, 286, 90, 20};
const Rect kGreenA{640, 350, 50, 50}, kGreenB{470, 270, 70, 70}, kYellowA{570, 380, 40, 40}, kYellowB{610, 160, 70, 70};
const Rect kUpperBand{770, 564, 60, 40}, kLowerBand{790, 485, 60, 40};
const Rect kSocket{809, 541, 50, 50};

// --- X-ray panel ----------------------------------------------------------------------------------
struct WireRow {
    Rect endA, endB;
    const char* left;
    eng::Vec2 leftAt;
    const char* right;
    eng::Vec2 rightAt;
    const char* whole;
    eng::Vec2 wholeAt;
    eng::Vec2 sparks[2];
    const char* tail;
    eng::Vec2 burst;
};
enum XWire { Blue, Green, Red, XWireCount };
extern const WireRow kXWires[XWireCount];

// --- sprays --------------------------------------------------------------------------------------
struct SprayTarget {
    int spot;  // kSpotSprites index
    Rect target;
    eng::Vec2 placeAt;
    int hint;
    eng::Vec2 ring;
    bool ringScale0;
    eng::Vec2 burst;
};
extern const SprayTarget kScratchTargets[2];
extern const SprayTarget kDirtTargets[3];

// --- praise -----------------------------------------------------------------------------------
extern const char* const kPraiseClips[5];

// --- sounds --------------------------------------------------------------------------------------
namespace sound {
constexpr const char* Opening = "THE VAN NEEDS TO BE CLEANED AND REPAIRED.mp3";
constexpr const char* Tap = "tap button.mp3";
constexpr const char* Put = "objects put.mp3";
constexpr const char* FixParts = "let's fix all the parts correctly .mp3";
constexpr const char* Welding = "welding pump.mp3";
constexpr const char* AirFill = "air fill in tyre.mp3";
constexpr const char* KeepItUp = "KEEP IT UP .mp3";
constexpr const char* BulbBroken = "THE BULB IS BROKEN LET'S FIX IT .mp3";
constexpr const char* CableJoint = "cable joint.mp3";
constexpr const char* LightOn = "light On.mp3";
constexpr const char* Bonnet = "truck bonnet open.mp3";
constexpr const char* Scanning = "scanning.mp3";
constexpr const char* JoinWires = "JOIN THE WIRES PROPERLY .mp3";
constexpr const char* Spray = "spray.mp3";
constexpr const char* LidOpen = "lid open.mp3";
constexpr const char* Pour = "water pour in radiation.mp3";
constexpr const char* VeryWellDone = "VERY WELL DONE .mp3";
}  // namespace sound

}  // namespace repair
