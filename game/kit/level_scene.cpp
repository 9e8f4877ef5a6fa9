/*
 * Carries a level from creation to the change of scene. openLevel() stores the frame, frees
 * textures and builds the settings panel and particle layer; closeLevel() adds the buttons and
 * starts the timers, and must come after the level has set its lock node. Later steps read the
 * stored frame: button presses pass through a shared lock into a scene replacement, and the end of
 * a level runs as three separate timers. Item, menu and overlay pointers may still be null when a
 * method runs, hence the checks.
 */
#include "game/kit/level_scene.h"

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/media/texture_cache.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "game/app/level_screen.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/achiment_screen.h"
#include "game/kit/banner_squeeze.h"
#include "game/kit/button_wobble.h"
#include "game/kit/gx_transition_round_fade.h"
#include "game/kit/level_globals.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"

bool issettingverticle = false;

namespace {

// A scene to go to, or null (logged) when the level names none.
eng::Scene* sceneOf(const std::function<eng::Scene*()>& target, int levelTag, const char* which) {
    // The target is tested before the call because calling an empty std::function throws.
    eng::Scene* scene = target ? target() : nullptr;
    if (!scene) eng::logf("LevelScene: level %d has no %s scene; the press is ignored", levelTag, which);
    return scene;
}

eng::Menu* addNavigationMenu(eng::Node* level, eng::MenuItemImage* item, eng::Vec2 where, int z, bool shown) {
    eng::Menu* menu = eng::Menu::create(item);
    menu->setPosition(where);
    // A button that is never seen: its menu stays at scale 0, where it is not
    // drawn and no touch can land on it, whatever show_button does.
    if (!shown) menu->setScale(0);
    level->addChild(menu, z);
    return menu;
}

}  // namespace

// --- creation ------------------------------------------------------------------

bool LevelScene::openLevel(const LevelFrame& frame) {
    if (!eng::Layer::init()) return false;
    // Copied because the buttons and timers read it long after openLevel() has returned.
    frame_ = frame;

    // Done before the panel, the particle layer and the level's own content are created, so that
    // textures they load are not caught by this purge.
    if (frame_.purge == TexturePurge::All) {
        eng::TextureCache::shared().removeAllTextures();
    } else {
        eng::TextureCache::shared().removeUnusedTextures();
    }

    demoClass::OKUPromotion_ShowHomeScreenPopup(false);
    demoClass::OKUPromotion_HideMoreButton();
    if (frame_.fullScreenAd) demoClass::ShowFullScreenAd();

    // The panel reads the layout flag as it is built.
    issettingverticle = frame_.settingsInRow;
    // Set ahead of both create() calls below, so the panel and the particle layer are built with
    // this level's tag in place.
    which_level = frame_.levelTag;

    setting_panel = SettingPanal::create();
    addChild(setting_panel, frame_.settingPanelZ);
    partical_layer = ParticleSetup::create();
    addChild(partical_layer, frame_.particleLayerZ);

    // The back key stays off until the timer set at the end of closeLevel() fires, 2 s later by
    // default.
    setKeypadEnabled(false);
    setTouchEnabled(frame_.touchAtStart);
    // With touchAtStart false, a touchOnAfter of 3 turns touch on after 3 s; at 0 no timer is set
    // and touch stays off until the level enables it.
    if (!frame_.touchAtStart && frame_.touchOnAfter > 0) {
        scheduleOnce(&LevelScene::touchOnAfterStart, frame_.touchOnAfter);
    }
    return true;
}

void LevelScene::closeLevel() {
    if (!lock_node) {
        // Without a lock node the three-second lock would have nothing to run
        // on: an empty node of its own takes that part.
        eng::logf("LevelScene: level %d set no lock node; an empty node holds the navigation lock", frame_.levelTag);
        lock_node = eng::Node::create();
        // The child list is what keeps the node alive; unowned, it would be freed while lock_node
        // still pointed at it.
        addChild(lock_node);
    }

    next_item = eng::MenuItemImage::create(kNextPicture, "", "", [this](eng::MenuItem* item) { Mth_next(item); });
    next_item->setScale(1);
    next_menu = addNavigationMenu(this, next_item, frame_.nextPosition, frame_.navigationZ, frame_.nextVisible);

    const std::string backPicture = frame_.previousPicture.empty() ? kBackPicture : frame_.previousPicture;
    back_item = eng::MenuItemImage::create(backPicture, "", "", [this](eng::MenuItem* item) { Mth_previous(item); });
    back_item->setScale(1);
    // An unset previousZ falls back to navigationZ, while an explicit 0 counts as set and is used
    // as 0.
    back_menu = addNavigationMenu(this, back_item, frame_.previousPosition,
                                  frame_.previousZ.value_or(frame_.navigationZ), frame_.previousVisible);

    // The first call repeats every frame, the second acts once during creation; a level can ask
    // for either without the other.
    if (frame_.followBanner) schedule(&LevelScene::ScaleMyView);
    if (frame_.bannerSqueeze) ScaleMyView_Init();
    scheduleOnce(&LevelScene::setKeypadEnable, frame_.backKeyAfter);
}

void LevelScene::touchOnAfterStart(float) { setTouchEnabled(true); }

void LevelScene::setKeypadEnable(float) { setKeypadEnabled(true); }

void LevelScene::ScaleMyView(float) { followBannerSqueeze(this); }

void LevelScene::ScaleMyView_Init() { squeezeForBannerNow(this); }

// --- navigation -------------------------------------------------------------------

bool LevelScene::takeNavigationLock() {
    // The lock is nothing more than a running action on the node. A press at 0 s starts a 3 s
    // delay there, one at 2 s finds it running and is refused, and one after 3 s is accepted. Any
    // other action on that node refuses navigation too, so a level should not choose a node it
    // animates for long.
    if (!lock_node) return true;
    if (lock_node->numberOfRunningActions() > 0) return false;
    lock_node->runAction(eng::DelayTime::create(kNavigationLockSeconds));
    return true;
}

void LevelScene::Mth_next(eng::MenuItem*) { navigate(next_item, frame_.nextTarget, true); }

void LevelScene::Mth_previous(eng::MenuItem*) { navigate(back_item, frame_.previousTarget, false); }

void LevelScene::navigate(eng::MenuItemImage* item, const std::function<eng::Scene*()>& target, bool isNext) {
    // The lock is tested last because testing it also takes it: a press refused for sharing or by
    // the level's hook must not block the next one for three seconds.
    if (isSharing || navigationRefused(isNext) || !takeNavigationLock()) return;
    if (setting_panel) setting_panel->fun_settingTouchOff();
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    // Before the click, which would otherwise be cut off with the rest.
    audio.stopAllEffects();
    // This clears actions on the layer itself. A level that named itself as lock node would lose
    // the lock it has just taken.
    stopAllActions();
    navigationAccepted();
    audio.playEffect(kClick);
    // The back button's menu stays live; the next button's goes dead.
    if (isNext && next_menu) next_menu->setEnabled(false);
    setKeypadEnabled(false);
    if (item) item->runAction(ButtonWobble());
    // The target scene is built only here, so a refused press never constructs one.
    eng::Scene* scene = sceneOf(target, frame_.levelTag, isNext ? "next" : "previous");
    if (!scene) return;
    eng::Director::shared().replaceScene(
        GxTransitionRoundFade::create(kButtonTransitionSeconds, scene, kButtonTransitionColour));
}

void LevelScene::keyBackClicked() {
    // The order matters: a refused key takes no lock, but a key the level handles itself in
    // backKeyHandled() has already taken it, so the next and back buttons are blocked for the same
    // three seconds. Unlike the back button, the key ignores previousTarget and goes to the level
    // map.
    if (backKeyRefused()) return;
    if (frame_.backKeyLocks && !takeNavigationLock()) return;
    if (backKeyHandled()) return;
    eng::AudioEngine::shared().stopAllEffects();
    eng::Director::shared().replaceScene(
        GxTransitionRoundFade::create(kBackKeyTransitionSeconds, level_screen::scene()));
}

void LevelScene::hide_button() {
    // Both halves are needed: the item is made invisible and its menu is disabled. The null checks
    // let this run before closeLevel() has made the buttons.
    for (eng::MenuItemImage* item : {next_item, back_item}) {
        if (item) item->setVisible(false);
    }
    for (eng::Menu* menu : {next_menu, back_menu}) {
        if (menu) menu->setEnabled(false);
    }
}

void LevelScene::show_button() {
    for (eng::MenuItemImage* item : {next_item, back_item}) {
        if (item) item->setVisible(true);
    }
    for (eng::Menu* menu : {next_menu, back_menu}) {
        if (menu) menu->setEnabled(true);
    }
}

// --- end of the level -----------------------------------------------------------------

void LevelScene::startLevelEndSequence() {
    if (level_ended) return;
    // Set before anything is scheduled, so a repeated call cannot restart the celebration or the
    // timers.
    level_ended = true;
    if (partical_layer && frame_.celebrateAtEnd && frame_.celebrationByResetParticle1) {
        partical_layer->ResetParticle1(true, {kCentreX, kCentreY}, frame_.celebrationDelay);
    } else if (partical_layer && frame_.celebrateAtEnd) {
        partical_layer->ResetParticle(true, {kCentreX, kCentreY}, frame_.celebrationDelay);
    }
    // The timers do not wait for each other; their order rests on the delays alone, by default 1,
    // 6 and 7 s. Keep awardDelay below removeDelay: a removal that fires first finds no overlay
    // and does nothing, and the overlay added later is then never told to shrink.
    scheduleOnce(&LevelScene::call_Achivement_Screen, frame_.awardDelay);
    scheduleOnce(&LevelScene::Remove_Achivement_Screen, frame_.removeDelay);
    scheduleOnce(&LevelScene::show_setting_panel, frame_.panelDelay);
}

void LevelScene::call_Achivement_Screen(float) {
    // The panel and buttons are hidden before the overlay is attempted, and show_setting_panel()
    // brings them back even if the overlay could not be made.
    if (setting_panel) setting_panel->hideSettingPanal();
    hide_button();
    Achiment_screen* overlay = Achiment_screen::create();
    if (!overlay) {
        // The rest of the sequence runs on without it.
        eng::logf("LevelScene: level %d ends without its medal overlay", frame_.levelTag);
        return;
    }
    achivement = overlay;
    achivement->setPosition(frame_.medalOverlayPosition);
    addChild(achivement, frame_.medalOverlayZ);
}

void LevelScene::Remove_Achivement_Screen(float) {
    // Null when the overlay could not be created or its timer has not fired yet.
    if (achivement) achivement->shrinkPanels();
}

void LevelScene::bringPanelBackAtEnd() {
    if (setting_panel) setting_panel->showSettingPanal();
}

void LevelScene::show_setting_panel(float) {
    // Goes through the virtual hook, so a level can change what happens to the panel while the
    // buttons still return.
    bringPanelBackAtEnd();
    show_button();
    if (next_item) next_item->runAction(eng::RepeatForever::create(ButtonWobble()));
}

// --- praise voice -----------------------------------------------------------------

void LevelScene::correctAppreciationVocal() {
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    switch (frame_.praiseGuard) {
        case PraiseGuard::Flag:
            // Returns before the stopEffect below, so a refused call lets the current clip play
            // on.
            if (praise_busy) return;
            // Set before the draw: a silent draw blocks the guard time too.
            praise_busy = 1;
            scheduleOnce(&LevelScene::praiseGuardOver, frame_.praiseGuardSeconds);
            break;
        case PraiseGuard::Touch:
            // This guard never refuses a call: it blocks touches for half a second, and another
            // call meanwhile still replaces the clip.
            setTouchEnabled(false);
            scheduleTouchGuardEnd(kTouchGuardSeconds);
            break;
        case PraiseGuard::None:
            break;
    }
    // Stops the previous clip even when the draw turns out silent.
    audio.stopEffect(praise_sound);
    // Also keeps the remainder below from dividing by zero.
    if (frame_.praiseModulus <= 0) {
        eng::logf("LevelScene: level %d has no praise draw", frame_.levelTag);
        return;
    }
    // With 3 clips and a modulus of 4, draws 0 to 2 pick a clip and 3 is silent.
    const int r = eng::Random::shared().rand() % frame_.praiseModulus;
    // Draws past the list, and empty names, are the silent ones; they keep the
    // last clip's id.
    if (r < static_cast<int>(frame_.praiseClips.size()) && !frame_.praiseClips[r].empty()) {
        praise_sound = audio.playEffect(frame_.praiseClips[r], false);
    }
}

void LevelScene::scheduleTouchGuardEnd(float seconds) { scheduleOnce(&LevelScene::praiseGuardOver, seconds); }

void LevelScene::praiseGuardOver(float) {
    // One resetter serves both guards, so it asks the frame which state to restore.
    if (frame_.praiseGuard == PraiseGuard::Touch) {
        setTouchEnabled(true);
    } else {
        praise_busy = 0;
    }
}
