/*
 * Builds the rescue scene, plays a timed opening, and then drives the ladder drag, the swipe and
 * the climb from touch events. Control passes through TreeRescueStage: the touch handlers move it
 * from 1 (ladder waiting) to 2 (dragged), 3 (placed), 4 (swipe begun) and 5 (climbing), and hand
 * stages they do not handle to the level's hooks. The camera is faked by moving and scaling
 * tree_layer, so nodes added to the scene itself hold their place on screen. init has to build the
 * nodes before startOpening, which queues actions on them. After the climb, touch_On_Off gives
 * control to the level through stageHook.
 */
#include "game/levels/rescue/tree_rescue_scene.h"

#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/app/character_globals.h"
#include "game/kit/create_sprite.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/road/ph6_rock_on_road.h"
#include "game/levels/station/ph4_paint_view.h"

using namespace eng;
using namespace tree_rescue;

namespace {

// Both ends are included: for 3 to 5, a draw of 7 gives 3 + 7 % 3 = 4. hi must not be below lo; at
// lo - 1 the modulus would be zero.
int drawInt(int lo, int hi) { return lo + Random::shared().rand() % (hi - lo + 1); }
// Scales unit() linearly onto the range: 0 gives lo and 0.5 gives the midpoint.
float drawUniform(float lo, float hi) { return lo + (hi - lo) * Random::shared().unit(); }
// A coin flip: heads (true) on an even draw.
bool heads() { return Random::shared().rand() % 2 == 0; }

// The pattern must take exactly one int. snprintf cuts a longer result to 127 characters plus the
// terminator.
std::string formatted(const char* pattern, int n) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

// Both ends are included and the count can run either way: 9 to 1 gives nine names in falling
// order, and equal ends give one. The end test comes after the push, so the last frame is not
// lost.
std::vector<std::string> numberedFrames(const char* pattern, int from, int to) {
    std::vector<std::string> files;
    const int step = from <= to ? 1 : -1;
    for (int i = from;; i += step) {
        files.push_back(formatted(pattern, i));
        if (i == to) break;
    }
    return files;
}

// Footsteps or other voices, one after the other.
FiniteTimeAction* sounds(const char* file, float seconds, unsigned times) {
    return Repeat::create(GxSoundAction::create(file, seconds), times);
}

}  // namespace

// --- building ----------------------------------------------------------------------

bool TreeRescueScene::init() {
    // Has to happen before the characters are built, because firemanFile puts which_fireman into
    // their file names.
    if (variant_.firemanOne) which_fireman = 1;

    LevelFrame frame;
    frame.levelTag = variant_.levelTag;
    frame.purge = TexturePurge::Unused;
    frame.touchAtStart = true;
    frame.settingPanelZ = kSettingPanelZ;
    frame.particleLayerZ = kOverlayZ;
    frame.settingsInRow = false;
    frame.fullScreenAd = true;
    frame.nextTarget = &Ph6_RockOnRoad::scene;
    frame.previousTarget = &ph4_paint_view::scene;
    frame.nextPosition = kNextPlace;
    frame.previousPosition = kPreviousPlace;
    frame.navigationZ = kNavigationZ;
    frame.awardDelay = variant_.awardDelay;
    frame.removeDelay = variant_.removeDelay;
    frame.panelDelay = variant_.panelDelay;
    frame.medalOverlayZ = 0;
    // On failure init stops here, before this class has created its own nodes.
    if (!openLevel(frame)) return false;

    main_hint = HintAnimation::create();
    addChild(main_hint, kOverlayZ);
    addOverlays();

    tree_layer = Layer::create();
    tree_layer->setPosition(kTreeLayerStart);
    addChild(tree_layer, kTreeLayerZ);
    buildTreeLayer();
    // background is null until buildTreeLayer has run, so this cannot move up.
    setLockNode(background);

    // The interval is drawn once, so blinks repeat at that same spacing; the variation between
    // blinks comes from the coin flip in eye_blink.
    schedule(&TreeRescueScene::eye_blink, drawUniform(kBlinkMin, kBlinkMax));
    startOpening();
    closeLevel();
    return true;
}

void TreeRescueScene::buildTreeLayer() {
    // Many of these siblings share z 0, so the order of the calls in this method is what layers
    // them.
    background = createSprite(tree_layer, kBackground, kBackgroundPlace.x, kBackgroundPlace.y, 0);
    sky_particles = ParticleSystem::create(kSkyParticles);
    sky_particles->setPosition(kSkyParticlePlace);
    tree_layer->addChild(sky_particles, 0);
    buildClouds();
    buildBirds();
    house = createSprite(tree_layer, kHouse, kHousePlace.x, kHousePlace.y, 0);
    thadiyu = createSprite(tree_layer, kThadiyu, kThadiyuPlace.x, kThadiyuPlace.y, 0);
    tree = createSprite(tree_layer, kTree, kTreePlace.x, kTreePlace.y, 0);
    buildLeaves();
    // Both branches build the same three groups in a different order. addTreeObjects may use the
    // ladder and truck only in this first branch; in the other they are still null. The characters
    // do not exist yet in either case.
    if (treeObjectsAfterTruck()) {
        buildLadderAndTruck();
        addTreeObjects();
        buildCharacters();
    } else {
        addTreeObjects();
        buildCharacters();
        buildLadderAndTruck();
    }
}

void TreeRescueScene::buildClouds() {
    for (const CloudRow& row : kClouds) {
        Sprite* cloud = createSprite(tree_layer, kCloud, row.builtAt.x, row.builtAt.y, 0);
        cloud->setScale(row.scaleX, row.scaleY);
        // The first leg starts from builtAt and later laps start from b, yet both take secondsA,
        // so the first one may run at a different speed.
        cloud->runAction(RepeatForever::create(
            Sequence::create({MoveTo::create(row.secondsA, row.a), MoveTo::create(row.secondsB, row.b)})));
        clouds.push_back(cloud);
    }
}

void TreeRescueScene::buildBirds() {
    for (size_t k = 0; k < kBirds.size(); ++k) {
        Sprite* bird = createSprite(tree_layer, kBirdFirstFrame, kBirds[k].x, kBirds[k].y, 0);
        bird->setScale(kBirdScale);
        bird->runAction(RepeatForever::create(Animate::create(
            Animation::createWithFiles(numberedFrames(kBirdFrame, 1, kBirdFrames), kBirdFrameSeconds))));
        // The first flight lasts one kBirdFirstStep longer for each bird in the row: bird 2
        // reaches the goal two steps after bird 0. Later laps take the same time for all birds, so
        // that spacing is kept.
        const float first = kBirdFirstBase + kBirdFirstStep * static_cast<float>(k) + kBirdFirstExtra;
        // Heights are drawn once per bird, one for the first flight and one for the laps, so a
        // bird repeats the same hop height on each lap.
        const int firstHeight = drawInt(kBirdHopMin, kBirdHopMax);
        const int loopHeight = drawInt(kBirdHopMin, kBirdHopMax);
        // A lap jumps back to the restart point and flies to the goal. The JumpBy has no net
        // travel; it lays hops over the straight MoveTo and does not shift the end point.
        FiniteTimeAction* loop = Sequence::create({
            Place::create(kBirdRestart),
            Spawn::create({MoveTo::create(kBirdLoopSeconds, kBirdGoal),
                           JumpBy::create(kBirdLoopSeconds, {0, 0}, loopHeight, kBirdHops)}),
        });
        bird->runAction(Sequence::create({
            Spawn::create({MoveTo::create(first, kBirdGoal), JumpBy::create(first, {0, 0}, firstHeight, kBirdHops)}),
            Repeat::create(loop, kEndless),
        }));
        birds.push_back(bird);
    }
}

void TreeRescueScene::buildLeaves() {
    for (const LeafGroup& group : kLeafGroups) {
        for (const LeafRow& row : *group.leaves) {
            Sprite* leaf = createSprite(tree_layer, group.picture, row.place.x, row.place.y, group.z);
            leaf->setRotation(row.rotation);
            const LeafSway& s = group.sway;
            // The leaf turns by a and then by -a, so a cycle adds up to zero and the leaf does not
            // drift from its placed rotation. With a = 6 it goes 6 degrees out and 6 back.
            const float a = static_cast<float>(drawInt(s.amplitudeMin, s.amplitudeMax));
            const float wait = drawUniform(s.waitMin, s.waitMax);
            const float there = drawUniform(s.turnMin, s.turnMax);
            const float back = drawUniform(s.turnMin, s.turnMax);
            // Here the wait is part of the loop, giving a pause before each sway. In the other
            // branch it comes once, as a start offset that puts the leaves out of step.
            if (s.waitEveryTime) {
                leaf->runAction(RepeatForever::create(Sequence::create(
                    {DelayTime::create(wait), RotateBy::create(there, a), RotateBy::create(back, -a)})));
            } else {
                leaf->runAction(Sequence::create({
                    DelayTime::create(wait),
                    Repeat::create(Sequence::create({RotateBy::create(there, a), RotateBy::create(back, -a)}),
                                   kEndless),
                }));
            }
            leaves.push_back(leaf);
        }
    }
}

void TreeRescueScene::buildLadderAndTruck() {
    ladder = createSprite(tree_layer, kLadder, kLadderStart.x, kLadderStart.y, kLadderZ);
    // Uses the ladder's own picture and stays hidden until startClimb shows it and slides it up.
    ladder_extension = createSprite(tree_layer, kLadder, kExtensionStart.x, kExtensionStart.y, kLadderZ);
    ladder_extension->setVisible(false);
    // A hit area rather than a picture: it is hidden, but touchesMoved tests its box against the
    // ladder's. It belongs to the scene and the ladder to tree_layer, so the two boxes share
    // coordinates only while tree_layer is at the origin with scale 1, which is where the opening
    // leaves it.
    drop_target = createSprite(this, kDropTarget, kDropTargetPlace.x, kDropTargetPlace.y, kDropTargetZ);
    drop_target->setVisible(false);

    truck_layer = Layer::create();
    truck_layer->setPosition(kTruckLayerPlace);
    truck_layer->setScale(kTruckLayerScale);
    tree_layer->addChild(truck_layer, 0);
    // The order of kTruckParts matters, since kBodyIndex and kFrontWheelIndex pick entries out of
    // truck_parts by position.
    for (const PartRow& part : kTruckParts) {
        truck_parts.push_back(createSprite(truck_layer, part.picture, part.place.x, part.place.y, 0));
    }
    // The face parts are children of the body, so they follow it when the opening shakes it.
    Sprite* body = truck_parts[kBodyIndex];
    for (const PartRow& part : kBodyParts) {
        body_parts.push_back(createSprite(body, part.picture, part.place.x, part.place.y, 0));
    }
}

std::string TreeRescueScene::firemanFile(const char* pattern) const { return formatted(pattern, which_fireman); }

SkeletonNode* TreeRescueScene::makeCharacter(const std::string& name, const std::string& loop, float scale, bool shadow,
                                             int z) {
    // The returned node has no parent or position yet; the caller sets both. Track 1 is also the
    // track playAnimation uses.
    SkeletonNode* node = SkeletonNode::create(name + ".json", name + ".atlas", 1);
    node->setAnimation(1, loop, true);
    node->setScale(scale);
    if (shadow) {
        // z serves only to place the shadow one below it, for example -1 for z 0. The node's own z
        // comes from the caller's addChild.
        Sprite* under = createSprite(node, kShadow, 0, kShadowOffsetY, z - 1);
        under->setScale(kShadowScale);
        under->setOpacity(kShadowOpacity);
    }
    return node;
}

void TreeRescueScene::buildCharacters() {
    // Both child views stand on the same spot. The side view is shown first and the opening later
    // swaps it for this one.
    child_front = makeCharacter(kChildFront, "Sad_Idle", kChildFrontScale, true, 0);
    child_front->setPosition(kChildPlace);
    child_front->setVisible(false);
    tree_layer->addChild(child_front, 0);

    child_side = makeCharacter(kChildSide, variant_.childSideLoop, 1, true, 0);
    child_side->setPosition(kChildPlace);
    tree_layer->addChild(child_side, 0);

    walking_side = makeCharacter(firemanFile(kFiremanSide), "Walk_step_2", kFiremanScale, true, 0);
    walking_side->setPosition(kWalkingStart);
    // Added to the scene, not to tree_layer, so camera moves do not carry it along.
    addChild(walking_side, 0);

    // The hook can rely on the child views and walking_side, but top_side and back_view are still
    // null here.
    addOwnCharacters();

    top_side = makeCharacter(firemanFile(kFiremanSide), "idle_eb", 1, true, kTopSideZ);
    // The negative x scale mirrors the figure and replaces the scale of 1 passed above.
    top_side->setScale(-kFiremanScale, kFiremanScale);
    top_side->setPosition(variant_.topSidePlace);
    top_side->setVisible(false);
    tree_layer->addChild(top_side, kTopSideZ);

    back_view = makeCharacter(firemanFile(kFiremanBack), "walk", kFiremanScale, true, 0);
    back_view->setPosition(kBackViewStart);
    back_view->setVisible(false);
    tree_layer->addChild(back_view, 0);
}

// --- the opening ----------------------------------------------------------------------

void TreeRescueScene::startOpening() {
    tree_layer->setScale(1);
    // Sequence delays are relative while the constants are times from the start, hence the
    // subtractions. The voice starts as the zoom ends, so kVoiceAt has to equal kZoomInAt +
    // kZoomSeconds for the zoom out to begin at kZoomOutAt.
    tree_layer->runAction(Sequence::create({
        DelayTime::create(kZoomInAt),
        Spawn::create({ScaleTo::create(kZoomSeconds, kZoomScale), MoveBy::create(kZoomSeconds, kZoomShift)}),
        CallFunc::create([this] { startUpVocal(); }),
        DelayTime::create(kZoomOutAt - kVoiceAt),
        Spawn::create({ScaleTo::create(kZoomSeconds, 1), MoveBy::create(kZoomSeconds, kZoomBack)}),
        DelayTime::create(kPanDownAt - kZoomOutAt - kZoomSeconds),
        EaseExponentialOut::create(MoveTo::create(kPanDownSeconds, {0, 0})),
    }));

    std::vector<FiniteTimeAction*> sad;
    float at = 0;
    // Turns start times into gaps: jumps at 2, 5 and 9 seconds would give delays of 2, 3 and 4.
    // The times must be in rising order, or a delay turns negative.
    for (float jump : kSadJumps) {
        sad.push_back(DelayTime::create(jump - at));
        sad.push_back(CallFunc::create([this] { char_Fix_side_face_jump_sad(); }));
        at = jump;
    }
    sad.push_back(DelayTime::create(kChildSideHiddenAt - at));
    sad.push_back(Hide::create());
    child_side->runAction(Sequence::create(sad));

    truck_layer->runAction(Sequence::create({
        DelayTime::create(kTruckAt),
        Spawn::create({EaseExponentialOut::create(MoveTo::create(kTruckSeconds, kTruckStop)),
                       GxSoundAction::create(kTruckSound, kTruckSoundSeconds)}),
    }));
    // The frames run from 9 down to 1, and the delay matches the truck's so that wheel and truck
    // start together.
    truck_parts[kFrontWheelIndex]->runAction(Sequence::create({
        DelayTime::create(kTruckAt),
        Animate::create(
            Animation::createWithFiles(numberedFrames(kWheelFrame, 9, 1), kWheelFrameSeconds, kWheelPasses)),
    }));
    std::vector<FiniteTimeAction*> shake{DelayTime::create(kBodyShakeAt)};
    // These are relative moves, so the body comes back to its place only if the offsets in
    // kBodyShake add up to zero.
    for (Vec2 by : kBodyShake) shake.push_back(MoveBy::create(kBodyShakeStep, by));
    truck_parts[kBodyIndex]->runAction(Sequence::create(shake));

    // After the walk the figure is hidden and moved to where the back view stands. startClimb then
    // shows it again and walks it to the ladder from that spot.
    walking_side->runAction(Sequence::create({
        DelayTime::create(kWalkAt),
        Show::create(),
        MoveTo::create(kWalkSeconds, kWalkTo),
        Hide::create(),
        GxZorderChange::create(kWalkerZAfterOpening),
        MoveTo::create(kWalkerParkSeconds, kBackViewStand),
    }));
    runAction(Sequence::create({DelayTime::create(kWalkAt), sounds(kRoadSteps, kStepSeconds, kRoadStepsAtOpening)}));
    back_view->runAction(Sequence::create({
        DelayTime::create(kBackViewAt),
        Show::create(),
        MoveTo::create(kBackViewWalkSeconds, kBackViewStand),
        CallFunc::create([this] { char_back_idel(); }),
    }));
    child_front->runAction(Sequence::create({
        DelayTime::create(kChildFrontAt),
        Show::create(),
        DelayTime::create(kCallAt - kChildFrontAt),
        CallFunc::create([this] { char_Fix_talking(); }),
        GxSoundAction::create(variant_.callForHelp, kCallSeconds),
        CallFunc::create([this] { char_Fix_sad_idel(); }),
    }));
    // The pulse goes on until a press in stage 1 stops the ladder's actions.
    ladder->runAction(Sequence::create({
        DelayTime::create(kLadderInAt),
        MoveTo::create(kLadderInSeconds, kLadderHome),
        Repeat::create(pulse(), kEndless),
    }));
    main_hint->BlinkHint(kLadderHint, kLadderHintAt);
    main_hint->hand_sprite->setRotation(kHandDown);
}

// Returns a single shrink and grow; callers wrap it in Repeat to keep it going.
ActionInterval* TreeRescueScene::pulse(float low, float high) {
    return Sequence::create({ScaleTo::create(kPulseSeconds, low), ScaleTo::create(kPulseSeconds, high)});
}

void TreeRescueScene::startUpVocal() { opening_voice = AudioEngine::shared().playEffect(variant_.openingVoice, false); }

void TreeRescueScene::schedule_meth(float) { AudioEngine::shared().stopEffect(opening_voice); }

// The callback repeats instead of running once, so a voice that startUpVocal begins after
// navigation was accepted is stopped too.
void TreeRescueScene::navigationAccepted() { schedule(&TreeRescueScene::schedule_meth); }

void TreeRescueScene::eye_blink(float) {
    Sprite* eye = body_parts[kEyeIndex];
    // The open frame comes last, so the eye ends open after either one quick blink or two slow
    // ones.
    const std::vector<std::string> frames{kEyeShut, kEyeOpen};
    if (heads()) {
        eye->runAction(Animate::create(Animation::createWithFiles(frames, kBlinkFastFrame, 1)));
    } else {
        eye->runAction(Animate::create(Animation::createWithFiles(frames, kBlinkSlowFrame, 2)));
    }
}

// --- characters ---------------------------------------------------------------------------

void TreeRescueScene::playAnimation(SkeletonNode* node, const std::string& name, bool loop) {
    // addAnimation queues behind what the track is playing, so clearing first lets the new
    // animation start at once. With an empty name the tracks are cleared and nothing follows.
    node->clearTracks();
    if (!name.empty()) node->addAnimation(1, name, loop, 0);
}

void TreeRescueScene::char_Fix_talking() { playAnimation(child_front, "Talk", true); }
void TreeRescueScene::char_Fix_sad_idel() { playAnimation(child_front, "Sad_Idle", true); }
void TreeRescueScene::char_Fix_side_face_idel(float) { playAnimation(child_side, "sad_EB", true); }

void TreeRescueScene::char_Fix_side_face_jump_happy() {
    playAnimation(child_side, "idle", false);
    // The jump plays once, so the loop has to be started separately a second later.
    scheduleOnce(&TreeRescueScene::char_Fix_side_face_idel, 1);
}

void TreeRescueScene::char_Fix_side_face_jump_sad() {
    // Both outcomes play once; "sad_EB" is also the loop that follows.
    playAnimation(child_side, heads() ? "sad" : "sad_EB", false);
    scheduleOnce(&TreeRescueScene::char_Fix_side_face_idel, 1);
}

void TreeRescueScene::char_back_jump() { playAnimation(back_view, "jump", false); }
void TreeRescueScene::char_back_idel() { playAnimation(back_view, "idle", true); }

void TreeRescueScene::char_back_Climb_up() {
    // The skeletons name their climb differently for 1 and 2 than for 3 and 4. Another number
    // leaves the name empty, and playAnimation then only clears the tracks.
    const char* name = "";
    if (which_fireman == 1 || which_fireman == 2) name = "climb_up_step_2";
    if (which_fireman == 3 || which_fireman == 4) name = "step_2(up-down)";
    playAnimation(back_view, name, true);
}

void TreeRescueScene::char_back_Climb_down() {
    const char* name = "";
    if (which_fireman == 1 || which_fireman == 2) name = variant_.climbDownLow;
    if (which_fireman == 3 || which_fireman == 4) name = variant_.climbDownHigh;
    playAnimation(back_view, name, true);
}

// --- touches -------------------------------------------------------------------------------

Vec2 TreeRescueScene::touchInTree() const { return tree_layer->convertToNodeSpace(convertToWorldSpace(touch_point)); }

// The reverse of touchInTree. Going through world space keeps the result right while tree_layer is
// moved or scaled.
Vec2 TreeRescueScene::treeToLevel(Vec2 p) const { return convertToNodeSpace(tree_layer->convertToWorldSpace(p)); }

void TreeRescueScene::hidePanelAndButtons() {
    setting_panel->hideSettingPanal();
    hide_button();
}

void TreeRescueScene::showPanelAndButtons() {
    setting_panel->showSettingPanal();
    show_button();
}

void TreeRescueScene::touchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    // Only the first touch of the set counts. Its start is kept in began_point, from which the
    // swipe in stage 4 is measured.
    touch_point = convertToNodeSpace(touches[0]->location);
    began_point = touch_point;
    switch (TreeRescueStage) {
        case 1:
            if (!ladder->getBoundingBox().containsPoint(touch_point)) return;
            AudioEngine::shared().playEffect(kTapSound);
            // Ends the endless pulse, and also a slide in or a return home still under way, which
            // would otherwise pull against the finger.
            ladder->stopAllActions();
            ladder->setZOrder(kLadderHeldZ);
            TreeRescueStage = 2;
            main_hint->HideHint();
            main_hint->RoundHint(kDropTargetPlace, kRingDelay);
            return;
        case 3:
            // The swipe needs a fresh press on the ladder: the finger that dragged it into place
            // cannot go straight on into the climb.
            if (ladder->getBoundingBox().containsPoint(touch_point)) TreeRescueStage = 4;
            return;
        default:
            levelTouchBegan(TreeRescueStage);
    }
}

void TreeRescueScene::touchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    switch (TreeRescueStage) {
        case 2:
            hidePanelAndButtons();
            ladder->setPosition(touch_point);
            // An overlap is enough, without letting go. placeLadder sets stage 3, so further moves
            // of the same finger go to levelTouchMoved.
            if (ladder->getBoundingBox().intersectsRect(drop_target->getBoundingBox())) placeLadder();
            return;
        case 4:
            // The finger must still be on the ladder and more than kSwipeRise above its start.
            // Sideways or downward moves leave the stage at 4.
            if (ladder->getBoundingBox().containsPoint(touch_point) && began_point.y < touch_point.y - kSwipeRise) {
                startClimb();
            }
            return;
        default:
            levelTouchMoved(TreeRescueStage);
    }
}

void TreeRescueScene::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    // Runs in whatever stage the touch ends, which undoes the hiding done during a drag.
    showPanelAndButtons();
    switch (TreeRescueStage) {
        case 2:
            // Released away from the target: the ladder returns home and pulses again. Stage 1 is
            // set at once, so it can be caught on its way back.
            ladder->runAction(
                Sequence::create({MoveTo::create(kLadderBackSeconds, kLadderHome), Repeat::create(pulse(), kEndless)}));
            ladder->setZOrder(kLadderPlacedZ);
            TreeRescueStage = 1;
            main_hint->HideRoundHint();
            main_hint->BlinkHint(kLadderHint);
            main_hint->hand_sprite->setRotation(kHandDown);
            return;
        case 4:
            // The swipe was too short, so the next press on the ladder starts a new one.
            TreeRescueStage = 3;
            return;
        default:
            levelTouchEnded(TreeRescueStage);
    }
}

// --- ladder and climb ------------------------------------------------------------------------

void TreeRescueScene::placeLadder() {
    // touchesMoved hid the panel and buttons just before this call.
    showPanelAndButtons();
    ladder->setPosition(kLadderPlaced);
    main_hint->HideRoundHint();
    TreeRescueStage = 3;
    ladder->setZOrder(kLadderPlacedZ);
    partical_layer->ResetParticle(false, kLadderBurst, kLadderBurstDelay);
    main_hint->OneWayHintAnimation(kSwipeHintDelay, kSwipeHintFrom.x, kSwipeHintFrom.y, kSwipeHintTo.x, kSwipeHintTo.y,
                                   -1, kSwipeHintSeconds);

    // From here on the back view stays where it is on screen while the tree layer moves.
    back_view->removeFromParent();
    // The member must point to the new node, because the char_back_ methods and startClimb act
    // through it. The new one has no shadow, and a pointer saved earlier refers to the removed
    // node.
    back_view = makeCharacter(firemanFile(kFiremanBack), "idle", kFiremanScale, false, 0);
    back_view->setPosition(kBackViewStand);
    addChild(back_view, 0);
}

void TreeRescueScene::startClimb() {
    // Touch stays off for the whole climb, until touch_On_Off runs at kClimbHookAt.
    setTouchEnabled(false);
    main_hint->HideHint();
    AudioEngine::shared().playEffect(kLadderSound);
    TreeRescueStage = 5;

    ladder_extension->runAction(Sequence::create({Show::create(), MoveTo::create(kExtensionSeconds, kExtensionTop)}));
    partical_layer->ResetParticle(false, kLadderBurst, kClimbBurstDelay);
    // The walker covers the way to the ladder while the back view moves there hidden. Its
    // mirroring comes after Hide, so the turn is not seen.
    walking_side->runAction(Sequence::create({
        Show::create(),
        MoveTo::create(kWalkToLadderSeconds, kLadderFoot),
        Hide::create(),
        ScaleTo::create(kTurnSeconds, -kFiremanScale, kFiremanScale),
    }));

    std::vector<FiniteTimeAction*> climb{
        Hide::create(),
        MoveTo::create(kBackViewToFootSeconds, kLadderFoot),
        DelayTime::create(kBackViewWait),
        Show::create(),
        Spawn::create({CallFunc::create([this] { char_back_jump(); }), MoveTo::create(kJumpOnSeconds, kLadderStep)}),
        CallFunc::create([this] { char_back_Climb_up(); }),
    };
    // Each hop is relative to the last, so the end height is the sum of kClimbHops. The rotation
    // to 0 keeps the figure upright meanwhile.
    for (Vec2 hop : kClimbHops) {
        climb.push_back(
            Spawn::create({JumpBy::create(kHopSeconds, hop, kHopHeight, 1), RotateTo::create(kHopStepSeconds, 0)}));
    }
    // The JumpBy has no distance and no height; it just holds the step for kHopSeconds while the
    // figure tilts.
    auto swayStep = [](float degrees) {
        return Spawn::create({JumpBy::create(kHopSeconds, {0, 0}, 0, 1), RotateTo::create(kHopStepSeconds, degrees)});
    };
    climb.push_back(
        Repeat::create(Sequence::create({swayStep(variant_.swayFirst), swayStep(variant_.swaySecond)}), kEndless));
    back_view->runAction(Sequence::create(climb));
    // A separate action is needed because the climb ends in an endless sway, so a Hide appended to
    // it would not be reached.
    back_view->runAction(Sequence::create({DelayTime::create(kClimbHookAt), Hide::create()}));

    runAction(sounds(kRoadSteps, kStepSeconds, kRoadStepsToLadder));
    runAction(Sequence::create({DelayTime::create(kStairsAt), sounds(kStairSteps, kStepSeconds, kStairStepCount)}));
    tree_layer->runAction(
        Sequence::create({DelayTime::create(kCameraUpAt), MoveTo::create(kCameraSeconds, variant_.climbTarget)}));
    // Shows the side view at the moment the back view hides, so one figure takes over from the
    // other.
    top_side->runAction(Sequence::create({DelayTime::create(kClimbHookAt), Show::create()}));
    climbStarted();
    scheduleOnce(&TreeRescueScene::touch_On_Off, kClimbHookAt);
}

void TreeRescueScene::touch_On_Off(float) {
    // The stage is copied because stageHook may change TreeRescueStage. After the climb both hooks
    // receive 5, even if the first has already moved on to 6.
    const int stage = TreeRescueStage;
    stageHook(stage);
    setTouchEnabled(true);
    afterStageHook(stage);
}

void TreeRescueScene::startEndTimers() {
    // The three delays below each count from this call and not from one another, so changing one
    // does not shift the rest.
    level_ended = true;
    scheduleOnce(&LevelScene::call_Achivement_Screen, frame_.awardDelay);
    scheduleOnce(&LevelScene::Remove_Achivement_Screen, frame_.removeDelay);
    scheduleOnce(&LevelScene::show_setting_panel, frame_.panelDelay);
}
