/*
 * Runs the fire game: rooms with a fire and people pop up at the windows by chance, and the child
 * steers the hose at the flames. up_House and up_Character send them up, and both use a window's
 * busy flag so that one thing at a time appears there. Touches, and a room that has just risen, go
 * through fireTest, which picks the window to spray and schedules house_Save_Meth. That step
 * shrinks the fire until fireOut ends it and checks for the win. Meanwhile char_voice watches for
 * people hit by the water.
 */
#include "game/levels/training/ph7_house_save.h"

#include <cstdio>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"

using namespace house;

namespace {

// Both ends can come out, so the waits and stays below run from their base up to and including
// base plus spread.
double unitDraw() { return static_cast<double>(eng::Random::shared().next()) / 4294967295.0; }

bool coin() { return (eng::Random::shared().rand() & 1) == 1; }

std::string skeletonFile(const char* format, int character) {
    char name[64];
    std::snprintf(name, sizeof name, format, character);
    return name;
}

}  // namespace

bool ph7_House_Save::init() {
    if (!openTimedGame(kTable)) return false;
    hose.buildPipeAndJet(this, kHose);
    hose.buildHand();
    hose.buildMarker();
    buildWindows();
    addClockAndPause();
    armCountdown();
    // Runs every frame from the start. The pop-ups are scheduled apart from this, in
    // startGameTimers.
    schedule(&ph7_House_Save::char_voice);
    closeTimedGame();
    return true;
}

void ph7_House_Save::buildWindows() {
    for (int k = 0; k < kWindows; ++k) {
        Window& w = windows[k];
        w.front = eng::Sprite::create(kFrontPicture);
        // Rooms and people rest at scale 0, which hides them. The pop-up sequences give them their
        // size just before they rise, and set_var takes it away again.
        w.front->setScale(0);
        addChild(w.front, 0);
        const int character = (eng::Random::shared().rand() & 3) + 1;
        w.person =
            eng::SkeletonNode::create(skeletonFile(kPersonJson, character), skeletonFile(kPersonAtlas, character), 1);
        w.person->setAnimation(1, kPersonAnimation, true);
        addChild(w.person, 0);
        w.person->setScale(0);
        w.smoke = eng::ParticleSystem::create(kSmokeFile);
        w.smoke->setPosition(kSmokeAt);
        w.smoke->setScaleY(kFireScaleY);
        // Smoke and fire are children of the front, so they rise, sink and scale with the room.
        w.front->addChild(w.smoke);
        // The smoke starts switched off; a step of kFireShrink with smokeRestarts turns it on.
        w.smoke->stopSystem();
        w.fire = eng::ParticleSystem::create(kFireFile);
        w.fire->setPosition(kFireAt);
        // The x scale starts at 1 and reaches 0 only once fireOut has shrunk the fire. up_House
        // relies on this to tell which windows still burn.
        w.fire->setScale(1, kFireScaleY);
        w.front->addChild(w.fire);
    }
    for (int k = 0; k < kWindows; ++k) {
        windows[k].front->setPosition(kWindowPlaces[k].frontRest);
        windows[k].person->setPosition(kWindowPlaces[k].personRest);
    }
    for (int k = 0; k < kWindows; ++k) {
        windows[k].wall = eng::Sprite::create(kWindowPlaces[k].wallPicture);
        windows[k].wall->setScale(1);
        addChild(windows[k].wall, 0);
        icons[k] = eng::Sprite::create(kIconPicture);
        icons[k]->setScale(kIconScale);
        icons[k]->setPosition(kIconX + kIconStep * k, kIconY);
        addChild(icons[k], 0);
    }
    for (int k = 0; k < kWindows; ++k) {
        Window& w = windows[k];
        w.wall->setPosition(kWindowPlaces[k].wall);
        // Front, person and wall of a window share one z. The wall was added last and so covers
        // the other two.
        const int z = kWindowPlaces[k].row - 1;
        reorderChild(w.front, z);
        reorderChild(w.person, z);
        reorderChild(w.wall, z);
    }
}

void ph7_House_Save::startGameTimers() {
    schedule(&ph7_House_Save::up_House, kRoomEvery);
    schedule(&ph7_House_Save::up_Character, kPersonEvery);
}

// --- pop-ups ------------------------------------------------------------------------

void ph7_House_Save::up_House(float) {
    for (int k = 1; k <= kWindows; ++k) {
        Window& w = windows[k - 1];
        // A window whose fire has shrunk to nothing sends up no more rooms. up_Character has no
        // such test, so people may still appear there.
        if (w.busy || w.fire->getScaleX() == 0) continue;
        // A coin is tossed for each free window in turn and the first success ends the call. With
        // all windows free, window 1 is taken half the time, window 2 a quarter and window 3 an
        // eighth. If every toss fails, nothing rises this time.
        if (!coin()) continue;
        const WindowPlace& place = kWindowPlaces[k - 1];
        // Set before the random wait, so that neither timer picks this window again while its
        // sequence runs. set_var clears it at the end.
        w.busy = 1;
        eng::AudioEngine::shared().playEffect(kHomeEntry, false);
        const float wait = static_cast<float>(kUpWaitBase + kUpWaitSpread * unitDraw());
        const float stay = static_cast<float>(kRoomStayBase + kRoomStaySpread * unitDraw());
        // After rising, the room is tested against the marker, so a child already holding the jet
        // there need not move the finger. After sinking, the window is freed and spraying stops.
        w.front->runAction(eng::Sequence::create({
            eng::DelayTime::create(wait),
            eng::ScaleTo::create(0, place.frontUpScale.x, place.frontUpScale.y),
            eng::Spawn::create({eng::MoveBy::create(kRiseSeconds, {0, place.frontRise}),
                                GxSoundAction::create(kHomeEntry, kRiseSoundSeconds)}),
            eng::CallFunc::create([this] { schedule_house_save_meth(); }),
            eng::DelayTime::create(stay),
            eng::Spawn::create({eng::MoveBy::create(kRiseSeconds, {0, -place.frontRise}),
                                GxSoundAction::create(kHomeExit, kRiseSoundSeconds)}),
            eng::CallFunc::create([this, k] { set_var(k); }),
            eng::CallFunc::create([this] { unschedule_house_save_meth(); }),
        }));
        return;
    }
}

void ph7_House_Save::up_Character(float) {
    for (int k = 1; k <= kWindows; ++k) {
        Window& w = windows[k - 1];
        if (w.busy) continue;
        if (!coin()) continue;
        const WindowPlace& place = kWindowPlaces[k - 1];
        w.busy = 1;
        const float wait = static_cast<float>(kUpWaitBase + kUpWaitSpread * unitDraw());
        const float stay = static_cast<float>(kPersonStayBase + kPersonStaySpread * unitDraw());
        // A person's stay is like a room's but touches no spraying. Going down is a MoveTo the
        // rest place, so the person ends exactly where the next rise begins.
        w.person->runAction(eng::Sequence::create({
            eng::DelayTime::create(wait),
            eng::ScaleTo::create(0, place.personUpScale),
            eng::Spawn::create({eng::MoveTo::create(kRiseSeconds, place.personUp),
                                GxSoundAction::create(kCharacterEntry, kRiseSoundSeconds)}),
            eng::DelayTime::create(stay),
            eng::MoveTo::create(kRiseSeconds, place.personRest),
            eng::CallFunc::create([this, k] { set_var(k); }),
        }));
        return;
    }
}

// Frees the window after a room or a person has gone down. spray_count is left alone, so a
// half-sprayed fire goes on from where it was when the room returns.
void ph7_House_Save::set_var(int k) {
    Window& w = windows[k - 1];
    w.busy = 0;
    w.splashed = 0;
    w.front->setScale(0, 0);
    w.person->setScale(0, 0);
}

// --- spraying -------------------------------------------------------------------------

eng::Rect ph7_House_Save::fireRect(int k) const {
    const Window& w = windows[k - 1];
    const eng::Vec2 world = w.front->convertToWorldSpace(w.fire->getPosition());
    const eng::Vec2 p = convertToNodeSpace(world);
    return eng::Rect(p.x, p.y, kFireTestSize, kFireTestSize);
}

// The first window that meets the marker becomes sprayed_window. Touches pass true, so leaving the
// flames stops the spraying. A room that has just risen passes false, so that its own miss does
// not interrupt spraying at another window.
void ph7_House_Save::fireTest(bool stopOnMiss) {
    const eng::Rect marker = hose.marker->getBoundingBox();
    for (int k = 1; k <= kWindows; ++k) {
        if (fireRect(k).intersectsRect(marker)) {
            sprayed_window = k;
            schedule(&ph7_House_Save::house_Save_Meth);
            return;
        }
        if (stopOnMiss) unschedule(&ph7_House_Save::house_Save_Meth);
    }
}

void ph7_House_Save::schedule_house_save_meth() { fireTest(false); }

// Stops the step whichever window is being sprayed; the next touch or risen room tests afresh.
void ph7_House_Save::unschedule_house_save_meth() { unschedule(&ph7_House_Save::house_Save_Meth); }

void ph7_House_Save::house_Save_Meth(float) {
    if (sprayed_window < 1 || sprayed_window > kWindows) return;
    Window& w = windows[sprayed_window - 1];
    // fireOut stores kOut in the same counter, so the counter also says whether the fire is out.
    if (w.spray_count > kOutMark) return;
    const unsigned old = w.spray_count;
    const unsigned b = ++w.spray_count;
    // Tests the count from before this step, so the fire goes out on the step after the one that
    // reaches kOutAfter.
    if (old >= kOutAfter) {
        fireOut(sprayed_window);
        return;
    }
    for (const FireShrink& step : kFireShrink) {
        // Both ends of a range count. The loop does not stop at a match, so if ranges overlapped
        // the later entry would set the final scale.
        if (b < step.from || b > step.to) continue;
        w.fire->setScale(step.scale.x, step.scale.y);
        if (step.smokeRestarts) w.smoke->resetSystem();
    }
}

void ph7_House_Save::fireOut(int k) {
    Window& w = windows[k - 1];
    // Must come before the check of all windows below, which counts this fire as out by this
    // value.
    w.spray_count = kOut;
    unschedule(&ph7_House_Save::house_Save_Meth);
    fires_out += 1;
    // The icons go in the order the fires are put out, whichever window it was.
    if (fires_out >= 1 && fires_out <= kWindows) {
        icons[fires_out - 1]->runAction(eng::Sequence::create(
            {eng::JumpBy::create(kIconJumpSeconds, {0, 0}, kIconJumpHeight, kIconJumps), eng::Hide::create()}));
    }
    w.fire->stopSystem();
    w.smoke->stopSystem();
    // Shrinks to 0 in both directions, which is what up_House looks for. The room's own sequence
    // goes on, so it still sinks and frees the window.
    w.fire->runAction(eng::ScaleTo::create(kFireOutSeconds, 0));
    if (coin()) correctAppreciationVocal();

    bool allOut = true;
    for (const Window& each : windows) allOut = allOut && each.spray_count > kOutAll;
    if (allOut) {
        gameWon(w.wall->getPosition());
    } else if (partical_layer) {
        partical_layer->ResetParticle(false, w.wall->getPosition(), kBurstDelay);
    }
}

void ph7_House_Save::char_voice(float) {
    const eng::Rect marker = hose.marker->getBoundingBox();
    for (Window& w : windows) {
        // busy alone would not do: it is also set for a room and during the wait before a person
        // rises, and in both cases the person's scale is still 0. splashed limits the cry to one
        // for each appearance, until set_var clears it.
        if (!w.busy || w.splashed || w.person->getScaleX() < kSplashScale) continue;
        if (!w.person->getBoundingBox().intersectsRect(marker)) continue;
        w.splashed = 1;
        eng::AudioEngine::shared().playEffect(kSplashVoice, false);
    }
}

// --- touches ---------------------------------------------------------------------------

void ph7_House_Save::gameTouchBegan(eng::Vec2 p) {
    // As in the bucket game, the hose comes first and the marker is tested afterwards. Spraying
    // from before is dropped, so a new touch starts from a fresh test.
    hose.touchBegan(p);
    unschedule(&ph7_House_Save::house_Save_Meth);
    fireTest(true);
}

void ph7_House_Save::gameTouchMoved(eng::Vec2 p) {
    hose.touchMoved(p);
    fireTest(true);
}

void ph7_House_Save::gameTouchEnded(eng::Vec2) {
    hose.touchEnded();
    unschedule(&ph7_House_Save::house_Save_Meth);
}

void ph7_House_Save::stopPlay() {
    hose.stopJet();
    unschedule(&ph7_House_Save::house_Save_Meth);
}

void ph7_House_Save::leavingScene() {
    // Only on the way out: a resumed game keeps its people moving.
    for (int k = 0; k < kStoppedPeople; ++k) windows[k].person->stopAllActions();
}
