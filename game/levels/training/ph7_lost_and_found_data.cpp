/*
 * Describes the storeroom as data: the scenery in the order it is added, the resting place of each
 * tool, the picture names, the visitors' animations, the voices and the settings for TimedGame. A
 * tool's number ties the parts together, since it selects both its home entry and its three
 * pictures. This game and the house-fire game name each other's scenes as neighbours, so each
 * includes the other's header in its source file.
 */
#include "game/levels/training/ph7_lost_and_found_data.h"

#include <cstdio>

#include "game/levels/station/ph4_paint_view.h"
#include "game/levels/training/ph7_house_save.h"

namespace lost {

// buildRoom walks this list from top to bottom, so the first Plain row has to stay the background
// that serves as lock node. In the Tools row only the position in the list counts: buildTools
// ignores its picture, place and depth. The panel starts at y 900, above the 768 high room, and
// slides down from there.
const std::vector<RoomRow> kRoom = {
    {RoomPart::Plain, "ph7_lost_found_Bg_Part1.png", {514, 403}, 0},  // the lock node
    {RoomPart::Shutter, "ph7_lost_found_Shutter.png", {927, 193}, 0},
    {RoomPart::Plain, "ph7_lost_found_Bg_Part2.png", {512, 384}, 2},
    {RoomPart::Plain, "ph7_lost_found_Bg_Part3.png", {512, 384}, 2},
    {RoomPart::Plain, "ph7_lost_found_Bg_Part4.png", {512, 384}, 10},
    {RoomPart::Popup, "Complete_PopupBg.png", {238, 505}, -1},
    {RoomPart::Plain, "ph_9_lost_object_3.png", {993, 137}, 2},
    {RoomPart::Plain, "ph_9_lost_object_6.png", {457, 374}, 2},
    {RoomPart::Plain, "ph_9_lost_object_7.png", {612, 702}, 2},
    {RoomPart::Box1, "ph_7_lost_Box1.png", {128, 145}, 20},
    {RoomPart::Box2, "ph_7_lost_Box2-part.png", {128, 146}, 25},
    {RoomPart::LidBox, "ph_7_lost_Box3.png", {950, 278}, 50},
    {RoomPart::Box4, "ph_7_lost_Box4.png", {716, 57}, 50},
    {RoomPart::Plain, "ph_9_lost_object_1.png", {713, 416}, 20},
    {RoomPart::Plain, "ph_9_lost_object_4.png", {809, 354}, 20},
    {RoomPart::Plain, "ph_9_lost_object_2.png", {924, 372}, 10},
    {RoomPart::Tools, "", {0, 0}, 2},
    {RoomPart::Plain, "ph7_lost_found_Shelf.png", {860, 622}, 10},
    {RoomPart::Plain, "ph7_lost_found_Shelf.png", {859, 521}, 20},
    {RoomPart::Plain, "ph_9_lost_object_5.png", {810, 654}, 7},
    {RoomPart::Plain, "ph7_lost_Ligit.png", {510, 724}, 5},
    {RoomPart::Panel, "ph7_lost_Panel.png", {517, 900}, 500},
};

// Tool k is entry k - 1: the place it returns to, then its depth among the scenery. Depths put
// tools into the boxes: tool 5 at 23 lies between box 1 (20) and the front part at 25, and tool 16
// at depth 5 is hidden behind the lid box at 50. Move a tool and its depth together.
const std::array<ToolHome, kTools> kToolHomes = {{
    {{474, 168}, 5},  {{838, 292}, 25}, {{307, 164}, 5},  {{699, 319}, 25}, {{130, 170}, 23}, {{843, 643}, 8},
    {{883, 669}, 9},  {{7, 308}, 16},   {{25, 591}, 16},  {{123, 560}, 15}, {{577, 439}, 16}, {{564, 516}, 16},
    {{559, 450}, 15}, {{1006, 559}, 5}, {{564, 532}, 15}, {{953, 290}, 5},  {{505, 294}, 5},  {{594, 150}, 5},
    {{702, 249}, 5},  {{565, 373}, 16}, {{555, 385}, 15}, {{846, 158}, 5},  {{73, 413}, 16},  {{829, 410}, 5},
    {{673, 480}, 15}, {{93, 319}, 12},  {{16, 460}, 14},  {{902, 572}, 19}, {{868, 562}, 18}, {{828, 555}, 2},
    {{69, 216}, 5},   {{447, 475}, 15},
}};

namespace {

// The format must hold exactly one %d. A name over 95 characters would be cut short, not written
// past the buffer.
std::string numbered(const char* format, int n) {
    char name[96];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

// The same number gives the tool on the shelf, in the hand and in the cloud, so a new tool needs
// all three pictures: tool 7 rests as "ph7_lost_Tools_In_Room (7).png".
std::string roomPicture(int tool) { return numbered("ph7_lost_Tools_In_Room (%d).png", tool); }
std::string handPicture(int tool) { return numbered("ph7_lost_Tools_In_hand (%d).png", tool); }
std::string cloudPicture(int tool) { return numbered("ph7_hidefound_Tools (%d).png", tool); }

// Names differ in case and spelling from one character to the next (walk, Walk_2, walk2), so a
// name from one row cannot be used for another.
const std::array<CharacterMoves, 4> kCharacters = {{
    {"walk", "idle", "left_idle_happy", "right_idle_happy", "down_idle_happy", "idle", "clapping_2", false},
    {"Walk_2", "Idle", "Idle_Left", "Idle_Right", "Idle_Down", "Idle", "Claping_2", true},
    {"walk2", "Idle", "Left", "Right", "Down", "Idle", "Clapping_2", false},
    // No variation is given for character 4: it stands looping "idle".
    {"walk", "idle", "left", "right", "Down", "", "Claping_2", true},
}};

// Visit n uses entry n - 1, in panel coordinates. The icons are used up from right to left, from x
// 475 to x 94.
const std::array<eng::Vec2, kVisits> kIconPlaces = {{{475, 4}, {402, 4}, {325, 4}, {249, 4}, {173, 4}, {94, 4}}};

const std::array<const char*, 6> kPraise = {"THAT'S CORRECT .mp3", "YES GOT IT .mp3",   "HMM THAT'S RIGHT .mp3",
                                            "GOOD JOB .mp3",       "WOW FOUND IT .mp3", "WELL DONE .mp3"};
// The draw in wrongAppreciationVocal uses this array's size, so it follows when clips are added.
// For kPraise, praiseModulus has to be changed as well.
const std::array<const char*, 3> kWrong = {"A AA NOT THAT .mp3", "IT'S A WRONG PICK.mp3", "NO.mp3"};

namespace {

TimedGameTable makeTable() {
    TimedGameTable t;
    LevelFrame& f = t.frame;
    f.levelTag = 789;
    f.purge = TexturePurge::Unused;
    f.settingPanelZ = 100000;
    f.particleLayerZ = 10000;
    f.nextTarget = &ph4_paint_view::scene;
    f.previousTarget = &ph7_House_Save::scene;
    f.nextPosition = {850, 717};
    f.previousPosition = {160, 707};
    f.navigationZ = 500;
    f.backKeyAfter = 2;
    // These three delays are each 2 seconds longer than in the house-fire game, which keeps the
    // gaps: 5.2 seconds from award to removal and 0.6 more to the panel.
    f.awardDelay = 2.7f;
    f.removeDelay = 7.9f;
    f.panelDelay = 8.5f;
    f.medalOverlayZ = 10000000;
    f.praiseClips.assign(kPraise.begin(), kPraise.end());
    f.praiseModulus = 6;
    f.praiseGuard = PraiseGuard::Flag;
    f.praiseGuardSeconds = kPraiseGuard;
    t.bestTimeKey = "bestTimeFastFind";
    t.firstResultKey = "IsFirstTimeFind";
    t.lockPicture = "";  // background part 1, built with the room
    t.openingVoice = "TIME TO FIND THE OBJECTS .mp3";
    t.openingVoiceSeconds = 2.2f;
    t.countdownZ = 20000;
    t.clockInterval = 1.5f;
    // After 10 the pulses skip 9, the value given to yellowFrom, and then take every count from 8
    // down to 0.
    t.clock.pulseAt = {50, 40, 30, 20, 10, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    t.clock.warningSound = "Time clock.mp3";
    t.clock.warningFrom = 8;
    t.clock.yellowFrom = 9;
    t.hasPause = false;
    t.clockLabelAt = {40, 40};
    t.clockFont = "debussy";
    t.countdownStartsLevel = true;
    t.completeZ = 100000;
    t.failZ = 100000;
    t.completeAfterTrigger = 2.0f;
    t.touchOffAtFail = false;
    t.touchOffAtWin = false;
    t.celebrateInComplete = true;
    t.celebrationAt = {294, 497};
    t.backKeyStopsCountdown = false;
    t.overlayClick = "tap button.mp3";
    t.oddFailVoice = "A AW YOU MISSED IT .mp3";
    t.overlayPressSeconds = 0.1f;
    return t;
}

}  // namespace

// Stays below kPraise, which makeTable copies into the table.
const TimedGameTable kTable = makeTable();

}  // namespace lost
