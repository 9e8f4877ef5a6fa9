/*
 * Holds the bucket game's fixed values: where buckets and rollers stand, which buckets ride and
 * when, and the settings handed to the timed game and the hose. The place tables are read by
 * index, while the riders' lists hold bucket numbers from 1, so the game subtracts 1 before it
 * looks up a place or a roller.
 */
#include "game/levels/training/ph7_fill_bucket_data.h"

#include "game/levels/station/ph1_dressup.h"
#include "game/levels/training/ph7_house_save.h"

namespace bucket {

const std::array<BucketPlace, kBuckets> kBucketPlaces = {{
    // water, back and front pictures, hit area, board, duck, hit scale, bottom row, full water y
    {{210, 550}, {210, 550}, {210, 590}, {210, 670}, {210, 560}, {2, 1.5f}, false, 550},
    {{501, 550}, {501, 550}, {501, 590}, {501, 670}, {501, 560}, {2, 1.5f}, false, 550},
    {{809, 550}, {809, 550}, {809, 590}, {809, 670}, {809, 560}, {2, 1.5f}, false, 550},
    {{160, 330}, {160, 330}, {160, 370}, {160, 440}, {160, 340}, {2, 1.5f}, true, 330},
    {{510, 360}, {510, 350}, {510, 410}, {510, 460}, {510, 360}, {2, 2.5f}, true, 350},
    {{860, 330}, {860, 330}, {860, 370}, {860, 440}, {860, 340}, {2, 1.5f}, true, 330},
}};

// The entries follow the order of kBucketPlaces, so slot k lies under bucket k. Move the two
// together.
const std::array<RollerSlot, kBuckets> kRollerSlots = {{
    // up and down roller frames, parts 1 to 3, wheel A, wheel B
    {{249, 471}, {250, 470}, {142, 453}, {360, 453}},
    {{512, 471}, {510, 470}, {401, 453}, {620, 453}},
    {{771, 471}, {770, 470}, {660, 453}, {880, 453}},
    {{212, 250}, {210, 250}, {102, 232}, {320, 232}},
    {{509, 270}, {510, 270}, {401, 252}, {701, 232}},
    {{810, 250}, {810, 250}, {620, 252}, {919, 232}},
}};

// These buckets start left of their build place, and the 100-unit shuttle carries them right from
// here. Bucket 2 is built at x 501 but swings between 451 and 551.
const std::vector<RiderStart> kRiderStarts = {
    {2, {451, 560}, {451, 550}, {451, 590}},
    {3, {709, 560}, {709, 550}, {709, 590}},
    {5, {460, 360}, {460, 350}, {460, 410}},
    {6, {760, 340}, {760, 330}, {760, 370}},
};

// The order within a layout matters: riderStartTime turns the position into a start time. Three
// riders start at 0, 0.5 and 1.5 s, two at 0 and 1.5 s.
const std::array<std::vector<int>, 5> kRollerLayouts = {{
    {1, 5, 3},
    {4, 2, 6},
    {1, 5},
    {2, 6},
    {4, 3},
}};

float riderStartTime(size_t i, size_t n) {
    // Tested before the last position, so a lone rider would start at 0.
    if (i == 0) return 0;
    if (i + 1 == n) return 1.5f;
    return 0.5f;
}

namespace {

TimedGameTable makeTable() {
    TimedGameTable t;
    LevelFrame& f = t.frame;
    f.levelTag = 72;
    f.purge = TexturePurge::Unused;
    f.settingPanelZ = 100;
    f.particleLayerZ = 1000000;
    // The neighbours are stored as functions, so no scene is made while the table is filled.
    f.nextTarget = &ph7_House_Save::scene;
    f.previousTarget = &Ph1_dressup::scene;
    f.nextPosition = {850, 717};
    f.previousPosition = {160, 700};
    f.navigationZ = 500;
    f.backKeyAfter = 2;
    f.celebrationDelay = 0.1f;
    f.awardDelay = 0.5f;
    f.removeDelay = 5.7f;
    f.panelDelay = 6.3f;
    f.medalOverlayZ = 10000000;
    f.praiseClips = {"BE CAREFUL.mp3", "HURRY UP .mp3",        "THAT'S NICE .mp3", "YOU GOING GOOD .mp3",
                     "WOW .mp3",       "THAT'S TERRIFIC .mp3", "AMAZING .mp3"};
    // Equals the number of clips in the list above; change the two together.
    f.praiseModulus = 7;
    f.praiseGuard = PraiseGuard::Flag;
    f.praiseGuardSeconds = 3;
    t.bestTimeKey = "bestTimeBucket";
    t.firstResultKey = "IsFirstTimeBucket";
    t.lockPicture = "ph7_l1_Ipad.png";
    t.openingVoice = "FILL THE BUCKETS WITH WATER .mp3";
    t.clock.pulseAt = {50, 40, 30, 20, 10, 4, 3, 2, 1, 0};
    t.clock.shakeAt = 9;
    t.clock.tickSound = "tap button.mp3";
    t.completeAfterTrigger = 0;
    t.backKeyStopsCountdown = true;
    t.overlayClick = "Other button.mp3";
    t.oddFailVoice = "TRY AGAIN.mp3";
    return t;
}

}  // namespace

const TimedGameTable kTable = makeTable();
const WaterHoseValues kHose = {1.0f, "water pour bucket.mp3"};

}  // namespace bucket
