#pragma once
// The level map as data: its places, their pictures and hit boxes, the two
// pop-ups, the decor, the trees, the leaf spots and the truck routes, one row
// per item. Positions are in design units; times in seconds.
#include <cstddef>

#include "engine/base/geometry.h"

namespace eng {
class Scene;
}

namespace level_map {

constexpr int kItemCount = 12;
constexpr int kPictureCount = 16;
constexpr int kTreeCount = 9;
constexpr int kTruckCount = 4;
constexpr int kMaxPopupParts = 6;

using SceneMaker = eng::Scene* (*)();

// What a tap on a place leads to.
enum class Opens { Level, KiteOrCat, GaragePopup, TrainingPopup };

struct Place {
    int item;  // 1 to 12
    Opens opens;
    SceneMaker level;  // with Opens::Level
    eng::Vec2 marker;
    eng::Vec2 hit;  // the hit sprite's position
    float hitScaleX, hitScaleY;
    float hitRotation;  // degrees, clockwise
};
extern const Place kPlaces[kItemCount];

// The places' loops of their own (started when the picture is added).
enum class ShakeLoop { None, Machine, Saw };

// The pictures of the places, in the order the map adds them.
struct PlacePicture {
    int item;
    const char* file;
    eng::Vec2 position;
    int z;
    bool main;    // where the place's burst plays; the one that squashes
    bool pulses;  // pulses when the place is tapped
    ShakeLoop shake;
    const char* childParticle;  // a particle system inside the picture, or null
    eng::Vec2 childAt;          // in the picture's own coordinates
    int childZ;
};
extern const PlacePicture kPictures[kPictureCount];

// The picture shapes every picture of the map shares.
constexpr const char* kHitPicture = "close.png";
constexpr int kHitZ = 5;
constexpr const char* kMarkerFile = "Princess_level_indication.plist";
constexpr int kMarkerZ = 1000;

// Plain decor of the map.
struct DecorNode {
    const char* file;
    eng::Vec2 position;
    int z;
};
extern const DecorNode kBackdrop;
extern const DecorNode kHomeButton;

// --- pop-ups ---------------------------------------------------------------

enum class PartKind { Blocker, Board, Button };

struct PopupPart {
    PartKind kind;
    const char* file;
    eng::Vec2 position;  // in the part's own menu
    int tag;             // eng::Node::kInvalidTag for the blocker and the board
};

struct PopupLayout {
    int state;  // the popup_state while it is open
    const PopupPart* parts;
    size_t count;
};
extern const PopupLayout kGaragePopup;
extern const PopupLayout kTrainingPopup;
constexpr float kBlockerScale = 5;
constexpr int kPopupZ = 1000;

// What a pop-up button does, by the place that opened its pop-up.
struct PopupChoice {
    int item;
    int tag;
    SceneMaker level;  // null: the button closes its pop-up
};
extern const PopupChoice kPopupChoices[];
extern const size_t kPopupChoiceCount;
// The row for (item, tag), or null: that combination does nothing.
const PopupChoice* popupChoice(int item, int tag);
// Whether a tag is a close button's or a level button's (the boards are neither).
bool isCloseTag(int tag);
bool isLevelTag(int tag);

// --- ambience ----------------------------------------------------------------

enum class TreeMotion { Sway, Breathe };
struct Tree {
    const char* file;
    eng::Vec2 position;
    int z;
    TreeMotion motion;
    float pause;
};
extern const Tree kTrees[kTreeCount];

constexpr const char* kLeafFile = "Fireman_Levelscreen_leafparticle.plist";
constexpr int kLeafZ = 3;
constexpr int kLeafSpotCount = 10;
// Index 9 keeps the leaves where they are.
struct LeafSpot {
    bool moves;
    eng::Vec2 position;
};
extern const LeafSpot kLeafSpots[kLeafSpotCount];

// The places that squash, by draw 0 to 10.
constexpr int kSquashCount = 11;
extern const int kSquashItems[kSquashCount];

enum Truck { TruckA, TruckB, TruckC, TruckD };
struct TruckStart {
    const char* file;
    eng::Vec2 position;
    int z;
    float rotation;
    bool hidden;
};
extern const TruckStart kTrucks[kTruckCount];

// One step of a truck's drive; run in sequence.
enum class StepKind {
    Show,
    Hide,
    MoveTo,  // over `seconds`; 0 moves at once
    Place,
    Wait,
    Z,     // `value` is the z-order
    Turn,  // at once to `value` degrees
    Flip,  // `value` 1 flips horizontally, 0 unflips
};
struct TruckStep {
    StepKind kind;
    float seconds;
    eng::Vec2 to;
    float value;
};

struct TruckDrive {
    Truck truck;
    const TruckStep* steps;
    size_t count;
};

// One route: one drive, or two at the same time.
struct TruckRoute {
    const TruckDrive* drives;
    size_t count;
};
constexpr int kRouteCount = 3;
extern const TruckRoute kRoutes[kRouteCount];
// Seconds from start to end of a drive: the sum of its steps.
float driveSeconds(const TruckDrive& drive);

}  // namespace level_map
