#pragma once
// The kite rescue's own places, times and files: the kite, the four branches
// that hold it, the scissors, and the kite's fall.
#include <vector>

#include "engine/base/geometry.h"

namespace kite_rescue {

inline constexpr const char* kKite = "ph12_Kite.png";
inline constexpr const char* kKiteShadow = "ph12_Kite_Shadow.png";
inline constexpr const char* kBranchPart1 = "ph12_Branch_%d_part1.png";
inline constexpr const char* kBranchPart2 = "ph12_Branch_%d_part2.png";
inline constexpr const char* kBranchWhole = "ph12_Branch_%d.png";
inline constexpr const char* kScissors = "ph12_Scissor.png";
inline constexpr const char* kScissorsInUse1 = "ph12_Scissor_Use_1.png";
inline constexpr const char* kScissorsInUse2 = "ph12_Scissor_Use_2.png";

inline constexpr const char* kCarefully = "DO IT CAREFULLY .mp3";
inline constexpr const char* kCutSound = "scissor cut.mp3";
inline constexpr const char* kLovely = "LOVELY .mp3";
inline constexpr const char* kKiteFree = "AHA THE KITE IS FREE NOW .mp3";

inline constexpr int kObjectZ = 3;
inline const eng::Vec2 kKiteShadowPlace{368, 1030};
inline const eng::Vec2 kKitePlace{368, 1080};
inline const eng::Vec2 kScissorsPlace{242, 440};
// Where the scissors wait once the fire-fighter is up the ladder: with the tree
// layer at (0, -670) they show at (542, 235), where a finished cut parks the
// scissors in use.
inline const eng::Vec2 kScissorsUp{542, 905};
inline const eng::Vec2 kScissorsInUseStart{542, 135};
inline constexpr float kScissorsFrameSeconds = 0.5f;

struct BranchRow {
    eng::Vec2 whole, part1, part2;
    eng::Vec2 cutPoint;  // level-layer place of the ring hint and the burst
};
extern const std::vector<BranchRow> kBranches;

// Stage 5 and 6.
inline const eng::Vec2 kScissorsHint{635, 238};
inline constexpr float kScissorsHintDelay = 1;
inline constexpr float kRingDelay = 0.1f;
inline constexpr float kTipScaleX = 0.7f, kTipScaleY = 1;
inline const eng::Vec2 kScissorsAboveTouch{0, 80};
inline const eng::Vec2 kTipAboveTouch{0, 120};
inline const eng::Vec2 kScissorsRest{542, 235};
inline constexpr float kCutBox = 30;
inline constexpr float kCutDelay = 0.2f, kCutSoundSeconds = 0.5f, kCutFadeSeconds = 0.5f;
inline const eng::Vec2 kPartFall{0, -400};
inline constexpr float kPartFallMin = 1, kPartFallMax = 1.2f;
inline constexpr float kCutBurstDelay = 1.5f;
inline constexpr float kCutHookDelay = 2;

// The fall, seconds from the hook that finds all four cut.
inline const eng::Vec2 kScissorsAway{1500, 0};
inline constexpr float kScissorsAwaySeconds = 0.5f;
inline constexpr float kFallStartsAt = 0.5f;
inline constexpr float kKiteFreeSeconds = 3.7f;
inline const std::vector<float> kHappyJumps{0, 3, 5};
inline constexpr float kBravoSeconds = 1;
inline constexpr float kChildSwapAt = 6.9f;
inline constexpr float kClimbDownSeconds = 6.2f;  // back view and camera
inline constexpr float kWalkerToLadderSeconds = 0.2f;
inline const eng::Vec2 kLadderStep{175, 260};
inline constexpr float kWalkerIdleAt = 6.7f, kWalkerWalkAt = 8.2f, kWalkerWalkSeconds = 2.5f;
inline const eng::Vec2 kFrontViewPlace{380, 310};
inline constexpr float kStairsAt = 0.2f;
inline constexpr int kStairSteps = 6;
inline constexpr float kRoadAt = 7.7f;
inline constexpr int kRoadSteps = 3;
inline constexpr float kLadderAwayAt = 6.9f, kLadderAwaySeconds = 1;
inline const eng::Vec2 kLadderAway{1000, 0};

struct FallStep {
    eng::Vec2 by;  // a move by, or with `to` set the last place
    float seconds;
    float turn, turnSeconds;  // a turn that runs together with the move
    bool to;
};
extern const std::vector<FallStep> kFallPath;

// Stage 7 to 10.
inline const eng::Vec2 kChildHands{540, 445};
inline const eng::Vec2 kKiteHint{515, 178};
inline const eng::Vec2 kKiteOnGround{565, 91};
inline const eng::Vec2 kKiteHandedTo{532, 376};
inline constexpr float kHandOverSeconds = 0.5f, kHandOverTurn = 35;
inline constexpr float kHandOverBurstDelay = 0.5f;
inline constexpr float kHandOverHookDelay = 1;
inline constexpr float kCelebrationDelay = 0.1f;

}  // namespace kite_rescue
