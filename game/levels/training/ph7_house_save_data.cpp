/*
 * Holds the fixed values of the house-fire game: where each window's wall, front and person stand,
 * how the fire shrinks as the spray count grows, and the settings for the shared timed game and
 * the water hose. The settings table links the game to its neighbours by the addresses of their
 * scene functions, so no neighbouring scene is built until one is called.
 */
#include "game/levels/training/ph7_house_save_data.h"

#include "game/levels/training/ph7_fill_bucket.h"
#include "game/levels/training/ph7_lost_and_found.h"

namespace house {

// The two windows of a row differ only in x. Row 1 has the largest y, and row 3 has the largest
// scales and rises: the person goes up 40 in row 1 (507 to 547) but 82 in row 3 (148 to 230).
const std::array<WindowPlace, kWindows> kWindowPlaces = {{
    // row, wall, wall at, front rest, front up scale, rise, person rest, person up, person up scale
    {1, "ph7_housesave_Wall3.png", {270, 545}, {262, 545}, {0.6f, 0.6f}, 70, {262, 507}, {262, 547}, 0.3f},
    {1, "ph7_housesave_Wall3.png", {622, 545}, {617, 545}, {0.6f, 0.6f}, 70, {617, 507}, {617, 547}, 0.3f},
    {2, "ph7_housesave_Wall2.png", {401, 415}, {400, 415}, {0.6f, 0.7f}, 80, {400, 370}, {400, 415}, 0.36f},
    {2, "ph7_housesave_Wall2.png", {786, 415}, {778, 415}, {0.6f, 0.7f}, 80, {778, 370}, {778, 415}, 0.36f},
    {3, "ph7_housesave_Wall1.png", {156, 210}, {154, 208}, {1, 1}, 120, {154, 148}, {154, 230}, 0.57f},
    {3, "ph7_housesave_Wall1.png", {897, 210}, {884, 208}, {1, 1}, 120, {884, 148}, {884, 230}, 0.57f},
}};

// Counts 0 to 4 fall in no row; count 12 falls in the second, which also restarts the smoke. The
// ranges do not overlap and end at kOutAfter.
const std::array<FireShrink, 4> kFireShrink = {{
    {5, 9, {0.9f, 0.6f}, false},
    {10, 14, {0.9f, 0.6f}, true},
    {15, 17, {0.7f, 0.5f}, false},
    {18, 19, {0.5f, 0.4f}, false},
}};

namespace {

TimedGameTable makeTable() {
    TimedGameTable t;
    LevelFrame& f = t.frame;
    f.levelTag = 71;
    f.purge = TexturePurge::Unused;
    f.settingPanelZ = 1000;
    f.particleLayerZ = 1000000;
    f.nextTarget = &ph7_lost_and_found::scene;
    f.previousTarget = &Ph7_Fill_Bucket::scene;
    f.nextPosition = {850, 717};
    f.previousPosition = {160, 700};
    f.navigationZ = 500;
    f.backKeyAfter = 3;
    f.celebrationDelay = 0.1f;
    f.awardDelay = 0.7f;
    f.removeDelay = 5.9f;
    f.panelDelay = 6.5f;
    f.medalOverlayZ = 10000000;
    f.praiseClips = {"BE CAREFUL.mp3", "YOU HAVE TO BE QUICK .mp3", "THAT'S NICE .mp3",           "YOU GOING GOOD .mp3",
                     "LOVELY .mp3",    "DO IT FAST .mp3",           "WOW YOU ARE SUPER FAST .mp3"};
    // Equals the number of clips above; change the two together.
    f.praiseModulus = 7;
    f.praiseGuard = PraiseGuard::Flag;
    f.praiseGuardSeconds = 3;
    t.bestTimeKey = "bestTimeHouseSave";
    t.firstResultKey = "IsFirstTimeHouseSave";
    t.lockPicture = "ph7_housesave_Ipad.png";
    t.openingVoice = "EXTINGUISHED THE FIRE .mp3";
    t.clock.pulseAt = {50, 40, 30, 20, 10, 4, 3, 2, 1, 0};
    t.clock.shakeAt = 9;
    t.clock.tickSound = "tap button.mp3";
    t.completeAfterTrigger = 0.2f;
    t.backKeyStopsCountdown = false;
    t.overlayClick = "tap button.mp3";
    t.oddFailVoice = "A AW YOU MISSED IT .mp3";
    return t;
}

}  // namespace

const TimedGameTable kTable = makeTable();
const WaterHoseValues kHose = {3.3f, "water pour bucket.m4a"};

}  // namespace house
