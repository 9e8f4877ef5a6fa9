/*
 * Runs one level in two views: a side view with the truck and the fire-fighter, and a front view
 * held at scale 0 until the rock is tapped. From there the path is switch on, drill, drag the
 * pieces aside, return and drive off. Much of the progress is stored on the sprites themselves. A
 * rock piece has opacity 255 while attached, 254 once broken off and 0 once placed, and two
 * polling timers wait for the whole set to reach 254 and then 0. The touch methods share one
 * touch_point, and each handler they call tests whether it applies.
 */
#include "game/levels/road/ph6_rock_on_road.h"

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/app/app_globals.h"
#include "game/app/character_globals.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/rescue/ph12_cat_saving.h"
#include "game/levels/rescue/ph12_kite_saving.h"
#include "game/levels/road/ph6_rock_on_road_data.h"
#include "game/levels/road/ph8_truck_view.h"
#include "game/levels/road/road_decor_data.h"
#include "game/levels/road/sprite_overlap.h"

// Both are filled by init once openLevel has succeeded, so a failed start leaves them as they
// were.
SettingPanal* Ph6_SettingObj = nullptr;
ParticleSetup* Ph6_Partical_Obj = nullptr;

namespace {

using rock::kPieces;

constexpr int kOverlayZ = 100000;
constexpr float kTouchOnAt = 10;
const eng::Vec2 kRingPoint{884, 357};
constexpr float kWalkStartsAt = 5.5f;
constexpr float kFiremanShownAt = 4;
constexpr float kReturnPoll = 0.7f;
constexpr float kFinishPoll = 0.1f;
constexpr float kTickAfter = 0.1f;
constexpr float kJackhammerEvery = 4;
// Far outside the 1024 by 768 scene, so a probe put here meets none of the boxes that touches are
// tested against.
const eng::Vec2 kParked{10000, 10000};

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kJackhammerSound = "jackhammer.mp3";
const char* const kPraise[] = {"THAT'S NCIE .mp3", "WOW GOOD JOB .mp3", "BE CAREFUL .mp3"};
constexpr int kPraiseModulus = 6;

// The jackhammer.
const eng::Vec2 kJackhammerStart{1500, 505};
const eng::Vec2 kJackhammerPlace{819, 256};
const eng::Vec2 kDrillRing{532, 375};
// A finger at (500, 400) holds the jackhammer at (500, 300) and the tip box at (500, 260), so the
// spot being drilled stays visible below the hand.
constexpr float kHammerBelowFinger = 100;
constexpr float kTipBelowFinger = 140;
constexpr float kTouchSquare = 20;
constexpr float kDropZoneSide = 20;
constexpr float kPieceAboveFinger = 50;
constexpr int kHeldPieceZ = 1000;

eng::Sprite* addSprite(eng::Node* parent, const char* picture, eng::Vec2 at, int z, float scale = 1) {
    eng::Sprite* s = eng::Sprite::create(picture);
    s->setPosition(at);
    s->setScale(scale);
    parent->addChild(s, z);
    return s;
}

eng::FiniteTimeAction* sound(const char* file, float seconds) { return GxSoundAction::create(file, seconds); }

eng::FiniteTimeAction* after(float seconds, eng::FiniteTimeAction* then) {
    return eng::Sequence::create({eng::DelayTime::create(seconds), then});
}

// The jump has no displacement, so each round ends where it began and the node does not drift
// however long it runs.
void bobForever(eng::Node* node, float height) {
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(0), eng::JumpBy::create(0.5, {0, 0}, height, 1)})));
}

// The unsigned result keeps the masks and remainders taken from it non-negative, which matters
// because one of them is used as an array index.
unsigned randomDraw() { return static_cast<unsigned>(eng::Random::shared().rand()); }

// The previous button's target: odd draws the cat, even ones the kite.
eng::Scene* kiteOrCat() {
    if (randomDraw() & 1u) return Ph12_Cat_Saving::scene();
    return Ph12_Kite_Saving::scene();
}

// Butterflies of the shared table at this level's animation speeds.
const std::vector<float> kButterflyTimeScales = {0.6f, 0.6f, 0.4f, 0.4f, 0.4f, 0.6f, 0.6f, 0.6f, 0.6f};

// Gathers the settings that init hands to openLevel. Touch stays off here because init starts its
// own timer for it, and the end delays count from a later moment than the level's start.
LevelFrame rockFrame() {
    LevelFrame f;
    f.levelTag = Ph6_RockOnRoad::kLevelTag;
    f.purge = TexturePurge::Unused;
    f.touchAtStart = false;
    f.touchOnAfter = 0;  // Set_Touch at 10 s
    f.settingPanelZ = kOverlayZ;
    f.particleLayerZ = kOverlayZ;
    f.settingsInRow = false;
    f.nextTarget = &ph8_truckView::scene;
    f.previousTarget = &kiteOrCat;
    f.nextVisible = true;
    f.previousVisible = true;
    f.nextPosition = {980, 700};
    f.previousPosition = {160, 700};
    f.navigationZ = 5002;
    f.backKeyLocks = false;
    f.backKeyAfter = 2;
    f.bannerSqueeze = true;
    f.followBanner = false;
    // Counted from Move_Truck, which starts the end.
    f.celebrationDelay = 8.5f;
    f.awardDelay = 10;
    f.removeDelay = 16;
    f.panelDelay = 17;
    f.medalOverlayZ = 10000000;
    f.praiseClips.assign(std::begin(kPraise), std::end(kPraise));
    f.praiseModulus = kPraiseModulus;
    f.praiseGuard = PraiseGuard::Touch;
    return f;
}

}  // namespace

// A new level may already have stored its own overlays in the globals before this one is
// destroyed. Comparing first means only this level's pointers are cleared and the newer ones
// survive.
Ph6_RockOnRoad::~Ph6_RockOnRoad() {
    if (Ph6_SettingObj == setting_panel) Ph6_SettingObj = nullptr;
    if (Ph6_Partical_Obj == partical_layer) Ph6_Partical_Obj = nullptr;
}

// Builds both views up front and starts the two polls at once. They can run this early because
// neither passes until the opacities of all four pieces have changed. A false result means
// openLevel failed, and nothing of this level has been built then.
bool Ph6_RockOnRoad::init() {
    kit_values.sideTreeFrameSeconds = 0.3f;
    kit_values.frontTreeFrameSeconds = 0.3f;
    if (!openLevel(rockFrame())) return false;
    Ph6_SettingObj = setting_panel;
    Ph6_Partical_Obj = partical_layer;
    hint_layer = HintAnimation::create();
    addChild(hint_layer, kOverlayZ);

    buildSideView();
    buildTruck();
    // The ring and the touch timer take the same constant, so the hint on the rock and the moment
    // it can be tapped stay in step when the value is edited.
    hint_layer->RoundHint(kRingPoint, kTouchOnAt);
    scheduleOnce(&Ph6_RockOnRoad::Set_Touch, kTouchOnAt);

    buildFrontView();
    schedule(&Ph6_RockOnRoad::Check_Rock_FrontView_Done, kReturnPoll);
    schedule(&Ph6_RockOnRoad::Check_Driller_Tool_Done, kFinishPoll);

    front_tree = addSprite(front_layer, "Tree_Animation (1).png", {777, 467}, 0, 0.5f);
    addButterflies(road_decor::kButterflies, DecorParent::Front, front_layer, kButterflyTimeScales);
    // Working surface for the overlap test in pickPiece, not a picture to show, hence invisible.
    // Each side falls back on its own to 1024 or 768 when the screen size is not positive, since a
    // texture needs a real size.
    overlap_texture =
        eng::RenderTexture::create(static_cast<int>(My_ScreenSize.width > 0 ? My_ScreenSize.width : 1024),
                                   static_cast<int>(My_ScreenSize.height > 0 ? My_ScreenSize.height : 768));
    overlap_texture->setPosition(512, 384);
    overlap_texture->setVisible(false);
    addChild(overlap_texture, 0);

    startVoices();

    dust_particle = eng::ParticleSystem::create("VIew2CutPartical.plist");
    dust_particle->setPosition(484, 350);
    dust_particle->stopSystem();
    addChild(dust_particle, 10000);
    sky_particle = eng::ParticleSystem::create("SkyParticle.plist");
    sky_particle->setPosition(484, 900);
    front_layer->addChild(sky_particle, 10000);

    side_fireman = makeSideFireman();
    side_fireman->setAnimation(kSkeletonTrack, "idle", true);
    side_fireman->setPosition(465, 348);
    // The negative x scale mirrors him. Check_Rock_FrontView_Done sets it back to 1 before he
    // walks away.
    side_fireman->setScale(-1, 1);
    side_fireman->setTag(500);
    side_fireman->setVisible(false);
    addChild(side_fireman);
    // He appears at 4 s and starts walking at 5.5 s, so he stands idle for 1.5 s in between.
    side_fireman->runAction(after(kFiremanShownAt, eng::Show::create()));

    front_fireman = makeFrontFireman();
    front_fireman->setPosition(720, 348);
    front_fireman->setScale(0.5f);
    front_fireman->setVisible(false);
    // The name depends on which fire-fighter is in play and may be empty. In that case no
    // animation is set.
    const std::string idle = frontFiremanAnimations(which_fireman).idle;
    if (!idle.empty()) front_fireman->setAnimation(kSkeletonTrack, idle, true);
    addChild(front_fireman);

    // Follows the finger and gives it an area, so that a piece can be picked by overlap instead of
    // by a single point. It lies at -100, beneath the backdrop, and is not seen.
    finger_probe = addSprite(this, "close.png", {761, 266}, -100, 0.2f);
    scheduleOnce(&RoadClearingLevel::Char_Walk_Step, kWalkStartsAt);
    // The banner squeeze once, the back key after 2 s.
    closeLevel();
    return true;
}

void Ph6_RockOnRoad::buildSideView() {
    side_backdrop = addSprite(this, "Ph5_Side_View_BG.png", {512, 384}, 0);
    setLockNode(side_backdrop);
    rock_shadow = addSprite(this, "Ph6_Rock_Sedow.png", {920, 344}, 0);
    road_rock = addSprite(this, "Ph6_Rock.png", {875, 344}, 0);
    side_tree = addSprite(this, "Tree_Animation (1).png", {896, 743}, 0);
    Start_Tree_Animation();
    side_view_bits[0] = addSprite(this, "Ph6_Rock_Part_1.png", {890, 631}, 0, 0.7f);
    side_view_bits[1] = addSprite(this, "Ph6_Rock_Part_3.png", {927, 596}, 0, 0.7f);
    for (eng::Sprite* bit : side_view_bits) bit->setVisible(false);

    side_branch = addSprite(this, "Ph6_Side_View_Tree_Part.png", {538, 718}, 0);
    // Both draws happen once, while building, so the branch keeps one rhythm for the whole level.
    // Draws of 7 and 5 give pauses of 1 and 2 s, and with the two turns of 2 s a round lasts 7 s.
    const unsigned r1 = randomDraw(), r2 = randomDraw();
    side_branch->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(static_cast<float>(r1 % 3)), eng::RotateTo::create(2, -15),
                               eng::DelayTime::create(static_cast<float>(r2 % 3)), eng::RotateTo::create(2, 15)})));
    addButterflies(road_decor::kButterflies, DecorParent::Level, this, kButterflyTimeScales);
}

// Everything here hangs on front_layer, so its scale alone shows or hides the whole view. Position
// (0, 0) matters as well: with scale 1 it makes the layer's coordinates equal to the level's, and
// the drag methods rely on that when they give touch_point to its children unconverted.
void Ph6_RockOnRoad::buildFrontView() {
    front_layer = clearLayer();
    front_layer->setPosition(0, 0);
    front_layer->setScale(0);
    addChild(front_layer, 5);

    front_backdrop = addSprite(front_layer, "Ph5_Front_View_BG.png", {512, 384}, 0);
    addSprite(front_layer, "fog.png", {509, 670}, 4, 0.6f);
    addClouds(road_decor::kClouds, front_layer, 5);
    sun = eng::SkeletonNode::create("Sun.json", "Sun.atlas", 1);
    sun->setAnimation(kSkeletonTrack, "Ideal", true);
    sun->setScale(0.8f);
    sun->setPosition(734, 619);
    front_layer->addChild(sun, 4);

    for (int i = 0; i < kPieceCount; ++i) rock_piece[i] = addSprite(front_layer, kPieces[i].picture, kPieces[i].at, 5);
    for (int i = 0; i < kPieceCount; ++i) {
        roadside_piece[i] = addSprite(front_layer, kPieces[i].roadside, kPieces[i].roadsideAt, 5);
        roadside_piece[i]->setVisible(false);
    }
    buildJackhammer();

    // The touch area of the jackhammer. It is a child of front_layer and not of the jackhammer, so
    // the shaking does not move it. While it is parked neither switchOn nor grab can succeed;
    // In_Tool brings it into place when the jackhammer arrives.
    handle_probe = addSprite(front_layer, "Ph6_Drill_Up_PArt.png", kParked, -100);
    // Enlarges the box beyond the picture, more in height than in width, so the handle is easier
    // to hit.
    handle_probe->setScale(1.3f, 2.5f);
    tip_probe = addSprite(front_layer, "close.png", {39, 709}, -101, 1.2f);
    switch_hand = addSprite(front_layer, "Indication_Hand.png", {917, 333}, 100);
    switch_hand->setVisible(false);
    bobForever(switch_hand, 5);
    for (int i = 0; i < kPieceCount; ++i) {
        piece_hand[i] = addSprite(front_layer, "Indication_Hand.png", kPieces[i].handAt, 20, 0.7f);
        piece_hand[i]->setRotation(-100);
        piece_hand[i]->setVisible(false);
        bobForever(piece_hand[i], 8);
    }
}

// The parts are children of the centre piece, placed relative to its middle, so moving or shaking
// that one sprite carries them all. Both switch pictures share one spot and exactly one is
// visible; switchOn reads the off picture's visibility as its state.
void Ph6_RockOnRoad::buildJackhammer() {
    jackhammer = addSprite(front_layer, "Ph6_Drill_Center_Part.png", kJackhammerStart, 5);
    const eng::Size size = jackhammer->getContentSize();
    const float cx = size.width / 2, cy = size.height / 2;
    addSprite(jackhammer, "Ph6_Drill_Down_Part.png", {cx, cy - 90}, -1);
    addSprite(jackhammer, "Ph6_Drill_Up_PArt.png", {cx, cy + 80}, 0);
    switch_off = addSprite(jackhammer, "Ph6_Drill_Switch_Off.png", {cx + 40, cy + 105}, 0);
    switch_on = addSprite(jackhammer, "Ph6_Drill_Switch_On.png", {cx + 40, cy + 105}, 0);
    switch_on->setVisible(false);
}

void Ph6_RockOnRoad::startVoices() {
    runAction(eng::Sequence::create({eng::DelayTime::create(0.3), sound("A AW THERE IS A ROCK ON THE ROAD.mp3", 3),
                                     eng::DelayTime::create(0.2), sound("TIME TO REMOVE IT .mp3", 3)}));
    runAction(sound("fire truck come & stop1.mp3", 5));
}

// --- timers --------------------------------------------------------------------------

void Ph6_RockOnRoad::Set_Touch(float) { setTouchEnabled(true); }

void Ph6_RockOnRoad::scheduleTouchGuardEnd(float seconds) { scheduleOnce(&Ph6_RockOnRoad::Set_Touch, seconds); }

// Opens the front view half a second after the tap. The jackhammer waits 0.3 s and travels for 2
// s, so the hint hand and the touch area are both due at 2.3 s. Changing the travel time means
// changing those two delays as well.
void Ph6_RockOnRoad::In_Tool(float) {
    side_fireman->setVisible(false);
    runAction(eng::Sequence::create({eng::DelayTime::create(2), sound("BREAK THE ROCK IN TO PIECES .mp3", 2.3f),
                                     eng::DelayTime::create(0.1), sound("DO IT CAREFULLY .mp3", 2.3f)}));
    sun->setScale(1);
    front_layer->setScale(1);
    Start_Tree_FrontView_Animation();
    switch_hand->runAction(after(2.3f, eng::Show::create()));
    jackhammer->runAction(after(0.3f, eng::EaseBackInOut::create(eng::MoveTo::create(2, kJackhammerPlace))));
    handle_probe->runAction(after(2.3f, eng::Place::create(kJackhammerPlace)));
}

// Up 10 and down 10 in 0.16 s, with no net movement. The steps are relative, so the shake carries
// on wherever a drag puts the jackhammer.
void Ph6_RockOnRoad::Start_Drill() {
    jackhammer->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::MoveBy::create(0.08, {0, 10}), eng::MoveBy::create(0.08, {0, -10})})));
}

// Keeps the newest repeat's handle apart from the first sound's, because Check_Driller_Tool_Done
// has to stop both.
void Ph6_RockOnRoad::driller_sound(float) {
    jackhammer_repeat = eng::AudioEngine::shared().playEffect(kJackhammerSound, false);
}

void Ph6_RockOnRoad::Rock_Partical(float) { dust_particle->resetSystem(); }

// One drilling tick. The count rises by exactly one, so comparing for equality cannot jump over a
// piece's breakTick. A row with breakTick 12 breaks on the twelfth tick, after 1.2 s of drilling
// at the earliest. Several pieces may share a tick, since the loop does not stop at the first
// match.
void Ph6_RockOnRoad::Check_Drop_Rock(float) {
    ++drill_ticks;
    for (int i = 0; i < kPieceCount; ++i) {
        const rock::PieceRow& row = kPieces[i];
        if (row.breakTick != drill_ticks || rock_piece[i]->getOpacity() != 255) continue;
        dust_particle->setPosition(row.fallTo);
        scheduleOnce(&Ph6_RockOnRoad::Rock_Partical, row.dustAfter);
        runAction(after(0.7f, sound("stone break1.mp3", 1)));
        // The list is built at run time because each row has its own number of fall steps.
        std::vector<eng::FiniteTimeAction*> steps = {eng::DelayTime::create(0)};
        for (const rock::FallStep& step : row.fall) {
            if (step.kind == rock::FallStep::Turn) {
                steps.push_back(eng::RotateBy::create(step.seconds, step.degrees));
            } else {
                steps.push_back(eng::MoveTo::create(step.seconds, row.fallTo));
            }
        }
        steps.push_back(eng::JumpBy::create(0.5, {0, 0}, 5, 3));
        rock_piece[i]->runAction(eng::Sequence::create(steps));
        // Marks the piece as broken with a change too small to see. It is set when the fall
        // starts, not when it ends, so a piece counts as broken while still in the air.
        rock_piece[i]->setOpacity(254);
    }
}

// Passes only when all four pieces stand at exactly 254, then closes the drilling stage. It is
// seen within about 0.1 s of the last break.
void Ph6_RockOnRoad::Check_Driller_Tool_Done(float) {
    for (eng::Sprite* piece : rock_piece) {
        if (piece->getOpacity() != 254) return;
    }
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    audio.stopEffect(jackhammer_repeat);
    audio.stopEffect(jackhammer_sound);
    unschedule(&Ph6_RockOnRoad::driller_sound);
    // An opacity other than 255 makes dragJackhammer return at once. Without it, a finger still
    // holding the jackhammer would pull it back and schedule new ticks.
    handle_probe->setOpacity(0);
    handle_probe->setPosition(kParked);
    switch_hand->setPosition(kParked);
    // Off to the right; its shake keeps running.
    jackhammer->runAction(eng::Sequence::create({eng::DelayTime::create(0.1), eng::MoveTo::create(2, {5000, 505}),
                                                 eng::DelayTime::create(1), eng::ScaleTo::create(0, 0)}));
    scheduleOnce(&Ph6_RockOnRoad::Stop_Drill_Effect, 0.1f);
    // Takes the first piece off 254, so the test above cannot pass a second time.
    rock_piece[0]->setOpacity(253);
    unschedule(&Ph6_RockOnRoad::Check_Drop_Rock);
    unschedule(&Ph6_RockOnRoad::Check_Driller_Tool_Done);
}

void Ph6_RockOnRoad::Stop_Drill_Effect(float) {
    runAction(after(0.6f, sound("PLACE THE PIECES ON THE SIDE .mp3", 3)));
    dust_particle->stopSystem();
    // Piece 1, and with some poll phases piece 2, stops short of its place.
    for (eng::Sprite* piece : rock_piece) piece->stopAllActions();
    partical_layer->ResetParticle(false, {514, 263}, 0.2f);
    scheduleOnce(&Ph6_RockOnRoad::Show_Hand_Indication, 0.2f);
    schedule(&Ph6_RockOnRoad::Rand_ScalInOut_Effect, 1);
    // Set last, so touches reach the pieces only after their actions have stopped.
    pieces_phase = true;
}

void Ph6_RockOnRoad::Show_Hand_Indication(float) {
    for (eng::Sprite* hand : piece_hand) hand->setVisible(true);
}

// The mask gives 0 to 3, which fits the four pieces exactly; another kPieceCount would need
// another way to draw. One pulse lasts 1 s, the same as the timer's interval.
void Ph6_RockOnRoad::Rand_ScalInOut_Effect(float) {
    eng::Sprite* piece = rock_piece[randomDraw() & 3u];
    piece->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0), eng::ScaleTo::create(0.5, 0.95f), eng::ScaleTo::create(0.5, 1)}));
}

// Starts the return once dragPiece has set all four opacities to 0. The front fire-fighter claps
// until 3.2 s, the side one takes over at that moment and walks at 3.3 s, and Move_Truck follows
// at 3.5 s. The celebration delay of 8.5 s counts from there, so it falls 12 s after this call.
void Ph6_RockOnRoad::Check_Rock_FrontView_Done(float) {
    for (eng::Sprite* piece : rock_piece) {
        if (piece->getOpacity() != 0) return;
    }
    RoadIris(false);
    scheduleOnce(&RoadClearingLevel::Clap_Sound, 0.2f);
    for (eng::Sprite* bit : side_view_bits) bit->setVisible(true);
    pieces_phase = false;
    front_layer->runAction(after(0.3f, eng::ScaleTo::create(0, 0)));
    scheduleOnce(&Ph6_RockOnRoad::Move_Truck, 3.5f);
    scheduleOnce(&RoadClearingLevel::Char_Front_Clapping, 0.5f);
    front_fireman->runAction(
        eng::Sequence::create({eng::Show::create(), eng::DelayTime::create(3.2), eng::Hide::create()}));
    // No longer mirrored, for the walk back to the left.
    side_fireman->runAction(
        eng::Sequence::create({eng::DelayTime::create(3.2), eng::ScaleTo::create(0, 1, 1), eng::Show::create()}));
    scheduleOnce(&RoadClearingLevel::Char_Go_Back, 3.3f);
    unschedule(&Ph6_RockOnRoad::Check_Rock_FrontView_Done);
}

void Ph6_RockOnRoad::Move_Truck(float) {
    runAction(after(0.2f, sound("TIME TO GO FURTHER .mp3", 3)));
    runAction(after(3.6f, sound("fire truck go1.mp3", 10)));
    startTruckEngine();
    body_layer->runAction(eng::Sequence::create(
        {eng::DelayTime::create(3.9), eng::RotateTo::create(0.3, -1), eng::RotateTo::create(0.3, 0)}));
    // The driving sound starts at 3.6 s, matching the first value here, and the body tilts at 3.9
    // s, matching the second. These times belong together.
    driveTruckOff(3.6f, 3.9f);
    // The celebration after 8.5 s and the medal sequence (frame values).
    startLevelEndSequence();
}

// --- back key ------------------------------------------------------------------------

void Ph6_RockOnRoad::keyBackClicked() {
    // The key takes no lock: without switching itself off, two presses that
    // reach the level in one frame would each build a level map.
    if (!isKeypadEnabled()) return;
    setKeypadEnabled(false);
    LevelScene::keyBackClicked();
}

// --- touches ---------------------------------------------------------------------------

eng::Vec2 Ph6_RockOnRoad::layerPoint(const eng::TouchSet& touches) const {
    return convertToNodeSpace(touches[0]->location);
}

// The order lets one touch do two things: switchOn sets drill_on, and grab, called right after it,
// can already take hold of the jackhammer. An empty set is refused because layerPoint reads the
// first touch.
void Ph6_RockOnRoad::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = layerPoint(touches);
    finger_probe->setPosition(touch_point);
    switchOn();
    grab();
    tapRock();
    if (pieces_phase) pickPiece();
}

void Ph6_RockOnRoad::touchesMoved(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = layerPoint(touches);
    finger_probe->setPosition(touch_point);
    if (drill_held == 1) dragJackhammer();
    if (pieces_phase) dragPiece();
}

// Brings back the panel and buttons that the drags hide, even when nothing was held. The finger
// probe is parked so that it overlaps nothing between touches.
void Ph6_RockOnRoad::touchesEnded(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = layerPoint(touches);
    finger_probe->setPosition(kParked);
    setting_panel->showSettingPanal();
    show_button();
    releaseJackhammer();
    if (pieces_phase) releasePiece();
}

void Ph6_RockOnRoad::switchOn() {
    // The touch is the corner of this square, not its centre: a touch at (100, 200) covers 100 to
    // 120 across and 200 to 220 up.
    const eng::Rect square(touch_point.x, touch_point.y, kTouchSquare, kTouchSquare);
    if (!switch_off->isVisible() || !square.intersectsRect(rock::kSwitchBox) ||
        !handle_probe->getBoundingBox().containsPoint(touch_point))
        return;
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    audio.playEffect("switch on.mp3");
    switch_hand->setVisible(false);
    switch_on->setVisible(true);
    switch_off->setVisible(false);
    drill_on = true;
    Start_Drill();
    jackhammer_sound = audio.playEffect(kJackhammerSound, false);
    // The first sound is played directly and the timer adds one every 4 s, so the noise goes on
    // until the drilling stage ends.
    schedule(&Ph6_RockOnRoad::driller_sound, kJackhammerEvery);
}

void Ph6_RockOnRoad::grab() {
    if (!drill_on || !handle_probe->getBoundingBox().containsPoint(touch_point)) return;
    hint_layer->RoundHint(kDrillRing, 0);
    drill_held = 1;
}

// Hiding the rock also disarms this handler, so a second tap cannot schedule In_Tool again.
void Ph6_RockOnRoad::tapRock() {
    if (!road_rock->isVisible() || !road_rock->getBoundingBox().containsPoint(touch_point)) return;
    eng::AudioEngine::shared().playEffect(kTap);
    RoadIris(false);
    road_rock->setVisible(false);
    rock_shadow->setVisible(false);
    hint_layer->HideRoundHint();
    scheduleOnce(&Ph6_RockOnRoad::In_Tool, 0.5f);
}

// Ticks are asked for only from here, so a finger resting on the rock without moving drills no
// further. The tip box has to meet the drilling spot; elsewhere the jackhammer just follows the
// finger.
void Ph6_RockOnRoad::dragJackhammer() {
    if (handle_probe->getOpacity() != 255) return;
    setting_panel->hideSettingPanal();
    hide_button();
    const eng::Vec2 hammerAt{touch_point.x, touch_point.y - kHammerBelowFinger};
    jackhammer->setPosition(hammerAt);
    handle_probe->setPosition(hammerAt);
    tip_probe->setPosition(touch_point.x, touch_point.y - kTipBelowFinger);
    if (!tip_probe->getBoundingBox().intersectsRect(rock::kDrillingSpot) || handle_probe->getOpacity() != 255) return;
    hint_layer->HideRoundHint();
    // A pending tick keeps its time: a tick at most every 0.1 s of drilling.
    scheduleOnce(&Ph6_RockOnRoad::Check_Drop_Rock, kTickAfter);
}

// Cancels a tick still waiting but leaves drill_ticks alone, so drilling resumes from the same
// count with the next stroke. drill_on stays set too: the jackhammer is let go, not switched off.
void Ph6_RockOnRoad::releaseJackhammer() {
    if (!drill_on) return;
    hint_layer->HideRoundHint();
    unschedule(&Ph6_RockOnRoad::Check_Drop_Rock);
    dust_particle->stopSystem();
    drill_held = 0;
}

// Takes the first match in index order, so overlapping pieces never get picked together. DragStep
// holds the index plus one, leaving 0 for no piece: the third piece has index 2 and DragStep 3.
void Ph6_RockOnRoad::pickPiece() {
    for (int i = 0; i < kPieceCount; ++i) {
        if (!isCollisionBetweenSpriteA(overlap_texture, finger_probe, rock_piece[i], true)) continue;
        eng::AudioEngine::shared().playEffect(kTap);
        piece_hand[i]->setVisible(false);
        DragStep = i + 1;
        front_layer->reorderChild(rock_piece[i], kHeldPieceZ);
        hint_layer->RoundHint(kPieces[i].ringAt, 0.1f);
        return;
    }
}

void Ph6_RockOnRoad::dragPiece() {
    setting_panel->hideSettingPanal();
    hide_button();
    if (DragStep < 1 || DragStep > kPieceCount) return;
    const int i = DragStep - 1;
    const rock::PieceRow& row = kPieces[i];
    eng::Sprite* piece = rock_piece[i];
    // The piece rides 50 above the finger, so a finger at (500, 300) shows it at (500, 350).
    piece->setPosition(touch_point.x, touch_point.y + kPieceAboveFinger);
    const eng::Rect zone(row.dropCorner.x, row.dropCorner.y, kDropZoneSide, kDropZoneSide);
    // Touching the 20 by 20 zone with any part of the piece's box is enough. A visible roadside
    // copy means the piece is already placed, which matters because DragStep keeps its value until
    // the finger lifts.
    if (!piece->getBoundingBox().intersectsRect(zone) || roadside_piece[i]->isVisible()) return;

    eng::AudioEngine& audio = eng::AudioEngine::shared();
    if (row.extraVoice) audio.playEffect(row.extraVoice);
    audio.playEffect("rock pieces put.mp3");
    // Zero opacity is what Check_Rock_FrontView_Done waits for. The sprite itself stays, with its
    // roadside copy shown in its stead.
    piece->setOpacity(0);
    roadside_piece[i]->runAction(eng::Spawn::create({eng::Show::create(), eng::JumpBy::create(0.5, {0, 0}, 5, 2)}));
    // Opacity is used here because Show_Hand_Indication and releasePiece make every hand visible
    // again. A hand that was merely hidden would come back for a piece already placed.
    piece_hand[i]->setOpacity(0);
    hint_layer->HideRoundHint();
    if (i < kPieceCount - 1) scheduleOnce(&Ph6_RockOnRoad::Show_Hand_Indication, 0.1f);
    partical_layer->ResetParticle(false, row.burstAt, 0.1f);
    correctAppreciationVocal();
    setting_panel->showSettingPanal();
}

// Sends the held piece home and gives it back its own drawing order after the raised one from
// pickPiece. A placed piece goes home as well, but at opacity 0.
void Ph6_RockOnRoad::releasePiece() {
    for (eng::Sprite* hand : piece_hand) hand->setVisible(true);
    hint_layer->HideRoundHint();
    if (DragStep >= 1 && DragStep <= kPieceCount) {
        const int i = DragStep - 1;
        rock_piece[i]->setPosition(kPieces[i].home);
        front_layer->reorderChild(rock_piece[i], kPieces[i].homeZ);
    }
    DragStep = 0;
}
