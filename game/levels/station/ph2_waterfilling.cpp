/*
 * Runs a level in which the player taps a water source in the yard, then works through numbered
 * steps in a close-up: swap the valve, fill the truck's tank through a hose, and put the old valve
 * back. Progress is stored in the opacities of the sprites, a unit or so below 255, which the step
 * tests compare exactly. A touch picks the step; taps finish at once, while swipes and drags set
 * DragStep, which the move and release handlers follow until it returns to 0. Finishing one step
 * writes the marks and places the hints for the next, so the order of steps lives in those marks.
 */
#include "game/levels/station/ph2_waterfilling.h"

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/media/label.h"
#include "engine/media/skeleton.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "game/kit/create_sprite.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/rescue/ph9_building_view.h"
#include "game/levels/station/ph3_petrol_filling.h"
#include "game/levels/station/station_kit.h"

// These point at the hints and particles of the level set up last. init fills them and the
// destructor clears them, so they can be null while no such level is alive.
HintAnimation* hint_ph2 = nullptr;
HintAnimation* hint_ph22 = nullptr;
ParticleSetup* Partcle_ph2 = nullptr;

using namespace water;

namespace {

constexpr int kSettingPanelZ = 10000;
constexpr int kOverlayZ = 25151515;

LevelFrame waterFrame() {
    LevelFrame f;
    f.levelTag = 22;
    f.purge = TexturePurge::All;
    f.touchAtStart = true;
    f.settingPanelZ = kSettingPanelZ;
    f.particleLayerZ = kOverlayZ;
    f.nextTarget = &Ph3_PetrolFilling::scene;
    f.previousTarget = &ph9_buildingView::scene;
    f.nextPosition = {978, 710};
    f.previousPosition = {160, 707};
    f.navigationZ = 500;
    f.celebrationDelay = 3;
    f.awardDelay = 8;
    f.removeDelay = 15.5f;
    f.panelDelay = 16.5f;
    f.medalOverlayZ = 276447232;
    // The names must match the files exactly, including the space before the extension in four of
    // the five. praiseModulus below equals the length of this list.
    f.praiseClips = {"PERFECT .mp3", "THAT'S CORRECT .mp3", "VERY GOOD .mp3", "THAT'S NICE .mp3", "WELL DONE.mp3"};
    f.praiseModulus = 5;
    f.praiseGuard = PraiseGuard::Flag;
    f.praiseGuardSeconds = 2;
    return f;
}

eng::AudioEngine& audio() { return eng::AudioEngine::shared(); }

// The modulus must not be zero. A modulus of 5 gives 0 to 4.
int randomBelow(int modulus) { return eng::Random::shared().rand() % modulus; }

// One swing out to the angle and back to 0. The endless part comes from the caller, which wraps it
// in RepeatForever.
eng::ActionInterval* swayForever(float degrees, float seconds) {
    return eng::Sequence::create({eng::RotateTo::create(seconds, degrees), eng::RotateTo::create(seconds, 0)});
}

// Turns a table of legs into one sequence, played once. Each kind reads just its own fields: a
// wait uses the seconds, a move the target, a rotation the degrees.
eng::ActionInterval* flightOf(const std::vector<FlightLeg>& legs) {
    std::vector<eng::FiniteTimeAction*> actions;
    for (const FlightLeg& leg : legs) {
        switch (leg.kind) {
            case Leg::Wait:
                actions.push_back(eng::DelayTime::create(leg.seconds));
                break;
            case Leg::MoveTo:
                actions.push_back(eng::MoveTo::create(leg.seconds, leg.to));
                break;
            case Leg::RotateTo:
                actions.push_back(eng::RotateTo::create(leg.seconds, leg.degrees));
                break;
        }
    }
    return eng::Sequence::create(actions);
}

// The json and atlas files must share the base name given in skeleton. The node is returned so
// that the caller can start its flight.
eng::SkeletonNode* addButterfly(eng::Node* parent, const char* skeleton, const char* animation, eng::Vec2 start,
                                float timeScale) {
    const std::string name = skeleton;
    eng::SkeletonNode* b = eng::SkeletonNode::create(name + ".json", name + ".atlas", 1);
    b->setScale(kButterflyScale);
    b->setPosition(start);
    b->setAnimation(kButterflyTrack, animation, true);
    b->setTimeScale(timeScale);
    parent->addChild(b, 0);
    return b;
}

}  // namespace

// Each pointer is cleared only if it is still this level's own. When a newer instance has already
// run init, the globals belong to it and must survive this destructor.
ph2_waterfilling::~ph2_waterfilling() {
    if (hint_ph2 == ring_hint) hint_ph2 = nullptr;
    if (hint_ph22 == tank_hint) hint_ph22 = nullptr;
    if (Partcle_ph2 == partical_layer) Partcle_ph2 = nullptr;
}

// --- creation -------------------------------------------------------------------------

bool ph2_waterfilling::init() {
    // Everything below builds on the opened level, so a failure here ends init before any sprite
    // is made.
    if (!openLevel(waterFrame())) return false;
    ring_hint = HintAnimation::create();
    addChild(ring_hint, kOverlayZ);
    tank_hint = HintAnimation::create();
    addChild(tank_hint, kOverlayZ);
    hint_ph2 = ring_hint;
    hint_ph22 = tank_hint;
    Partcle_ph2 = partical_layer;

    setKeypadEnabled(false);
    setTouchEnabled(true);
    scheduleOnce(&ph2_waterfilling::start_touch, kSourceTappableAfter);

    // The order matters: the butterflies are added to the tap_layer that buildCloseUp makes, and
    // startArrival moves the truck and tyre layers made by buildTruck.
    buildYard();
    buildTruck();
    buildCloseUp();
    buildButterflies();

    startArrival();
    thought_cloud->runAction(
        eng::Sequence::create({eng::DelayTime::create(kCloudGrowsAfter), eng::ScaleTo::create(kCloudGrowSeconds, 1)}));
    audio().playEffect(kOpeningVoice);

    closeLevel();
    return true;
}

void ph2_waterfilling::buildYard() {
    yard_background = createSprite(this, kYardBackground, 512, 384, 0);
    setLockNode(yard_background);
    for (const Placed& tree : kYardTrees) {
        eng::Sprite* t = createSprite(this, tree.file, tree.at.x, tree.at.y, 0);
        t->setScale(1);
        t->runAction(eng::RepeatForever::create(swayForever(kYardTreeSway, kYardTreeSwaySeconds)));
    }
    for (const Butterfly& b : kYardButterflies) {
        addButterfly(this, b.skeleton, b.animation, b.start, kYardTimeScale)
            ->runAction(eng::RepeatForever::create(flightOf(b.legs)));
    }
    eng::Sprite* valve = createSprite(this, kValvePicture, kYardValveAt.x, kYardValveAt.y, 0);
    valve->setScale(kYardSourceScale);
    // Born at z-order 0, where touchesBegan ignores it. The delayed change to 1 arms it, and
    // tapSource sets it back to 0, so it answers one tap.
    yard_source = createSprite(this, kSourcePicture, kYardSourceAt.x, kYardSourceAt.y, 0);
    yard_source->setScale(kYardSourceScale);
    // The source answers only from this z-order on.
    yard_source->runAction(
        eng::Sequence::create({eng::DelayTime::create(kSourceTappableAfter), GxZorderChange::create(1)}));
}

void ph2_waterfilling::buildTruck() {
    // The truck is nested so that its motions add up: truck_layer drives, body_layer bobs inside
    // it, and the tyres have a layer of their own so that they turn without bobbing.
    truck_layer = station::addClearLayer(this, kTruckLayerZ);
    truck_layer->setPosition(kTruckStartX, 0);
    body_layer = station::addClearLayer(truck_layer, 0);
    eng::Sprite* bell = nullptr;
    for (size_t i = 0; i < kTruckParts.size(); ++i) {
        eng::Sprite* part = createSprite(body_layer, kTruckParts[i].file, kTruckParts[i].at.x, kTruckParts[i].at.y, 0);
        // The bell is found by its index in kTruckParts, so reordering that table means changing
        // kBellPart too; an index outside it would leave bell null.
        if (static_cast<int>(i) == kBellPart) bell = part;
    }
    station::addBellClapper(bell, kClapper);
    tyre_layer = station::addClearLayer(truck_layer, 0);
    for (eng::Vec2 at : kTyres) createSprite(tyre_layer, kTyre, at.x, at.y, 0)->setScale(1);

    thought_cloud = createSprite(this, kCloud, kCloudAt.x, kCloudAt.y, kCloudZ);
    // Scaling works around the anchor, so this decides the point from which the cloud grows when
    // init scales it from 0 to 1.
    thought_cloud->setAnchorPoint(kCloudAnchor);
    thought_cloud->setScale(0);
    for (const CloudLine& line : kCloudLines) {
        eng::Label* label = eng::Label::create(line.text, kCloudFont, kCloudFontSize);
        label->setColor({0, 0, 0});
        label->setPosition(line.at);
        thought_cloud->addChild(label);
    }
}

void ph2_waterfilling::buildCloseUp() {
    tap_layer = station::addClearLayer(this, kTapLayerZ);
    // The whole close-up is built now and parked away from the yard; irisOver later moves the
    // layer in as one piece.
    tap_layer->setPosition(kTapLayerAway);
    createSprite(tap_layer, kCloseUpBackground, 512, 384, 0);

    swipe_hand = createSprite(tap_layer, kHandPicture, kSwipeHandStart.x, kSwipeHandStart.y, kSwipeHandZ);
    swipe_hand->setFlipX(true);
    swipe_hand->setRotation(kSwipeHandTurn);
    // The hand shows itself, slides, hides, waits, and jumps back unseen in a move of zero
    // seconds. The first slide leaves from kSwipeHandStart, the later ones from kSwipeHandTop.
    swipe_hand->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::Show::create(),
        eng::MoveTo::create(kSwipeSlideSeconds, kSwipeHandBottom),
        eng::Hide::create(),
        eng::DelayTime::create(kSwipePause),
        eng::MoveTo::create(0, kSwipeHandTop),
    })));

    // The hand is present from the start but kept at a low z-order; the end of step 1 raises it.
    // Later steps switch its visibility instead.
    tap_hand = createSprite(tap_layer, kHandPicture, kTapHandStart.x, kTapHandStart.y, kTapHandHiddenZ);
    tap_hand->setFlipX(true);
    tap_hand->setFlipY(true);
    tap_hand->setRotation(kTapHandTurn);
    // The bob uses relative moves that cancel out. It is never stopped, and goes on while later
    // steps move the hand to other places.
    tap_hand->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::MoveBy::create(kTapHandBobSeconds, {0, -kTapHandBob}),
        eng::MoveBy::create(kTapHandBobSeconds, {0, kTapHandBob}),
    })));

    eng::Sprite* tree = createSprite(tap_layer, kCloseUpTree, kCloseUpTreeAt.x, kCloseUpTreeAt.y, 0);
    tree->setScale(1);
    tree->setAnchorPoint(kCloseUpTreeAnchor);
    tree->runAction(eng::RepeatForever::create(swayForever(kCloseUpTreeSway, kYardTreeSwaySeconds)));

    tap_source = createSprite(tap_layer, kSourcePicture, kTapSourceAt.x, kTapSourceAt.y, kTapSourceZ);

    old_valve = createSprite(tap_layer, kValvePicture, kOldValveAt.x, kOldValveAt.y, 1);
    // The shadows are children of the part they belong to and so travel with it. This one stays
    // hidden until the old valve has landed beside the pipe.
    old_valve_shadow = createSprite(old_valve, kOldValveShadow, kOldValveShadowAt.x, kOldValveShadowAt.y, -1);
    old_valve_shadow->setVisible(false);

    new_valve = createSprite(tap_layer, kNewValvePicture, kNewValveAway.x, kNewValveAway.y, kNewValveZ);
    new_valve->setRotation(kNewValveTurn);
    new_valve_shadow = createSprite(new_valve, kNewValveShadow, kNewValveShadowAt.x, kNewValveShadowAt.y, -1);
    new_valve_shadow->setVisible(true);

    // The hose is two sprites: the one the player picks up, and hose_end, which replaces it under
    // the finger when the drag of step 6 starts.
    hose = createSprite(tap_layer, kHosePicture, kHoseAway.x, kHoseAway.y, kHoseZ);
    hose_shadow = createSprite(hose, kHoseShadow, kHoseShadowAt.x, kHoseShadowAt.y, kHoseShadowZ);
    hose_end = createSprite(tap_layer, kHoseEndPicture, kHoseEndAway.x, kHoseEndAway.y, kHoseEndZ);

    createSprite(tap_layer, kCloseUpTruck, kCloseUpTruckAt.x, kCloseUpTruckAt.y, 10);
    createSprite(tap_layer, kTankOpening, kTankOpeningAt.x, kTankOpeningAt.y, 10)->setScale(1);
    tank_cap = createSprite(tap_layer, kCapPicture, kCapOn.x, kCapOn.y, kCapZ);
    tank_cap->setScale(1);
    tank_door = createSprite(tap_layer, kDoorPicture, kDoorAt.x, kDoorAt.y, kDoorZ);
    tank_door->setScale(1);

    water_meter = createSprite(tap_layer, kMeterPicture, kMeterAway.x, kMeterAway.y, kMeterZ);
    meter_water = createSprite(water_meter, kMeterWaterPicture, kMeterWaterAt.x, kMeterWaterAt.y, 10);

    spill_particle = eng::ParticleSystem::create(kSpillParticle);
    spill_particle->setPosition(kSpillAt);
    spill_particle->setScale(1);
    tap_layer->addChild(spill_particle, 1);
    // The spill must stay off until the old valve is gone; step 1 starts it with resetSystem.
    spill_particle->stopSystem();
    pour_particle = eng::ParticleSystem::create(kPourParticle);
    pour_particle->setPosition(kPourAt);
    water_meter->addChild(pour_particle, 9);

    iris_sprite = createSprite(this, kIris, kIrisAt.x, kIrisAt.y, kIrisZ);
    iris_sprite->setScale(kIrisOpen);
}

void ph2_waterfilling::buildButterflies() {
    for (const Butterfly& b : kCloseUpButterflies) {
        addButterfly(tap_layer, b.skeleton, b.animation, b.start, kCloseUpTimeScale)
            ->runAction(eng::RepeatForever::create(flightOf(b.legs)));
    }
    // Their targets are drawn once, now, and the loop repeats them.
    for (const Wanderer& w : kWanderers) {
        // The target is the base plus a random offset: a base x of 100 with an xModulus of 50
        // gives 100 to 149. Both moduli in the table must be above zero.
        eng::SkeletonNode* b = addButterfly(tap_layer, w.skeleton, w.animation, w.start, kCloseUpTimeScale);
        const float dx = static_cast<float>(randomBelow(w.xModulus));
        const float dy = static_cast<float>(randomBelow(w.yModulus));
        eng::ActionInterval* out = eng::MoveTo::create(kWanderSeconds, {w.base.x + dx, w.base.y + dy});
        // A turnModulus of 0 means the butterfly flies without turning, and it also keeps a zero
        // modulus away from randomBelow.
        if (w.turnModulus > 0) {
            const float turn = static_cast<float>(randomBelow(w.turnModulus)) + w.turnAdd;
            out = eng::Spawn::create({out, eng::RotateBy::create(kWanderSeconds, turn)});
        }
        // The way back uses absolute targets, the start place and angle 0, so no error builds up
        // however often the loop runs.
        eng::ActionInterval* back = eng::Spawn::create(
            {eng::MoveTo::create(kWanderSeconds, w.start), eng::RotateTo::create(kWanderSeconds, 0)});
        b->runAction(eng::RepeatForever::create(eng::Sequence::create({out, back})));
    }
}

void ph2_waterfilling::startArrival() {
    std::vector<eng::FiniteTimeAction*> legs;
    for (const TruckLeg& leg : kArrival) {
        // A wait of zero adds no action, so such legs follow one another directly.
        if (leg.waitBefore > 0) legs.push_back(eng::DelayTime::create(leg.waitBefore));
        legs.push_back(eng::MoveTo::create(leg.seconds, {leg.x, 0}));
    }
    truck_layer->runAction(eng::Sequence::create(legs));
    // An action drives a single node, so every tyre gets a sequence of its own. Its timetable is
    // separate from the truck's: a change to kArrival needs a matching one in kArrivalTyres or the
    // tyres will slip.
    for (eng::Node* tyre : tyre_layer->getChildren()) {
        std::vector<eng::FiniteTimeAction*> turns;
        for (const TyreTurn& t : kArrivalTyres) {
            if (t.waitBefore > 0) turns.push_back(eng::DelayTime::create(t.waitBefore));
            turns.push_back(eng::RotateBy::create(t.seconds, t.degrees));
        }
        tyre->runAction(eng::Sequence::create(turns));
    }
    // The ring waits as long as the source's z-order change does, so it does not invite a tap that
    // would be ignored.
    ring_hint->RoundHint(kSourceRingAt, kSourceTappableAfter);
    schedule(&ph2_waterfilling::Truck_Breathing, kBreathEvery);
    runAction(GxSoundAction::create(kArrivalSound, kArrivalSoundSeconds));
}

// --- timers ---------------------------------------------------------------------------

void ph2_waterfilling::Truck_Breathing(float) {
    // The rise and the fall cancel out, so repeated breaths leave the body at its height.
    // kBreathEvery should leave room for both halves.
    body_layer->runAction(eng::Sequence::create({eng::MoveBy::create(kBreathSeconds, {0, kBreathRise}),
                                                 eng::MoveBy::create(kBreathSeconds, {0, -kBreathRise})}));
}

void ph2_waterfilling::Start_Fill_Animation(float) {
    meter_water->runAction(station::numberedFrames(kMeterWaterFrames, 1, 37, kMeterFrameSeconds));
}

// fill_sound is the handle kept when the hose went into the tank in step 6.
void ph2_waterfilling::stopwatersnd(float) { audio().stopEffect(fill_sound); }

void ph2_waterfilling::start_touch(float) { setTouchEnabled(true); }

void ph2_waterfilling::praiseAfterFill(float) { correctAppreciationVocal(); }

void ph2_waterfilling::levelcomplete(float) {
    startLevelEndSequence();
    audio().playEffect(kDriveOff, true);
    truck_layer->runAction(eng::MoveTo::create(kDriveOffSeconds, {kDriveOffX, 0}));
    for (eng::Node* tyre : tyre_layer->getChildren()) {
        // The tyres turn 360 degrees in 6 seconds and then 180 in 4, that is 60 and then 45
        // degrees a second over ten seconds.
        tyre->runAction(eng::Sequence::create({eng::RotateBy::create(6, 360), eng::RotateBy::create(4, 180)}));
    }
    audio().playEffect(kFilledVoice);
}

// --- helpers --------------------------------------------------------------------------

eng::Sprite* ph2_waterfilling::sprite(Part part) const {
    // Maps the names used in the step tables to the live sprites. Part::None gives null, so
    // callers have to rule it out before using the result.
    switch (part) {
        case Part::YardSource:
            return yard_source;
        case Part::OldValve:
            return old_valve;
        case Part::NewValve:
            return new_valve;
        case Part::TankDoor:
            return tank_door;
        case Part::TankCap:
            return tank_cap;
        case Part::Hose:
            return hose;
        case Part::HoseEnd:
            return hose_end;
        case Part::WaterMeter:
            return water_meter;
        case Part::None:
            break;
    }
    return nullptr;
}

bool ph2_waterfilling::inZone(Zone zone, eng::Vec2 p) const {
    switch (zone) {
        case Zone::Upper:
            return kUpperZone.containsPoint(p);
        case Zone::Lower:
            return kLowerZone.containsPoint(p);
        case Zone::None:
            break;
    }
    return false;
}

// A step may begin when the point lies in the test's zone, or in the box of its sprite if it has
// no zone, and all its marks match. A test without a zone must therefore name a real part in box.
bool ph2_waterfilling::holds(const StepTest& test, eng::Vec2 p) const {
    // The level's point against boxes in the close-up's own coordinates: while
    // the yard shows, the markers and the far-off start places keep it dead.
    const bool placed =
        test.zone != Zone::None ? inZone(test.zone, p) : sprite(test.box)->getBoundingBox().containsPoint(p);
    if (!placed) return false;
    // The match is exact: a part at 253 fails a mark of 254. Entries with Part::None are empty
    // places and count as met.
    for (const OpacityMark& mark : test.marks) {
        if (mark.part != Part::None && sprite(mark.part)->getOpacity() != mark.value) return false;
    }
    return true;
}

// Keeps touches out while an animation plays. start_touch switches them on again, so the time
// given has to cover that animation.
void ph2_waterfilling::touchOffFor(float seconds) {
    setTouchEnabled(false);
    scheduleOnce(&ph2_waterfilling::start_touch, seconds);
}

void ph2_waterfilling::pulseForever(eng::Node* node) {
    // The pulse returns to scale 1 at the end of each round, but stopping it midway leaves the
    // scale in between. Code that stops it also sets the scale.
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(kPulseSeconds, kPulseScale), eng::ScaleTo::create(kPulseSeconds, 1)})));
}

eng::ActionInterval* ph2_waterfilling::flight(eng::Vec2 to, float turnSeconds) {
    // The move and the jump stack: the valve arcs up and lands at `to`.
    return eng::Spawn::create({
        eng::EaseRateAction::create(eng::MoveTo::create(kFlightSeconds, to), kFlightRate),
        eng::JumpBy::create(kFlightSeconds, {0, 0}, kFlightJump, 1),
        eng::Repeat::create(eng::RotateBy::create(turnSeconds, -360), 2),
    });
}

void ph2_waterfilling::burstAt(eng::Vec2 p, float delay) { partical_layer->ResetParticle(false, p, delay); }

void ph2_waterfilling::showNavigation() {
    setting_panel->showSettingPanal();
    show_button();
}

void ph2_waterfilling::hideNavigation() {
    setting_panel->hideSettingPanal();
    hide_button();
}

void ph2_waterfilling::restartSwipeHint(Hint hint) {
    // Down slides from the top place to the bottom one, and Up the other way round.
    const eng::Vec2 from = hint == Hint::Down ? kSwipeHandTop : kSwipeHandBottom;
    const eng::Vec2 to = hint == Hint::Down ? kSwipeHandBottom : kSwipeHandTop;
    // The earlier loop must go first, or two loops would pull the hand in different directions.
    swipe_hand->stopAllActions();
    swipe_hand->setPosition(from);
    swipe_hand->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::Show::create(),
        eng::MoveTo::create(kSwipeSlideSeconds, to),
        eng::Hide::create(),
        eng::DelayTime::create(kSwipePause),
        eng::MoveTo::create(0, from),
    })));
}

void ph2_waterfilling::stopSwipeHint() {
    // Stopping comes before hiding, because a running loop would soon reach its Show and bring the
    // hand back.
    swipe_hand->stopAllActions();
    swipe_hand->setVisible(false);
}

void ph2_waterfilling::irisOver(bool toCloseUp) {
    // The picture shrinks, holds and grows again while the layers are swapped on timers of their
    // own. kSwapAfter has to fall within the hold, after kIrisSeconds and before the opening
    // starts, or the swap is seen.
    iris_sprite->runAction(
        eng::Sequence::create({eng::ScaleTo::create(kIrisSeconds, kIrisShut), eng::DelayTime::create(kIrisHold),
                               eng::ScaleTo::create(kIrisSeconds, kIrisOpen)}));
    if (toCloseUp) {
        tap_layer->runAction(
            eng::Sequence::create({eng::DelayTime::create(kSwapAfter), eng::MoveTo::create(0, {0, 0})}));
        thought_cloud->runAction(
            eng::Sequence::create({eng::DelayTime::create(kCloudHidesAfter), eng::Hide::create()}));
    } else {
        tap_layer->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kSwapAfter), eng::MoveTo::create(0, kTapLayerAway), eng::Place::create(kFarAway)}));
    }
}

// --- touches --------------------------------------------------------------------------

void ph2_waterfilling::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    // The z-order is the arming flag: 1 means ready, 0 means too early or already tapped.
    if (yard_source->getZOrder() == 1 && yard_source->getBoundingBox().containsPoint(touch_point)) tapSource();
    // The first row that holds wins and ends the search, so one touch begins at most one step and
    // the order of kStepTests matters when rows overlap.
    for (const StepTest& test : kStepTests) {
        if (holds(test, touch_point)) {
            beginStep(test.step);
            return;
        }
    }
}

void ph2_waterfilling::tapSource() {
    audio().playEffect(kTap);
    yard_source->setZOrder(0);
    ring_hint->HideRoundHint();
    // 254 marks the source as used, which a step test can read.
    yard_source->setOpacity(254);
    irisOver(true);
    touchOffFor(kTouchBackAfterSource);
}

void ph2_waterfilling::beginStep(int step) {
    // Swipe steps are looked up in their table first. Of the rest, 2, 6, 8 and 11 are drags, while
    // 4, 5, 7 and 9 are taps that finish here and leave DragStep at 0.
    for (const SwipeStep& swipe : kSwipeSteps) {
        if (swipe.step == step) {
            startSwipe(swipe);
            return;
        }
    }
    switch (step) {
        case 2:
        case 6:
        case 8:
        case 11:
            startDrag(step);
            return;
        case 4:
            audio().playEffect(kLidOpenBig);
            burstAt(kDoorBurst);
            // The marks move on together: cap 254 and door 253 record that the door is open. Step
            // 5 then takes the cap to 253 and the hose to 254.
            tank_cap->setOpacity(254);
            tank_door->setOpacity(253);
            // A relative move; step 9 closes the door by the same distance the other way, so the
            // two must stay equal.
            tank_door->runAction(eng::MoveBy::create(kDoorSlideSeconds, {kDoorSlide, 0}));
            ring_hint->HideRoundHint();
            ring_hint->RoundHint(kDoorRing, kDoorSlideSeconds);
            return;
        case 5:
            tank_cap->setZOrder(kCapLiftedZ);
            audio().playEffect(kLidOpen);
            burstAt(kDoorBurst);
            tank_cap->setOpacity(253);
            ring_hint->HideRoundHint();
            tank_cap->runAction(eng::MoveTo::create(kCapDropSeconds, kCapDown));
            hose->setOpacity(254);
            hose->runAction(eng::Sequence::create({
                eng::EaseBackOut::create(eng::MoveTo::create(kHoseComeSeconds, kHoseRest)),
                station::thenForever(eng::Sequence::create(
                    {eng::ScaleTo::create(kPulseSeconds, kPulseScale), eng::ScaleTo::create(kPulseSeconds, 1)})),
            }));
            touchOffFor(kTouchBackAfterStep5);
            // The hand is moved at once but shown after a delay. It has been hidden since the drag
            // of step 2.
            tap_hand->setPosition(kHoseHand);
            tap_hand->runAction(eng::Sequence::create({eng::DelayTime::create(kHoseHandAfter), eng::Show::create()}));
            return;
        case 7:
            // With the hose off, the open pipe spills again, so the spill and its sound restart;
            // spill_sound is kept for step 11 to stop.
            spill_particle->resetSystem();
            spill_sound = audio().playEffect(kSpillSound, true);
            audio().stopEffect(fill_sound);
            audio().playEffect(kPullOut);
            hose->setOpacity(252);
            hose->setPosition(kFarAway);
            // The end piece drops a little first and is then taken out of the scene; the hose
            // sprite, hidden since the drag began, goes there at once.
            hose_end->runAction(eng::Sequence::create(
                {eng::MoveBy::create(kHoseEndDropSeconds, kHoseEndDrop), eng::Place::create(kFarAway)}));
            tank_cap->setOpacity(251);
            tap_hand->setPosition(kCapHand);
            burstAt(kPullBurst);
            return;
        case 9:
            audio().playEffect(kLidCloseBig);
            tank_door->setOpacity(250);
            tank_door->runAction(eng::MoveBy::create(kDoorSlideSeconds, {-kDoorSlide, 0}));
            tap_hand->setVisible(false);
            // The next step is a swipe, so the tapping hand gives way to the sliding one.
            restartSwipeHint(Hint::Down);
            burstAt(kCapBurst);
            return;
        default:
            return;
    }
}

void ph2_waterfilling::touchesMoved(const eng::TouchSet& touches) {
    // DragStep 0 means no gesture is open, either because none was begun or because this touch has
    // already done its work.
    if (touches.empty() || DragStep == 0) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    hideNavigation();
    if (const SwipeStep* swipe = swipeFor(DragStep)) {
        // A swipe counts as soon as a square around the finger touches the target zone; the finger
        // need not be lifted.
        const eng::Rect finger = station::squareAt(touch_point, swipe->finger);
        const eng::Rect& target = swipe->to == Zone::Upper ? kUpperZone : kLowerZone;
        if (finger.intersectsRect(target)) turnNotch(*swipe);
        return;
    }
    if (const DragRow* drag = dragFor(DragStep)) {
        eng::Sprite* held = sprite(drag->held);
        // The part rides heldAbove higher than the finger. Arrival is judged by a square around
        // the finger if fingerTest is above zero, otherwise by the part's own box.
        held->setPosition(touch_point.x, touch_point.y + drag->heldAbove);
        const bool arrived = drag->fingerTest > 0
                                 ? station::squareAt(touch_point, drag->fingerTest).intersectsRect(drag->target)
                                 : held->getBoundingBox().intersectsRect(drag->target);
        if (arrived) {
            // dragArrived sets DragStep to 0, so later moves of the same finger no longer carry
            // the part. The release then does nothing, which is why the navigation is shown here.
            dragArrived(drag->step);
            showNavigation();
        }
    }
}

void ph2_waterfilling::touchesEnded(const eng::TouchSet& touches) {
    // A gesture still open at release was not completed: a swipe gets its hint back without
    // counting a notch, and a dragged part returns to its waiting place.
    if (touches.empty() || DragStep == 0) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    if (const SwipeStep* swipe = swipeFor(DragStep)) {
        restartSwipeHint(swipe->hint);
        DragStep = 0;
    } else if (const DragRow* drag = dragFor(DragStep)) {
        dropDrag(drag->step);
    }
    showNavigation();
}

// --- swipes ---------------------------------------------------------------------------

void ph2_waterfilling::startSwipe(const SwipeStep& swipe) {
    audio().playEffect(kTap);
    // The hint stays away while the finger is down; turnNotch or touchesEnded brings it back.
    DragStep = swipe.dragStep;
    stopSwipeHint();
}

void ph2_waterfilling::turnNotch(const SwipeStep& swipe) {
    // One notch per touch: the next one needs a new touch in the start zone.
    DragStep = 0;
    sprite(swipe.moved)->runAction(eng::MoveBy::create(kNotchSeconds, swipe.notchMove));
    // Where the swipe moves a valve with water running from it, the spill takes the same step so
    // that it stays attached.
    if (swipe.movesSpill) spill_particle->runAction(eng::MoveBy::create(kNotchSeconds, swipe.notchMove));
    ++notch_count;
    restartSwipeHint(swipe.hint);
    audio().playEffect(kNotchSound);
    if (notch_count == swipe.voiceNotch) audio().playEffect(swipe.voice);
    // The release that follows finds DragStep 0 and restores nothing, so the
    // navigation comes back with every notch, not only with the last one.
    showNavigation();
    // With a doneNotch of 4, the fourth touch that reaches the target ends the step. This comes
    // after the hint has been restarted, because swipeDone stops the hint and must have the last
    // word.
    if (notch_count == swipe.doneNotch) swipeDone(swipe.step);
}

void ph2_waterfilling::swipeDone(int step) {
    switch (step) {
        case 1:
            spill_particle->resetSystem();
            spill_sound = audio().playEffect(kSpillSound, true);
            // All swipe steps share this counter, so it goes back to zero for step 3.
            notch_count = 0;
            old_valve->setZOrder(0);
            old_valve->runAction(flight(kOldValveFlightEnd, kOldValveTurnSeconds));
            // The shadow belongs to a valve lying on the ground, so it waits out the flight.
            old_valve_shadow->runAction(
                eng::Sequence::create({eng::DelayTime::create(kOldShadowAfter), eng::Show::create()}));
            new_valve->runAction(eng::Sequence::create({
                eng::DelayTime::create(kNewValveComesAfter),
                eng::EaseBackOut::create(eng::MoveTo::create(kNewValveComeSeconds, kNewValveRest)),
                station::thenForever(eng::Sequence::create(
                    {eng::ScaleTo::create(kPulseSeconds, kPulseScale), eng::ScaleTo::create(kPulseSeconds, 1)})),
            }));
            old_valve->setOpacity(254);
            // The hand appears through its z-order, timed to the arrival of the new valve.
            tap_hand->runAction(eng::Sequence::create(
                {eng::DelayTime::create(kTapHandShowsAfter), GxZorderChange::create(kTapHandShownZ)}));
            stopSwipeHint();
            burstAt(kValveBurst);
            // Touches stay off while one valve flies away and the other slides in, so neither can
            // be grabbed on the way.
            touchOffFor(kTouchBackAfterStep1);
            audio().playEffect(kWaterHereVoice);
            return;
        case 3:
            notch_count = 0;
            // New valve 253 and door 254 record that the valve is tight and the door's turn has
            // come, and the ring points at the door.
            new_valve->setOpacity(253);
            ring_hint->RoundHint(kDoorRing, 0);
            tank_door->setOpacity(254);
            stopSwipeHint();
            burstAt(kValveBurst);
            correctAppreciationVocal();
            return;
        case 10:
            // The new valve is about to leave, so the water now has to come from the bare pipe.
            spill_particle->setPosition(kSpillAtBarePipe);
            notch_count = 0;
            tank_door->setOpacity(249);
            old_valve->setOpacity(250);
            // The Hide waits until the move, the jump and both turns are over.
            new_valve->runAction(
                eng::Sequence::create({flight(kNewValveFlightEnd, kNewValveTurnSeconds), eng::Hide::create()}));
            stopSwipeHint();
            tap_hand->setPosition(kOldValveHand);
            tap_hand->setVisible(true);
            burstAt(kValveBurst);
            touchOffFor(kTouchBackAfterStep10);
            correctAppreciationVocal();
            return;
        case 12:
            // Step 11 left the meter at 254; returning it to 255 takes that mark away once the old
            // valve is tight.
            water_meter->setOpacity(255);
            stopSwipeHint();
            burstAt(kValveBurst);
            correctAppreciationVocal();
            irisOver(false);
            // The delay gives the iris time to bring the yard back before the truck drives off.
            scheduleOnce(&ph2_waterfilling::levelcomplete, kCompleteAfter);
            return;
        default:
            return;
    }
}

// --- drags ----------------------------------------------------------------------------

void ph2_waterfilling::startDrag(int step) {
    audio().playEffect(kTap);
    const DragRow* row = nullptr;
    for (const DragRow& d : kDragRows) {
        if (d.step == step) row = &d;
    }
    // Without a row the step is logged and DragStep stays 0, so the touch moves nothing.
    if (!row) {
        eng::logf("ph2_waterfilling: step %d is not a drag step", step);
        return;
    }
    DragStep = row->dragStep;
    switch (step) {
        case 2:
            new_valve->setZOrder(kNewValveHeldZ);
            new_valve->setRotation(0);
            // The waiting valve pulses forever. The pulse must stop before the scale is set, or it
            // would overwrite it.
            new_valve->stopAllActions();
            new_valve->setScale(1);
            new_valve_shadow->setVisible(false);
            tap_hand->setVisible(false);
            ring_hint->RoundHint(kNewValveRing, 0);
            return;
        case 6:
            hose->stopAllActions();
            hose->setScale(1);
            hose_shadow->setVisible(false);
            // The hose vanishes and its end appears under the finger at once, without waiting for
            // the first move.
            hose->setVisible(false);
            hose_end->setPosition(touch_point);
            tap_hand->setVisible(false);
            ring_hint->RoundHint(kHoseRing, 0);
            // Two hints are used together here: one ring for the hose and one for the tank.
            tank_hint->RoundHint(kTankRing, 0);
            return;
        case 8:
            // The cap is lifted to its held z-order for the drag; dropping it or fitting it sets
            // another.
            tank_cap->setZOrder(kCapHeldZ);
            tap_hand->setVisible(false);
            ring_hint->RoundHint(kCapRing, 0);
            return;
        case 11:
            old_valve->setZOrder(kOldValveHeldZ);
            tap_hand->setVisible(false);
            ring_hint->RoundHint(kOldValveRing, 0);
            old_valve_shadow->setVisible(false);
            return;
        default:
            return;
    }
}

void ph2_waterfilling::dragArrived(int step) {
    switch (step) {
        case 2:
            spill_particle->setPosition(kSpillBesideNewValve);
            audio().playEffect(kPut);
            DragStep = 0;
            // From here on the valve is fitted but loose: 254 now, and 253 once step 3 has
            // tightened it. It also snaps to its exact place, wherever the finger was.
            new_valve->setOpacity(254);
            new_valve->setZOrder(1);
            new_valve->setPosition(kNewValveFitted);
            ring_hint->HideRoundHint();
            restartSwipeHint(Hint::Up);
            burstAt(kValveBurst);
            correctAppreciationVocal();
            return;
        case 6:
            spill_particle->stopSystem();
            // spill_sound still holds the handle from step 1. The filling sound takes over and is
            // kept in fill_sound.
            audio().stopEffect(spill_sound);
            fill_sound = audio().playEffect(kFillSound, true);
            audio().playEffect(kPut);
            // kFillSeconds times the end of the filling: this burst, the returning hand, the
            // meter's exit, the praise and the end of the sound all wait for it.
            burstAt(kFillBurst, kFillSeconds);
            ring_hint->HideRoundHint();
            tank_hint->HideRoundHint();
            tap_hand->setVisible(false);
            tap_hand->setPosition(kHoseEndHand);
            tap_hand->runAction(eng::Sequence::create({eng::DelayTime::create(kFillSeconds), eng::Show::create()}));
            DragStep = 0;
            hose_end->setZOrder(kHoseEndInTankZ);
            // The source comes forward and the valve goes behind it, so that the layers look right
            // with the hose end in place.
            tap_source->setZOrder(kTapSourceFrontZ);
            new_valve->setZOrder(kNewValveBehindSourceZ);
            hose_end->setPosition(kHoseEndInTank);
            hose->setOpacity(253);
            // This move in and the delayed move out below run as separate actions on the meter, so
            // kFillSeconds must be longer than kMeterInSeconds or they would overlap.
            water_meter->runAction(eng::MoveTo::create(kMeterInSeconds, kMeterShown));
            hose_end->runAction(eng::Sequence::create({
                GxZorderChange::create(kHoseEndInTankZ),
                station::numberedFrames(kHoseEndFrames, 1, 9, kHoseFrameSeconds, kHoseFrameLoops),
            }));
            scheduleOnce(&ph2_waterfilling::Start_Fill_Animation, kMeterFillAfter);
            pour_particle->runAction(
                eng::Sequence::create({eng::DelayTime::create(kPourHidesAfter), eng::Hide::create()}));
            // Touches must stay off until the tank is full, since step 7 could otherwise pull the
            // hose out early.
            touchOffFor(kTouchBackAfterFill);
            water_meter->runAction(eng::Sequence::create(
                {eng::DelayTime::create(kFillSeconds), eng::MoveBy::create(kMeterOutSeconds, kMeterOut)}));
            scheduleOnce(&ph2_waterfilling::praiseAfterFill, kFillSeconds);
            scheduleOnce(&ph2_waterfilling::stopwatersnd, kFillSeconds);
            return;
        case 8:
            audio().playEffect(kLidClose);
            tank_cap->setZOrder(kCapZ);
            DragStep = 0;
            tank_cap->setPosition(kCapOn);
            // Cap 250 and door 251 record that the tank is capped and the door may be closed. The
            // following steps take the door on to 250 and 249.
            tank_cap->setOpacity(250);
            tank_door->setOpacity(251);
            ring_hint->HideRoundHint();
            tap_hand->setPosition(kDoorHand);
            tap_hand->setVisible(true);
            burstAt(kCapBurst);
            correctAppreciationVocal();
            return;
        case 11:
            audio().playEffect(kPut);
            old_valve->setZOrder(kOldValveFittedZ);
            DragStep = 0;
            old_valve->setPosition(kOldValveFitted);
            old_valve->setOpacity(249);
            // Old valve 249 and meter 254 are the marks left for the last swipe; the meter serves
            // purely as a flag here, being out of view.
            water_meter->setOpacity(254);
            ring_hint->HideRoundHint();
            restartSwipeHint(Hint::Up);
            burstAt(kValveBurst);
            spill_particle->stopSystem();
            audio().stopEffect(spill_sound);
            correctAppreciationVocal();
            return;
        default:
            return;
    }
}

void ph2_waterfilling::dropDrag(int step) {
    // Undoes what startDrag did. The opacity marks are left alone, so the same step can be begun
    // again by another touch.
    DragStep = 0;
    switch (step) {
        case 2:
            // The tilt, the pulse and the shadow show a valve lying ready, the state startDrag
            // took away.
            new_valve->setRotation(kNewValveTurn);
            pulseForever(new_valve);
            new_valve->setPosition(kNewValveRest);
            new_valve_shadow->setVisible(true);
            tap_hand->setVisible(true);
            ring_hint->HideRoundHint();
            return;
        case 6:
            // The swap is reversed: the end piece leaves, and the hose, which never moved, becomes
            // visible and pulses again.
            hose_end->setPosition(kFarAway);
            hose->setVisible(true);
            pulseForever(hose);
            ring_hint->HideRoundHint();
            tank_hint->HideRoundHint();
            tap_hand->setVisible(true);
            hose_shadow->setVisible(true);
            return;
        case 8:
            // The cap goes back to where step 5 dropped it, not onto the tank.
            tank_cap->setPosition(kCapDown);
            tank_cap->setZOrder(kCapDroppedZ);
            tap_hand->setVisible(true);
            ring_hint->HideRoundHint();
            return;
        case 11:
            // The old valve returns to the spot where its flight in step 1 ended, with its shadow.
            old_valve->setPosition(kOldValveFlightEnd);
            old_valve_shadow->setVisible(true);
            tap_hand->setVisible(true);
            ring_hint->HideRoundHint();
            return;
        default:
            return;
    }
}
