/*
 * Gathers the positions, times, picture names and sound names that lay out the jungle level, with
 * the row types of its tables. The large tables are only declared here and take their sizes from
 * these counts, while the small constants are defined in place. Positions belong to different
 * parents: some are points of the jungle, the Part entries sit on the helicopter, and others are
 * in the level layer. A point therefore cannot be moved from one group to another without
 * converting it.
 */
#pragma once
// Places, pictures, animation names and times of the jungle rescue.
#include <array>

#include "engine/base/geometry.h"

namespace jungle {

// Sizes kPersons as well as the level's arrays. Raising it without adding a row still compiles,
// but the new row is zeroed and its animation names are null pointers.
constexpr int kPeople = 4;
constexpr int kFires = 10;
constexpr int kSegments = 20;
constexpr int kSegmentsShown = 18;

constexpr float kJungleWidth = 3062, kJungleHeight = 768;
const eng::Vec2 kJungleEnd{-3072, 0};  // where the opening pans to
constexpr float kPanSeconds = 10;

struct TreeRow {
    const char* picture;
    float offsetX, y, scale, seconds, angle;
};
// Rows 0-3 for groups 0-3, rows 4-7 for groups 4-7.
extern const std::array<TreeRow, 8> kTreeRows;
constexpr int kTreeGroups = 8;

// A start and two timed legs. Speed is not stored but follows from distance and seconds: 3500
// units in 125 seconds is 28 units per second.
struct Cloud {
    const char* picture;
    eng::Vec2 start;
    float firstSeconds;
    eng::Vec2 firstTo;
    float secondSeconds;
    eng::Vec2 secondTo;
};
extern const std::array<Cloud, 12> kClouds;

struct Bird {
    eng::Vec2 start;
    float farX;
    float frameSeconds;
};
extern const std::array<Bird, 6> kBirds;
constexpr float kBirdLegSeconds = 30;

// Animation names and scales for one person. picks holds exactly seven names, so an index into it
// must stay within 0 to 6.
struct Person {
    float scale;
    const char* start;
    std::array<const char*, 7> picks;
    const char* idle;
    float backScale;  // on the ladder
    float liftScale;  // at the top of the lift
    const char* climb;
    const char* hang;
};
extern const std::array<Person, kPeople> kPersons;
// One person per 1024-unit screen: the first at x 457, the third at 457 + 2 * 1024 = 2505.
constexpr float kPersonFirstX = 457, kPersonY = 120, kPersonStep = 1024;

struct Fire {
    eng::Vec2 at;
    float scale;
    bool ground;
};
extern const std::array<Fire, kFires> kFireTable;
// Ground fires in the order the splash takes them.
constexpr std::array<int, 5> kGroundFires = {0, 2, 4, 7, 9};

// A picture on the helicopter.
struct Part {
    const char* picture;
    eng::Vec2 at;
    int z;
};
const Part kDoor{"11_Door.png", {112, 95}, 0};
// Same height as kDoor and 60 units to the right, so the door slides level.
const eng::Vec2 kDoorOpen{172, 95};
const Part kMainRotor{"11_Fan_Animation_1.png", {103, 207}, 0};
const Part kTailRotor{"11_Small_Fan_Back.png", {274, 126}, -1};
const Part kLowerBack{"11_Helicopter_Downe_Part_BAck.png", {96, 27}, -1};
const Part kTank{"11_Water_Tank_Animation_1.png", {91, -30}, -1};
const Part kSplash{"11_Water_Flow_Animation_10.png", {97, -400}, -2};
// Shares its picture and z with kSplash but sits 140 units higher; both have a lower z than the
// tank.
const Part kStream{"11_Water_Flow_Animation_10.png", {93, -260}, -2};
const Part kLowerFront{"11_Helicopter_Downe_Part_Front.png", {98, 29}, 0};
constexpr const char* kSegmentPicture = "11Ladder.png";
const eng::Vec2 kFirstSegmentAt{80, 34};
constexpr float kSegmentStep = 20;
const Part kHintCircle{"hint_circle.png", {85, 98}, 1};
const eng::Vec2 kOnLadderAt{81, -335};
constexpr int kOnLadderZ = 100;

// --- level-layer children ------------------------------------------------------
constexpr const char* kHelicopterPicture = "11_Helicopter.png";
const eng::Vec2 kHelicopterStart{1850, 540};
// Same height as kHelicopterStart, which makes the entrance a level flight of 1300 units to the
// left.
const eng::Vec2 kHelicopterHover{550, 540};
// The bob spans 6 units. Its lower end equals the hover height, so change both together or the
// helicopter will jump when the bob starts.
constexpr float kBobTop = 546, kBobRestart = 540;
constexpr const char* kDropZonePicture = "dmy.png";
const eng::Vec2 kDropZoneScale{0.7f, 1};
const eng::Vec2 kDropZoneLeftAt{485, 250}, kDropZoneRightAt{625, 250};
constexpr float kDropZoneSide = 60, kDropZoneBelow = 250;
constexpr const char* kWinchPicture = "stering.png";
// Both points have y 300, and x 1920 lies beyond the 1024-unit screen, so the winch can slide in
// level from the right.
const eng::Vec2 kWinchAway{1920, 300}, kWinchAt{920, 300};
constexpr const char* kHintHandPicture = "hint_hand.png";
const eng::Vec2 kHintHandAt{920, 430};
constexpr const char* kArrowPicture = "hint_arrow.png";
const eng::Vec2 kLeftArrowAt{325, 500}, kRightArrowAt{770, 500};
constexpr const char* kLeftPicture = "Left.png";
constexpr const char* kRightPicture = "Right.png";
const eng::Vec2 kLeftButtonStart{-170, 100}, kRightButtonStart{1200, 100};
const eng::Vec2 kLeftButtonAt{70, 70}, kRightButtonAt{950, 70};
constexpr const char* kBackgroundPicture = "11_ipad.png";
constexpr const char* kSkyFile = "SkyParticle.plist";
constexpr const char* kFireFile = "fire11.plist";
const eng::Vec2 kParked{10000, 50000};
const eng::Vec2 kFlyOffTo{2000, 1500};

// Steering limits.
constexpr float kRightJungleLimit = -2930, kLeftJungleLimit = -180;
// The margins lie 312 units either side of the middle, which is 200 units in from each edge of a
// 1024-unit screen.
constexpr float kRightMargin = 824, kLeftMargin = 200, kMiddle = 512;
// The jungle limits are 2750 units apart, so crossing between them takes 275 jungle steps.
constexpr float kHelicopterStep = 7, kJungleStep = 10;

// --- sounds ------------------------------------------------------------------------
constexpr const char* kFirstVoice = "AW THE JUNGLE IS ON FIRE.mp3";
// The space before the extension belongs to the file name here and in several names below;
// trimming it would name a different file.
constexpr const char* kSecondVoice = "NEED TO EXTINGUISHED THE FIRE .mp3";
constexpr const char* kRescueVoice = "NEED TO RESCUE THE PEOPLE .mp3";
constexpr const char* kHelicopterSound = "helicopter sound.mp3";
constexpr const char* kBirdsSound = "birds.mp3";
constexpr const char* kTapButton = "tap button.mp3";
constexpr const char* kClick = "Other button.mp3";
constexpr const char* kPourSound = "helicopter pour water.mp3";
constexpr const char* kNoMoreFire = "NO MORE FIRE .mp3";
constexpr const char* kDoorOpenSound = "helicopter door Open.mp3";
constexpr const char* kDoorCloseSound = "helicopter door Close.mp3";
constexpr const char* kStairDown = "helicopter stair down.mp3";
constexpr const char* kStairUp = "helicopter stair up.mp3";
constexpr const char* kAllSaved = "ALL THE PEOPLE ARE SAVED .mp3";

}  // namespace jungle
