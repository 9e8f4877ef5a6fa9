/*
 * Runs the truck painting level, from a closed garage to the decorated truck. init builds the
 * scene back to front; a tap on the shutter then starts a set of timed actions that drive the
 * truck in, drop the category buttons and finally enable the done button. Touches go through an
 * ordered list of handlers, where a handler that uses the touch usually ends the search. Dragging,
 * pinching and releasing share selected_sticker, gesture_mode and the holding finger, while
 * palette_open keeps the done and delete buttons quiet. A tap on done clears the tools away and
 * starts the level's ending.
 */
#include "game/levels/station/ph4_paint_view.h"

#include <cmath>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/platform/audio.h"
#include "game/app/level_screen.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/gx_actions.h"
#include "game/kit/gx_transition_round_fade.h"
#include "game/kit/hint_animation.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/rescue/ph12_cat_saving.h"
#include "game/levels/rescue/ph12_kite_saving.h"
#include "game/levels/station/station_actions.h"
#include "game/levels/training/ph7_lost_and_found.h"

// init points these at the nodes of the scene it is building. The hint belongs to that scene
// through addChild, so its pointer is good only as long as the scene lives.
HintAnimation* ph4_paint_view_hint = nullptr;
SettingPanal* ph4_setting = nullptr;
ParticleSetup* ph4_partical = nullptr;
// Gates both picking up a sticker and starting a two-finger gesture in touchesBegan.
bool is_sticker_move = false;

using namespace paint;

namespace {

// Draws 12 to 14 are silent.
const std::vector<std::string> kPraise = {
    "AWESOME .mp3",     "GREAT COLOR .mp3", "HMM GREAT CHOICE .mp3", "KEEP IT UP .mp3",
    "LOVELY .mp3",      "SO CUTE .mp3",     "TERRIFIC .mp3",         "THAT'S BEAUTIFUL .mp3",
    "THAT'S NICE .mp3", "VERY GOOD .mp3",   "VERY NICE .mp3",        "WOW .mp3",
};

constexpr int kHintZ = 1000;

eng::Sprite* addSprite(eng::Node* parent, const std::string& file, eng::Vec2 at, int z = 0) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    sprite->setScale(1);
    parent->addChild(sprite, z);
    return sprite;
}

// A fully transparent layer serves as a container: moving it carries everything added to it.
eng::LayerColor* clearLayer(eng::Node* parent, eng::Vec2 at) {
    eng::LayerColor* layer = eng::LayerColor::create({0, 0, 0, 0}, 1024, 768);
    layer->setPosition(at);
    parent->addChild(layer);
    return layer;
}

// Only builds the action; the delay starts when the caller runs it on a node.
eng::FiniteTimeAction* voiceAfter(float delay, const char* file, float seconds) {
    return eng::Sequence::create({eng::DelayTime::create(delay), GxSoundAction::create(file, seconds)});
}

}  // namespace

LevelFrame ph4_paint_view::frameValues() {
    LevelFrame f;
    f.levelTag = 4;
    f.purge = TexturePurge::Unused;
    f.touchAtStart = true;
    f.settingPanelZ = 10;
    f.particleLayerZ = 1000;
    f.settingsInRow = false;
    f.fullScreenAd = true;
    // Passes the function itself, not a scene, so the choice between cat and kite is made when it
    // is called and not while this level is being set up.
    f.nextTarget = &ph4_paint_view::catOrKite;
    f.previousTarget = &ph7_lost_and_found::scene;
    f.nextPosition = {970, 700};
    f.previousPosition = {160, 700};
    f.navigationZ = 500;
    f.celebrationDelay = 0;
    f.celebrationByResetParticle1 = true;
    f.awardDelay = 0.5f;
    f.removeDelay = 5.7f;
    f.panelDelay = 6.3f;
    f.medalOverlayZ = 10000;
    f.praiseClips = kPraise;
    // Three more than the twelve clips, so with even draws one praise in five makes no sound.
    f.praiseModulus = 15;
    f.praiseGuard = PraiseGuard::Flag;
    f.praiseGuardSeconds = 3;
    return f;
}

eng::Scene* ph4_paint_view::catOrKite() {
    if (eng::Random::shared().rand() % 2 == 1) return Ph12_Cat_Saving::scene();
    return Ph12_Kite_Saving::scene();
}

// openLevel has to come first, because the settings panel and particle layer copied to the globals
// are read right after it. The hint must exist before RoundHint and closeLevel comes after all
// building. Multi-touch is turned on for the two-finger scaling and turning of stickers.
bool ph4_paint_view::init() {
    if (!openLevel(frameValues())) return false;
    ph4_setting = setting_panel;
    ph4_partical = partical_layer;
    ph4_paint_view_hint = HintAnimation::create();
    addChild(ph4_paint_view_hint, kHintZ);
    demoClass::setMultiTouchOn(true);

    buildScene();
    ph4_paint_view_hint->RoundHint(kHintPlace, kHintDelay);
    closeLevel();
    return true;
}

// Nodes with equal z are drawn in the order they are added, so the order of these calls is the
// layering: the garage front covers the shutter, and the truck comes over both.
void ph4_paint_view::buildScene() {
    backdrop = addSprite(this, kBackdrop, kCentre);
    shutter = addSprite(this, kShutter, kShutterPlace);
    shutter->setAnchorPoint(kShutterAnchor);
    garage_front = addSprite(this, kGarageFront, kCentre);
    setLockNode(garage_front);
    shutter_hit_area = addSprite(this, kShutterHitArea, kShutterHitPlace, 1);
    shutter_hit_area->setScale(kShutterHitScaleX, kShutterHitScaleY);
    // Hiding it does not stop taps, since touchesBegan tests its bounding box and not its
    // visibility.
    shutter_hit_area->setVisible(false);

    category_panel = addSprite(this, kCategoryPanel, kCategoryPanelPlace);
    for (int c = 0; c < kCategories; ++c) {
        category_buttons[c] = addSprite(this, kPalettes[c].button, kPalettes[c].buttonPlace);
    }
    buildTruck();
    fun_car_color();
    fun_car_sticker();
    fun_car_texture();
    fun_car_tyre();

    delete_button = addSprite(this, kDeleteButton, kDeletePlace);
    delete_button->setVisible(false);
    // Scale 0 shrinks the bounding box to a point. Invisibility alone would leave the full box to
    // be hit in touchesEnded.
    delete_button->setScale(0);
    delete_button->setTag(SettingPanal::kDeleteButtonTag);
    done_button = addSprite(this, kDoneButton, kDonePlace, kDoneZ);
    // The dimming is only for the eye; doneTap refuses the tap because done_enabled is still
    // false.
    done_button->setOpacity(kDoneDimmed);
    dim_overlay = addSprite(this, kDimOverlay, kDimPlace);
    dim_overlay->setScale(kDimScaleX, kDimScaleY);
    dim_overlay->setVisible(false);
}

// The whole truck hangs under truck_layer, so one move to x 0 brings each part to its table place.
// The colour picture lies between the lower and upper parts, and the texture overlay covers the
// body but not the tyres, which sit in a later layer of their own.
void ph4_paint_view::buildTruck() {
    truck_layer = clearLayer(this, {kTruckStartX, 0});
    body_layer = clearLayer(truck_layer, {0, 0});
    addSprite(body_layer, kLowerParts.picture, kLowerParts.place);
    body_colour = addSprite(body_layer, kBodyColour.picture, kBodyColour.place);
    addSprite(body_layer, kAlarmLight.picture, kAlarmLight.place);
    addSprite(body_layer, kUpperParts.picture, kUpperParts.place);
    texture_overlay = addSprite(body_layer, kTextureOverlay.picture, kTextureOverlay.place);
    texture_overlay->setVisible(false);
    texture_overlay->setOpacity(kTextureOpacity);
    tyre_layer = clearLayer(truck_layer, {0, 0});
    left_tyre = addSprite(tyre_layer, kLeftTyre.picture, kLeftTyre.place);
    right_tyre = addSprite(tyre_layer, kRightTyre.picture, kRightTyre.place);
}

// --- the opening -----------------------------------------------------------------------

void ph4_paint_view::openShutter() {
    // Set before anything else so that a second tap cannot start the sequence again.
    shutter_opened = true;
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    audio.playEffect(kTap);
    audio.playEffect(kShutterSound);
    shutter->runAction(eng::MoveTo::create(kShutterSeconds, kShutterUp));
    shutter_hit_area->setPosition(kParked, kParked);
    shutter_hit_area->setScale(0);
    ph4_paint_view_hint->HideRoundHint();
    // This sound and the delays below all count from the tap, because each runs as a separate
    // action and does not wait for the others.
    runAction(voiceAfter(3, kTruckSound, 5));
    // The buttons drop only at the end of this chain, after the delay, the drive and the wait, so
    // changing any of the three shifts their arrival.
    truck_layer->runAction(eng::Sequence::create({
        eng::DelayTime::create(kTruckDelay),
        eng::MoveTo::create(kTruckDrive, {0, 0}),
        eng::DelayTime::create(kTruckWait),
        eng::CallFunc::create([this] { action_button(); }),
    }));
    // Each tyre gets an action of its own, as a running action is bound to one node.
    for (eng::Sprite* tyre : {left_tyre, right_tyre}) {
        tyre->runAction(eng::Repeat::create(eng::RotateBy::create(kTyreTurnSeconds, -360), 2));
    }
    // Runs beside the opening move above, so kShutterBackDelay has to be longer than
    // kShutterSeconds, or two moves would pull the shutter at once.
    shutter->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kShutterBackDelay), eng::MoveTo::create(kShutterSeconds, kShutterPlace)}));
    runAction(voiceAfter(9.1f, kShutterSound, 2.2f));
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(9), GxSoundAction::create(kDecorateVoice, 2.2f), eng::DelayTime::create(0.5)}));
    scheduleOnce(&ph4_paint_view::is_done_true, kDoneEnabledAfter);
}

void ph4_paint_view::action_button() {
    auto drop = [](eng::Node* node, eng::Vec2 to) {
        node->runAction(eng::EaseBackIn::create(eng::MoveTo::create(kButtonDropSeconds, to)));
    };
    drop(category_panel, kCategoryPanelDropPlace);
    for (int c = 0; c < kCategories; ++c) drop(category_buttons[c], kPalettes[c].buttonDropPlace);
}

void ph4_paint_view::is_done_true(float) {
    done_enabled = true;
    done_button->setOpacity(255);
}

void ph4_paint_view::touch_true() { setTouchEnabled(true); }

// --- touches ------------------------------------------------------------------------

void ph4_paint_view::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    const eng::Touch* touch = touches[0];

    // While one finger holds a sticker, another finger only joins the gesture.
    if (heldSticker() && touch->id != holding_finger_) {
        // The new finger arrives in an event of its own, so the gesture is paired from the
        // holder's last known point. With three or more fingers down no gesture starts.
        const size_t down = eng::Director::shared().touchDispatcher().activeTouches();
        if (is_sticker_move && down == 2) twoFingerStart(holding_point_, touch->location);
        return;
    }
    touch_point = inLayer(touch->location);

    // The order of the handlers decides which one gets a touch where areas overlap: deletion
    // first, then stickers, then the done button. Picking up a sticker returns at once, so the
    // same touch cannot also press what lies beneath it.
    if (crossDeletion()) return;
    if (heldSticker() && touches.size() == 2 && is_sticker_move) {
        twoFingerStart(touches[0]->location, touches[1]->location);
    }
    if (is_sticker_move && pickSticker(touch->id)) return;
    if (doneTap()) return;
    if (!shutter_opened && shutter_hit_area->getBoundingBox().containsPoint(touch_point)) openShutter();
    if (categoryButtons()) {
        // A palette opened; the rest of the steps find nothing to do.
    }
    if (openPaletteTaps()) return;
    // Reached only when no open palette took the touch.
    allFourReaction();
    deleteMode();
}

void ph4_paint_view::touchesMoved(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    for (const eng::Touch* t : touches) {
        // Kept in raw touch coordinates, as twoFingerStart is given them, while touch_point is
        // converted to the layer.
        if (t->id == holding_finger_) holding_point_ = t->location;
    }
    touch_point = inLayer(touches[0]->location);
    eng::Sprite* sticker = heldSticker();
    if (!sticker) {
        selected_sticker = 0;
        return;
    }
    if (touches.size() > 2) return;
    if (touches.size() == 2) {
        // Stays 2 until releaseHold, so the drag below is skipped for the rest of this hold.
        gesture_mode = 2;
        const eng::Vec2 a = inLayer(touches[0]->location), b = inLayer(touches[1]->location);
        const eng::Vec2 a0 = inLayer(touches[0]->previousLocation), b0 = inLayer(touches[1]->previousLocation);
        const float d = (a - b).length(), d0 = (a0 - b0).length();
        // Scales by the change in finger distance: from 160 to 200 the ratio is 1.25, and a
        // sticker at 0.8 becomes 1.0 before clamping. If either distance is not above
        // kLeastFingerGap the ratio is 0, which avoids dividing by a tiny number and puts the
        // sticker at kMinStickerScale.
        const float ratio = d > kLeastFingerGap && d0 > kLeastFingerGap ? d / d0 : 0;
        float scale = ratio * sticker->getScaleX();
        scale = scale < kMinStickerScale ? kMinStickerScale : scale > kMaxStickerScale ? kMaxStickerScale : scale;
        sticker->setScale(scale);
        // Takes the angle of the line between the fingers as it is and adds nothing to the old
        // rotation. With b 100 right of and 100 above a, the result is about -45.
        sticker->setRotation(-(std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14f));
        // The first finger decides whether the sticker may move, though it is placed midway
        // between both. Below the limit it still scales and turns.
        if (touch_point.y >= kLowestDragY) sticker->setPosition((a + b) * 0.5f);
    }
    if (gesture_mode == 1 && touch_point.y >= kLowestDragY) {
        reorderChild(sticker, kDraggedZ);
        sticker->setPosition(touch_point);
    }
}

void ph4_paint_view::touchesEnded(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = inLayer(touches[0]->location);
    // Any lifted finger ends the hold, even the second one of a pinch, so the sticker has to be
    // picked up again.
    releaseHold();
    // Gives only the tap sound and the bounce; nothing is deleted here.
    if (delete_button->getBoundingBox().containsPoint(touch_point) && !palette_open) {
        eng::AudioEngine::shared().playEffect(kTap);
        delete_button->runAction(station::Bounce(0.9f, 0.2f, 0.2f));
    }
}

void ph4_paint_view::touchesCancelled(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = inLayer(touches[0]->location);
    // A cancelled finger lets go of its sticker as a lifted one does.
    releaseHold();
}

void ph4_paint_view::releaseHold() {
    selected_sticker = 0;
    gesture_mode = 1;
    // -1 stands for no holding finger, as 0 does for no selected sticker.
    holding_finger_ = -1;
}

bool ph4_paint_view::doneTap() {
    // All three conditions matter: the tap must be on the button, no palette may be open, and the
    // delay started by the shutter must have run out.
    if (!done_button->getBoundingBox().containsPoint(touch_point) || palette_open || !done_enabled) return false;
    eng::AudioEngine::shared().playEffect(kTap);
    std::vector<eng::Node*> parked = {category_panel, done_button, delete_button};
    parked.insert(parked.end(), category_buttons.begin(), category_buttons.end());
    for (eng::Node* node : parked) {
        node->setVisible(false);
        // Hiding alone would leave the bounding boxes where they were, so the nodes are moved away
        // as well.
        node->setPosition(kParked, kParked);
    }
    setting_panel->hideSettingPanal();
    hide_button();
    startLevelEndSequence();
    setTouchEnabled(false);
    ph4_paint_view_hint->HideRoundHint();
    return true;
}

void ph4_paint_view::allFourReaction() {
    // Clearing van_voice_pending below lets this happen once, although every touch that gets this
    // far calls it.
    if (categories_used != 4 || !van_voice_pending) return;
    done_button->runAction(station::DonePulse());
    van_voice_pending = false;
    // The praise this very choice asked for gives way to the van's voice.
    unschedule(&ph4_paint_view::praiseLater);
    runAction(voiceAfter(0.5f, kVanVoice, 2.7f));
}

// Has the float parameter that the scheduler passes, and being a method of its own it can be
// unscheduled in allFourReaction before it speaks.
void ph4_paint_view::praiseLater(float) { correctAppreciationVocal(); }

// With a palette open, the key closes the first one found in kBuildOrder and the level stays. Only
// when none is open does it silence the effects and go to the level screen.
void ph4_paint_view::keyBackClicked() {
    if (!takeNavigationLock()) return;
    for (PaintCategory c : kBuildOrder) {
        if (palette_marker[c] == 1) {
            closePalette(c);
            return;
        }
    }
    eng::AudioEngine::shared().stopAllEffects();
    eng::Director::shared().replaceScene(
        GxTransitionRoundFade::create(kBackKeyTransitionSeconds, level_screen::scene()));
}

void ph4_paint_view::bringPanelBackAtEnd() { setting_panel->isdoneview12(); }

ShotParts ph4_paint_view::shotParts() const {
    ShotParts parts;
    parts.panels = {category_panel};
    parts.panels.insert(parts.panels.end(), category_buttons.begin(), category_buttons.end());
    parts.panels.push_back(done_button);
    parts.deleteButton = delete_button;
    return parts;
}
