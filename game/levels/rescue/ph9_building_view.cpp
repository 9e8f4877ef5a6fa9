/*
 * Runs a rescue at a building in two stages. After the truck has driven in, zoomIn opens the
 * ladder stage, where touchesMoved pans zoomLayer until a person comes under the ladder's top;
 * after the last person closeLadderStage schedules zoomOut, and the pipe is dragged over the fires
 * until endLevel runs. The stage has no variable of its own but is read from the scales of
 * redCircle and waterPipe. People, fires and scenery use zoomLayer's units, while ladder, pipe and
 * aim use the level's; inLevelLayer converts from the first to the second.
 */
#include "game/levels/rescue/ph9_building_view.h"

#include "engine/actions/actions.h"
#include "engine/media/label.h"
#include "engine/platform/audio.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/garage/ph10_truck_repairing.h"
#include "game/levels/station/ph2_waterfilling.h"

using namespace building;

// Set in init from particleLayer() once openLevel has succeeded; takePerson and putFireOut use it
// for their bursts.
ParticleSetup* ph9particle = nullptr;

namespace {

constexpr unsigned kForever = eng::Node::kRepeatForever;
constexpr int kSettingPanelZ = 1000000;
constexpr int kParticleZ = 1000;
constexpr int kHintZ = 100000;
constexpr int kNavigationZ = 500;
constexpr int kPipeZ = 1;
constexpr int kLadderZ = 1;
constexpr int kCaptureZ = 100;
// This gives 0, one below the ladder, so a person starts out behind it; characterdown later raises
// the person to kPersonInFrontZ.
constexpr int kPersonOnLadderZ = kLadderZ - 1;
constexpr int kPersonInFrontZ = 10;
constexpr float kCelebrationDelay = 1;
constexpr float kAwardDelay = 10, kRemoveDelay = 15, kPanelDelay = 16;

LevelFrame buildingFrame() {
    LevelFrame f;
    f.levelTag = 9;
    f.purge = TexturePurge::All;
    f.touchAtStart = true;
    f.settingPanelZ = kSettingPanelZ;
    f.particleLayerZ = kParticleZ;
    f.settingsInRow = false;
    f.nextTarget = &ph2_waterfilling::scene;
    f.previousTarget = &Ph10_TruckRepairing::scene;
    f.nextPosition = {980, 700};
    f.previousPosition = {160, 700};
    f.navigationZ = kNavigationZ;
    f.celebrationDelay = kCelebrationDelay;
    f.awardDelay = kAwardDelay;
    f.removeDelay = kRemoveDelay;
    f.panelDelay = kPanelDelay;
    f.medalOverlayZ = 0;
    f.praiseClips = rescue::praiseClips();
    f.praiseModulus = rescue::kPraiseModulus;
    f.praiseGuard = PraiseGuard::None;
    return f;
}

eng::Sprite* addSprite(eng::Node* parent, const char* picture, eng::Vec2 at, int z = 0) {
    eng::Sprite* s = eng::Sprite::create(picture);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

eng::FiniteTimeAction* soundFor(const char* file, float seconds) { return GxSoundAction::create(file, seconds); }

// The loop is a Repeat, which zoomOut places behind a delay inside a Sequence. A round ends at
// kPipeScale, the size the pipe has grown to, so the first round starts without a jump.
eng::ActionInterval* pipePulse() {
    return eng::Repeat::create(
        eng::Sequence::create({eng::ScaleTo::create(kPipePulseLeg, kPipePulseScale.x, kPipePulseScale.y),
                               eng::ScaleTo::create(kPipePulseLeg, kPipeScale.x, kPipeScale.y)}),
        kForever);
}

}  // namespace

// --- build ---------------------------------------------------------------------------

bool ph9_buildingView::init() {
    // If the frame does not open, the level is given up before this class adds its own children.
    if (!openLevel(buildingFrame())) return false;

    swipeHint = HintAnimation::create();
    addChild(swipeHint, kHintZ);
    pipeHint = HintAnimation::create();
    addChild(pipeHint, kHintZ);

    eng::AudioEngine& audio = eng::AudioEngine::shared();
    ambienceId = audio.playEffect(kAmbience, true);
    runAction(eng::Sequence::create({eng::DelayTime::create(0), soundFor(kOpeningVoice, 3)}));
    runAction(eng::Sequence::create({eng::DelayTime::create(3), soundFor(kRescueVoice, 2)}));

    // -1 means not yet: no person taken, pipe not grabbed, water not heard. pipeDrag then is 1
    // while the pipe is held and 0 after its release; waterSoundState is 0 while the loop plays
    // and 1 once it has been stopped.
    currentPerson = -1;
    pipeDrag = -1;
    waterSoundState = -1;
    ph9particle = particleLayer();

    zoomLayer = eng::LayerColor::create({0, 0, 0, 0}, kZoomWidth, kZoomHeight);
    zoomLayer->setAnchorPoint({0.5f, 0.5f});
    zoomLayer->setPosition(0, 0);
    zoomLayer->setScale(kOverviewScale.x, kOverviewScale.y);
    addChild(zoomLayer, 0);

    buildScenery();
    buildPeopleAndFires();
    backdropFront = addSprite(zoomLayer, kBackdropFront, kBackdropAt);
    buildLevelChildren();
    buildTruck();
    startOpening();

    // Built now but kept hidden until zoomIn opens the ladder stage.
    counter.build(this);
    counter.panel->setVisible(false);
    for (eng::Sprite* slot : counter.slots) slot->setVisible(false);

    // There is one callback per person, so takePerson can end the idle moves of one person by
    // unscheduling that method and leave the others going.
    schedule(&ph9_buildingView::jsonSedAnim, kIdlePickEvery);
    schedule(&ph9_buildingView::jsonSedAnim1, kIdlePickEvery);
    schedule(&ph9_buildingView::jsonSedAnim2, kIdlePickEvery);
    schedule(&ph9_buildingView::jsonSedAnim3, kIdlePickEvery);

    setLockNode(backdropBack);
    closeLevel();
    return true;
}

void ph9_buildingView::buildScenery() {
    backdropBack = addSprite(zoomLayer, kBackdropBack, kBackdropAt);
    for (const FogCloud& c : kFogClouds) {
        eng::Sprite* fog = addSprite(zoomLayer, c.picture, c.start);
        fog->setScale(c.scale.x, c.scale.y);
        fog->setOpacity(kFogOpacity);
        fog->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::MoveTo::create(c.firstSeconds, c.firstTo), eng::MoveTo::create(c.secondSeconds, c.secondTo)})));
    }
    for (const Scenery& s : kFarBuildings) addSprite(zoomLayer, s.picture, s.at);
    for (const Car& car : kCars) {
        eng::Sprite* body = addSprite(zoomLayer, car.body, car.start);
        // The car drives out, flips, drives back and flips again, so a new round starts with the
        // picture as it was.
        body->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::MoveTo::create(kCarSeconds, car.far), eng::FlipX::create(true),
                                   eng::MoveTo::create(kCarSeconds, car.start), eng::FlipX::create(false)})));
        // The tyres are children of the body and travel with it. A turn takes 1 s, so they reverse
        // together with the car only if kTyreTurns equals kCarSeconds.
        for (eng::Vec2 at : car.tyresAt) {
            eng::Sprite* tyre = addSprite(body, car.tyre, at);
            tyre->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::Repeat::create(eng::RotateBy::create(1, car.firstTurn), kTyreTurns),
                                       eng::Repeat::create(eng::RotateBy::create(1, -car.firstTurn), kTyreTurns)})));
        }
    }
    for (const Scenery& s : kNearBuildings) addSprite(zoomLayer, s.picture, s.at);
    for (size_t t = 0; t < kTrees.size(); ++t) {
        // The remainder is 0, 1 or 2, which gives a wait of 2, 3 or 4 s and lets the trees sway
        // out of step.
        treeDelays[t] = 2 + static_cast<float>(rescue::drawUnsigned() % 3);
        eng::Sprite* tree = addSprite(zoomLayer, kTrees[t].picture, kTrees[t].at);
        tree->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(treeDelays[t]), eng::RotateTo::create(kTreeSwaySeconds, kTrees[t].angle),
             eng::RotateTo::create(kTreeSwaySeconds, 0)})));
    }
    backdropMiddle = addSprite(zoomLayer, kBackdropMiddle, kBackdropAt);
}

void ph9_buildingView::buildPeopleAndFires() {
    for (int i = 0; i < kPeople; ++i) {
        const Person& p = kPersons[i];
        helpClouds[i] = addSprite(zoomLayer, kCloudPicture, p.cloudAt);
        helpClouds[i]->setScale(kCloudScale);
        helpClouds[i]->setVisible(true);
        eng::Label* help = eng::Label::create(kHelpText, kHelpFont, kHelpSize);
        help->setColor({0, 0, 0});
        help->setPosition(kHelpAt);
        helpClouds[i]->addChild(help);
        // Maps the full range of the draw onto 2 to 4 s: 0 gives 2, and 4294967295 gives 4.
        cloudWaits[i] = 2 + 2 * static_cast<float>(static_cast<double>(rescue::drawUnsigned()) / 4294967295.0);
        helpClouds[i]->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::Show::create(), eng::DelayTime::create(cloudWaits[i]), eng::Hide::create()})));

        persons[i] = rescue::makePerson(i, rescue::View::Front);
        persons[i]->setPosition(p.at);
        persons[i]->setScale(p.scale);
        persons[i]->setAnimation(1, p.idle, true);
        zoomLayer->addChild(persons[i], 0);
        // 0 is waiting in the building, 1 is taken and jumping, -1 is on the ladder. charOnLdr
        // closes the stage once the whole array is -1.
        rescueState[i] = 0;
    }
    for (int k = 0; k < kFires; ++k) {
        firePoints[k] = kFirePoints[k];
        fires[k] = eng::ParticleSystem::create(kFireFile);
        fires[k]->setPosition(kFireParked);
        // The scale doubles as the fire's strength: wtrIntrsect reads it back to choose the next
        // step, so it has to start at 1.
        fires[k]->setScale(1);
        zoomLayer->addChild(fires[k], 0);
        fireSmoke[k] = eng::ParticleSystem::create(kSmokeFile);
        fireSmoke[k]->setPosition(firePoints[k]);
        fireSmoke[k]->setScale(kSmokeScale, kSmokeScale);
        // The smoke stays stopped until the first hit of water on its fire restarts it.
        fireSmoke[k]->stopSystem();
        zoomLayer->addChild(fireSmoke[k], 0);
        fireOut[k] = 0;
    }
    for (int k = 0; k < kFires; ++k) {
        // The rings belong to zoomLayer because they are shown at firePoints, which are in that
        // layer's units.
        fireRings[k] = HintAnimation::create();
        zoomLayer->addChild(fireRings[k], kHintZ);
    }
    for (int k = 0; k < kFires; ++k) fires[k]->setPosition(firePoints[k]);
}

void ph9_buildingView::buildLevelChildren() {
    // What follows hangs on the level and not on zoomLayer, so panning moves the building past it.
    // Scale 0 hides pipe, ladder and red circle until their time, and for pipe and circle it is
    // also the state that ladderStageLive reads.
    waterPipe = addSprite(this, "9_Pipe.png", kPipeAt, kPipeZ);
    waterPipe->setAnchorPoint(kPipeAnchor);
    waterPipe->setScale(0);
    waterJet = eng::ParticleSystem::create(kJetFile);
    waterJet->setPosition(kJetParked);
    // 1 - 2 = -1 puts the jet behind the pipe. As a child of the pipe it follows the drag without
    // being moved itself.
    waterPipe->addChild(waterJet, kPipeZ - 2);
    // Hidden and used for its box alone, which is the area where fireTest lets the water hit.
    waterTarget = addSprite(this, kHintCircle, kTargetParked, 0);
    waterTarget->setScale(kHintCircleScale);
    waterTarget->setVisible(false);
    ladder = addSprite(this, "Ledders.png", kLadderStart, kLadderZ);
    ladder->setScale(0);
    ladderFireman =
        eng::SkeletonNode::create(std::string(kFiremanSkeleton) + ".json", std::string(kFiremanSkeleton) + ".atlas", 1);
    ladderFireman->setPosition(kLadderFiremanAt);
    ladderFireman->setScale(kLadderFiremanScale);
    ladderFireman->setAnimation(1, kFiremanIdle, true);
    ladder->addChild(ladderFireman, kLadderZ - 2);
    // This circle is hidden as well; its box is the area in which captureTest picks up a person.
    ladderTopCircle = addSprite(this, kHintCircle, kCapturePoint, kCaptureZ);
    ladderTopCircle->setScale(kHintCircleScale);
    ladderTopCircle->setVisible(false);
    redCircle = addSprite(this, "9_Red_Circle.png", kRedCircleAt, kLadderZ - 1);
    redCircle->setScale(0);
}

void ph9_buildingView::buildTruck() {
    truck = addSprite(zoomLayer, kTruckPicture, kTruckStart);
    truck->setScale(kTruckScale);
    truckFireman =
        eng::SkeletonNode::create(std::string(kFiremanSkeleton) + ".json", std::string(kFiremanSkeleton) + ".atlas", 1);
    truckFireman->setPosition(kTruckFiremanAt);
    truckFireman->setScale(1);
    truckFireman->setAnimation(1, kFiremanIdle, true);
    truck->addChild(truckFireman, -1);
    addSprite(truck, kTruckFittings[0].picture, kTruckFittings[0].at);
    eng::Sprite* alarm = addSprite(truck, kAlarmFrames[0], kAlarmAt);
    alarm->runAction(eng::RepeatForever::create(eng::Animate::create(
        eng::Animation::createWithFiles(std::vector<std::string>(kAlarmFrames.begin(), kAlarmFrames.end()), 0.1))));
    addSprite(truck, kTruckFittings[1].picture, kTruckFittings[1].at);
    addSprite(truck, kTruckFittings[2].picture, kTruckFittings[2].at);
    eng::Sprite* bell = addSprite(truck, kBellPicture, kBellAt);
    // With the anchor at the top centre the bell swings from where it hangs, 5 degrees to either
    // side.
    bell->setAnchorPoint({0.5f, 1});
    bell->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::RotateTo::create(0.5, -5), eng::RotateTo::create(0.5, 5)}), kForever));
    for (size_t t = 0; t < truckTyres.size(); ++t) {
        truckTyres[t] = addSprite(truck, kTyrePicture, kTyresOnTruck[t]);
        truckTyres[t]->runAction(eng::Repeat::create(eng::RotateBy::create(1, 360), 2));
    }
}

void ph9_buildingView::startOpening() {
    runAction(eng::Sequence::create({eng::DelayTime::create(0), eng::Repeat::create(soundFor(kTruckIdle, 3), 1)}));
    // Two sequences run on the truck together. This one drives it in and later calls the next
    // steps; the other waits out the same kTruckDrive before it moves the truck, so they do not
    // pull at once. The moves of the other cancel in pairs, such as (-2, 3) and (2, -3), and leave
    // the truck at kTruckStop.
    truck->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kTruckDrive, kTruckStop), eng::DelayTime::create(kIdleAfterStop),
         eng::CallFunc::create([this] { idel_Truk_animation(); }), eng::DelayTime::create(kZoomAfterIdle),
         eng::CallFunc::create([this] { Zoom_view_starting(); })}));
    // It dips as it stops, then shakes while idling.
    truck->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kTruckDrive), eng::MoveBy::create(0.4, {-15, 15}), eng::MoveBy::create(0.4, {15, -15}),
         eng::Repeat::create(
             eng::Sequence::create({eng::MoveBy::create(0.5, {-2, 3}), eng::MoveBy::create(0.5, {2, -3})}),
             kForever)}));
}

void ph9_buildingView::idel_Truk_animation() {
    for (size_t t = 0; t < truckTyres.size(); ++t) {
        truckTyres[t]->removeFromParent();
        // The still tyres stand in the building layer: they do not shake with the truck.
        truckTyres[t] = addSprite(zoomLayer, kTyrePicture, kTyresStill[t]);
        // Outside the truck the tyres no longer inherit its scale, so they are given it here.
        truckTyres[t]->setScale(kTruckScale);
    }
}

void ph9_buildingView::Zoom_view_starting() { zoomIn(); }

// Queues one move and then the idle behind what is already playing, so the current animation is
// not cut off. The remainder runs from 0 to 6, so picks needs at least seven names.
void ph9_buildingView::idlePick(int person) {
    const Person& p = kPersons[person];
    persons[person]->addAnimation(1, p.picks[rescue::drawUnsigned() % 7], false);
    persons[person]->addAnimation(1, p.idle, false);
}

void ph9_buildingView::jsonSedAnim(float) { idlePick(0); }
void ph9_buildingView::jsonSedAnim1(float) { idlePick(1); }
void ph9_buildingView::jsonSedAnim2(float) { idlePick(2); }
void ph9_buildingView::jsonSedAnim3(float) { idlePick(3); }

// --- ladder stage ------------------------------------------------------------------------

void ph9_buildingView::zoomIn() {
    counter.panel->setVisible(true);
    for (eng::Sprite* slot : counter.slots) slot->setVisible(true);
    // A ScaleTo of 0 s works as a switch within a sequence: the ladder gets its full size at 2 s
    // and then moves until 4 s.
    ladder->runAction(
        eng::Sequence::create({eng::DelayTime::create(2), eng::ScaleTo::create(0, 1),
                               eng::Spawn::create({eng::MoveTo::create(2, kLadderTop), soundFor(kCraneSound, 2)})}));
    runAction(eng::Sequence::create({eng::DelayTime::create(kStageLiveAfterZoom), soundFor(kHurryVoice, 2)}));
    // This switch opens the stage, since ladderStageLive asks for a circle above 0. Before it,
    // panning and capture do nothing.
    redCircle->runAction(
        eng::Sequence::create({eng::DelayTime::create(kStageLiveAfterZoom), eng::ScaleTo::create(0, 1)}));
    zoomLayer->runAction(eng::Spawn::create(
        {eng::ScaleTo::create(kZoomSeconds, kLadderScale), eng::MoveTo::create(kZoomSeconds, kLadderView)}));
    truck->runAction(eng::Sequence::create({eng::DelayTime::create(2), eng::Hide::create()}));
    swipeHint->OneWayHintAnimation(kStageLiveAfterZoom, kSwipeFrom.x, kSwipeFrom.y, kSwipeTo.x, kSwipeTo.y, -1, 1);
}

// The circle alone would not do: setTouchOn sets it back to 1 after zoomOut too, and there the
// grown pipe tells the water stage apart. While a person is being taken the circle is at 0, which
// also holds the panning.
bool ph9_buildingView::ladderStageLive() const { return redCircle->getScaleX() > 0 && waterPipe->getScaleX() <= 0; }

eng::Vec2 ph9_buildingView::inLevelLayer(eng::Vec2 zoomPoint) const {
    // The building layer's own transform: the level layer's units whatever
    // the banner squeeze does to the screen.
    return zoomLayer->nodeToParentTransform().apply(zoomPoint);
}

void ph9_buildingView::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = convertToNodeSpace(touches[0]->location);
    lastTouch = touchPoint;
    // The pipe test; a pipe at scale 0 has an empty box.
    if (!waterPipe->getBoundingBox().containsPoint(touchPoint)) return;
    pipeDrag = 1;
    pipeHint->HideHint();
    // Growth or pulse would otherwise go on changing the pipe's scale during the drag.
    waterPipe->stopAllActions();
    for (int k = 0; k < kFires; ++k) {
        if (fires[k]->isVisible()) fireRings[k]->RoundHint(firePoints[k], 0.1f);
    }
}

void ph9_buildingView::touchesMoved(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = convertToNodeSpace(touches[0]->location);
    // The order counts: captureTest has to see the position panStep has just set, and fireTest the
    // aim that pipeDragSteps has just moved.
    panStep();
    captureTest();
    if (pipeDrag == 1) pipeDragSteps(*touches[0]);
    fireTest();
}

void ph9_buildingView::panStep() {
    const eng::Vec2 view = zoomLayer->getPosition();
    const eng::Vec2 to = view + (touchPoint - lastTouch);
    // A step that leaves the limits on either axis is refused whole, and lastTouch keeps the last
    // accepted point. With 10 left to kPanMaxX, a finger that goes 30 to the right in one step
    // moves nothing; once it has come back by 20, the layer takes the remaining 10.
    const bool inside = to.x >= kPanMinX && to.x <= kPanMaxX && to.y >= kPanMinY && to.y <= kPanMaxY;
    if (!inside || !ladderStageLive()) return;
    settingPanel()->hideSettingPanal();
    hide_button();
    swipeHint->HideHint();
    zoomLayer->setPosition(to);
    lastTouch = touchPoint;
}

void ph9_buildingView::captureTest() {
    if (!ladderStageLive()) return;
    const eng::Rect area = ladderTopCircle->getBoundingBox();
    for (int i = 0; i < kPeople; ++i) {
        personWorldPos[i] = inLevelLayer(persons[i]->getPosition());
        // captureOpen holds off a second capture while one is under way. The state test also keeps
        // out people already on the ladder: they are children of the level by then, so the
        // conversion above does not fit their positions.
        if (captureOpen && area.containsPoint(personWorldPos[i]) && rescueState[i] == 0) {
            takePerson(i);
            return;
        }
    }
}

void ph9_buildingView::takePerson(int i) {
    const Person& p = kPersons[i];
    settingPanel()->showSettingPanal();
    show_button();
    ladderFireman->runAction(eng::Sequence::create({eng::DelayTime::create(0), eng::MoveBy::create(0.1, {-80, 0}),
                                                    eng::DelayTime::create(8), eng::MoveBy::create(0.5, {80, 0})}));
    // The circle beats and is at 0 after 0.4 s; from then on ladderStageLive is false until
    // setTouchOn.
    redCircle->runAction(eng::Sequence::create({eng::ScaleTo::create(0.1, 1.1f), eng::ScaleTo::create(0.1, 1),
                                                eng::ScaleTo::create(0.1, 1.1f), eng::ScaleTo::create(0.1, 0)}));
    scheduleOnce(&ph9_buildingView::setTouchOn, kTouchBackAfterCapture);
    captureOpen = false;
    // The later steps read currentPerson when they fire: charOnLdr, characterdown 1 s after it,
    // and hpyWalkAnim 4.2 s after that. kTouchBackAfterCapture, which reopens capture, therefore
    // has to be at least kOnLadderAfterCapture + 5.2 s, or they could act on the next person.
    currentPerson = i;
    rescueState[i] = 1;
    ph9particle->ResetParticle(false, redCircle->getPosition(), kBurstAfter);
    scheduleOnce(&ph9_buildingView::correctAppreciationVocal, kPraiseAfter);
    helpClouds[i]->setScale(0);
    // Ends this person's idle picks, which would otherwise queue further moves behind the jump.
    switch (i) {
        case 0:
            unschedule(&ph9_buildingView::jsonSedAnim);
            break;
        case 1:
            unschedule(&ph9_buildingView::jsonSedAnim1);
            break;
        case 2:
            unschedule(&ph9_buildingView::jsonSedAnim2);
            break;
        default:
            unschedule(&ph9_buildingView::jsonSedAnim3);
            break;
    }
    persons[i]->clearTracks();
    persons[i]->setAnimation(1, p.jump, false);
    runAction(eng::Sequence::create({eng::DelayTime::create(0.1), soundFor(p.jumpSound, kJumpSoundSeconds)}));
    scheduleOnce(&ph9_buildingView::charOnLdr, kOnLadderAfterCapture);
}

void ph9_buildingView::charOnLdr(float) {
    const int i = currentPerson;
    // State 1 is left as soon as the move to the ladder begins, so a second call for the same
    // person does not repeat it.
    if (i >= 0 && rescueState[i] == 1) {
        const Person& p = kPersons[i];
        counter.slots[i]->runAction(eng::Sequence::create({eng::DelayTime::create(6), eng::ScaleTo::create(0, 0)}));
        rescueState[i] = -1;
        // The person is rebuilt as a child of the level and so stays with the ladder instead of
        // the panned building. The slot gets the new node at once, because later steps reach the
        // person through persons[i].
        persons[i]->removeFromParent();
        persons[i] = rescue::makePerson(i, rescue::View::Front);
        persons[i]->setPosition(kOnLadderAt);
        persons[i]->setScale(p.scale);
        addChild(persons[i], kPersonOnLadderZ);
        persons[i]->setAnimation(1, p.jump, false);
        runAction(eng::Sequence::create({eng::DelayTime::create(1), soundFor(p.jumpSound, kJumpSoundSeconds)}));
        // The waits after characterdown add up to 3 + 0.75 + 0.6 = 4.35 s, while its own moves
        // last 2 + 0.6 + 1 = 3.6 s, so the two chains do not move the person at the same time. The
        // way out starts at 1 + 4.35 = 5.35 s, just after hpyWalkAnim has set the walk at 1 + 4.2
        // = 5.2 s.
        persons[i]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0), eng::MoveBy::create(1, {10, -155}),
             eng::CallFunc::create([this] { characterdown(); }), eng::DelayTime::create(3),
             eng::DelayTime::create(0.75), eng::DelayTime::create(0.6),
             eng::Spawn::create({eng::MoveBy::create(8, {-20, -1000}), eng::ScaleTo::create(8, p.scale)})}));
    }
    // A single state other than -1 keeps the stage open, whatever order the people were taken in.
    for (int s : rescueState) {
        if (s != -1) return;
    }
    closeLadderStage();
}

void ph9_buildingView::closeLadderStage() {
    // The panel goes after 6 s, together with the last person's slot, which charOnLdr has just
    // given the same delay.
    counter.panel->runAction(eng::Sequence::create({eng::DelayTime::create(6), eng::ScaleTo::create(0, 0)}));
    ladderTopCircle->setScale(0);
    ladderTopCircle->setPosition(kCaptureParked);
    redCircle->setScale(0);
    // Scale 0 does not last, because setTouchOn sets the circle to 1 again; the parked position is
    // what keeps it away from the ladder.
    redCircle->setPosition(kRedCircleParked);
    eng::AudioEngine::shared().stopEffect(ambienceId);
    runAction(eng::Sequence::create({eng::DelayTime::create(12), soundFor(kWaterVoice, 2)}));
    ladder->runAction(eng::Sequence::create({eng::DelayTime::create(9), eng::MoveBy::create(2, {0, -500})}));
    scheduleOnce(&ph9_buildingView::zoomOut, kZoomOutAfterLast);
    truck->runAction(eng::Sequence::create({eng::DelayTime::create(11), eng::Show::create()}));
}

void ph9_buildingView::characterdown() {
    const int i = currentPerson;
    const Person& p = kPersons[i];
    eng::SkeletonNode* person = persons[i];
    person->clearTracks();
    // Person 0 loops the walk, the others get it queued twice. Either way CallSecondJump clears
    // the track after 2 s.
    if (i == 0) {
        person->addAnimation(1, p.walk, true);
    } else {
        person->addAnimation(1, p.walk, false);
        person->addAnimation(1, p.walk, false);
    }
    person->runAction(eng::ScaleTo::create(2, p.downScale));
    // After 2 s comes a hop, 35 up and then 110 down, timed with CallSecondJump. The z change sits
    // at its top, where the person passes from behind the ladder to in front of it.
    person->runAction(eng::Sequence::create(
        {eng::DelayTime::create(2), eng::MoveBy::create(0.6, {0, 35}), GxZorderChange::create(kPersonInFrontZ),
         eng::Spawn::create({eng::MoveBy::create(1, {0, -110}), eng::ScaleTo::create(1, p.scale)})}));
    scheduleOnce(&ph9_buildingView::CallSecondJump, 2);
    scheduleOnce(&ph9_buildingView::hpyWalkAnim, 4.2f);
}

void ph9_buildingView::CallSecondJump(float) {
    const Person& p = kPersons[currentPerson];
    persons[currentPerson]->clearTracks();
    persons[currentPerson]->addAnimation(1, p.jump, false);
    runAction(eng::Sequence::create({soundFor(p.jumpSound, kJumpSoundSeconds)}));
}

void ph9_buildingView::hpyWalkAnim(float) {
    persons[currentPerson]->clearTracks();
    persons[currentPerson]->setAnimation(1, kPersons[currentPerson].walk, true);
}

// Serves both stages. After a capture it reopens panning and capture; after zoomOut the touch is
// what counts, as closeLadderStage has parked the circle and the capture area.
void ph9_buildingView::setTouchOn(float) {
    redCircle->setScale(1);
    captureOpen = true;
    setTouchEnabled(true);
}

// --- water stage -----------------------------------------------------------------------------

void ph9_buildingView::zoomOut(float) {
    settingPanel()->showSettingPanal();
    show_button();
    setTouchEnabled(false);
    scheduleOnce(&ph9_buildingView::setTouchOn, kTouchBackAfterZoomOut);
    counter.panel->setVisible(false);
    truckFireman->setVisible(false);
    zoomLayer->setAnchorPoint({0.5f, 0.5f});
    // Goes back to the scale and position that init gave the layer, so the fires stand as they did
    // in the overview.
    zoomLayer->runAction(eng::Spawn::create({eng::ScaleTo::create(kZoomSeconds, kOverviewScale.x, kOverviewScale.y),
                                             eng::MoveTo::create(kZoomSeconds, {0, 0})}));
    pipeHint->BlinkHint(kPipeHintAt, 4);
    pipeHint->hand_sprite->setRotation(kPipeHintAngle);
    // The ease runs over the whole sequence, delay and all.
    waterPipe->runAction(eng::EaseBackIn::create(
        eng::Sequence::create({eng::DelayTime::create(2.5), eng::ScaleTo::create(1, kPipeScale.x, kPipeScale.y)})));
    // The pulse waits 2.5 + 1 = 3.5 s, until the growth above is finished, so the two do not set
    // the scale against each other.
    waterPipe->runAction(eng::Sequence::create({eng::DelayTime::create(3.5), pipePulse()}));
    truck->runAction(
        eng::Sequence::create({eng::DelayTime::create(2.5), eng::FadeTo::create(1, 0), eng::Hide::create()}));
    // The tyres were taken out of the truck by idel_Truk_animation, so the truck's fade does not
    // reach them and they need their own.
    for (eng::Sprite* tyre : truckTyres) {
        tyre->runAction(eng::Sequence::create({eng::DelayTime::create(2.5), eng::FadeTo::create(1, 0)}));
    }
}

void ph9_buildingView::startPipePulse() { waterPipe->runAction(pipePulse()); }

void ph9_buildingView::pipeDragSteps(const eng::Touch& touch) {
    // Both values mean that no water is heard, so click and loop start once per grab and not on
    // each move. The id is kept for releaseSteps to stop the loop.
    if (waterSoundState == -1 || waterSoundState == 1) {
        eng::AudioEngine& audio = eng::AudioEngine::shared();
        audio.playEffect(kClick, false);
        waterSoundState = 0;
        waterSoundId = audio.playEffect(kWaterLoop, true);
    }
    // The aim follows the pipe one move behind.
    waterTarget->setPosition(waterPipe->getPosition() + eng::Vec2{0, kAimAbovePipe});
    waterJet->setPosition(kJetAt);
    // Adding the finger's step, instead of setting the pipe to the touch, keeps it held at the
    // point where it was grabbed.
    const eng::Vec2 delta = touchPoint - convertToNodeSpace(touch.previousLocation);
    waterPipe->setPosition(waterPipe->getPosition() + delta);
    settingPanel()->hideSettingPanal();
    hide_button();
}

void ph9_buildingView::fireTest() {
    const eng::Rect aim = waterTarget->getBoundingBox();
    for (int k = 0; k < kFires; ++k) {
        fireWorldPos[k] = inLevelLayer(fires[k]->getPosition());
        // With two fires in the aim the higher index wins, because currentFire is overwritten. A
        // fire that is already out is not chosen again.
        if (aim.containsPoint(fireWorldPos[k]) && fireOut[k] == 0) {
            currentFire = k;
            // Already running: the rhythm stays.
            schedule(&ph9_buildingView::wtrIntrsect, kWaterTick);
        }
    }
}

void ph9_buildingView::wtrIntrsect(float) {
    const int c = currentFire;
    if (c < 0) return;
    // The limits lie just below the sizes the steps end at: 1 is above 0.99 and shrinks to 0.67,
    // that is above 0.66 and shrinks to 0.34, and that is above 0.33 and goes out. Opacity falls
    // along in thirds, 255, 170, 85, 0. A step takes 0.1 + 1 = 1.1 s; a tick that comes sooner
    // reads a size in between, and at 0.8 it already takes the second step.
    const float s = fires[c]->getScaleX();
    if (s > 0.99f) {
        fires[c]->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.1),
                                   eng::Spawn::create({eng::ScaleTo::create(1, 0.67f), eng::FadeTo::create(1, 170)})}));
        fireSmoke[c]->resetSystem();
    } else if (s > 0.66f) {
        fires[c]->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.1),
                                   eng::Spawn::create({eng::ScaleTo::create(1, 0.34f), eng::FadeTo::create(1, 85)})}));
    } else if (s > 0.33f) {
        putFireOut(c);
    }
}

void ph9_buildingView::putFireOut(int c) {
    // Marked at the start of the fade, so fireTest skips this fire at once and allFiresOut counts
    // it, although it stays visible for another 0.1 + 1 = 1.1 s.
    fireOut[c] = 1;
    fires[c]->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.1), eng::Spawn::create({eng::ScaleTo::create(1, 0), eng::FadeTo::create(1, 0)}),
         eng::Hide::create()}));
    // The burst is placed in the level's units, so the fire's position has to be converted first.
    ph9particle->ResetParticle(false, inLevelLayer(fires[c]->getPosition()), kBurstAfter);
    scheduleOnce(&ph9_buildingView::correctAppreciationVocal, kPraiseAfter);
    fireSmoke[c]->stopSystem();
    settingPanel()->showSettingPanal();
    show_button();
}

void ph9_buildingView::touchesEnded(const eng::TouchSet& touches) {
    // An empty set still counts as a release: the last touchPoint stays and the steps below run.
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches[0]->location);
    settingPanel()->showSettingPanal();
    show_button();
    releaseSteps();
}

void ph9_buildingView::releaseSteps() {
    unschedule(&ph9_buildingView::wtrIntrsect);
    eng::AudioEngine::shared().stopEffect(waterSoundId);
    waterSoundState = 1;
    currentFire = -1;
    // Water and sound are stopped above on any release; the way back to rest is for a pipe that
    // was held. Once the fires are out it is skipped, because the pulse started at its end would
    // scale the pipe up again after endLevel has set it to 0.
    if (pipeDrag != 1 || allFiresOut()) return;
    for (int k = 0; k < kFires; ++k) {
        if (fires[k]->isVisible()) fireRings[k]->HideRoundHint();
    }
    pipeDrag = 0;
    waterPipe->setPosition(kPipeAt);
    waterJet->setPosition(kFarAway);
    waterTarget->setPosition(kFarAway);
    pipeHint->BlinkHint(kPipeHintAt);
    pipeHint->hand_sprite->setRotation(kPipeHintAngle);
    startPipePulse();
}

bool ph9_buildingView::allFiresOut() const {
    for (int out : fireOut) {
        if (out == 0) return false;
    }
    return true;
}

void ph9_buildingView::correctAppreciationVocal(float) {
    LevelScene::correctAppreciationVocal();
    praiseId = praise_sound;
    for (int k = 0; k < kFires; ++k) {
        // The ring goes only while its fire still shows, that is if this runs before the Hide at
        // the end of putFireOut's 1.1 s.
        if (fires[k]->isVisible() && fireOut[k] == 1) fireRings[k]->HideRoundHint();
    }
    // The pipe's scale makes this happen once: endLevel sets it to 0, so a praise call that comes
    // later finds the test false. It also keeps praise for the ladder stage from ending the level.
    if (allFiresOut() && waterPipe->getScaleX() > 0) endLevel();
}

void ph9_buildingView::endLevel() {
    for (eng::ParticleSystem* fire : fires) fire->setVisible(false);
    setTouchEnabled(false);
    truckFireman->setVisible(true);
    redCircle->setScale(0);
    waterPipe->setScale(0);
    waterPipe->setPosition(kFarAway);
    waterJet->setPosition(kFarAway);
    waterTarget->setPosition(kFarAway);
    startLevelEndSequence();  // the celebration after 1 s, the medal, the panel
    runAction(eng::Sequence::create({eng::DelayTime::create(kEndVoiceAfter), soundFor(kEndVoice, kEndVoiceSeconds)}));
    // New tyres replace the ones zoomOut faded, and as children of the truck they take on its
    // scale again. Ten turns of 1 s last as long as the 10 s drive below.
    for (size_t t = 0; t < truckTyres.size(); ++t) {
        truckTyres[t]->removeFromParent();
        truckTyres[t] = addSprite(truck, kTyrePicture, kTyresOnTruck[t]);
        truckTyres[t]->runAction(
            eng::Sequence::create({eng::DelayTime::create(0), eng::Repeat::create(eng::RotateBy::create(1, 360), 10)}));
    }
    // It comes back with its fire-fighter and drives off; the idle shake goes on under the drive.
    truck->runAction(eng::Sequence::create({eng::FadeTo::create(0, 255), eng::Show::create(), eng::DelayTime::create(0),
                                            eng::MoveTo::create(10, kTruckGone)}));
}
