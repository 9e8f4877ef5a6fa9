/*
 * Fixes the layout, timing, drawing order and sounds of one timed room game as plain data. Single
 * values and points are defined here, so an including source file can use them directly; the
 * larger tables are only declared and have one shared definition. Tools and characters are
 * numbered from 1 while their arrays start at 0, so a lookup subtracts one. The game's settings
 * for the shared timed frame travel separately, in kTable.
 */
#pragma once
// The lost-and-found game's room, tools, visitors and voices.
#include <array>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "game/levels/training/timed_game.h"

namespace lost {

// Sizes kToolHomes, so valid tool numbers run from 1 to 32 and tool 32 sits at index 31.
constexpr int kTools = 32;
constexpr int kVisits = 6;

// One node of the room as it is built, in this order.
enum class RoomPart { Plain, Shutter, Popup, Box1, Box2, LidBox, Box4, Tools, Panel };
struct RoomRow {
    RoomPart part;
    const char* picture;
    eng::Vec2 at;
    int z;
};
// A vector is filled at program start, so a static object in another source file must not read it
// while it is itself being initialised.
extern const std::vector<RoomRow> kRoom;

// Tool k (index k - 1): its home and its z-order in the room.
struct ToolHome {
    eng::Vec2 home;
    int z;
};
extern const std::array<ToolHome, kTools> kToolHomes;

// The three pictures of a tool.
std::string roomPicture(int tool);
std::string handPicture(int tool);
std::string cloudPicture(int tool);

// A character's animation names (index character - 1).
struct CharacterMoves {
    const char* walkIn;
    const char* stand;
    const char* left;
    const char* right;
    const char* down;
    const char* afterVariation;  // empty: no variation (character 4)
    const char* clap;
    bool clapsEndWithWait;
};
extern const std::array<CharacterMoves, 4> kCharacters;

// These four are printf patterns, not file names: with 2 filled in, this one gives
// Character_2_Front.json. Keep exactly one int conversion in them.
constexpr const char* kFrontJson = "Character_%d_Front.json";
constexpr const char* kFrontAtlas = "Character_%d_Front.atlas";
constexpr const char* kBackJson = "Character_%d_Back.json";
constexpr const char* kBackAtlas = "Character_%d_Back.atlas";
constexpr const char* kBackWalk = "walk";
const eng::Vec2 kDoor{466, 366};
const eng::Vec2 kTurn{292, 336};
const eng::Vec2 kCounter{295, 257};
constexpr float kArriveScale = 0.4f, kFrontStandScale = 0.6f, kBackArriveScale = 1, kBackLeaveScale = 0.7f;
// The two legs add up to 0.5 + 1.5 = 2 seconds, the same as kArriveScaleSeconds; changing one
// value alone breaks that match.
constexpr float kToTurnSeconds = 0.5f, kToCounterSeconds = 1.5f, kArriveScaleSeconds = 2;
constexpr int kDoorZ = 1, kInsideZ = 3;
constexpr float kIdleEvery = 4;
constexpr float kGoingBackAfter = 2;
constexpr float kTurnY = 300, kTurnX = 379;

// Room places and sizes.
const eng::Vec2 kShutterAnchor{0.9f, 0.25f};
const eng::Vec2 kShutterPlaced{927, 540};
const eng::Vec2 kPopupScale{0.2f, 0.4f};
constexpr int kLidTag = 10, kLidUpTag = 11, kBox4Tag = 20;
const eng::Vec2 kLidUp{950, 378};
// Shares its x with kLidUp and lies 100 lower, so a move between the two is purely vertical.
const eng::Vec2 kLidDown{950, 278};
constexpr float kLidUpSeconds = 2;
const eng::Vec2 kPanelDown{517, 768};
constexpr float kPanelWait = 5, kPanelSeconds = 0.5f;
constexpr const char* kIconPicture = "ph7_lost_Person.png";
extern const std::array<eng::Vec2, kVisits> kIconPlaces;
const eng::Vec2 kIconStep1{540, 4}, kIconStep2{620, 150};
constexpr const char* kCloudPicture = "ph7_hidefound_Thinking_Cloud.png";
const eng::Vec2 kCloudAt{360, 458};
const eng::Vec2 kCloudAnchor{0.37f, 0.07f};
constexpr int kCloudZ = 50;
const eng::Vec2 kBubbleAt{75, 90};
constexpr int kProbeZ = -60;
constexpr float kProbeScale = 0.05f;
constexpr float kParked = 10000;
const eng::Rect kDropFallback{251, 317, 80, 150};
constexpr float kLift = 80;  // a dragged tool rides this far above the finger
// Higher than the other z values in this header except kHintZ, so among siblings a held tool is
// drawn over the cloud at 50.
constexpr int kHeldZ = 1000;
constexpr float kHomeSeconds = 0.5f;
constexpr float kTouchBackAfter = 0.6f;
constexpr float kStartTouchAfter = 6;
const eng::Vec2 kHandOver{378, 534};
const eng::Vec2 kBurstAt{294, 497};
constexpr float kBurstDelay = 0.5f;
constexpr float kCloudCloseAfter = 1.2f, kCloudCloseSeconds = 0.3f;
constexpr float kPopSoundSeconds = 0.7f;
constexpr float kPraiseGuard = 3;
constexpr float kClapSeconds = 0.31f, kClapGap = 0.1f;
constexpr int kHintZ = 100000;

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kPut = "objects put.mp3";
constexpr const char* kPop = "pop up.mp3";
constexpr const char* kThinking = "THINKING BUBBLE.mp3";
constexpr const char* kClap = "clap.mp3";
extern const std::array<const char*, 6> kPraise;
extern const std::array<const char*, 3> kWrong;

// openTimedGame copies this table and adjusts the copy, so the shared one keeps its values from
// one run to the next.
extern const TimedGameTable kTable;

}  // namespace lost
