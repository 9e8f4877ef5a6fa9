#pragma once
// The bucket game's places, riders and timings.
#include <array>
#include <vector>

#include "engine/base/geometry.h"
#include "game/levels/training/timed_game.h"
#include "game/levels/training/water_hose.h"

namespace bucket {

constexpr int kBuckets = 6;

// Bucket k (index k - 1) as built.
struct BucketPlace {
    eng::Vec2 water, pictures, hitArea, board, duck;
    eng::Vec2 hitScale;
    bool bottomRow;
    float fullWaterY;  // where the water settles when the bucket is full
};
extern const std::array<BucketPlace, kBuckets> kBucketPlaces;

// Roller slot k: the seven sprites' places.
struct RollerSlot {
    eng::Vec2 frames, parts, wheelA, wheelB;
};
extern const std::array<RollerSlot, kBuckets> kRollerSlots;

// A rider that starts away from its build place: its water, pictures and hit area.
struct RiderStart {
    int bucket;
    eng::Vec2 water, pictures, hitArea;
};
extern const std::vector<RiderStart> kRiderStarts;

// RollerLayout 1 to 5 (index layout - 1): the riders in their start order.
extern const std::array<std::vector<int>, 5> kRollerLayouts;
// Start time of the rider at position i of a layout with n riders.
float riderStartTime(size_t i, size_t n);

// Pictures and sounds.
constexpr const char* kWater[] = {"ph7_l1_Water1.png", "ph7_l1_Water2.png", "ph7_l1_Water3.png", "ph7_l1_Water4.png"};
constexpr const char* kBackPicture = "ph7_l1_Bucket_part1.png";
constexpr const char* kFrontPicture = "ph7_l1_Bucket_part2.png";
constexpr const char* kHitPicture = "close.png";
constexpr const char* kBoardPicture = "ph7_l1_Full_Board.png";
constexpr const char* kBoardText = "FULL";
constexpr const char* kBoardFont = "Arial";
constexpr float kBoardFontSize = 25;
constexpr const char* kDuckPicture = "ph7_l1_Duck.png";
constexpr const char* kIconPicture = "ph7_l1_Buckets.png";
constexpr const char* kUpFrames = "ph7_l1_Roller_Animation_up_%d.png";
constexpr const char* kDownFrames = "ph7_l1_Roller_Animation_%d.png";
constexpr const char* kRollerPart[] = {"ph7_l1_Roller_Part1.png", "ph7_l1_Roller_Part2.png", "ph7_l1_Roller_Part3.png"};
constexpr const char* kWheelPicture = "ph7_l1_Roller_Wheel.png";
constexpr const char* kBeltSound = "belt machine.mp3";
constexpr const char* kDuckSound = "Duck toy.mp3";

// Fill step: the frame counts at which the water changes, and full.
constexpr unsigned kWater1At = 10, kWater2At = 30, kWater3At = 60, kFullAt = 90;
constexpr unsigned kFullMark = 999;  // above it a bucket is full
constexpr unsigned kFull = 2000;
constexpr unsigned kFullRider = 1999;

// Timings and sizes.
constexpr float kBeltEvery = 10;
constexpr int kRollerFrames = 20;
constexpr float kRollerFrameSeconds = 0.1f;
constexpr float kShuttle = 100, kShuttleSeconds = 2;
constexpr float kWheelTurnSeconds = 1;
constexpr float kRiderLag = 0.1f;
constexpr float kWaterWobble = 1.2f, kFullWaterWobble = 1.1f;
constexpr float kDuckLag = 0.2f, kDuckAngle = 10, kDuckSeconds = 0.5f;
constexpr float kIconY = 730, kIconX = 360, kIconStep = 60;
constexpr float kIconJumpHeight = -40, kIconJumpSeconds = 1;
constexpr unsigned kIconJumps = 2;
constexpr float kBoardJumpHeight = 20, kBoardJumpSeconds = 1;
constexpr unsigned kBoardJumps = 3;
constexpr float kBurstDelay = 0.1f;

extern const TimedGameTable kTable;
extern const WaterHoseValues kHose;

}  // namespace bucket
