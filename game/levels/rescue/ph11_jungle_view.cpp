/*
 * Runs a level in which a helicopter is steered over a wide jungle to put out fires and winch
 * people up. init builds the scenery, the helicopter and the controls, and touch is enabled after
 * 16 seconds. Holding a button repeats a small step through actions, and lifting the finger stops
 * them. A tap on the helicopter tests fires and people against the drop zones, then starts a pour
 * or lowers the ladder; a drag on the winch lifts the person. fireState and rescueState record
 * progress, and the level ends once both are complete.
 */
#include "game/levels/rescue/ph11_jungle_view.h"

#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/platform/audio.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/road/ph5_wood_on_road.h"
#include "game/levels/station/ph3_petrol_filling.h"

using namespace jungle;

// Null until init points it at the level's own particle layer. The tap and ladder code use it
// without a check, so they must not run before that.
ParticleSetup* ph11particle = nullptr;

namespace {

constexpr unsigned kForever = eng::Node::kRepeatForever;

LevelFrame jungleFrame() {
    LevelFrame f;
    f.levelTag = 11;
    f.purge = TexturePurge::Unused;
    f.touchAtStart = false;  // touch_on_off brings it at 16 s
    f.settingPanelZ = 10000;
    f.particleLayerZ = 1000;
    f.settingsInRow = false;
    f.nextTarget = &Ph5_WoodOnRoad::scene;
    f.previousTarget = &Ph3_PetrolFilling::scene;
    f.nextPosition = {980, 700};
    f.previousPosition = {160, 700};
    f.navigationZ = 500;
    f.celebrationDelay = 1;
    f.awardDelay = 3;
    f.removeDelay = 8;
    f.panelDelay = 9;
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

eng::Sprite* addPart(eng::Node* parent, const Part& part) { return addSprite(parent, part.picture, part.at, part.z); }

eng::FiniteTimeAction* soundFor(const char* file, float seconds) { return GxSoundAction::create(file, seconds); }

// The pattern must hold exactly one int conversion: "ph12_Bird0%d.png" with 3 gives
// "ph12_Bird03.png". snprintf cuts a result longer than 95 characters to fit the buffer.
std::string numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

eng::Animate* framesOf(const std::vector<std::string>& files, float seconds) {
    return eng::Animate::create(eng::Animation::createWithFiles(files, seconds));
}

// Both ends are included and the direction follows from them: 1 to 8 counts up, 8 to 1 counts
// down, which plays an animation backwards. Equal ends give one name, so the list is not empty.
std::vector<std::string> range(const char* pattern, int from, int to) {
    std::vector<std::string> out;
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1) out.push_back(numbered(pattern, n));
    return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

// --- build ---------------------------------------------------------------------------

bool ph11_jungleView::init() {
    // If the frame cannot be opened, nothing of the level is built or scheduled.
    if (!openLevel(jungleFrame())) return false;
    scheduleOnce(&ph11_jungleView::StatVocal, 1);

    // The scenery, people and fires are children of this layer, so moving it scrolls them
    // together. The helicopter and the controls are added to the level itself and stay put.
    jungleLayer = eng::LayerColor::create({0, 0, 0, 0}, kJungleWidth, kJungleHeight);
    jungleLayer->setPosition(0, 0);
    addChild(jungleLayer, 0);
    segmentsShown = 0;
    currentPerson = -1;
    // -1 means no rescue is under way, 0 that the ladder is coming down, and 1 that a person hangs
    // on it and the winch may be turned.
    WinchState = -1;
    ph11particle = particleLayer();
    // A person goes from 0, waiting, to 1 when chosen by a tap, and to 2 once on the ladder.
    rescueState.fill(0);
    // 0 is a burning fire and -1 one that is dealt with. A ground fire passes through 2, which
    // tells waterTankAnimation to show the splash for it.
    fireState.fill(0);

    buildJungle();
    buildHelicopter();
    buildControls();

    schedule(&ph11_jungleView::jsonSedAnim, 6);
    schedule(&ph11_jungleView::jsonSedAnim1, 6);
    schedule(&ph11_jungleView::jsonSedAnim2, 6);
    schedule(&ph11_jungleView::jsonSedAnim3, 6);
    runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(3), soundFor(kBirdsSound, 2.19f), eng::DelayTime::create(2)})));

    setLockNode(backgrounds[1]);
    closeLevel();
    // Comes after the build calls because update uses the helicopter and both drop zones without a
    // check.
    scheduleUpdate();
    return true;
}

// Lays out four backgrounds side by side, then trees, clouds, birds, people and fires, all as
// children of jungleLayer. The left anchor makes tile i begin at 1024 * i, so the tiles start at
// 0, 1024, 2048 and 3072.
void ph11_jungleView::buildJungle() {
    for (int i = 0; i < 4; ++i) {
        backgrounds[i] = addSprite(jungleLayer, kBackgroundPicture, {1024.0f * i, 384});
        backgrounds[i]->setAnchorPoint({0, 0.5f});
        eng::ParticleSystem* sky = eng::ParticleSystem::create(kSkyFile);
        sky->setPosition(1024.0f * i, 600);
        jungleLayer->addChild(sky, 0);
    }
    for (int g = 0; g < kTreeGroups; ++g) {
        const float base = 1024.0f * (g % 4);
        for (int r = 0; r < 4; ++r) {
            // The first four groups use rows 0 to 3 and later groups rows 4 to 7, laid over the
            // same tiles. Group 5 with r = 2 stands on the tile at 1024 and takes row 6.
            const TreeRow& row = kTreeRows[(g < 4 ? 0 : 4) + r];
            eng::Sprite* tree = addSprite(jungleLayer, row.picture, {base + row.offsetX, row.y});
            tree->setAnchorPoint({0, 0.5f});
            tree->setScale(row.scale);
            // The second turn undoes the first, so the swaying tree does not drift from its
            // upright angle.
            tree->runAction(eng::RepeatForever::create(eng::Sequence::create(
                {eng::RotateBy::create(row.seconds, row.angle), eng::RotateBy::create(row.seconds, -row.angle)})));
        }
    }
    // The opening pan across the jungle. touchesEnded stops this layer's actions, so a release
    // during the pan would cut it short.
    jungleLayer->runAction(
        eng::Sequence::create({eng::DelayTime::create(0), eng::MoveTo::create(kPanSeconds, kJungleEnd)}));
    scheduleOnce(&ph11_jungleView::touch_on_off, 16);

    for (size_t j = 0; j < kClouds.size(); ++j) {
        const Cloud& c = kClouds[j];
        eng::Sprite* cloud = addSprite(jungleLayer, c.picture, c.start);
        cloud->setScale(j % 2 == 0 ? 0.7f : 0.9f);
        cloud->runAction(eng::Repeat::create(eng::Sequence::create({eng::MoveTo::create(c.firstSeconds, c.firstTo),
                                                                    eng::MoveTo::create(c.secondSeconds, c.secondTo)}),
                                             kForever));
    }
    for (const Bird& b : kBirds) {
        eng::Sprite* bird = addSprite(jungleLayer, "Bird01.png", b.start);
        bird->setScale(1, 1);
        // Start_Bird_Animation and its five siblings: the flapping.
        bird->runAction(eng::Repeat::create(framesOf(range("ph12_Bird0%d.png", 1, 9), b.frameSeconds), kForever));
        // The zero-length scales mirror the bird at each turn: it faces one way out to farX and
        // the other way back to its start.
        bird->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::ScaleTo::create(0, 1, 1), eng::MoveTo::create(kBirdLegSeconds, {b.farX, b.start.y}),
             eng::ScaleTo::create(0, -1, 1), eng::MoveTo::create(kBirdLegSeconds, b.start)})));
    }
    for (int i = 0; i < kPeople; ++i) {
        persons[i] = rescue::makePerson(i, rescue::View::Front);
        persons[i]->setPosition(kPersonFirstX + kPersonStep * i, kPersonY);
        persons[i]->setScale(kPersons[i].scale);
        persons[i]->setAnimation(1, kPersons[i].start, false);
        jungleLayer->addChild(persons[i], 0);
    }
    for (int f = 0; f < kFires; ++f) {
        fires[f] = eng::ParticleSystem::create(kFireFile);
        fires[f]->setPosition(kParked);
        fires[f]->setScale(0);
        jungleLayer->addChild(fires[f], 0);
        fires[f]->setPosition(kFireTable[f].at);
        fires[f]->setScale(kFireTable[f].scale);
    }
}

// Builds the helicopter with its rotors, tank, water and ladder as children, so they move, tilt
// and mirror with it. It waits 8 seconds and flies for 5, reaching its hover at 13, before the
// arrows at 14 and the buttons at 15.
void ph11_jungleView::buildHelicopter() {
    helicopter = addSprite(this, kHelicopterPicture, kHelicopterStart, 0);
    helicopter->setScale(1);
    helicopter->runAction(eng::Sequence::create({eng::DelayTime::create(8), eng::MoveTo::create(5, kHelicopterHover)}));
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(11), eng::Repeat::create(soundFor(kHelicopterSound, 6), kForever)}));

    door = addPart(helicopter, kDoor);
    door->setAnchorPoint({1, 0.5f});
    eng::Sprite* rotor = addPart(helicopter, kMainRotor);
    rotor->runAction(
        eng::Repeat::create(framesOf({"11_Fan_Animation_2.png", "11_Fan_Animation_1.png"}, 0.1f), kForever));
    eng::Sprite* tail = addPart(helicopter, kTailRotor);
    tail->runAction(eng::Repeat::create(eng::RotateBy::create(0.1, 360), kForever));
    addPart(helicopter, kLowerBack);
    tank = addPart(helicopter, kTank);
    tank->setVisible(false);
    splash = addPart(helicopter, kSplash);
    splash->setVisible(false);
    stream = addPart(helicopter, kStream);
    stream->setVisible(false);
    addPart(helicopter, kLowerFront);
    for (int k = 0; k < kSegments; ++k) {
        // Segment k hangs k steps below the first. All start hidden; ladderAnimationDown shows
        // them from the top.
        ladderSegments[k] = addSprite(helicopter, kSegmentPicture, kFirstSegmentAt - eng::Vec2{0, kSegmentStep * k}, 0);
        ladderSegments[k]->setVisible(false);
    }
    hintCircle = addPart(helicopter, kHintCircle);
    hintCircle->setScale(0);
    hintCircle->runAction(eng::Sequence::create(
        {eng::DelayTime::create(15),
         eng::Repeat::create(
             eng::Sequence::create({eng::ScaleTo::create(0.15, 0.5f), eng::ScaleTo::create(0.15, 0.6f)}), kForever)}));
}

// Builds the drop zones, the counter, the winch, the hint hand, the arrows and the steering
// buttons. The zones are never drawn: only their boxes matter, to inDropZone.
void ph11_jungleView::buildControls() {
    dropZoneLeft = addSprite(this, kDropZonePicture, kDropZoneLeftAt, 0);
    dropZoneLeft->setScale(kDropZoneScale.x, kDropZoneScale.y);
    dropZoneLeft->setVisible(false);
    dropZoneRight = addSprite(this, kDropZonePicture, kDropZoneRightAt, 0);
    // The helicopter starts facing left, so the right zone has no size until pressRight swaps the
    // two.
    dropZoneRight->setScale(0, 0);
    dropZoneRight->setVisible(false);
    counter.build(this);
    winch = addSprite(this, kWinchPicture, kWinchAway, 1);
    hintHand = addSprite(this, kHintHandPicture, kHintHandAt, 100);
    hintHand->setScale(0.5f);
    hintHand->setRotation(-45);
    hintHand->setVisible(false);
    hintHand->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::MoveBy::create(0.5, {0, 50}), eng::MoveBy::create(0.5, {0, -50})}), kForever));
    hintArrows[0] = addSprite(this, kArrowPicture, kLeftArrowAt, -100);
    hintArrows[0]->setScale(0);
    hintArrows[1] = addSprite(this, kArrowPicture, kRightArrowAt, -100);
    hintArrows[1]->setScale(0);
    hintArrows[1]->setRotation(-180);
    for (int a = 0; a < 2; ++a) {
        const float out = a == 0 ? -50.0f : 50.0f;
        // Each arrow slides outward while growing, then vanishes, jumps back and reappears. The
        // jump of the opposite distance cancels the slide, so the loop does not drift.
        hintArrows[a]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(14),
             eng::Repeat::create(
                 eng::Sequence::create(
                     {eng::Spawn::create({eng::MoveBy::create(0.5, {out, 0}), eng::ScaleTo::create(0.5, 1.3f, 1.1f)}),
                      eng::ScaleTo::create(0, 0), eng::MoveBy::create(0, {-out, 0}), eng::ScaleTo::create(0, 1, 1.1f)}),
                 kForever)}));
    }
    leftButton = addSprite(this, kLeftPicture, kLeftButtonStart, 100);
    rightButton = addSprite(this, kRightPicture, kRightButtonStart, 100);
    leftButton->runAction(eng::Sequence::create(
        {eng::DelayTime::create(15), eng::EaseBackInOut::create(eng::MoveTo::create(0.25, kLeftButtonAt))}));
    rightButton->runAction(eng::Sequence::create(
        {eng::DelayTime::create(15), eng::EaseBackInOut::create(eng::MoveTo::create(0.25, kRightButtonAt))}));
}

void ph11_jungleView::StatVocal(float) {
    eng::AudioEngine::shared().playEffect(kFirstVoice, false);
    runAction(eng::Sequence::create({eng::DelayTime::create(1.5), soundFor(kSecondVoice, 2)}));
    runAction(eng::Sequence::create({eng::DelayTime::create(14), soundFor(kRescueVoice, 2)}));
}

// A timed call can arrive after the end of the level. The guard keeps it from giving touch back
// once heliOutOfScreen has taken it away.
void ph11_jungleView::touch_on_off(float) {
    if (!levelEnded()) setTouchEnabled(true);
}

// The same guard matters here: the last pour schedules this and heliOutOfScreen for the same 4
// seconds.
void ph11_jungleView::setTouchOn(float) {
    if (!levelEnded()) setTouchEnabled(true);
}

// Plays one random animation on track 1 and queues the looping idle after it. Each person needs
// seven names in picks, because the index runs from 0 to 6.
void ph11_jungleView::idlePick(int person) {
    // The slot may hold the back view by now: names it lacks are logged no-ops.
    const Person& p = kPersons[person];
    eng::SkeletonNode* node = persons[person];
    const char* pick = p.picks[rescue::drawUnsigned() % 7];
    node->clearTracks();
    node->addAnimation(1, pick, false);
    node->addAnimation(1, p.idle, true);
}

void ph11_jungleView::jsonSedAnim(float) { idlePick(0); }
void ph11_jungleView::jsonSedAnim1(float) { idlePick(1); }
void ph11_jungleView::jsonSedAnim2(float) { idlePick(2); }
void ph11_jungleView::jsonSedAnim3(float) { idlePick(3); }

// --- every frame and steering ----------------------------------------------------------

void ph11_jungleView::update(float) {
    // touchesEnded stops all the helicopter's actions, the bob among them, and clears this flag,
    // so the next frame starts the bob afresh. Setting the flag first keeps later frames from
    // stacking more bobs.
    if (!bobStarted) {
        bobStarted = true;
        if (helicopter->getPositionY() <= kBobTop) {
            helicopter->runAction(eng::Repeat::create(
                eng::Sequence::create({eng::MoveBy::create(0.7, {0, 5}), eng::MoveBy::create(0.7, {0, -5})}),
                kForever));
        } else {
            helicopter->setPositionY(kBobRestart);
        }
    }
    const eng::Vec2 h = helicopter->getPosition();
    // The zones are not children of the helicopter, so they are moved after it every frame.
    dropZoneLeft->setPosition(h.x - kDropZoneSide, h.y - kDropZoneBelow);
    dropZoneRight->setPosition(h.x + kDropZoneSide, h.y - kDropZoneBelow);
}

// Steering is blocked from the tap that sends the ladder down until ladderAnimationUp has drawn it
// in.
bool ph11_jungleView::steeringFree() const { return WinchState != 1 && !ladderBusy; }

// Turns the helicopter to the right, starts the repeating move and moves the active drop zone to
// the right side. The hint circle and arrows go, since the player has found the controls.
void ph11_jungleView::pressRight() {
    eng::AudioEngine::shared().playEffect(kTapButton, false);
    rightButton->runAction(eng::ScaleTo::create(0.1, 0.8f));
    helicopter->setScale(-1, 1);
    bgRightMove();
    dropZoneLeft->setScale(0);
    dropZoneRight->setScale(kDropZoneScale.x, kDropZoneScale.y);
    hintCircle->setVisible(false);
    hintCircle->setOpacity(0);
    for (eng::Sprite* arrow : hintArrows) arrow->setVisible(false);
    // The flag lets the tilt start once per press and tells touchesEnded which way to swing back.
    if (!tiltRight) {
        tiltRight = true;
        helicopter->runAction(eng::Sequence::create({eng::RotateTo::create(0.5, 20), eng::RotateTo::create(1, 0)}));
    }
}

// The mirror image of pressRight; the unflipped picture is the one that faces left.
void ph11_jungleView::pressLeft() {
    eng::AudioEngine::shared().playEffect(kTapButton, false);
    leftButton->runAction(eng::ScaleTo::create(0.1, 0.8f));
    helicopter->setScale(1, 1);
    bgLeftMove();
    dropZoneLeft->setScale(kDropZoneScale.x, kDropZoneScale.y);
    dropZoneRight->setScale(0);
    hintCircle->setVisible(false);
    hintCircle->setOpacity(0);
    for (eng::Sprite* arrow : hintArrows) arrow->setVisible(false);
    if (!tiltLeft) {
        tiltLeft = true;
        helicopter->runAction(eng::Sequence::create({eng::RotateTo::create(0.5, -20), eng::RotateTo::create(1, 0)}));
    }
}

// One step to the right. The helicopter first flies to the middle of the screen, then the jungle
// scrolls under it. Once the jungle is past kRightJungleLimit, the helicopter moves again, until
// it passes kRightMargin.
void ph11_jungleView::bgRightMove() {
    const float L = jungleLayer->getPositionX();
    const float H = helicopter->getPositionX();
    if (L < kRightJungleLimit) {
        if (H <= kRightMargin) helicopter->runAction(eng::MoveBy::create(0, {kHelicopterStep, 0}));
    } else if (H <= kMiddle) {
        helicopter->runAction(eng::MoveBy::create(0, {kHelicopterStep, 0}));
    } else {
        jungleLayer->runAction(eng::MoveBy::create(0, {-kJungleStep, 0}));
    }
    // Calls the method again through a zero-length delay, so steps follow one another while the
    // button is held. The action runs on the button, and stopping the button's actions in
    // touchesEnded is what ends the loop.
    rightButton->runAction(
        eng::Sequence::create({eng::DelayTime::create(0), eng::CallFunc::create([this] { bgRightMove(); })}));
}

// One step to the left, with the order of bgRightMove mirrored: helicopter to the middle, then the
// jungle, then the helicopter again up to kLeftMargin.
void ph11_jungleView::bgLeftMove() {
    const float L = jungleLayer->getPositionX();
    const float H = helicopter->getPositionX();
    if (L > kLeftJungleLimit) {
        if (H >= kLeftMargin) helicopter->runAction(eng::MoveBy::create(0, {-kHelicopterStep, 0}));
    } else if (H >= kMiddle) {
        helicopter->runAction(eng::MoveBy::create(0, {-kHelicopterStep, 0}));
    } else {
        jungleLayer->runAction(eng::MoveBy::create(0, {kJungleStep, 0}));
    }
    leftButton->runAction(
        eng::Sequence::create({eng::DelayTime::create(0), eng::CallFunc::create([this] { bgLeftMove(); })}));
}

// Only the first touch of the set counts. The helicopter is tested even when a button was hit or
// steering is blocked.
void ph11_jungleView::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = convertToNodeSpace(touches[0]->location);
    if (rightButton->getBoundingBox().containsPoint(touchPoint) && steeringFree()) pressRight();
    if (leftButton->getBoundingBox().containsPoint(touchPoint) && steeringFree()) pressLeft();
    helicopterTap();
}

// Any release comes through here, not only one from a steering button. It stops all movement,
// levels the helicopter and lets the next frame restart the bob.
void ph11_jungleView::touchesEnded(const eng::TouchSet& touches) {
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches[0]->location);
    helicopter->stopAllActions();
    helicopter->setRotation(0);
    settingPanel()->showSettingPanal();
    if (tiltRight) {
        tiltRight = false;
        // The swing after stopping: 30 units further with a counter-tilt, then 30 back to level,
        // so the net shift is 0. It must start after stopAllActions, which would otherwise remove
        // it.
        helicopter->runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::RotateTo::create(0.5, -10), eng::MoveBy::create(0.5, {30, 0})}),
             eng::Spawn::create({eng::RotateTo::create(0.5, 0), eng::MoveBy::create(0.5, {-30, 0})})}));
    }
    if (tiltLeft) {
        tiltLeft = false;
        helicopter->runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::RotateTo::create(0.5, 10), eng::MoveBy::create(0.5, {-30, 0})}),
             eng::Spawn::create({eng::RotateTo::create(0.5, 0), eng::MoveBy::create(0.5, {30, 0})})}));
    }
    for (eng::Node* n : {static_cast<eng::Node*>(jungleLayer), static_cast<eng::Node*>(leftButton),
                         static_cast<eng::Node*>(rightButton), static_cast<eng::Node*>(dropZoneLeft),
                         static_cast<eng::Node*>(dropZoneRight)}) {
        // Ends the self-repeating bgRightMove or bgLeftMove along with any scroll of the jungle.
        n->stopAllActions();
    }
    leftButton->setScale(1);
    rightButton->setScale(1);
    bobStarted = false;
}

// --- fires, ladder and winch --------------------------------------------------------------

eng::Vec2 ph11_jungleView::inLevelLayer(eng::Vec2 junglePoint) const {
    // The jungle's own transform: the level layer's units whatever the banner
    // squeeze does to the screen.
    return jungleLayer->nodeToParentTransform().apply(junglePoint);
}

// The point must be in the level layer's units, because the zones are children of the level;
// inLevelLayer makes that conversion for fires and people.
bool ph11_jungleView::inDropZone(eng::Vec2 p) const {
    return dropZoneLeft->getBoundingBox().containsPoint(p) || dropZoneRight->getBoundingBox().containsPoint(p);
}

// Handles a tap on the helicopter. Every burning fire in a zone is dealt with, but the search for
// people stops at the first one waiting there, since the ladder carries one at a time.
void ph11_jungleView::helicopterTap() {
    if (!helicopter->getBoundingBox().containsPoint(touchPoint)) return;
    hintCircle->setOpacity(0);
    for (int f = 0; f < kFires; ++f) {
        const eng::Vec2 at = inLevelLayer(fires[f]->getPosition());
        if (!inDropZone(at) || fireState[f] != 0) continue;
        // Touch pauses for 3 seconds, as long as the fire takes to go.
        setTouchEnabled(false);
        scheduleOnce(&ph11_jungleView::touch_on_off, 3);
        eng::AudioEngine::shared().playEffect(kClick, false);
        // Set before waterTankAnimation runs, which reads it to choose the splash and to see
        // whether this was the last fire.
        fireState[f] = kFireTable[f].ground ? 2 : -1;
        // A particle system has no opacity: it burns on for 3 s, then vanishes.
        fires[f]->runAction(eng::Sequence::create({eng::FadeTo::create(3, 0), eng::ScaleTo::create(0, 0)}));
        scheduleOnce(&ph11_jungleView::correctAppreciationVocal, 3.2f);
        ph11particle->ResetParticle(false, at, 3);
        waterTankAnimation();
    }
    for (int i = 0; i < kPeople; ++i) {
        const eng::Vec2 at = inLevelLayer(persons[i]->getPosition());
        // Anyone already chosen is skipped. A person on the ladder is a child of the helicopter,
        // so the position converted above would mean nothing for them.
        if (!inDropZone(at) || rescueState[i] != 0) continue;
        hintHand->runAction(eng::Sequence::create({eng::DelayTime::create(3), eng::Show::create()}));
        winch->setPosition(kWinchAt);
        eng::AudioEngine::shared().playEffect(kClick, false);
        // The state and currentPerson are set before the ladder moves, because charMoveOnLdr reads
        // both 3 seconds later.
        rescueState[i] = 1;
        currentPerson = i;
        ladderAnimationDown();
        ladderBusy = true;
        break;
    }
}

// Plays the pour as overlapping timed parts. At 0.1 seconds a frame the tank takes 0.8 to open,
// just when the stream begins. The stream has 8 + 8 + 9 = 25 frames and ends at 3.3; the tank
// starts closing at 3.2 and is gone at 4.0, when touch returns.
void ph11_jungleView::waterTankAnimation() {
    runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::Repeat::create(soundFor(kPourSound, 3), 1)}));
    tank->runAction(
        eng::Sequence::create({eng::Show::create(), framesOf(range("11_Water_Tank_Animation_%d.png", 1, 8), 0.1f)}));
    // Finds the ground fire that the tap marked with 2, marks it as done and shows one splash. For
    // a fire marked -1 from the start no entry matches and only the tank and the stream play.
    for (int f : kGroundFires) {
        if (fireState[f] != 2) continue;
        fireState[f] = -1;
        std::vector<std::string> frames = range("Water_Animation (%d).png", 11, 20);
        append(frames, range("Water_Animation (%d).png", 17, 20));
        splash->runAction(eng::Sequence::create(
            {eng::DelayTime::create(1.6), eng::Show::create(), framesOf(frames, 0.1f), eng::Hide::create()}));
        break;
    }
    std::vector<std::string> flow = range("11_Water_Flow_Animation_%d.png", 1, 8);
    for (int r = 0; r < 4; ++r) append(flow, range("11_Water_Flow_Animation_%d.png", 9, 10));
    append(flow, range("11_Water_Flow_Animation_%d.png", 9, 1));
    stream->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.8), eng::Show::create(), framesOf(flow, 0.1f), eng::Hide::create()}));
    tank->runAction(
        eng::Sequence::create({eng::DelayTime::create(3.2),
                               framesOf(range("11_Water_Tank_Animation_%d.png", 8, 1), 0.1f), eng::Hide::create()}));
    // The fire of this tap is already marked, so the last one is noticed here. The call at 4
    // seconds waits for the pour, and heliOutOfScreen still checks that everyone is up.
    if (allFiresOut()) {
        runAction(
            eng::Sequence::create({eng::DelayTime::create(1), eng::Repeat::create(soundFor(kNoMoreFire, 1.43f), 1)}));
        scheduleOnce(&ph11_jungleView::heliOutOfScreen, 4);
    }
    scheduleOnce(&ph11_jungleView::setTouchOn, 4);
}

// Shows one segment per call and calls itself again after 0.1 seconds until kSegmentsShown are
// out. The first call, with none shown, also opens the door, turns the winch and schedules the
// person's climb.
void ph11_jungleView::ladderAnimationDown() {
    if (segmentsShown == 0) {
        hintCircle->stopAllActions();
        hintCircle->setScale(0);
        WinchState = 0;
        eng::AudioEngine::shared().playEffect(kDoorOpenSound, false);
        door->runAction(eng::MoveTo::create(0.1, kDoorOpen));
        scheduleOnce(&ph11_jungleView::charMoveOnLdr, 3);
        winch->runAction(eng::Repeat::create(eng::RotateBy::create(1, 360), 2));
        runAction(eng::Sequence::create({eng::DelayTime::create(0), soundFor(kStairDown, 2)}));
    }
    if (segmentsShown == kSegmentsShown) return;
    ladderSegments[segmentsShown]->setVisible(true);
    ++segmentsShown;
    // The index has already been raised, so the delay runs on the next, still hidden segment. On
    // the last step that is ladderSegments[kSegmentsShown], so kSegments must be greater than
    // kSegmentsShown.
    ladderSegments[segmentsShown]->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.1), eng::CallFunc::create([this] { ladderAnimationDown(); })}));
}

// Replaces the chosen person's front view with a back view that hangs from the helicopter. It does
// nothing unless a person is chosen and still in state 1.
void ph11_jungleView::charMoveOnLdr(float) {
    const int p = currentPerson;
    if (p < 0 || rescueState[p] != 1) return;
    const Person& person = kPersons[p];
    rescueState[p] = 2;
    persons[p]->removeFromParent();
    // The slot must get the new node straight away, as idlePick and the winch code reach the
    // person through it.
    persons[p] = rescue::makePerson(p, rescue::View::Back);
    persons[p]->setScale(person.backScale);
    persons[p]->setPosition(kOnLadderAt);
    helicopter->addChild(persons[p], kOnLadderZ);
    persons[p]->clearTracks();
    persons[p]->setAnimation(1, person.climb, false);
    persons[p]->addAnimation(1, person.hang, false);
    persons[p]->runAction(eng::Sequence::create({eng::DelayTime::create(0.3), eng::MoveBy::create(0.2, {0, 15})}));
    // From here the winch answers to a drag and steering stays blocked.
    WinchState = 1;
}

void ph11_jungleView::touchesMoved(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = convertToNodeSpace(touches[0]->location);
    if (!winch->getBoundingBox().containsPoint(touchPoint) || WinchState != 1) return;
    hintHand->setVisible(false);
    setTouchEnabled(false);
    scheduleOnce(&ph11_jungleView::setTouchOn, 1.3f);
    winch->runAction(
        eng::Sequence::create({eng::DelayTime::create(0), eng::Repeat::create(eng::RotateBy::create(1, -360), 4)}));
    if (currentPerson == -1) return;
    runAction(eng::Sequence::create({eng::DelayTime::create(0), soundFor(kStairUp, 2.48f), soundFor(kStairUp, 1)}));
    // WinchState stays 1 through the lift and touch returns after 1.3 seconds, so another drag can
    // get this far. The flag keeps it from starting a second lift.
    if (liftStarted != 0) return;
    liftStarted = 1;
    const float top = kPersons[currentPerson].liftScale;
    persons[currentPerson]->runAction(
        eng::Sequence::create({eng::DelayTime::create(0),
                               eng::Spawn::create({eng::ScaleTo::create(3.5, top), eng::MoveBy::create(3.5, {0, 335})}),
                               eng::DelayTime::create(0), eng::ScaleTo::create(0, 0)}));
    // Run on a segment and not on the helicopter, whose actions touchesEnded stops; a release
    // therefore does not halt the ladder.
    ladderSegments[segmentsShown]->runAction(
        eng::Sequence::create({eng::DelayTime::create(0), eng::CallFunc::create([this] { ladderAnimationUp(); })}));
}

// Hides the lowest visible segment and calls itself every 0.2 seconds. With 3 shown it hides
// segments 2, 1 and 0, and the fourth call finds none left and closes the rescue.
void ph11_jungleView::ladderAnimationUp() {
    if (segmentsShown > 0) {
        --segmentsShown;
        ladderSegments[segmentsShown]->setVisible(false);
        ladderSegments[segmentsShown]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.2), eng::CallFunc::create([this] { ladderAnimationUp(); })}));
        return;
    }
    ladderBusy = false;
    winch->setPosition(kWinchAway);
    correctAppreciationVocal(0);
    ph11particle->ResetParticle(false, helicopter->getPosition(), 0);
    door->runAction(eng::MoveTo::create(0.1, kDoor.at));
    eng::AudioEngine::shared().playEffect(kDoorCloseSound, false);
    // Puts the winch state back to where init left it, so the next tap can start a new rescue.
    segmentsShown = 0;
    liftStarted = 0;
    WinchState = -1;
    if (currentPerson >= 0) {
        counter.slots[currentPerson]->runAction(
            eng::Sequence::create({eng::DelayTime::create(1), eng::ScaleTo::create(0, 0)}));
    }
    // The person reached state 2 on boarding the ladder, so the one just lifted already counts.
    if (allPeopleUp()) {
        runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::Repeat::create(soundFor(kAllSaved, 2), 1)}));
        counter.panel->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::ScaleTo::create(0, 0)}));
        winch->runAction(eng::Sequence::create(
            {eng::DelayTime::create(1), eng::MoveBy::create(0.1, {5000, 0}), eng::ScaleTo::create(0, 0)}));
        scheduleOnce(&ph11_jungleView::heliOutOfScreen, 1);
    }
    // Cleared last, because the counter slot above is found through it.
    currentPerson = -1;
}

// Only -1 counts as out, so a ground fire still at 2 would hold up the end.
bool ph11_jungleView::allFiresOut() const {
    for (int s : fireState) {
        if (s != -1) return false;
    }
    return true;
}

bool ph11_jungleView::allPeopleUp() const {
    for (int s : rescueState) {
        if (s != 2) return false;
    }
    return true;
}

// Ends the level, but only when all fires are out and everyone is up. Whichever task finishes last
// makes the request that passes.
void ph11_jungleView::heliOutOfScreen(float) {
    // Both the last pour and the last lift may ask; the level ends once.
    if (!allFiresOut() || !allPeopleUp() || levelEnded()) return;
    // No touch after the end: a release would stop the fly-off in mid-air and
    // the winch could still lift.
    setTouchEnabled(false);
    // Stops the actions run on the level itself, including the repeating bird and helicopter
    // sounds. It comes before the end sequence is started.
    stopAllActions();
    helicopter->setScale(-1, 1);
    // The end scale keeps the negative sign of the line above, so the helicopter shrinks into the
    // distance without flipping over.
    helicopter->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0),
         eng::Spawn::create({eng::MoveTo::create(2, kFlyOffTo), eng::ScaleTo::create(2, -0.1f, 0.1f)})}));
    helicopter->runAction(eng::Sequence::create({eng::DelayTime::create(3), eng::Hide::create()}));
    startLevelEndSequence();  // the celebration after 1 s, the medal, the panel
    for (eng::Sprite* button : {rightButton, leftButton}) {
        button->runAction(eng::Sequence::create(
            {eng::MoveBy::create(1, {0, -500}), eng::Place::create({10000, 10000}), eng::ScaleTo::create(0, 0)}));
    }
}

// The float parameter lets scheduleOnce call it, as helicopterTap does; ladderAnimationUp calls it
// directly with 0.
void ph11_jungleView::correctAppreciationVocal(float) {
    LevelScene::correctAppreciationVocal();
    praiseId = praise_sound;
}
