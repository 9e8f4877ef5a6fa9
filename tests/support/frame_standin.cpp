/*
 * Plays small substitute levels through the level frame, each driven by one table row. init()
 * finds the row by the object's class name, turns it into a LevelFrame and adds its own nodes
 * between openLevel() and closeLevel(). A tap on the middle picture then starts the end sequence,
 * and the row decides how the settings panel comes back. Static initialization registers both
 * scenes by name.
 */
#include "tests/support/frame_standin.h"

#include <iterator>

#include "engine/director/application.h"
#include "engine/platform/log.h"
#include "game/app/character_globals.h"
#include "game/kit/setting_panal.h"
#include "game/levels/garage/ph10_truck_repairing.h"
#include "game/levels/garage/ph3_wash_view.h"
#include "game/levels/rescue/ph9_building_view.h"
#include "game/levels/road/ph8_truck_view.h"

namespace {

using End = StandInEndPanel;

// The levels in the order of their next buttons; from the wood level the
// (never shown) next button leads to the rock level again.
const StandInRow kRows[] = {
    // class, tag, title, next, previous, next shown, previous shown, ad, panel in a row, back key locks, fire-fighter 1, end
    {"StandInWash", 3, "Truck wash", &Ph10_TruckRepairing::scene, &ph8_truckView::scene, true, true, true, false, true,
     false, End::Whole},
    {"StandInRepair", 10, "Truck repair", &ph9_buildingView::scene, &ph3_wash_view::scene, true, true, true, false,
     false, false, End::Whole},
};

// What the stand-in shows besides the frame: places and z-orders.
constexpr int kBackdropZ = 0;
constexpr int kFinishZ = 5;
constexpr int kTitleZ = 10;
const eng::Vec2 kBackdropPlace{512, 384};
const eng::Vec2 kTitlePlace{512, 560};
const char* const kTitleSuffix = " (stand-in)";

// Frame values every stand-in shares.
constexpr int kSettingPanelZ = 10000;
constexpr int kParticleLayerZ = 100000;
constexpr int kNavigationZ = 500;
constexpr int kMedalOverlayZ = 10000000;

LevelFrame frameFor(const StandInRow& row) {
    LevelFrame frame;
    frame.levelTag = row.levelTag;
    frame.purge = TexturePurge::Unused;
    frame.touchAtStart = true;
    frame.settingPanelZ = kSettingPanelZ;
    frame.particleLayerZ = kParticleLayerZ;
    frame.settingsInRow = row.settingsInRow;
    frame.fullScreenAd = row.fullScreenAd;
    frame.nextTarget = row.next;
    frame.previousTarget = row.previous;
    frame.nextVisible = row.nextShown;
    frame.previousVisible = row.previousShown;
    frame.nextPosition = {StandInLevel::kNextX, StandInLevel::kNextY};
    frame.previousPosition = {StandInLevel::kBackX, StandInLevel::kBackY};
    frame.navigationZ = kNavigationZ;
    frame.backKeyLocks = row.backKeyLocks;
    frame.celebrationDelay = 0;
    frame.awardDelay = StandInLevel::kAwardDelay;
    frame.removeDelay = StandInLevel::kRemoveDelay;
    frame.panelDelay = StandInLevel::kPanelDelay;
    frame.medalOverlayZ = kMedalOverlayZ;
    return frame;
}

}  // namespace

const StandInRow* StandInLevel::rowsBegin() { return std::begin(kRows); }
// One past the last row: a loop bound, not to be dereferenced.
const StandInRow* StandInLevel::rowsEnd() { return std::end(kRows); }

// Matches the whole name, case included. The result points into the static table, so it stays
// valid and the caller must not free it.
const StandInRow* StandInLevel::rowFor(const std::string& levelClass) {
    for (const StandInRow& row : kRows) {
        if (levelClass == row.levelClass) return &row;
    }
    return nullptr;
}

bool StandInLevel::init() {
    const std::string name = className();
    // Kept for the level's whole life: bringPanelBackAtEnd() relies on it being non-null, so an
    // unknown class name ends init() before the frame is opened.
    row = rowFor(name);
    if (!row) {
        eng::logf("StandInLevel: no stand-in row for %s", name.c_str());
        return false;
    }
    if (row->firemanOne) which_fireman = 1;
    if (!openLevel(frameFor(*row))) return false;

    // The class name picks the picture: StandInWash loads StandInWash_bg.png.
    backdrop = eng::Sprite::create(name + kBackdropSuffix);
    backdrop->setPosition(kBackdropPlace);
    addChild(backdrop, kBackdropZ);
    setLockNode(backdrop);

    finish_picture = eng::Sprite::create(kFinishPicture);
    finish_picture->setPosition(kFinishX, kFinishY);
    addChild(finish_picture, kFinishZ);

    title_label = eng::Label::create(std::string(row->title) + kTitleSuffix, kTitleFont, kTitleSize);
    title_label->setPosition(kTitlePlace);
    addChild(title_label, kTitleZ);

    closeLevel();
    return true;
}

void StandInLevel::touchesBegan(const eng::TouchSet& touches) {
    // The emptiness test guards touches[0] below; once the level has ended, taps are ignored.
    if (touches.empty() || levelEnded()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    // The picture is a direct child of this level, so its box is tested against the tap in the
    // level's own space. A tap outside it changes nothing but touch_point.
    if (!finish_picture->getBoundingBox().containsPoint(touch_point)) return;
    finish_picture->setVisible(false);
    startLevelEndSequence();
}

// Whole keeps the base class's way; the other two cases replace it with a single call on the
// panel.
void StandInLevel::bringPanelBackAtEnd() {
    switch (row->endPanel) {
        case StandInEndPanel::Whole:
            LevelScene::bringPanelBackAtEnd();
            break;
        case StandInEndPanel::DoneView:
            setting_panel->isdoneview();
            break;
        case StandInEndPanel::DoneView12:
            setting_panel->isdoneview12();
            break;
    }
}

namespace {
// Registered with the game's scenes, so that tests open them by name like any level.
const bool kRegistered = [] {
    eng::SceneRegistry::shared().add("StandInWash", &StandInWash::scene);
    eng::SceneRegistry::shared().add("StandInRepair", &StandInRepair::scene);
    return true;
}();
}  // namespace
