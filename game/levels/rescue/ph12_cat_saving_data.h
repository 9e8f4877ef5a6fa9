/*
 * Sets where things stand in the cat rescue and when they move, for the scene code that builds,
 * feeds and carries the cat. Many values depend on one another: the z values must keep their
 * order, and several delays are sums of other durations. Changing one number usually means
 * checking its partners. The leaf and fish tables are vectors filled at program start, so
 * initialisers of globals in other files must not read them.
 */
#pragma once
// The cat rescue's own places, times and files: the cat on its branch, the
// bowl of three fish, the mouth target, and the cat carried down.
#include <vector>

#include "engine/base/geometry.h"

namespace cat_rescue {

inline constexpr const char* kCatSkeleton = "Cat";
inline constexpr const char* kBranchPiece = "ph12_Upper_part.png";
inline constexpr const char* kLeaf = "ph12_Tree_Leaves.png";
inline constexpr const char* kBowlBack = "ph12_bowl_back.png";
inline constexpr const char* kBowlFront = "ph12_bowl_Front.png";
inline constexpr const char* kFish = "ph12_Fish.png";
inline constexpr const char* kMouth = "close.png";

inline constexpr const char* kEating = "eating.mp3";
inline constexpr const char* kWellDone = "WELL DONE .mp3";
inline constexpr const char* kMeow = "cat.mp3";
inline constexpr const char* kCatSaved = "THE CAT IS SAVED NOW .mp3";

inline constexpr int kObjectZ = 3;
inline const eng::Vec2 kCatPlace{360, 990};
inline constexpr float kCatScale = 0.65f;
inline const eng::Vec2 kCatShadowPlace{0, 50};
inline constexpr float kCatShadowScaleX = 2, kCatShadowScaleY = 1;
inline const eng::Vec2 kBranchPiecePlace{388, 1050};
inline constexpr float kBranchPieceRotation = -25, kBranchPieceScaleX = 0.7f, kBranchPieceScaleY = 0.4f;

struct LeafRow {
    eng::Vec2 place;
    float rotation;
};
extern const std::vector<LeafRow> kLeaves;
// Degrees of swing, drawn as whole numbers with both ends included.
inline constexpr int kLeafAmplitudeMin = 5, kLeafAmplitudeMax = 30;
inline constexpr float kLeafWaitMin = 1.2f, kLeafWaitMax = 1.5f;
// Used for each half of the swing, so one cycle with its wait lasts from 1.2 + 0.7 + 0.7 = 2.6 to
// 1.5 + 1.2 + 1.2 = 3.9 seconds.
inline constexpr float kLeafTurnMin = 0.7f, kLeafTurnMax = 1.2f;

inline const eng::Vec2 kBowlPlace{1253, 1003};
inline constexpr float kBowlScale = 0.7f;
// Must stay above the fish, at 3 to 5, so that they look inside the bowl, and below kHeldFishZ so
// that a held fish comes out in front.
inline constexpr int kBowlFrontZ = 10;

// builtAt is the waiting place off to the right; home is both the end of the slide and where a
// released fish returns.
struct FishRow {
    eng::Vec2 builtAt;
    int z;
    float rotation;
    bool mirrored;
    eng::Vec2 home;  // in the bowl once it has arrived
};
extern const std::vector<FishRow> kFish3;
inline constexpr float kFishScale = 0.7f, kFishPulseScale = 0.65f, kFishPulseSeconds = 0.4f;
inline constexpr int kHeldFishZ = 50;

inline const eng::Vec2 kMouthPlace{347, 1130};
inline constexpr float kMouthScale = 0.6f;
inline constexpr int kMouthZ = 4;

// Stage 5 to 8.
inline constexpr float kBowlSeconds = 1, kFishPulseAfter = 1, kCatHappyAfter = 1;
inline const eng::Vec2 kFishHint{480, 460};
inline constexpr float kFishHintDelay = 1, kHandLeft = -90;
inline const eng::Vec2 kMouthRing{352, 468};
inline constexpr float kRingDelay = 0.1f;
inline const eng::Vec2 kFishAboveTouch{0, 40};
inline const eng::Vec2 kFishInMouth{355, 1130};
inline constexpr float kFishToMouthSeconds = 0.1f, kFishShrinkSeconds = 0.4f;
inline constexpr float kEatAfter = 0.2f, kEatingSeconds = 0.6f;
inline const eng::Vec2 kEatBurst{347, 368};
// Must outlast the fish's 0.5 seconds of moving and shrinking. It also equals kEatAfter +
// kEatingSeconds, the end of the cat's meal.
inline constexpr float kEatHookDelay = 0.8f;

inline constexpr float kSwipeHintDelay = 0.5f;
inline const eng::Vec2 kSwipeHintFrom{375, 495}, kSwipeHintTo{275, 468};
inline constexpr int kSwipeHintSeconds = 1;
inline const eng::Vec2 kMouthOverCat{347, 1180};
inline constexpr float kMouthOverCatScaleX = 1.5f, kMouthOverCatScaleY = 1;
inline const eng::Vec2 kBowlAway{1500, 0};
inline constexpr float kBowlAwaySeconds = 0.5f;

// The cat carried down, seconds from the swipe.
inline const eng::Vec2 kCatJumpTo{160, 1020};
inline constexpr float kCatJumpSeconds = 0.5f, kCatJumpHeight = 30, kCatHeldScale = 0.5f, kCatHeldTurn = 30;
inline constexpr int kCatHeldZ = 15;
// Same x as kCatJumpTo, so the cat comes straight down, 668 units in kDownSeconds.
inline const eng::Vec2 kCatDown{160, 352};
inline constexpr float kDownSeconds = 6.2f;
inline const eng::Vec2 kCatLands{365, 300};
inline constexpr float kMeowSeconds = 1;
// Seconds from the swipe, in ascending order.
inline const std::vector<float> kHappyJumps{0, 3, 5};
inline constexpr float kBravoSeconds = 1;
// The back view hides at 0.5 + 2 + 4.2 = 6.7 seconds, the moment kTopSideShownAt brings the top
// side back; keep the two equal to avoid a gap or an overlap.
inline constexpr float kClimbDownAt = 0.5f, kSavedSeconds = 2, kBackViewHiddenAfter = 4.2f;
inline const eng::Vec2 kLadderStep{175, 260};
inline constexpr float kTopSideMoveSeconds = 0.2f, kTopSideShownAt = 6.7f;
inline constexpr float kStairsAt = 0.2f;
inline constexpr int kStairSteps = 6;
// Later than the cat's landing at 0.5 + 6.2 + 0.5 = 7.2 seconds.
inline constexpr float kCelebrationDelay = 7.5f;

}  // namespace cat_rescue
