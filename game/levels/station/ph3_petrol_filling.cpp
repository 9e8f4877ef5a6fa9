/*
 * Runs the petrol stop: the truck parks, the child opens the tank door, takes off the cap, starts
 * the pump, drags the cap back and shuts the door, and the truck leaves. FuelStep is the shared
 * state that carries this order. A touch is tried against kFuelTests, whose rows hold only at
 * their own FuelStep, and the matching action either moves FuelStep on at once or starts a timer
 * that does so later. The drag of the cap is the exception, handled in touchesMoved and
 * touchesEnded through cap_held.
 */
#include "game/levels/station/ph3_petrol_filling.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/platform/audio.h"
#include "game/kit/create_sprite.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/rescue/ph11_jungle_view.h"
#include "game/levels/station/ph2_waterfilling.h"
#include "game/levels/station/station_kit.h"

// Both point at members of the running level; init sets them and the destructor clears them.
SettingPanal* Ph3_SettingObj = nullptr;
ParticleSetup* Ph3_Partical_Obj = nullptr;

using namespace petrol;

namespace {

// The neighbouring levels are given as functions, so naming them here builds neither scene. Touch
// starts off because the truck is still driving in.
LevelFrame petrolFrame() {
    LevelFrame f;
    f.levelTag = 256;
    f.purge = TexturePurge::Unused;
    f.touchAtStart = false;  // Set_Touch brings it on
    f.touchOnAfter = 0;
    f.settingPanelZ = kOverlayZ;
    f.particleLayerZ = kOverlayZ;
    f.nextTarget = &ph11_jungleView::scene;
    f.previousTarget = &ph2_waterfilling::scene;
    f.nextPosition = {980, 700};
    f.previousPosition = {160, 700};
    f.navigationZ = 500;
    f.celebrationDelay = 5;
    f.awardDelay = 8;
    f.removeDelay = 15.5f;
    f.panelDelay = 16;
    f.medalOverlayZ = 1000000;
    f.praiseClips = {"VERY GOOD .mp3", "WOW .mp3"};
    f.praiseModulus = 3;
    // The guard is the level's own: its touch timer is one key for every request.
    f.praiseGuard = PraiseGuard::None;
    return f;
}

eng::AudioEngine& audio() { return eng::AudioEngine::shared(); }

eng::Sprite* addPlaced(eng::Node* parent, const Placed& p) { return createSprite(parent, p.file, p.at.x, p.at.y, p.z); }

}  // namespace

// Each global is cleared only while it still points at this level's own object. If the next
// scene's init has already stored its own pointers, a plain reset would wipe them.
Ph3_PetrolFilling::~Ph3_PetrolFilling() {
    if (Ph3_SettingObj == setting_panel) Ph3_SettingObj = nullptr;
    if (Ph3_Partical_Obj == partical_layer) Ph3_Partical_Obj = nullptr;
}

// --- creation -------------------------------------------------------------------------

bool Ph3_PetrolFilling::init() {
    // This has to come first: the panel and the particle layer are read right after it, and a
    // failure leaves before anything of the level is built.
    if (!openLevel(petrolFrame())) return false;
    Ph3_SettingObj = setting_panel;
    Ph3_Partical_Obj = partical_layer;
    FuelStep = kParked;
    // The rings are later picked by index, with kDoorRing and kCapRing, so kHintCount must be
    // larger than both.
    for (int i = 0; i < kHintCount; ++i) {
        HintAnimation* hint = HintAnimation::create();
        addChild(hint, kOverlayZ);
        fuel_hints.push_back(hint);
    }

    // The build calls come before the arrival and the hint below, which use truck_layer,
    // tyre_layer and door_hand.
    buildStreet();
    buildTruck();
    buildPump();

    startArrival();
    // Touch and the blinking hand share one delay, so the hint appears when a tap can first be
    // answered.
    scheduleOnce(&Ph3_PetrolFilling::Set_Touch, kTouchOnAfter);
    blinkAfter(door_hand, kTouchOnAfter);

    // All voices go into one sequence, so each waitBefore counts from the end of the entry before
    // it, not from the start of the level.
    std::vector<eng::FiniteTimeAction*> voices;
    for (const TimedSound& v : kVoices) {
        voices.push_back(eng::DelayTime::create(v.waitBefore));
        voices.push_back(GxSoundAction::create(v.file, v.seconds));
    }
    runAction(eng::Sequence::create(voices));
    // The engine sounds run as a second sequence beside the voices, so changing a wait in one does
    // not shift the other.
    std::vector<eng::FiniteTimeAction*> engine;
    for (const TimedSound& v : kEngineSounds) {
        if (v.waitBefore > 0) engine.push_back(eng::DelayTime::create(v.waitBefore));
        engine.push_back(GxSoundAction::create(v.file, v.seconds));
    }
    runAction(eng::Sequence::create(engine));

    closeLevel();
    return true;
}

void Ph3_PetrolFilling::buildStreet() {
    street_background = createSprite(this, kBackground, 512, 384, 0);
    setLockNode(street_background);
    for (const Placed& p : kTrees) addPlaced(this, p);
    for (const Placed& p : kHouses) addPlaced(this, p);
}

// Body and tyres are separate layers inside truck_layer: moving truck_layer carries both, while
// startArrival and Move_Truck can turn every child of tyre_layer without touching the body.
void Ph3_PetrolFilling::buildTruck() {
    truck_layer = station::addClearLayer(this, kLayerWidth, kLayerHeight, kTruckZ);
    truck_layer->setPosition(kTruckStart);
    body_layer = station::addClearLayer(truck_layer, kLayerWidth, kLayerHeight, 0);
    body_layer->setPosition(0, 0);
    std::vector<eng::Sprite*> parts;
    // The list keeps the order of kTruckParts, and the bell, cap and door are taken from it by
    // index. Reordering that table means changing kBellPart, kCapPart and kDoorPart too.
    for (const Placed& p : kTruckParts) parts.push_back(addPlaced(body_layer, p));
    station::addBellClapper(parts[kBellPart], kClapper);
    truck_cap = parts[kCapPart];
    tank_door = parts[kDoorPart];

    // The door's touch area: behind the backdrop, and without area until the truck has parked.
    door_target = createSprite(this, kDoorPicture, kDoorTargetAt.x, kDoorTargetAt.y, kHiddenZ);
    door_target->setScale(0);
    // The target is a child of the level, not of truck_layer, so it waits at its place while the
    // truck moves. The zero-second ScaleTo works as a delayed setScale.
    door_target->runAction(
        eng::Sequence::create({eng::DelayTime::create(kDoorTappableAfter), eng::ScaleTo::create(0, kDoorTargetScale)}));

    tyre_layer = station::addClearLayer(truck_layer, kLayerWidth, kLayerHeight, 0);
    for (eng::Vec2 at : kTyres) createSprite(tyre_layer, kTyre, at.x, at.y, 0);
}

// Two hoses share the pump: pump_hose shows at rest and pouring_hose only while fuel runs. The
// gauge, the hands and the loose cap are also made now, out of sight, so that later steps only
// move or show them.
void Ph3_PetrolFilling::buildPump() {
    for (const Placed& p : kStreetParts) addPlaced(this, p);
    pump_hose = createSprite(this, kPumpHose, kPumpHoseAt.x, kPumpHoseAt.y, kStreetZ);
    pouring_hose = createSprite(this, kPouringHose, kPouringHoseAt.x, kPouringHoseAt.y, kStreetZ);
    pouring_hose->setVisible(false);

    for (auto [hand, at] : {std::pair<eng::Sprite**, eng::Vec2>{&door_hand, kDoorHandAt},
                            {&pump_hand, kPumpHandAt},
                            {&close_hand, kCloseHandAt},
                            {&cap_hand, kCapHandAt}}) {
        *hand = createSprite(this, kHandPicture, at.x, at.y, kHandZ);
        (*hand)->setScale(kHandScale);
        (*hand)->setVisible(false);
    }
    // The jump has no distance, so the hand bobs in place. It runs from the start even while
    // hidden; later code only switches the hand's visibility.
    cap_hand->runAction(eng::RepeatForever::create(eng::JumpBy::create(kCapHandJumpSeconds, {0, 0}, kCapHandJump, 1)));

    // These two sprites serve as touch areas through their bounding boxes, so their position and
    // scale decide where a tap counts.
    cap_target = createSprite(this, kProbe, kCapTargetAt.x, kCapTargetAt.y, kHiddenZ);
    cap_target->setScale(kCapTargetScale);
    pump_target = createSprite(this, kProbe, kPumpTargetAt.x, kPumpTargetAt.y, kHiddenZ);
    pump_target->setScale(kPumpTargetScale);
    loose_cap = createSprite(this, kCapPicture, kLooseCapAt.x, kLooseCapAt.y, kStreetZ);
    loose_cap->setVisible(false);
    fuel_gauge = createSprite(this, kGauge, kGaugeAway.x, kGaugeAway.y, kStreetZ);

    pour_particle = eng::ParticleSystem::create(kPourParticle);
    pour_particle->setPosition(kPourAt);
    pour_particle->setScale(kPourScaleX, kPourScaleY);
    addChild(pour_particle, kStreetZ);
    // Keeps the stream off until Start_Stop_Partical resets it during the pour.
    pour_particle->stopSystem();

    gauge_level = createSprite(this, kGaugeLevelPicture, kGaugeLevelAway.x, kGaugeLevelAway.y, kStreetZ);

    // Digits are stored row after row, and showDigits picks the value by index modulo 3. Each row
    // therefore needs exactly three places, in the order hundreds, tens, units.
    for (const std::vector<eng::Vec2>* row : {&kUpperDigits, &kLowerDigits}) {
        for (eng::Vec2 at : *row) {
            eng::Label* digit = eng::Label::create("0", kDigitFont, kDigitSize);
            digit->setColor({0, 0, 0});
            digit->setPosition(at);
            addChild(digit, kDigitZ);
            digit_rows.push_back(digit);
        }
    }
}

// Truck and tyres run the same three phases with the same durations: in, wait, back up with the
// tyres turning the other way. kTouchOnAfter and kDoorTappableAfter are separate constants, so a
// longer arrival needs them raised as well.
void Ph3_PetrolFilling::startArrival() {
    truck_layer->runAction(eng::Sequence::create({
        eng::MoveTo::create(kParkFirstSeconds, kParkFirst),
        eng::DelayTime::create(kParkWait),
        eng::MoveBy::create(kBackUpSeconds, {kBackUp, 0}),
    }));
    for (eng::Node* tyre : tyre_layer->getChildren()) {
        tyre->runAction(eng::Sequence::create({
            eng::RotateBy::create(kParkFirstSeconds, kArrivalTurn),
            eng::DelayTime::create(kParkWait),
            eng::RotateBy::create(kBackUpSeconds, -kArrivalTurn),
        }));
    }
}

// --- small pieces ---------------------------------------------------------------------

void Ph3_PetrolFilling::blinkAfter(eng::Sprite* hand, float delay) {
    // The endless blink has to stand last, since nothing after it would run. Its first fade goes
    // from 255 to 255, so the hand stays fully visible for kBlinkSeconds before it dims. Scale and
    // position are left alone by this action, which is why callers put a blinking hand away with
    // those; a setVisible(false) during the delay would be undone by Show.
    hand->runAction(eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::FadeIn::create(0),
        eng::Show::create(),
        station::thenForever(
            eng::Sequence::create({eng::FadeTo::create(kBlinkSeconds, 255), eng::FadeTo::create(kBlinkSeconds, 0)})),
    }));
}

// The pulse has no end of its own: touchesMoved stops it while the cap is carried, and
// touchesEnded starts it again.
void Ph3_PetrolFilling::pulseCap() {
    loose_cap->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::DelayTime::create(kPulseWait),
        eng::ScaleTo::create(kPulseSeconds, kPulseScale),
        eng::ScaleTo::create(kPulseSeconds, 1),
    })));
}

void Ph3_PetrolFilling::burstAt(eng::Vec2 p, float delay) { partical_layer->ResetParticle(false, p, delay); }

// Each call runs its own sequence on the level, so voices do not wait for one another; the
// caller's wait has to keep them apart.
void Ph3_PetrolFilling::voiceAfter(float wait, const char* file, float seconds) {
    runAction(eng::Sequence::create({eng::DelayTime::create(wait), GxSoundAction::create(file, seconds)}));
}

// meter_count is stored units first but shown hundreds first: {7, 4, 1} reads 1, 4, 7. Index 3
// wraps to 0, so the second row repeats the same number.
void Ph3_PetrolFilling::showDigits() {
    const unsigned shown[3] = {meter_count[2], meter_count[1], meter_count[0]};
    for (size_t i = 0; i < digit_rows.size(); ++i) digit_rows[i]->setString(std::to_string(shown[i % 3]));
}

// --- timers ---------------------------------------------------------------------------

void Ph3_PetrolFilling::Set_Touch(float) { setTouchEnabled(true); }

void Ph3_PetrolFilling::correctAppreciationVocal() {
    setTouchEnabled(false);
    // Finds the touch timer running from the door tap on: only its interval
    // changes, to 0, so touch is back in the next frame.
    scheduleOnce(&Ph3_PetrolFilling::Set_Touch, kTouchGuardSeconds);
    LevelScene::correctAppreciationVocal();
}

// Until this timer fires FuelStep stays at kParked, so a test for kDoorOpen cannot hold while the
// door is being opened.
void Ph3_PetrolFilling::tool_done_1(float) { FuelStep = kDoorOpen; }

// Every timer here counts from the tap on the pump, and Check_Petroll_Filled ends the pour after
// kPourSeconds. The particle's stop and the return of touch in pumpTap have their own constants,
// so a longer pour means adjusting those too. Frame and level of the gauge are separate sprites
// and need matching moves.
void Ph3_PetrolFilling::Start_Pouring() {
    fuel_gauge->runAction(
        eng::Sequence::create({eng::DelayTime::create(kGaugeWait), eng::MoveTo::create(kGaugeSeconds, kGaugeShown)}));
    gauge_level->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kGaugeWait), eng::MoveTo::create(kGaugeSeconds, kGaugeLevelShown)}));
    scheduleOnce(&Ph3_PetrolFilling::Start_Fill_Animation, kFillAnimationAfter);
    scheduleOnce(&Ph3_PetrolFilling::Start_Stop_Partical, kParticleOnAfter);
    scheduleOnce(&Ph3_PetrolFilling::Stop_Partical, kParticleOffAfter);
    schedule(&Ph3_PetrolFilling::Update_Leter_Meter, kCounterEvery);
    pump_hand->setScale(0);
    scheduleOnce(&Ph3_PetrolFilling::Check_Petroll_Filled, kPourSeconds);
}

void Ph3_PetrolFilling::Start_Fill_Animation(float) {
    // The id is kept so that Check_Petroll_Filled can stop the sound. kFillAnimationAfter must
    // stay below kPourSeconds, or the stop would come before the start.
    fill_sound = audio().playEffect(kFillSound, true);
    gauge_level->runAction(station::numberedFrames(kGaugeFrames, 1, 37, kGaugeFrameSeconds));
}

void Ph3_PetrolFilling::Pump_Animation() {
    // This animation runs on after the pour; Check_Petroll_Filled moves the hose away and hides it
    // instead of stopping it.
    pouring_hose->runAction(eng::RepeatForever::create(station::numberedFrames(kHoseFrames, 1, 8, kHoseFrameSeconds)));
}

void Ph3_PetrolFilling::Start_Stop_Partical(float) { pour_particle->resetSystem(); }

void Ph3_PetrolFilling::Stop_Partical(float) { pour_particle->stopSystem(); }

// Counts like an odometer, one unit a tick: at 199 the units roll to 0, the tens roll to 0 and the
// hundreds become 2. The hundreds do not roll over, so the pour must take fewer than 1000 ticks to
// keep one character per digit.
void Ph3_PetrolFilling::Update_Leter_Meter(float) {
    unsigned& units = meter_count[0];
    unsigned& tens = meter_count[1];
    unsigned& hundreds = meter_count[2];
    if (++units == 10) {
        units = 0;
        if (++tens == 10) {
            tens = 0;
            ++hundreds;
        }
    }
    showDigits();
}

// Closes everything the pour started, swaps the hoses back and sends the gauge away, then invites
// the child to the cap with a pulse and a hand. FuelStep becomes kTankFull here, which is what
// lets touchesMoved carry the cap.
void Ph3_PetrolFilling::Check_Petroll_Filled(float) {
    audio().stopEffect(fill_sound);
    pouring_hose->setPosition(kFarAway);
    pouring_hose->setVisible(false);
    pump_hose->setVisible(true);
    correctAppreciationVocal();
    voiceAfter(kTankFullWait, kTankFullVoice, kVoiceSeconds);
    for (eng::Sprite* s : {fuel_gauge, gauge_level}) {
        s->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kGaugeGoneWait), eng::MoveTo::create(kGaugeSeconds, kGaugeGone)}));
    }
    burstAt(kFullBurst, kGaugeGoneWait);
    pulseCap();
    cap_hand->runAction(eng::Sequence::create({eng::DelayTime::create(kGaugeGoneWait), eng::Show::create()}));
    // The counter repeats until it is unscheduled; afterwards the digits keep their last value.
    unschedule(&Ph3_PetrolFilling::Update_Leter_Meter);
    FuelStep = kTankFull;
}

// doorTap shrank the target to nothing, and the door now stands kDoorSlide away, so the target is
// moved there and grown again. FuelStep changes at once, but a closing tap can land only after
// kDoorTargetBackAfter, when the target has area.
void Ph3_PetrolFilling::Set_Tool_Done(float) {
    FuelStep = kCapBack;
    door_target->setPosition(kDoorTargetOpen);
    door_target->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kDoorTargetBackAfter), eng::ScaleTo::create(0, kDoorTargetScale)}));
}

// The tyres turn without end, while the truck's move stops after kDriveOffSeconds. The level's end
// sequence starts together with the drive, not after it.
void Ph3_PetrolFilling::Move_Truck(float) {
    setting_panel->showSettingPanal();
    show_button();
    voiceAfter(kVoiceWait, kTimeToGo, kVoiceSeconds);
    audio().playEffect(kDriveOff, true);
    truck_layer->runAction(eng::MoveBy::create(kDriveOffSeconds, {kDriveOffBy, 0}));
    for (eng::Node* tyre : tyre_layer->getChildren()) {
        tyre->runAction(eng::RepeatForever::create(eng::RotateBy::create(kDriveOffTurnSeconds, kArrivalTurn)));
    }
    startLevelEndSequence();
}

// --- touches --------------------------------------------------------------------------

bool Ph3_PetrolFilling::holds(const FuelTest& test, eng::Vec2 p) const {
    if (FuelStep != test.fuelStep) return false;
    switch (test.test) {
        case Test::DoorTap:
        case Test::DoorCloseTap:
            // A target at scale 0 has no area and holds no point, not even its own.
            return door_target->getBoundingBox().containsPoint(p);
        case Test::CapTap:
            // Opacity 255 means the cap has not been taken yet; capTap lowers it to 254. The
            // finger counts as a square, which makes the small spot easier to hit than a point
            // would.
            return truck_cap->getOpacity() == 255 && station::squareAt(p, kCapFinger).intersectsRect(kCapSpot);
        case Test::PumpTap:
            return pump_target->getBoundingBox().containsPoint(p);
        case Test::CapPickUp:
            // While the cap is held, a further touch does not pick it up again.
            return !cap_held && cap_target->getBoundingBox().containsPoint(p);
    }
    return false;
}

void Ph3_PetrolFilling::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    // FuelStep is read afresh for each row, so after a row with goesOn a later row can match the
    // step that the action has just set, within the same touch.
    for (const FuelTest& test : kFuelTests) {
        if (!holds(test, touch_point)) continue;
        act(test.test);
        if (!test.goesOn) return;
    }
}

void Ph3_PetrolFilling::act(Test test) {
    switch (test) {
        case Test::DoorTap:
            doorTap();
            return;
        case Test::DoorCloseTap:
            doorCloseTap();
            return;
        case Test::CapTap:
            capTap();
            return;
        case Test::PumpTap:
            pumpTap();
            return;
        case Test::CapPickUp:
            pickUpCap();
            return;
    }
}

void Ph3_PetrolFilling::doorTap() {
    // Takes away the target's area at once. FuelStep is still kParked until tool_done_1, so
    // without this a second tap could slide the door a second time.
    door_target->setScale(0);
    setTouchEnabled(false);
    // A repeating timer on purpose of the shared key: later requests for Set_Touch find it running
    // and change its interval.
    schedule(&Ph3_PetrolFilling::Set_Touch, kTouchEvery);
    audio().playEffect("lid open big.mp3");
    burstAt(kDoorBurst, kBurstDelay);
    tank_door->runAction(eng::MoveBy::create(kDoorSlideSeconds, {kDoorSlide, 0}));
    door_hand->setScale(0);
    fuel_hints[kDoorRing]->RoundHint(kDoorRingAt, kRingDelay);
    scheduleOnce(&Ph3_PetrolFilling::tool_done_1, kDoorOpensAfter);
}

void Ph3_PetrolFilling::capTap() {
    audio().playEffect("lid open.mp3");
    voiceAfter(kVoiceWait, kFillTheFuel, kVoiceSeconds);
    truck_cap->setVisible(false);
    // The marker that holds reads; one step below 255 is hardly visible when the cap is shown
    // again.
    truck_cap->setOpacity(254);
    loose_cap->setVisible(true);
    loose_cap->runAction(eng::MoveBy::create(kCapDropSeconds, {0, kCapDrop}));
    burstAt(kCapBurst, kBurstDelay);
    fuel_hints[kDoorRing]->runAction(
        eng::Sequence::create({eng::DelayTime::create(kRingDelay), eng::Place::create(kFarAway)}));
    blinkAfter(pump_hand, kPumpHandAfter);
    FuelStep = kCapOff;
}

void Ph3_PetrolFilling::pumpTap() {
    audio().playEffect(kTap);
    burstAt(kDoorBurst, kBurstDelay);
    setTouchEnabled(false);
    // The swap of hoses is undone in Check_Petroll_Filled.
    pouring_hose->setVisible(true);
    pump_hose->setVisible(false);
    pump_hand->setPosition(kFarAway);
    Start_Pouring();
    Pump_Animation();
    scheduleOnce(&Ph3_PetrolFilling::Set_Touch, kTouchBackAfterPump);
    FuelStep = kPouring;
}

void Ph3_PetrolFilling::pickUpCap() {
    audio().playEffect(kTap);
    fuel_hints[kCapRing]->RoundHint(kCapRingAt, 0);
    // Only marks the cap as held; it stays where it is until the first touchesMoved.
    cap_held = true;
    cap_hand->setVisible(false);
}

void Ph3_PetrolFilling::doorCloseTap() {
    audio().playEffect(kLidCloseBig);
    // The slide is relative and exactly undoes the one in doorTap, so both must use the same
    // distance.
    tank_door->runAction(eng::MoveBy::create(kDoorSlideSeconds, {-kDoorSlide, 0}));
    close_hand->setScale(0);
    burstAt(kCloseBurst, kCloseBurstDelay);
    scheduleOnce(&Ph3_PetrolFilling::Move_Truck, kTruckGoesAfter);
    correctAppreciationVocal();
    // door_target keeps its area here, so it is this change of step that keeps a second tap from
    // matching the same row.
    FuelStep = kDone;
}

void Ph3_PetrolFilling::touchesMoved(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    // Once the cap is in place it is hidden, and that check stops further moves from repeating the
    // landing while FuelStep is still kTankFull.
    if (FuelStep != kTankFull || !loose_cap->isVisible() || !cap_held) return;
    setting_panel->hideSettingPanal();
    hide_button();
    loose_cap->stopAllActions();
    // The cap rides above the finger so that the hand does not cover it. Its own box, not the
    // finger, has to reach the hole.
    loose_cap->setPosition(touch_point.x, touch_point.y + kCapHeldAbove);
    if (!loose_cap->getBoundingBox().intersectsRect(kHoleSpot)) return;
    audio().playEffect(kLidClose);
    burstAt(kCloseBurst, kCloseBurstDelay);
    fuel_hints[kCapRing]->setPosition(kFarAway);
    // Scale is used because a release before Set_Tool_Done still makes the hand visible in
    // touchesEnded; at scale 0 it stays unseen.
    cap_hand->setScale(0);
    loose_cap->setVisible(false);
    truck_cap->setVisible(true);
    blinkAfter(close_hand, kCloseBurstDelay);
    scheduleOnce(&Ph3_PetrolFilling::Set_Tool_Done, kCapBackDoneAfter);
}

// The panel and buttons return on every release that carries a touch. If the cap was held at
// kTankFull, it goes back to its rest place and the hint starts over, so the child can try again.
void Ph3_PetrolFilling::touchesEnded(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    setting_panel->showSettingPanal();
    show_button();
    if (FuelStep != kTankFull || !cap_held) return;
    pulseCap();
    loose_cap->setPosition(kCapRest);
    fuel_hints[kCapRing]->HideRoundHint();
    cap_hand->setVisible(true);
    cap_held = false;
}
