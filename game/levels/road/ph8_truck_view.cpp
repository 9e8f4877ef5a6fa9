/*
 * Builds the road scene of the haul level, queues its opening and passes touches to the stages.
 * init creates the sprites and then starts the arrival cues at once, each holding its actions back
 * by its own number of seconds, so the whole opening runs as parallel delayed actions. Touch stays
 * off until the pump has landed. After that the touch handlers pick a stage from shared state:
 * PumpStep, PipeInHand, PipesLoaded, TowStep and the pump's scale, where 0 means the pump is out
 * of play. The front fire-fighter meanwhile runs a loop of idle and look animations that clapping
 * can interrupt.
 */
#include "game/levels/road/ph8_truck_view.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/app/character_globals.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/garage/ph3_wash_view.h"
#include "game/levels/road/ph6_rock_on_road.h"
#include "game/levels/road/ph8_truck_view_data.h"

using namespace haul;

// Null until init has opened the level and copied its particle layer here.
ParticleSetup* ph8particle = nullptr;

namespace {

LevelFrame haulFrame() {
    LevelFrame frame;
    frame.levelTag = ph8_truckView::kLevelTag;
    frame.purge = TexturePurge::Unused;
    frame.touchAtStart = false;  // setTouchOn at 28.5 s
    frame.settingPanelZ = 10000;
    frame.particleLayerZ = 1000;
    frame.nextTarget = &ph3_wash_view::scene;
    frame.previousTarget = &Ph6_RockOnRoad::scene;
    frame.navigationZ = kNavigationZ;
    frame.celebrationDelay = kCelebrationDelay;
    frame.awardDelay = kAwardDelay;
    frame.removeDelay = kRemoveDelay;
    frame.panelDelay = kPanelDelay;
    frame.medalOverlayZ = 10000000;
    // The layer has scrolled 2048 to the left by the end.
    frame.medalOverlayPosition = {kMedalOverlayX, 0};
    frame.praiseClips.assign(std::begin(kPraiseClips), std::end(kPraiseClips));
    // Equals the number of entries in kPraiseClips; change the two together.
    frame.praiseModulus = 8;
    frame.praiseGuard = PraiseGuard::Flag;
    frame.praiseGuardSeconds = kPraiseGuardSeconds;
    return frame;
}

// Fills the single %d of a pattern: "Character_%d_Side.json" with 2 gives "Character_2_Side.json".
// The pattern may hold no other placeholder, since one int is all that is passed, and a result
// over 63 characters is cut short.
std::string withCharacter(const char* pattern, int character) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, character);
    return name;
}

// The chosen fire-fighter, 1 to 4 (1 before any choice).
int fireman() { return which_fireman >= 1 && which_fireman <= 4 ? which_fireman : 1; }

// Creates one table row as a child sprite. The position is in the parent's space, so the part
// follows when the parent moves. The caller stores the result through the row's member pointer.
eng::Sprite* makePart(eng::Node* parent, const PartRow& row) {
    eng::Sprite* sprite = eng::Sprite::create(row.file);
    sprite->setPosition(row.at);
    sprite->setAnchorPoint(row.anchor);
    sprite->setRotation(row.rotation);
    sprite->setScale(row.scale);
    parent->addChild(sprite, row.z);
    return sprite;
}

}  // namespace

eng::Scene* ph8_truckView::scene() { return makeScene<ph8_truckView>(); }

// --- start-up -------------------------------------------------------------------------

bool ph8_truckView::init() {
    // On failure nothing has been built yet, so init can simply leave.
    if (!openLevel(haulFrame())) return false;
    ph8particle = partical_layer;

    runAction(eng::Sequence::create({eng::DelayTime::create(1), GxSoundAction::create(kArrivalVoice, 2)}));
    PipesLoaded = 0;
    // kNoPipe is 20, which lies outside the slots 0 to 4 and also fails the PipeInHand < 6 tests
    // in the touch handlers.
    PipeInHand = kNoPipe;

    // All sprites must exist before the cues below run, because the cues use the trucks, pump,
    // hand and fire-fighters immediately to attach their delayed actions. buildWorld also has to
    // come before setLockNode, which takes the middle backdrop.
    buildWorld();
    buildCraneTruck();
    buildBrokenTruck();
    buildPumpAndPipes();
    buildHintsRopeAndHook();
    buildFireFighters();
    setLockNode(backdrop_middle);

    // Times are seconds from the start and depend on the lengths inside the cues. The first drive
    // ends at 10, before arriveLow moves the truck again at 11; that drive ends at 15, just after
    // the jolt begins at 14.8. walkUp takes 17 + 6 + 5 = 28, the moment the pump drops, and the
    // drop lasts 0.5, which brings in the hand at 28.5. Changing one duration means checking the
    // cues after it.
    static const TimelineCue kArrival[] = {
        {0, &ph8_truckView::arriveHigh},           {11, &ph8_truckView::arriveLow},  {14.8f, &ph8_truckView::craneJolt},
        {16, &ph8_truckView::parkBeside},          {17, &ph8_truckView::walkUp},     {28, &ph8_truckView::pumpDrops},
        {28.5f, &ph8_truckView::handPointsAtPump}, {29, &ph8_truckView::pumpPulses},
    };
    runCues(std::begin(kArrival), std::end(kArrival));

    closeLevel();
    // Visible but still at opacity 0, so the hand is not seen until handPointsAtPump fades it in.
    hint_hand->setVisible(true);
    scheduleOnce(&ph8_truckView::jsonIdelAnim, kMoodCycleAt);
    scheduleOnce(&ph8_truckView::setTouchOn, kTouchOnAt);
    return true;
}

// Calls every cue straight away, without waiting between them; the time is handed over as a delay
// for the cue to apply. The end pointer is one past the last row.
void ph8_truckView::runCues(const TimelineCue* begin, const TimelineCue* end) {
    for (const TimelineCue* cue = begin; cue != end; ++cue) (this->*cue->run)(cue->at);
}

// The middle backdrop is mirrored, so at both seams the same edge of the picture meets itself and
// the road runs on without a break.
void ph8_truckView::buildWorld() {
    const struct {
        SpritePart member;
        Vec2 at;
        bool flipped;
    } backdrops[] = {
        {&ph8_truckView::backdrop_left, kBackdropLeftAt, false},
        {&ph8_truckView::backdrop_middle, kBackdropMiddleAt, true},
        {&ph8_truckView::backdrop_right, kBackdropRightAt, false},
    };
    for (const auto& b : backdrops) {
        eng::Sprite* backdrop = eng::Sprite::create(kBackdrop);
        backdrop->setPosition(b.at);
        backdrop->setFlipX(b.flipped);
        addChild(backdrop, 0);
        this->*b.member = backdrop;
    }
    // Each row names its parent by member pointer, and that pointer is read here, so the backdrops
    // must already be stored. The first row, for instance, hangs tree_left on backdrop_left.
    for (size_t i = 0; i < kDecorCount; ++i) {
        this->*kDecor[i].part.member = makePart(this->*kDecor[i].on, kDecor[i].part);
    }
    // Both sprites come from the decor table, so this has to follow the loop. A full 360 degrees
    // per round makes the repeat seamless.
    for (eng::Sprite* wind : {wind_left, wind_right}) {
        wind->runAction(eng::RepeatForever::create(eng::RotateBy::create(kWindTurnSeconds, 360)));
    }
}

// The parts are children of the truck, so the arrival cues move only the truck and the crane, bell
// and tyres ride along.
void ph8_truckView::buildCraneTruck() {
    crane_truck = eng::Sprite::create(kCraneTruck);
    crane_truck->setPosition(kCraneTruckStart);
    addChild(crane_truck, kCraneTruckZ);
    for (size_t i = 0; i < kCraneTruckPartCount; ++i) {
        this->*kCraneTruckParts[i].member = makePart(crane_truck, kCraneTruckParts[i]);
    }
    // RotateTo uses absolute angles, so the bell keeps between -5 and 5 degrees and cannot drift,
    // however long it swings. Its anchor at the top edge makes it hang.
    bell_swinging->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::RotateTo::create(0.5, -5), eng::RotateTo::create(0.5, 5)})));
}

void ph8_truckView::buildBrokenTruck() {
    broken_truck = eng::Sprite::create(kBrokenTruck);
    broken_truck->setPosition(kBrokenTruckAt);
    addChild(broken_truck, kBrokenTruckZ);
    for (size_t i = 0; i < kBrokenTruckPartCount; ++i) {
        // At equal z, what is added later is drawn on top, so the smoke is slipped in between two
        // rows to be covered by the parts that follow. The index must lie inside the table, or
        // smoke stays null.
        if (i == kSmokeAfterPart) {
            smoke = eng::ParticleSystem::create(kSmokeFile);
            smoke->setPosition(kSmokeAt);
            broken_truck->addChild(smoke);
        }
        this->*kBrokenTruckParts[i].member = makePart(broken_truck, kBrokenTruckParts[i]);
    }
    for (int i = 0; i < kPipeCount; ++i) {
        pipe_slots[i] = eng::Sprite::create(kPipeSlotPicture);
        pipe_slots[i]->setPosition(kPipeSlotAt[i]);
        // The slots exist from the start and are merely transparent; their opacity doubles as the
        // record of which are filled.
        pipe_slots[i]->setOpacity(0);
        broken_truck->addChild(pipe_slots[i]);
    }
    // Here the helper's number is a picture frame, not a fire-fighter.
    tie_rope = eng::Sprite::create(withCharacter(kTieRopeFrame, 1));
    tie_rope->setPosition(kTieRopeAt);
    tie_rope->setAnchorPoint(kTieRopeAnchor);
    tie_rope->setScale(kTieRopeScale);
    broken_truck->addChild(tie_rope, kTieRopeZ);
}

// Handle and back are children of the pump, so scaling the pump to 0 hides all three. The touch
// handlers read that scale to tell the pump stage from the pipe stage.
void ph8_truckView::buildPumpAndPipes() {
    pump = eng::Sprite::create(kPump);
    pump->setPosition(kPumpStart);
    addChild(pump, 0);
    pump_handle = eng::Sprite::create(kPumpHandle);
    pump_handle->setPosition(kPumpHandleAt);
    pump_handle->setAnchorPoint(kPumpHandleAnchor);
    pump->addChild(pump_handle, kPumpHandleZ);
    pump_back = eng::Sprite::create(kPumpBack);
    pump_back->setPosition(kPumpBackAt);
    pump->addChild(pump_back, kPumpBackZ);
    for (int i = 0; i < kPipeCount; ++i) {
        ground_pipes[i] = eng::Sprite::create(kGroundPipe);
        ground_pipes[i]->setPosition(kGroundPipeAt[i]);
        // The index is also the z order, so where pipes overlap the higher index lies on top.
        addChild(ground_pipes[i], i);
    }
}

void ph8_truckView::buildHintsRopeAndHook() {
    hint_circle = eng::Sprite::create(kHintCircle);
    hint_circle->setPosition(kRightTyreDrop);
    // Scale 0 keeps the circle unseen while it already waits at the right tyre, its first place.
    hint_circle->setScale(0);
    addChild(hint_circle, kHintZ);

    hint_hand = eng::Sprite::create(kHintHand);
    hint_hand->setScale(kHintHandScale);
    hint_hand->setRotation(kHintHandRotation);
    hint_hand->setOpacity(0);
    hint_hand->setPosition(kHintHandAtPump);
    addChild(hint_hand, kHintZ);

    tow_rope = eng::Sprite::create(kTowRope);
    tow_rope->setPosition(kTowRopeAt);
    tow_rope->setAnchorPoint(kTowRopeAnchor);
    // Full width but no height: the rope is anchored at its top, so raising the vertical scale
    // lets it grow downwards from a fixed point.
    tow_rope->setScale(1, 0);
    tow_rope->setVisible(false);
    addChild(tow_rope, 0);

    tow_hook = eng::Sprite::create(kTowHook);
    tow_hook->setPosition(kTowHookAt);
    tow_hook->setAnchorPoint(kTowHookAnchor);
    tow_hook->setVisible(false);
    addChild(tow_hook, 0);
}

void ph8_truckView::buildFireFighters() {
    const int character = fireman();
    for (const FireFighterRow& row : kFireFighters) {
        eng::SkeletonNode* skeleton =
            eng::SkeletonNode::create(withCharacter(row.json, character), withCharacter(row.atlas, character), 1);
        // Character 2 has its own walk name in the table; for the front view it is "Walk_2"
        // instead of "walk".
        skeleton->setAnimation(kSkeletonTrack, character == 2 ? row.walkCharacter2 : row.walk, true);
        skeleton->setScale(row.scale);
        skeleton->setPosition(row.at);
        skeleton->setVisible(row.visible);
        addChild(skeleton, 0);
        // The slot names in the table are applied to character 1 alone. Rows with fewer than three
        // names are filled up with null, which the loop skips.
        if (character == 1) {
            for (const char* slot : row.hiddenSlots) {
                if (slot) skeleton->setSlotAlpha(slot, 0);
            }
        }
        eng::Sprite* shadow = eng::Sprite::create(kFireFighterShadow);
        shadow->setPosition(kFireFighterShadowAt);
        shadow->setScale(kFireFighterShadowScale);
        shadow->setOpacity(kFireFighterShadowOpacity);
        // As a child at z -1 the shadow is drawn behind the figure, and it moves and scales with
        // it during walkUp.
        skeleton->addChild(shadow, -1);
        this->*row.member = skeleton;
        this->*row.shadow = shadow;
    }
}

// --- arrival timeline ----------------------------------------------------------------------

void ph8_truckView::later(eng::Node* node, float delay, eng::FiniteTimeAction* action) {
    // Without a delay the action runs directly. Otherwise it waits in a sequence of its own, which
    // leaves other actions on the same node running.
    if (delay <= 0) {
        node->runAction(action);
        return;
    }
    node->runAction(eng::Sequence::create({eng::DelayTime::create(delay), action}));
}

// An endless repeat has no end and so does not belong inside a sequence; a CallFunc starts it as a
// separate action once the delay is over. With a halfPeriod of 0.5 one full beat takes a second.
void ph8_truckView::pulse(eng::Node* node, float delay, float low, float high, float halfPeriod) {
    later(node, delay, eng::CallFunc::create([node, low, high, halfPeriod] {
              node->runAction(eng::RepeatForever::create(eng::Sequence::create(
                  {eng::ScaleTo::create(halfPeriod, low), eng::ScaleTo::create(halfPeriod, high)})));
          }));
}

// The time is ignored because this cue stands at 0. The truck covers 1900 units in 10 seconds, and
// the tyres turn for the same 5 x 2 seconds. Positive angles go with driving right, negative ones
// with driving left in arriveLow.
void ph8_truckView::arriveHigh(float) {
    crane_truck->runAction(eng::MoveTo::create(10, {1600, 680}));
    for (eng::Sprite* tyre : {crane_tyre_rear, crane_tyre_front}) {
        tyre->runAction(eng::Repeat::create(eng::RotateBy::create(2, 270), 5));
    }
    crane_truck->runAction(eng::Repeat::create(GxSoundAction::create(kEngineIdle, 9), 2));
}

// Place makes the truck jump to the lower lane before it drives left. The MoveTo from arriveHigh
// must be over by then, or both would set the position.
void ph8_truckView::arriveLow(float at) {
    later(crane_truck, at,
          eng::Sequence::create({eng::Place::create({1500, 500}), eng::MoveTo::create(4, {1050, 500})}));
    for (eng::Sprite* tyre : {crane_tyre_rear, crane_tyre_front}) {
        later(tyre, at, eng::Repeat::create(eng::RotateBy::create(2, -180), 2));
    }
}

// Each part is moved out in 0.2 seconds and back by the same amount in 0.1, so the crane ends
// exactly as it was. Keep each pair summing to zero.
void ph8_truckView::craneJolt(float at) {
    later(crane_part2, at, eng::Sequence::create({eng::RotateBy::create(0.2, -8), eng::RotateBy::create(0.1, 8)}));
    for (eng::Sprite* part : {crane_part3, crane_part4}) {
        later(part, at, eng::Sequence::create({eng::RotateBy::create(0.2, -15), eng::RotateBy::create(0.1, 15)}));
    }
    later(crane_hook, at,
          eng::Sequence::create({eng::MoveBy::create(0.2, {5, -15}), eng::MoveBy::create(0.1, {-5, 15})}));
}

void ph8_truckView::parkBeside(float at) {
    later(crane_truck, at, eng::MoveTo::create(2, {1200, 500}));
    for (eng::Sprite* tyre : {crane_tyre_rear, crane_tyre_front}) later(tyre, at, eng::RotateBy::create(2, 180));
    eng::Sprite* hook = crane_hook;
    // The hook starts to sway as the truck reverses. The turns are relative, so it swings between
    // its present angle and 15 degrees to one side.
    later(hook, at, eng::CallFunc::create([hook] {
              hook->runAction(eng::RepeatForever::create(
                  eng::Sequence::create({eng::RotateBy::create(0.5, -15), eng::RotateBy::create(0.5, 15)})));
          }));
}

// Two skeletons play one person. Both reach (766, 384) after 6 seconds, at 23 on the timeline,
// where the side view hides and the front view appears. The side view goes on moving unseen, while
// the front view grows from 0.3 to 0.5 as it comes nearer. Both first legs must keep the same
// length and end point, or the change shows as a jump.
void ph8_truckView::walkUp(float at) {
    later(
        side_fireman, at,
        eng::Sequence::create({eng::MoveTo::create(6, {766, 384}), eng::Hide::create(), GxZorderChange::create(5),
                               eng::Spawn::create({eng::ScaleTo::create(5, 1), eng::MoveTo::create(5, {866, 111})})}));
    later(front_fireman, at,
          eng::Sequence::create(
              {eng::MoveTo::create(6, {766, 384}), eng::Show::create(), GxZorderChange::create(5),
               eng::Spawn::create({eng::ScaleTo::create(5, 0.5f), eng::MoveTo::create(5, {866, 111})})}));
}

void ph8_truckView::pumpDrops(float at) {
    later(pump, at, eng::EaseBackInOut::create(eng::MoveTo::create(0.5, kPumpLanding)));
    later(this, at, GxSoundAction::create(kPumpVoice, 2));
    // The walk ends at this same moment, so the walking animation gives way to idle.
    later(front_fireman, at, eng::CallFunc::create([this] { jsonIdelAnim(0); }));
}

void ph8_truckView::handPointsAtPump(float at) {
    eng::Sprite* hand = hint_hand;
    later(hand, at, eng::CallFunc::create([hand] {
              hand->runAction(eng::RepeatForever::create(
                  eng::Sequence::create({eng::FadeTo::create(0.5, 255), eng::FadeTo::create(0.5, 0)})));
          }));
}

// The scale stays between 0.9 and 1 and never touches 0, so the pulse cannot be mistaken for a
// pump that is out of play.
void ph8_truckView::pumpPulses(float at) { pulse(pump, at, 0.9f, 1, 0.5f); }

void ph8_truckView::setTouchOn(float) { setTouchEnabled(true); }

void ph8_truckView::SoundChkEnable(float) { RopeSoundLock = 0; }

// --- mood cycle -----------------------------------------------------------------------------

void ph8_truckView::jsonIdelAnim(float) {
    // The clap is played as a loop and would go on without end, so both the idle and the look step
    // stop it and reset the id.
    eng::AudioEngine::shared().stopEffect(ClapSoundId);
    ClapSoundId = 0;
    front_fireman->clearTracks();
    // fireman() returns 1 to 4, so the row index is 0 to 3 without a further check.
    front_fireman->setAnimation(kSkeletonTrack, kMoods[fireman() - 1].idle, true);
    // Half of the cycle: idle schedules the look, and the look returns to idle after kLookSeconds.
    scheduleOnce(&ph8_truckView::jsonHpyAnim, kIdleSeconds);
}

void ph8_truckView::jsonHpyAnim(float) {
    eng::AudioEngine::shared().stopEffect(ClapSoundId);
    ClapSoundId = 0;
    unschedule(&ph8_truckView::jsonHpyAnim);
    front_fireman->clearTracks();
    const MoodRow& mood = kMoods[fireman() - 1];
    // Keeps the two lowest bits, giving 0 to 3 for the four looks; 14, for example, gives 2, the
    // look to the right.
    const int look = eng::Random::shared().rand() & 3;
    front_fireman->addAnimation(kSkeletonTrack, mood.look[look], false, 0);
    // Queued behind the look, so the figure goes on idling if the look ends before kLookSeconds
    // has passed.
    front_fireman->addAnimation(kSkeletonTrack, mood.idle, true, 0);
    front_fireman->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kLookSeconds), eng::CallFunc::create([this] { jsonIdelAnim(0); })}));
}

void ph8_truckView::jsonClapping() {
    // A look still waiting on its timer would clear the tracks and cut the clapping short.
    unschedule(&ph8_truckView::jsonHpyAnim);
    front_fireman->clearTracks();
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    // The old loop must stop before its id is overwritten, because the id is the one means of
    // stopping it.
    audio.stopEffect(ClapSoundId);
    ClapSoundId = audio.playEffect(kClap, true);
    front_fireman->setAnimation(kSkeletonTrack, kMoods[fireman() - 1].clap, true);
    front_fireman->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kClapSeconds), eng::CallFunc::create([this] { jsonIdelAnim(0); })}));
}

// --- touch dispatch ---------------------------------------------------------------------------

void ph8_truckView::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    // Only the first touch counts. The point is converted to the layer's own space, so it still
    // fits the sprites after the scroll: with the layer at -2048, a touch at x 500 becomes 2548.
    touch_point = convertToNodeSpace(touches[0]->location);
    // Either the tap or the stroke gets the touch, not both. The pipe, rope, crane and final steps
    // below are tried in any case.
    if (pumpTapHits()) {
        pumpTap();
    } else {
        stroke();
    }
    pipePick();
    // A tie tap puts the circle on the crane: the same touch must not lower it.
    if (!tieTap()) {
        // The hook is offered the touch only if the crane did not take it, so one touch cannot do
        // both.
        if (!craneTap()) hookGrab();
    }
    finalTap();
}

void ph8_truckView::touchesMoved(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    if ((PumpStep == 1 || PumpStep == 11) && pump->getScale() > 0) pumpDrag();
    // Lets pipes 0 to 4 through and keeps out kNoPipe. Pipes cannot be dragged until the pump's
    // scale is 0.
    if (PipeInHand < 6 && pump->getScale() == 0) pipeDrag();
    if (TowStep == 1) hookDrag();
}

void ph8_truckView::touchesEnded(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    // At most one release runs. The pump and pipe branches exclude each other by the pump's scale,
    // and both need TowStep 0, while the hook needs 1. Once the pipes are tied, PipesLoaded is -1
    // and passes the count test too, so PipeInHand has to be back at kNoPipe to keep the pipe
    // branch shut.
    if (pump->getBoundingBox().containsPoint(touch_point) && pump->getScale() > 0 && TowStep == 0) {
        pumpRelease();
    } else if (PipeInHand < 6 && PipesLoaded < kPipeCount && pump->getScale() == 0 && TowStep == 0) {
        pipeRelease();
    } else if (TowStep == 1) {
        hookRelease();
    }
}

// --- shared little pieces -----------------------------------------------------------------------

void ph8_truckView::touchOffFor(float seconds) {
    // Blocks input while something plays; the one-shot timer turns it on again, so callers need no
    // second call.
    setTouchEnabled(false);
    scheduleOnce(&ph8_truckView::setTouchOn, seconds);
}

void ph8_truckView::praiseAfter(float seconds) { scheduleOnce(&ph8_truckView::praiseTimer, seconds); }

void ph8_truckView::praiseTimer(float) { correctAppreciationVocal(); }

void ph8_truckView::burstAt(eng::Vec2 where, float delay) { partical_layer->ResetParticle(false, where, delay); }

// Clears the panel and buttons out of the way of a drag. Pair it with dragEnds, which brings them
// back.
void ph8_truckView::dragStarts() {
    setting_panel->hideSettingPanal();
    hide_button();
}

void ph8_truckView::dragEnds() {
    setting_panel->showSettingPanal();
    show_button();
}
