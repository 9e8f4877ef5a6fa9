#pragma once
// Places, times, pictures and sounds of the haul level. Positions are design
// units in the layer's space (three screens wide), children's positions in
// their parent's node space.
#include <cstddef>

#include "engine/base/geometry.h"
#include "game/levels/road/ph8_truck_view.h"

namespace haul {

using Vec2 = eng::Vec2;
using SpritePart = eng::Sprite* ph8_truckView::*;

// A picture the start-up makes and keeps in a member.
struct PartRow {
    SpritePart member;
    const char* file;
    Vec2 at;
    int z = 0;
    Vec2 anchor{0.5f, 0.5f};
    float rotation = 0;
    float scale = 1;
};

// --- the world ------------------------------------------------------------------
constexpr const char* kBackdrop = "8_BG.png";
extern const Vec2 kBackdropLeftAt, kBackdropMiddleAt, kBackdropRightAt;
// Decor on the backdrops; `on` names the backdrop member.
struct DecorRow {
    SpritePart on;
    PartRow part;
};
extern const DecorRow kDecor[];
extern const size_t kDecorCount;
constexpr float kWindTurnSeconds = 5;

// --- the crane truck -------------------------------------------------------------
constexpr const char* kCraneTruck = "8_Truck.png";
extern const Vec2 kCraneTruckStart;
constexpr int kCraneTruckZ = 1;
extern const PartRow kCraneTruckParts[];
extern const size_t kCraneTruckPartCount;

// --- the broken truck ------------------------------------------------------------
constexpr const char* kBrokenTruck = "8_Back_Part2.png";
extern const Vec2 kBrokenTruckAt;
constexpr int kBrokenTruckZ = 2;
// Children before and after the smoke (drawing order at equal z).
extern const PartRow kBrokenTruckParts[];
extern const size_t kBrokenTruckPartCount;
constexpr size_t kSmokeAfterPart = 6;  // the smoke comes after the first six rows
constexpr const char* kSmokeFile = "Car_smoke.plist";
extern const Vec2 kSmokeAt;
constexpr const char* kPipeSlotPicture = "8_Bamboo_Front.png";
extern const Vec2 kPipeSlotAt[ph8_truckView::kPipeCount];
constexpr const char* kTieRopeFrame = "8_Rope_Animation_%d.png";
extern const Vec2 kTieRopeAt;
extern const Vec2 kTieRopeAnchor;
constexpr int kTieRopeZ = 2;
constexpr float kTieRopeScale = 1.02f;
constexpr float kTieRopeFrameSeconds = 0.2f;

// --- the pump and the pipes --------------------------------------------------------
constexpr const char* kPump = "8_Pump_Front_Part.png";
constexpr const char* kPumpHandle = "8_Pumping_handle.png";
constexpr const char* kPumpBack = "8_Pump_Back_PArt.png";
extern const Vec2 kPumpStart, kPumpLanding, kPumpWaiting, kPumpAtRightTyre, kPumpAtLeftTyre, kPumpGone;
extern const Vec2 kPumpHandleAt, kPumpHandleAnchor, kPumpBackAt;
constexpr int kPumpHandleZ = -1, kPumpBackZ = -2;
constexpr int kHeldZ = 10;
constexpr const char* kGroundPipe = "8_Bamboo_Side.png";
extern const Vec2 kGroundPipeAt[ph8_truckView::kPipeCount];
constexpr const char* kTyrePicture = "8_Tyre_Puncher_Animation_%d.png";

// --- hint sprites, tow rope and hook ---------------------------------------------------
constexpr const char* kHintCircle = "hint_circle.png";
constexpr const char* kHintHand = "hint_hand.png";
constexpr int kHintZ = 100;
extern const Vec2 kHintHandAtPump;
constexpr float kHintHandScale = 0.5f;
constexpr float kHintHandRotation = 45;
// Hint circle places.
extern const Vec2 kRightTyreDrop, kRightTyreStroke, kLeftTyreDrop, kLeftTyreStroke, kPipeDropZone, kCraneTarget1,
    kCraneTarget2, kHookTarget;
constexpr float kPipeDropScale = 2.5f;
constexpr float kHookTargetScale = 0.1f;
constexpr float kCirclePulseLow = 0.5f, kCirclePulseHigh = 0.6f, kCirclePulseStep = 0.1f;
constexpr const char* kTowRope = "8_Rope.png";
constexpr const char* kTowHook = "8_AAnkdo.png";
extern const Vec2 kTowRopeAt, kTowRopeAnchor, kTowHookAt, kTowHookAnchor, kTowHookBack, kTowHookParked;

// --- the fire-fighters ------------------------------------------------------------------
struct FireFighterRow {
    eng::SkeletonNode* ph8_truckView::*member;
    SpritePart shadow;
    const char* json;
    const char* atlas;
    const char* walk;            // characters 1, 3 and 4
    const char* walkCharacter2;  // character 2
    float scale;
    Vec2 at;
    bool visible;
    const char* hiddenSlots[3];  // character 1
};
extern const FireFighterRow kFireFighters[3];
constexpr int kSkeletonTrack = 1;
constexpr const char* kFireFighterShadow = "char_shadow.png";
extern const Vec2 kFireFighterShadowAt;
constexpr float kFireFighterShadowScale = 0.8f;
constexpr int kFireFighterShadowOpacity = 200;

// Mood names of the front fire-fighter per character: idle, the four looks
// (down, left, right, up: the draw AND 3) and the clap.
struct MoodRow {
    const char* idle;
    const char* look[4];
    const char* clap;
};
extern const MoodRow kMoods[4];
constexpr float kIdleSeconds = 2, kLookSeconds = 4, kClapSeconds = 2;

// --- navigation ---------------------------------------------------------------------------
constexpr int kNavigationZ = 5002;

// --- timings --------------------------------------------------------------------------------
constexpr float kTouchOnAt = 28.5f;
constexpr float kMoodCycleAt = 28;
constexpr float kAwardDelay = 3.5f, kRemoveDelay = 6.8f, kPanelDelay = 7.9f;
constexpr float kCelebrationDelay = 2;
constexpr float kPraiseGuardSeconds = 3;
constexpr float kMedalOverlayX = 2050;
constexpr float kScroll = 2048;
constexpr float kBrokenTruckScroll = 2045;
constexpr float kScrollSeconds = 10;
constexpr float kRopeSoundSeconds = 0.55f;

// --- sounds ---------------------------------------------------------------------------------
constexpr const char* kArrivalVoice = "TIME TO HELP THE TRUCK.mp3";
constexpr const char* kEngineIdle = "fire truck idle.mp3";
constexpr const char* kPumpVoice = "FILL SOME AIR IN THE TIRES .mp3";
constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kAirFill = "air fill in tyre.mp3";
constexpr const char* kPipesVoice = "NEED TO ARRANGE THE PIPES ON THE TRUCK .mp3";
constexpr const char* kPipeIn = "metal bamboo put on truck.mp3";
constexpr const char* kTieVoice = "TIE THEM PROPERLY .mp3";
constexpr const char* kCraneDown = "crane part down drag.mp3";
constexpr const char* kRopeDrag = "rope drag.mp3";
constexpr const char* kClamp = "fire truck clamp pick.mp3";
constexpr const char* kTowVoice = "TIME TO TAKE THE TRUCK TO THE GARRAGE .mp3";
constexpr const char* kEngineGo = "fire truck go.mp3";
constexpr const char* kGarageVoice = "WE REACH THE GARRAGE .mp3";
constexpr const char* kDoneVoice = "WOW JOB DONE .mp3";
constexpr const char* kClap = "clap.mp3";
extern const char* const kPraiseClips[8];

}  // namespace haul
