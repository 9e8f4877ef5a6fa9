#pragma once
// What the kite and cat rescues share of their scene, as tables: the sky, the
// tree, the truck, the characters, the opening's times and the ladder and climb
// stages. The two levels' differences are one TreeRescueVariant each.
#include <vector>

#include "engine/base/geometry.h"

namespace tree_rescue {

// --- pictures, skeletons and sounds ------------------------------------------------
inline constexpr const char* kBackground = "ph12_Back_BgIPad.png";
inline constexpr const char* kSkyParticles = "SkyParticle.plist";
inline constexpr const char* kCloud = "ph12_Cloud.png";
inline constexpr const char* kBirdFirstFrame = "ph12_Bird01.png";
inline constexpr const char* kBirdFrame = "ph12_Bird0%d.png";
inline constexpr const char* kHouse = "ph12_House.png";
inline constexpr const char* kThadiyu = "ph12_Thadiyu.png";
inline constexpr const char* kTree = "ph12_Tree.png";
inline constexpr const char* kLeaf = "ph12_Tree_Leaves.png";
inline constexpr const char* kLeaf2 = "ph12_Tree_Leave2.png";
inline constexpr const char* kLadder = "ph12_Ladders.png";
inline constexpr const char* kDropTarget = "close.png";
inline constexpr const char* kShadow = "char_shadow.png";
inline constexpr const char* kWheelFrame = "ph12_Animation_%d.png";
inline constexpr const char* kEyeOpen = "ph12_Eye1.png";
inline constexpr const char* kEyeShut = "ph12_Eye2.png";

inline constexpr const char* kChildFront = "Character_3_S_Front";
inline constexpr const char* kChildSide = "Character_3_S_Side";
inline constexpr const char* kFiremanSide = "Character_%d_Side";
inline constexpr const char* kFiremanFront = "Character_%d_Front";
inline constexpr const char* kFiremanBack = "Character_%d_Back";

inline constexpr const char* kTapSound = "tap button.mp3";
inline constexpr const char* kTruckSound = "fire truck come & stop.mp3";
inline constexpr const char* kRoadSteps = "foot step on road.mp3";
inline constexpr const char* kStairSteps = "foot step on stairs.mp3";
inline constexpr const char* kLadderSound = "ladder drag.mp3";
inline constexpr const char* kBravo = "BRAVO.mp3";

// An action repeated this often runs without end in practice.
inline constexpr unsigned kEndless = 4294967295u;

// --- the scene ------------------------------------------------------------------
inline constexpr int kTreeLayerZ = 0;
inline const eng::Vec2 kTreeLayerStart{0, -768};
inline const eng::Vec2 kBackgroundPlace{512, 768};
inline const eng::Vec2 kSkyParticlePlace{512, 1384};
inline const eng::Vec2 kHousePlace{683, 885};
inline const eng::Vec2 kThadiyuPlace{60, 469};
inline const eng::Vec2 kTreePlace{203, 978};

struct CloudRow {
    eng::Vec2 builtAt;
    float scaleX, scaleY;
    eng::Vec2 a;
    float secondsA;
    eng::Vec2 b;
    float secondsB;
};
extern const std::vector<CloudRow> kClouds;

inline constexpr float kBirdScale = 2;
inline constexpr int kBirdFrames = 9;
inline constexpr float kBirdFrameSeconds = 0.1f;
inline constexpr int kBirdHops = 5;
inline constexpr int kBirdHopMin = -20, kBirdHopMax = 20;
inline const eng::Vec2 kBirdGoal{1500, 1434};
inline const eng::Vec2 kBirdRestart{-500, 1434};
inline constexpr float kBirdLoopSeconds = 17;
// Bird k first flies for 3 + 3k + 2 seconds.
inline constexpr float kBirdFirstBase = 3, kBirdFirstStep = 3, kBirdFirstExtra = 2;
extern const std::vector<eng::Vec2> kBirds;

struct LeafRow {
    eng::Vec2 place;
    float rotation;
};
// How a group of leaves sways: the amplitude, the wait and the two turns are
// drawn for each leaf when the scene is built.
struct LeafSway {
    int amplitudeMin, amplitudeMax;
    float waitMin, waitMax;
    float turnMin, turnMax;
    bool waitEveryTime;  // false: the wait comes once, before the first turn
};
struct LeafGroup {
    const char* picture;
    int z;
    const std::vector<LeafRow>* leaves;
    LeafSway sway;
};
extern const std::vector<LeafRow> kLeavesA, kLeavesB, kLeavesC;
extern const std::vector<LeafGroup> kLeafGroups;

// --- the truck ----------------------------------------------------------------------
struct PartRow {
    const char* picture;
    eng::Vec2 place;
};
inline const eng::Vec2 kTruckLayerPlace{1200, 0};
inline constexpr float kTruckLayerScale = 0.9f;
// Shadow, back tyre, front wheel, body, in this order.
extern const std::vector<PartRow> kTruckParts;
inline constexpr int kFrontWheelIndex = 2, kBodyIndex = 3;
// Alarm, bell, lip, eyeballs, brow, eye: children of the body.
extern const std::vector<PartRow> kBodyParts;
inline constexpr int kEyeIndex = 6;

// --- characters -----------------------------------------------------------------------
inline constexpr int kShadowOffsetY = 10;
inline constexpr float kShadowScale = 0.8f;
inline constexpr int kShadowOpacity = 200;
inline const eng::Vec2 kChildPlace{540, 330};
inline constexpr float kChildFrontScale = 0.5f;
inline const eng::Vec2 kWalkingStart{1200, -10};
inline constexpr float kFiremanScale = 1.15f;
inline const eng::Vec2 kFrontViewPlace{380, 310};
inline constexpr float kFrontViewScale = 0.5f;
inline constexpr int kTopSideZ = 20;
inline const eng::Vec2 kBackViewStart{540, 20};
inline const eng::Vec2 kLadderStart{1530, 330};
inline const eng::Vec2 kExtensionStart{170, 495};
inline constexpr int kLadderZ = 1;
inline const eng::Vec2 kDropTargetPlace{150, 535};
inline constexpr int kDropTargetZ = 100;

// --- level layer ----------------------------------------------------------------------
inline constexpr int kOverlayZ = 1000000;
inline constexpr int kSettingPanelZ = 10000000;
inline constexpr int kNavigationZ = 500;
inline const eng::Vec2 kNextPlace{980, 700};
inline const eng::Vec2 kPreviousPlace{160, 700};

// --- the opening (seconds after the build) ----------------------------------------------
inline constexpr float kZoomInAt = 1, kZoomSeconds = 1, kZoomScale = 1.5f;
inline const eng::Vec2 kZoomShift{200, -200};
inline const eng::Vec2 kZoomBack{-200, 200};
inline constexpr float kVoiceAt = 2, kZoomOutAt = 4;
inline constexpr float kPanDownAt = 6, kPanDownSeconds = 3.5f;
inline const std::vector<float> kSadJumps{6, 11, 18, 21};
inline constexpr float kChildSideHiddenAt = 23;
inline constexpr float kTruckAt = 9.6f, kTruckSeconds = 8, kTruckSoundSeconds = 7;
inline const eng::Vec2 kTruckStop{600, 0};
inline constexpr float kWheelFrameSeconds = 0.25f;
inline constexpr unsigned kWheelPasses = 2;
inline constexpr float kBodyShakeAt = 13.6f, kBodyShakeStep = 0.5f;
extern const std::vector<eng::Vec2> kBodyShake;
inline constexpr float kWalkAt = 17, kWalkSeconds = 6;
inline const eng::Vec2 kWalkTo{540, 20};
inline constexpr int kRoadStepsAtOpening = 10;
inline constexpr float kStepSeconds = 1;
inline constexpr float kBackViewAt = 23, kBackViewWalkSeconds = 4;
inline constexpr int kWalkerZAfterOpening = 5;
inline const eng::Vec2 kBackViewStand{550, 130};
inline constexpr float kWalkerParkSeconds = 0.1f;
inline constexpr float kChildFrontAt = 23, kCallAt = 27, kCallSeconds = 2;
inline constexpr float kLadderInAt = 29.6f, kLadderInSeconds = 1;
inline const eng::Vec2 kLadderHome{400, 330};
inline constexpr float kPulseScale = 0.95f, kPulseSeconds = 0.4f;
inline constexpr float kLadderHintAt = 30.6f;
inline const eng::Vec2 kLadderHint{300, 430};
inline constexpr float kHandDown = 180;
inline constexpr float kBlinkMin = 2.5f, kBlinkMax = 4;
inline constexpr float kBlinkFastFrame = 0.07f, kBlinkSlowFrame = 0.1f;

// --- ladder and climb ---------------------------------------------------------------------
inline constexpr float kRingDelay = 0.1f;
inline constexpr int kLadderHeldZ = 100, kLadderPlacedZ = 3;
inline constexpr float kLadderBackSeconds = 0.1f;
inline const eng::Vec2 kLadderPlaced{170, 490};
inline const eng::Vec2 kLadderBurst{170, 495};
inline constexpr float kLadderBurstDelay = 0.1f;
inline constexpr float kSwipeHintDelay = 0.2f;
inline const eng::Vec2 kSwipeHintFrom{170, 300}, kSwipeHintTo{170, 600};
inline constexpr int kSwipeHintSeconds = 1;
inline constexpr float kSwipeRise = 50;

inline const eng::Vec2 kExtensionTop{170, 895};
inline constexpr float kExtensionSeconds = 1;
inline constexpr float kClimbBurstDelay = 1.1f;
inline const eng::Vec2 kLadderFoot{175, 170};
inline constexpr float kWalkToLadderSeconds = 6, kTurnSeconds = 0.1f;
inline constexpr float kBackViewToFootSeconds = 1, kBackViewWait = 5;
inline const eng::Vec2 kLadderStep{175, 260};
inline constexpr float kJumpOnSeconds = 1;
inline constexpr float kHopSeconds = 0.1f, kHopStepSeconds = 0.5f, kHopHeight = 15;
extern const std::vector<eng::Vec2> kClimbHops;
inline constexpr int kRoadStepsToLadder = 7;
inline constexpr float kStairsAt = 7.2f;
inline constexpr int kStairStepCount = 6;
inline constexpr float kCameraUpAt = 7, kCameraSeconds = 6.2f;
inline constexpr float kClimbHookAt = 13.2f;

// What the kite and the cat rescue do differently inside the shared frame.
struct TreeRescueVariant {
    int levelTag;
    const char* openingVoice;
    const char* callForHelp;
    const char* childSideLoop;
    eng::Vec2 topSidePlace;
    eng::Vec2 climbTarget;        // where the tree layer goes when the camera rises
    float swayFirst, swaySecond;  // the back view's alternating sway on the ladder
    const char* climbDownLow;     // fire-fighters 1 and 2
    const char* climbDownHigh;    // fire-fighters 3 and 4
    float awardDelay, removeDelay, panelDelay;
    bool firemanOne;  // shows fire-fighter 1 whatever was chosen
};
extern const TreeRescueVariant kKiteVariant, kCatVariant;

}  // namespace tree_rescue
