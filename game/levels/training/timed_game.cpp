/*
 * Carries a timed game from its opening voice through countdown, running clock and result overlay
 * to the next scene. A game calls openTimedGame, adds its nodes, the clock and the countdown, and
 * then closes the setup; the countdown's end starts the clock or hands over to the game. From
 * there the clock reaching zero leads to the fail overlay and gameWon leads to the complete one.
 * game_state decides whether touches reach the game and whether next or previous is accepted, and
 * scene_change_armed lets just one scene change through. Results are stored before an overlay that
 * shows them is built.
 */
#include "game/levels/training/timed_game.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "game/app/level_screen.h"
#include "game/kit/gx_actions.h"
#include "game/kit/gx_transition_round_fade.h"
#include "game/kit/multi_language.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"

namespace {

const char* const kCountdownFrames[] = {"ph7_comman_3.png", "ph7_comman_2.png", "ph7_comman_1.png",
                                        "ph7_comman_Go.png"};
// Four pictures at 0.8 seconds take 3.2 seconds, which fits inside the default
// touchOnAfterCountdown of 4.5.
constexpr float kCountdownFrameSeconds = 0.8f;
const eng::Vec2 kCountdownAt{512, 384};
const eng::Vec2 kClockAt{959, 724};
constexpr int kClockLabelZ = 100;
const eng::Vec2 kPauseAt{959, 624};
constexpr float kPulseScale = 1.2f, kPulseSeconds = 0.2f;
constexpr float kShakeAngle = 5, kShakeStep = 0.04f, kShakeBack = 0.1f;
// Ten swings of two 0.04 second steps take 0.8 seconds, and the turn back adds 0.1. The shake thus
// ends within a default one-second tick.
constexpr unsigned kShakes = 10;
constexpr float kPressWobbleStep = 0.1f;  // the pause sprite's press wobble
const eng::Color3B kYellow{255, 255, 0};

// Overlays.
constexpr const char* kBackdropPicture = "common_LF_Blackipad.png";
constexpr float kBackdropScale = 3;
constexpr const char* kPanelPicture = "common_LF_Back.png";
constexpr const char* kMenuPicture = "setting_menu.png";
constexpr const char* kReplayPicture = "setting_replay.png";
constexpr const char* kPlayPicture = "main_screen_play.png";
const eng::Vec2 kCentre{512, 384};
const eng::Vec2 kTitleAt{510, 420};
const eng::Vec2 kBestCaptionAt{470, 310}, kBestValueAt{630, 310};
const eng::Vec2 kDoneCaptionAt{470, 260}, kDoneValueAt{630, 260};
const eng::Vec2 kEndMenuAt{600, 244}, kEndReplayAt{420, 244};
const eng::Vec2 kPauseMenuAt{687, 364}, kPausePlayAt{512, 364}, kPauseReplayAt{337, 364};
constexpr float kPlayScale = 0.7f;
constexpr float kCompleteTitleSize = 65, kTitleSize = 60, kCaptionSize = 40;
const eng::Color3B kRed{255, 0, 0};
const eng::Color3B kOrange{255, 127, 0};
constexpr float kPressSqueeze = 0.95f;
constexpr float kPlaySqueeze = 0.6f, kPlayPressSeconds = 0.2f;
constexpr float kPausePressSeconds = 0.1f;

// Turns 60 into "60 S". The longest int needs 11 characters, so 32 bytes leave ample room for the
// suffix and the terminator.
std::string seconds(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d S", value);
    return text;
}

// Runs two scalings one after the other, so it lasts twice stepSeconds. Scales are absolute: back
// has to be the node's resting scale, or the node stays at the wrong size afterwards.
eng::ActionInterval* squeeze(float to, float back, float stepSeconds) {
    return eng::Sequence::create({eng::ScaleTo::create(stepSeconds, to), eng::ScaleTo::create(stepSeconds, back)});
}

}  // namespace

// --- creation ---------------------------------------------------------------------

bool TimedGame::openTimedGame(const TimedGameTable& table) {
    table_ = table;
    // Whatever the table says, touches stay off at the start, because the end of the countdown is
    // what turns them on. Only the member copy is changed.
    table_.frame.touchAtStart = false;
    table_.frame.touchOnAfter = 0;
    if (!openLevel(table_.frame)) return false;
    game_state = kPlaying;
    clock_value = kStartClock;
    praise_busy = 0;
    // A missing key reads as 0, which storeResult takes to mean that no result exists yet.
    best_time = eng::UserDefaults::shared().getInt(table_.bestTimeKey, 0);

    if (!table_.lockPicture.empty()) {
        eng::Sprite* background = eng::Sprite::create(table_.lockPicture);
        background->setPosition(kCentre);
        background->setScale(1);
        addChild(background, 0);
        setLockNode(background);
    }

    runAction(eng::Sequence::create({eng::DelayTime::create(table_.openingVoiceAfter),
                                     GxSoundAction::create(table_.openingVoice, table_.openingVoiceSeconds)}));
    return true;
}

// Called by the game between openTimedGame and closeTimedGame, since it reads table_.
// clock_counter needs the label and sprite made here, so this has to run before the clock starts.
void TimedGame::addClockAndPause() {
    clock_value = kStartClock;
    clock_sprite = eng::Sprite::create(kClockPicture);
    clock_sprite->setPosition(kClockAt);
    clock_sprite->setScale(1);
    addChild(clock_sprite, table_.clockZ);
    clock_label = eng::Label::create(seconds(clock_value), table_.clockFont, kClockFontSize);
    clock_label->setPosition(table_.clockLabelAt);
    // As a child of the clock sprite the label pulses and shakes with it, and clockLabelAt is
    // measured inside the sprite rather than on the screen.
    clock_sprite->addChild(clock_label, kClockLabelZ);
    // Without a pause button pause_sprite stays null, which is why touchesBegan and parkPause test
    // it first.
    if (table_.hasPause) {
        pause_sprite = eng::Sprite::create(kPausePicture);
        pause_sprite->setPosition(kPauseAt);
        pause_sprite->setScale(1);
        addChild(pause_sprite, table_.clockZ);
    }
}

// Arms a one-shot timer that stop_scedule can still cancel until it fires. With the defaults the
// countdown appears after 2.5 seconds and the clock starts 4.5 seconds later, at 7; the first tick
// shows 59 at 8.
void TimedGame::armCountdown() { scheduleOnce(&TimedGame::animation_321GO_Meth, table_.countdownAfter); }

// Only forwards to closeLevel. It adds neither clock nor countdown, so the game calls
// addClockAndPause and armCountdown itself.
void TimedGame::closeTimedGame() { closeLevel(); }

// --- countdown and clock ------------------------------------------------------------

void TimedGame::animation_321GO_Meth(float) {
    countdown_sprite = eng::Sprite::create(kCountdownFrames[0]);
    countdown_sprite->setPosition(kCountdownAt);
    countdown_sprite->setScale(0);
    addChild(countdown_sprite, table_.countdownZ);
    countdown_sprite->runAction(eng::ScaleTo::create(0, 1));
    std::vector<std::string> frames(std::begin(kCountdownFrames), std::end(kCountdownFrames));
    countdown_sprite->runAction(eng::Animate::create(eng::Animation::createWithFiles(frames, kCountdownFrameSeconds)));
    countdown_voice = eng::AudioEngine::shared().playEffect(kCountdownVoice, false);
    // On this path nothing here starts the clock or turns touches on, so the game's Start_level
    // has to see to both.
    if (table_.countdownStartsLevel) {
        // Nothing else is armed: the sprite's own sequence starts the level.
        countdown_sprite->runAction(
            eng::Sequence::create({eng::DelayTime::create(table_.touchOnAfterCountdown), eng::ScaleTo::create(0, 0),
                                   eng::CallFunc::create([this] { Start_level(); })}));
        return;
    }
    // The sprite is shrunk to nothing rather than removed, so countdown_sprite still points to a
    // live node.
    countdown_sprite->runAction(
        eng::Sequence::create({eng::DelayTime::create(table_.touchOnAfterCountdown), eng::ScaleTo::create(0, 0)}));
    // Uses the same delay as the shrinking above, so play opens as the countdown disappears.
    // Change both together.
    scheduleOnce(&TimedGame::touch_On_Off, table_.touchOnAfterCountdown);
    armIdleHint(table_.touchOnAfterCountdown);
}

// Despite its name it only turns things on. The first tick comes one clockInterval later, so the
// player gets the whole of the first step.
void TimedGame::touch_On_Off(float) {
    schedule(&TimedGame::clock_counter, table_.clockInterval);
    startGameTimers();
    setTouchEnabled(true);
}

// Takes one step off the clock, shows it, then adds the sounds and movements the table asks for.
// Starting at 60, the sixtieth tick reaches 0 and fails the level.
void TimedGame::clock_counter(float) {
    clock_value -= 1;
    clock_label->setString(seconds(clock_value));
    const ClockDecorations& deco = table_.clock;
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    if (!deco.tickSound.empty()) audio.playEffect(deco.tickSound, false);
    // With warningFrom at 5 the sound plays at 5, 4, 3, 2, 1 and 0, six times. It comes in
    // addition to the tick sound, not in place of it.
    if (!deco.warningSound.empty() && clock_value <= deco.warningFrom && clock_value >= 0) {
        audio.playEffect(deco.warningSound, false);
    }
    if (deco.yellowFrom >= 0 && clock_value <= deco.yellowFrom) clock_label->setColor(kYellow);
    // The shake is tested first, so a value that is also listed in pulseAt shakes and does not
    // pulse. The default of -1 is not reached, as the clock stops at 0.
    if (clock_value == deco.shakeAt) {
        clock_sprite->runAction(eng::Sequence::create(
            {eng::Repeat::create(eng::Sequence::create({eng::RotateTo::create(kShakeStep, -kShakeAngle),
                                                        eng::RotateTo::create(kShakeStep, kShakeAngle)}),
                                 kShakes),
             eng::RotateTo::create(kShakeBack, 0)}));
    } else if (std::find(deco.pulseAt.begin(), deco.pulseAt.end(), clock_value) != deco.pulseAt.end()) {
        clock_sprite->runAction(squeeze(kPulseScale, 1, kPulseSeconds));
    }
    if (clock_value == 0) {
        // Stopped here because set_level_Fail does not stop the clock itself; another tick would
        // take the count below zero.
        unschedule(&TimedGame::clock_counter);
        // Even when touches stay on, the game no longer receives them, because set_level_Fail
        // moves game_state away from kPlaying.
        if (table_.touchOffAtFail) setTouchEnabled(false);
        set_level_Fail();
    }
}

// Silences the countdown voice and cancels a countdown that has not begun. It serves both as a
// direct call and as a timer callback, hence the unused time argument.
void TimedGame::stop_scedule(float) {
    eng::AudioEngine::shared().stopEffect(countdown_voice);
    unschedule(&TimedGame::animation_321GO_Meth);
}

// --- touches ------------------------------------------------------------------------

void TimedGame::touchesBegan(const eng::TouchSet& touches) {
    // Only the game in play takes touches: a tap under a growing overlay must
    // not stack a second one or reach the game.
    if (touches.empty() || game_state != kPlaying) return;
    // Only the first touch counts. It is converted to this layer's coordinates, the ones in which
    // the pause sprite and other direct children are placed.
    touch_point = convertToNodeSpace(touches[0]->location);
    if (pause_sprite && pause_sprite->getBoundingBox().containsPoint(touch_point)) {
        eng::AudioEngine::shared().playEffect(kTapSound, false);
        pause_sprite->runAction(eng::Sequence::create({
            eng::ScaleTo::create(kPressWobbleStep, 0.95f, 1),
            eng::ScaleTo::create(kPressWobbleStep, 1, 0.95f),
            eng::ScaleTo::create(kPressWobbleStep, 0.95f, 1),
            eng::ScaleTo::create(kPressWobbleStep, 1, 0.95f),
            eng::ScaleTo::create(kPressWobbleStep, 1, 1),
        }));
        // The press ends here and is not passed to the game. Its release then finds kPauseShown
        // and takes the overlay branch of touchesEnded.
        set_level_Pause();
        return;
    }
    gameTouchBegan(touch_point);
}

void TimedGame::touchesMoved(const eng::TouchSet& touches) {
    if (touches.empty() || game_state != kPlaying) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    gameTouchMoved(touch_point);
}

void TimedGame::touchesEnded(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    // A drag that was under way when an overlay opened gets no gameTouchEnded, so a game has to
    // let go of what it holds in stopPlay.
    if (game_state != kPlaying) {
        // The overlay has already stopped the play; only what a move hid comes back.
        if (setting_panel) setting_panel->showSettingPanal();
        show_button();
        return;
    }
    touch_point = convertToNodeSpace(touches[0]->location);
    gameTouchEnded(touch_point);
}

// Builds the parts from scratch without asking the base class; pauseButton is null in a game that
// has no pause button.
ShotParts TimedGame::shotParts() const {
    ShotParts parts;
    parts.pauseButton = pause_sprite;
    return parts;
}

// --- overlays -----------------------------------------------------------------------

void TimedGame::parkPause() {
    // Moving the sprite far off the screen keeps the pointer valid while no tap can land in its
    // box.
    if (pause_sprite) pause_sprite->setPosition(kParkedAt, kParkedAt);
}

// Freezes the game and keeps clock_value, so play can go on from the same count. Unlike the two
// result overlays it leaves the pause button in place, because play may resume.
void TimedGame::set_level_Pause() {
    game_state = kPauseShown;
    stopPourSound();
    stopPlay();
    unschedule(&TimedGame::clock_counter);

    // Has to come before the labels and buttons: it records the panel size the labels use and
    // clears the button table that the buttons fill.
    pause_layer = openOverlay(table_.pauseZ);
    addOverlayLabel(pause_layer, OkuMultiLanguageString("Pause"), kTitleSize, kTitleAt, false);
    addOverlayButton(pause_layer, kMenuPicture, kPauseMenuTag, kPauseMenuAt);
    addOverlayButton(pause_layer, kPlayPicture, kPausePlayTag, kPausePlayAt, kPlayScale);
    addOverlayButton(pause_layer, kReplayPicture, kPauseReplayTag, kPauseReplayAt);
}

// Ends a lost game. It comes from clock_counter at 0, so done_time becomes 60 - 0 = 60.
void TimedGame::set_level_Fail() {
    game_state = kFailShown;
    parkPause();
    stopPourSound();
    stopPlay();
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    // Cuts off a praise clip that is still playing, so it does not talk over the fail voice.
    audio.stopEffect(praise_sound);
    const bool odd = eng::Random::shared().rand() % 2 == 1;
    audio.playEffect(odd ? table_.oddFailVoice : std::string(kEvenFailVoice), false);
    done_time = kStartClock - clock_value;
    // Stored before the overlay is built, since addTimes shows best_time: a first game that fails
    // already shows 60 S as its best.
    storeResult(false);

    fail_layer = openOverlay(table_.failZ);
    addOverlayLabel(fail_layer, OkuMultiLanguageString("Try Again"), kTitleSize, kTitleAt, false);
    // The fail overlay's done value is always the whole clock.
    addTimes(fail_layer, seconds(kStartClock));
    addOverlayButton(fail_layer, kMenuPicture, kFailMenuTag, kEndMenuAt);
    addOverlayButton(fail_layer, kReplayPicture, kFailReplayTag, kEndReplayAt);
}

// Ends a won game, either called directly by gameWon or as its delayed timer; the time argument is
// not used.
void TimedGame::set_level_Complete(float) {
    game_state = kCompleteShown;
    // Needs both the table's flag and an existing particle layer. The other games get their
    // celebration outside this method.
    if (table_.celebrateInComplete && partical_layer) partical_layer->ResetParticle(true, table_.celebrationAt, 0);
    parkPause();
    stopPourSound();
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    audio.stopEffect(praise_sound);
    audio.playEffect(kCongratulations, false);
    unschedule(&TimedGame::clock_counter);
    stopPlay();
    // With 42 left on the clock the player needed 60 - 42 = 18 steps. These are clock steps, which
    // equal seconds only while clockInterval is 1.
    done_time = kStartClock - clock_value;
    storeResult(true);

    complete_layer = openOverlay(table_.completeZ);
    addOverlayLabel(complete_layer, OkuMultiLanguageString("Congrats"), kCompleteTitleSize, kTitleAt, false);
    addTimes(complete_layer, seconds(done_time));
    addOverlayButton(complete_layer, kMenuPicture, kCompleteMenuTag, kEndMenuAt);
    addOverlayButton(complete_layer, kReplayPicture, kCompleteReplayTag, kEndReplayAt);
}

// Keeps the lowest done time. Starting from no result, a fail stores 60, a completion in 18 then
// replaces it, and a later one in 25 changes nothing.
void TimedGame::storeResult(bool completed) {
    // The stored time decides whether a result exists (0 or less: none yet),
    // and it is written and flushed before the first-result key, so a kill
    // between the two writes loses nothing: the next result is stored again.
    eng::UserDefaults& store = eng::UserDefaults::shared();
    // Remembered before best_time is overwritten, because the check after the write could no
    // longer tell a first result from a better one.
    const bool firstResult = best_time <= 0;
    if (firstResult) {
        best_time = completed ? done_time : kStartClock;
    } else if (completed && done_time <= best_time) {
        best_time = done_time;
    } else {
        return;
    }
    store.setInt(table_.bestTimeKey, best_time);
    store.flush();
    if (firstResult) {
        store.setBool(table_.firstResultKey, true);
        store.flush();
    }
}

// Builds the part the three overlays share and returns it for the caller to fill. The layer grows
// from nothing, slightly past full size and back, and whatever is added to it later grows along.
eng::Layer* TimedGame::openOverlay(int z) {
    eng::Layer* overlay = eng::Layer::create();
    addChild(overlay, z);
    overlay->setScale(0);
    overlay->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kOverlaySeconds, 1)));
    // Drops the buttons of an earlier overlay, so the table describes just the one being built.
    std::fill(std::begin(overlay_items), std::end(overlay_items), nullptr);

    // The backdrop is a button without an effect: level_Menu_Btn_Meth returns on its tag before
    // the click sound.
    eng::MenuItemImage* backdrop = eng::MenuItemImage::create(
        kBackdropPicture, kBackdropPicture, "", [this](eng::MenuItem* item) { level_Menu_Btn_Meth(item); });
    backdrop->setScale(kBackdropScale);
    backdrop->setTag(kBackdropTag);
    eng::Menu* backdropMenu = eng::Menu::create(backdrop);
    backdropMenu->setPosition(kCentre);
    overlay->addChild(backdropMenu, 0);

    eng::Sprite* panel = eng::Sprite::create(kPanelPicture);
    panel->setScale(1);
    panel->setPosition(kCentre);
    overlay->addChild(panel, 0);
    // addOverlayLabel derives its text box from this size, so a label added before this point
    // would use an old one.
    overlay_panel_size = panel->getContentSize();
    return overlay;
}

// Centres the text in a box half as wide and half as high as the panel. caption picks orange;
// titles and values pass false and come out red.
void TimedGame::addOverlayLabel(eng::Layer* overlay, const std::string& text, float size, eng::Vec2 at, bool caption) {
    const eng::Size panel = overlay_panel_size;
    eng::Label* label = eng::Label::create(text, kOverlayFont, size, eng::Size(panel.width / 2, panel.height / 2),
                                           eng::TextAlignment::Center);
    label->setPosition(at);
    label->setColor(caption ? kOrange : kRed);
    overlay->addChild(label, 0);
}

// Reads best_time, so storeResult must already have run. The done text is passed in because the
// fail and complete overlays show different values.
void TimedGame::addTimes(eng::Layer* overlay, const std::string& doneText) {
    addOverlayLabel(overlay, OkuMultiLanguageString("Best Time"), kCaptionSize, kBestCaptionAt, true);
    addOverlayLabel(overlay, seconds(best_time), kCaptionSize, kBestValueAt, false);
    // addOverlayLabel returns nothing, so the new label is fetched as the last child. The cast
    // holds as long as nothing else is added in between.
    best_value_label = static_cast<eng::Label*>(overlay->getChildren().back());
    addOverlayLabel(overlay, OkuMultiLanguageString("Done Time"), kCaptionSize, kDoneCaptionAt, true);
    addOverlayLabel(overlay, doneText, kCaptionSize, kDoneValueAt, false);
    done_value_label = static_cast<eng::Label*>(overlay->getChildren().back());
}

eng::MenuItemImage* TimedGame::addOverlayButton(eng::Layer* overlay, const char* picture, int tag, eng::Vec2 at,
                                                float scale) {
    eng::MenuItemImage* item =
        eng::MenuItemImage::create(picture, picture, "", [this](eng::MenuItem* it) { level_Menu_Btn_Meth(it); });
    item->setTag(tag);
    item->setScale(scale);
    // A button gets a menu of its own, and it is the menu that is moved into place rather than the
    // item.
    eng::Menu* menu = eng::Menu::create(item);
    menu->setPosition(at);
    overlay->addChild(menu, 0);
    // The tag doubles as the index. The array has nine slots, so a tag above 8 needs a larger
    // array as well.
    overlay_items[tag] = item;
    return item;
}

// --- overlay buttons and scene changes ------------------------------------------------

void TimedGame::armSceneChange(void (TimedGame::*transition)(float)) {
    scene_change_armed = true;
    scheduleOnce(transition, kTransitionAfterPress);
}

void TimedGame::level_Menu_Btn_Meth(eng::MenuItem* item) {
    if (!item) return;
    const int tag = item->getTag();
    if (tag == kBackdropTag) return;
    // The first accepted scene change wins: a second button (or a button
    // after the back key) would build a scene for nothing.
    if (scene_change_armed) return;
    // Played after the checks above, so a press that is ignored makes no sound.
    eng::AudioEngine::shared().playEffect(table_.overlayClick, false);
    switch (tag) {
        case kFailMenuTag:
        case kCompleteMenuTag:
            // The step length comes from the table and the squeeze lasts twice as long, so a step
            // above 0.25 seconds would still be running when the scene change begins.
            item->runAction(squeeze(kPressSqueeze, 1, table_.overlayPressSeconds));
            armSceneChange(&TimedGame::Transition_on_levelScene);
            break;
        case kFailReplayTag:
        case kCompleteReplayTag:
            item->runAction(squeeze(kPressSqueeze, 1, table_.overlayPressSeconds));
            armSceneChange(&TimedGame::Transition_onScene);
            break;
        case kPauseMenuTag:
            item->runAction(squeeze(kPressSqueeze, 1, kPausePressSeconds));
            armSceneChange(&TimedGame::Transition_on_levelScene);
            break;
        case kPauseReplayTag:
            item->runAction(squeeze(kPressSqueeze, 1, kPausePressSeconds));
            armSceneChange(&TimedGame::Transition_onScene);
            break;
        case kPausePlayTag:
            item->runAction(squeeze(kPlaySqueeze, kPlayScale, kPlayPressSeconds));
            if (pause_layer) pause_layer->removeFromParent();
            pause_layer = nullptr;
            // The count goes on from its old value but the interval starts anew: paused at 37, the
            // clock shows 36 one full interval after resuming.
            schedule(&TimedGame::clock_counter, table_.clockInterval);
            game_state = kPlaying;
            break;
        // The backdrop has already returned above, so this catches a button whose tag was added
        // without a case here.
        default:
            eng::logf("TimedGame: level %d has no overlay button tagged %d", table_.frame.levelTag, tag);
            break;
    }
}

// Replays by asking the game for a new scene of its own kind, so nothing from this run has to be
// reset by hand.
void TimedGame::Transition_onScene(float) {
    eng::Director::shared().replaceScene(GxTransitionRoundFade::create(kOverlayTransitionSeconds, newCopy()));
}

void TimedGame::Transition_on_levelScene(float) {
    eng::Director::shared().replaceScene(
        GxTransitionRoundFade::create(kOverlayTransitionSeconds, level_screen::scene()));
}

// --- navigation -------------------------------------------------------------------------

bool TimedGame::navigationRefused(bool) const { return game_state != kPlaying || scene_change_armed; }

void TimedGame::navigationAccepted() {
    leavingScene();
    // The outgoing scene's timers run on through the iris: the countdown must
    // not start in a scene on its way out.
    schedule(&TimedGame::stop_scedule);
}

// An open overlay is no reason to refuse: backKeyHandled deals with the fail and pause overlays
// itself.
bool TimedGame::backKeyRefused() const { return scene_change_armed; }

// Returns true when the key was used up by an overlay, and false when the scene is to be left in
// the usual way.
bool TimedGame::backKeyHandled() {
    switch (game_state) {
        case kFailShown:
            // Closes the fail overlay and replays after half a second. The clock is not restarted,
            // and the armed flag keeps out other scene changes meanwhile.
            game_state = kPlaying;
            if (fail_layer) fail_layer->removeFromParent();
            fail_layer = nullptr;
            armSceneChange(&TimedGame::Transition_onScene);
            return true;
        case kPauseShown:
            // Resumes play as the overlay's play button does, but without the click sound.
            game_state = kPlaying;
            if (pause_layer) pause_layer->removeFromParent();
            pause_layer = nullptr;
            schedule(&TimedGame::clock_counter, table_.clockInterval);
            return true;
        // Covers both a game in play and the complete overlay. The game's leavingScene runs before
        // the scene is given up.
        default:
            game_state = kPlaying;
            leavingScene();
            if (table_.backKeyStopsCountdown) stop_scedule();
            // Set before returning so that a second press of the back key, or an overlay button,
            // is turned away while the scene is leaving.
            scene_change_armed = true;
            return false;
    }
}

// --- the last success -------------------------------------------------------------------

void TimedGame::gameWon(eng::Vec2) {
    // Comes first, or the clock could run out and fail a game already won while the complete
    // overlay is still waiting. The stopped count is also what done_time is worked out from.
    unschedule(&TimedGame::clock_counter);
    if (table_.touchOffAtWin) setTouchEnabled(false);
    if (table_.celebrateInComplete) {
        // This branch does not call startLevelEndSequence, so it marks the end and arms the award
        // steps itself. Their delays all count from this moment rather than from one another.
        level_ended = true;
        const LevelFrame& f = table_.frame;
        scheduleOnce(&TimedGame::set_level_Complete, table_.completeAfterTrigger);
        scheduleOnce(&LevelScene::call_Achivement_Screen, f.awardDelay);
        scheduleOnce(&LevelScene::Remove_Achivement_Screen, f.removeDelay);
        scheduleOnce(&LevelScene::show_setting_panel, f.panelDelay);
        return;
    }
    // With 0 the overlay opens at once, ahead of the end sequence. With 1.5 the end sequence
    // starts first and the overlay follows 1.5 seconds later, game_state staying kPlaying until
    // then.
    if (table_.completeAfterTrigger <= 0) {
        set_level_Complete();
        startLevelEndSequence();
    } else {
        startLevelEndSequence();
        scheduleOnce(&TimedGame::set_level_Complete, table_.completeAfterTrigger);
    }
}
