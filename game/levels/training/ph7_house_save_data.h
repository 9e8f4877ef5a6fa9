#pragma once
// The house-fire game's windows, pop-up timings and spray steps.
#include <array>

#include "engine/base/geometry.h"
#include "game/levels/training/timed_game.h"
#include "game/levels/training/water_hose.h"

namespace house {

constexpr int kWindows = 6;

// Window k (index k - 1): rows count from the top.
struct WindowPlace {
    int row;
    const char* wallPicture;
    eng::Vec2 wall;
    eng::Vec2 frontRest;
    eng::Vec2 frontUpScale;
    float frontRise;
    eng::Vec2 personRest, personUp;
    float personUpScale;
};
extern const std::array<WindowPlace, kWindows> kWindowPlaces;

// Spray count ranges and the fire's scale in them.
struct FireShrink {
    unsigned from, to;  // spray counts, inclusive
    eng::Vec2 scale;
    bool smokeRestarts;
};
extern const std::array<FireShrink, 4> kFireShrink;

constexpr const char* kFrontPicture = "ph7_housesave_House.png";
constexpr const char* kFireFile = "fire11.plist";
constexpr const char* kSmokeFile = "smok_part.plist";
constexpr const char* kPersonJson = "Character_%d_Front.json";
constexpr const char* kPersonAtlas = "Character_%d_Front.atlas";
constexpr const char* kPersonAnimation = "Idle";
constexpr const char* kIconPicture = "ph7_housesave_panal_House.png";
constexpr const char* kHomeEntry = "Home entry.mp3";
constexpr const char* kHomeExit = "Home exit.mp3";
constexpr const char* kCharacterEntry = "character entry.mp3";
constexpr const char* kSplashVoice = "WATER ON CHARACTER.mp3";

const eng::Vec2 kFireAt{75, 80};
const eng::Vec2 kSmokeAt{100, 100};
constexpr float kFireScaleY = 0.7f;
constexpr float kIconScale = 0.4f;
constexpr float kIconX = 360, kIconStep = 60, kIconY = 720;
constexpr float kIconJumpHeight = -40, kIconJumpSeconds = 1;
constexpr unsigned kIconJumps = 2;

constexpr float kRoomEvery = 0.5f;
constexpr float kPersonEvery = 1.2f;
constexpr float kUpWaitBase = 0.1f, kUpWaitSpread = 0.4f;
constexpr float kRiseSeconds = 0.5f, kRiseSoundSeconds = 0.4f;
constexpr float kRoomStayBase = 6.5f, kRoomStaySpread = 3;
constexpr float kPersonStayBase = 2.5f, kPersonStaySpread = 2;
constexpr float kFireTestSize = 30;
constexpr unsigned kOutAfter = 19;  // the old count at which the fire goes out (its 20th frame)
constexpr unsigned kOutMark = 999;
constexpr unsigned kOut = 2000;
constexpr unsigned kOutAll = 1999;
constexpr float kFireOutSeconds = 0.1f;
constexpr float kSplashScale = 0.45f;
constexpr float kBurstDelay = 0.1f;
// The back key and next and previous stop the people of these windows.
constexpr int kStoppedPeople = 4;

extern const TimedGameTable kTable;
extern const WaterHoseValues kHose;

}  // namespace house
