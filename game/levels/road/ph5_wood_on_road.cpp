/*
 * Runs a road level in three stages driven by flags: a side view with a log to tap, a front view
 * where the log is sawn and cleared, and the truck leaving. init builds both views at once and
 * keeps the front one at scale 0 until In_Tool. Touch handlers pass the finger to small step
 * methods gated by saw_placing, saw_movable, the two armed values and pieces_phase, and those
 * steps schedule one-shot timers that open the next stage. Piece opacity doubles as state:
 * dragPiece sets it to 0, and the Check_Front_View_Complete poll starts the ending once the three
 * pieces have reached 0.
 */
#include "game/levels/road/ph5_wood_on_road.h"

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/app/app_globals.h"
#include "game/app/character_globals.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/rescue/ph11_jungle_view.h"
#include "game/levels/road/ph5_wood_on_road_data.h"
#include "game/levels/road/ph6_rock_on_road.h"
#include "game/levels/road/road_decor_data.h"
#include "game/levels/road/sprite_overlap.h"

// Both pointers are borrowed from the running level: init sets them and the destructor clears
// them, so they are null when no such level has been opened.
SettingPanal* Ph5_SettingObj = nullptr;
ParticleSetup* Partical_Obj = nullptr;

namespace {

using wood::kPieces;

constexpr int kOverlayZ = 100000;
constexpr float kTouchOnAt = 10;
constexpr float kRingAt = 10;
const eng::Vec2 kRingPoint{955, 357};
constexpr float kBreathEvery = 0.4f;
constexpr float kBreathEveryAtTheEnd = 0.6f;
constexpr float kBreathStopsAt = 6;
constexpr float kWalkStartsAt = 5.5f;
constexpr float kFiremanShownAt = 4;
constexpr float kCompletePoll = 0.5f;
// Far outside the 1024 x 768 scene, so a node moved here is out of sight and out of reach of touch
// tests without being removed.
const eng::Vec2 kParked{10000, 10000};
const eng::Vec2 kFarOff{5000, 5000};

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kSawIdle = "Chainsaw idle.mp3";
constexpr const char* kPiecePut = "wood pieces put.mp3";
const char* const kPraise[] = {"THAT'S NCIE .mp3", "WOW GOOD JOB .mp3", "BE CAREFUL .mp3"};
constexpr int kPraiseModulus = 6;

// The saw's places.
const eng::Vec2 kSawBodyHome{417, 148};
const eng::Vec2 kSawBladeHome{489, 210};
// Blade offset while the saw follows the finger. The home places differ by (72, 62) instead, so
// the blade shifts 3 points against the body when the saw goes home.
const eng::Vec2 kBladeFromBody{75, 65};
const eng::Vec2 kBigSawStart{-525, 346};
const eng::Vec2 kBigSawPlace{525, 346};
const eng::Vec2 kCordPull{-125, -95};
const eng::Vec2 kSawSinks{-10, -50};
// Side of the square that traceLine tests. It starts at the touch point and extends right and up,
// so it is not centred on the finger.
constexpr float kFingerBox = 20;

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

// A hand that slides from `from` to `to` and fades, then starts over.
void slideForever(eng::Sprite* hand, eng::Vec2 to, eng::Vec2 back) {
    // One round takes 1 s: half a second of sliding, half a second of fading, then an instant
    // reset. The loop keeps writing the opacity, so such a hand has to be hidden by visibility or
    // scale; an opacity of 0 would be undone in the next round.
    hand->runAction(
        eng::RepeatForever::create(eng::Sequence::create({eng::MoveTo::create(0.5, to), eng::FadeTo::create(0.5, 0),
                                                          eng::MoveTo::create(0, back), eng::FadeTo::create(0, 255)})));
}

// The jump has no net displacement, so the node bounces in place and ends each round where it
// began.
void jumpForever(eng::Node* node, float seconds, float height) {
    node->runAction(eng::RepeatForever::create(eng::JumpBy::create(seconds, {0, 0}, height, 1)));
}

// The wait is inside the loop, so it repeats with each pulse. A draw of 7 gives 7 % 3 = 1, a pulse
// of 2 s in total; different draws keep the two lines out of step. The pulse ends at (1, 0.8), the
// resting scale set in buildFrontView.
void pulseDotted(eng::Sprite* dotted, unsigned draw) {
    dotted->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(static_cast<float>(draw % 3)),
                               eng::ScaleTo::create(0.5, 0.95f, 0.75f), eng::ScaleTo::create(0.5, 1, 0.8f)})));
}

LevelFrame woodFrame() {
    LevelFrame f;
    f.levelTag = Ph5_WoodOnRoad::kLevelTag;
    f.purge = TexturePurge::Unused;
    f.touchAtStart = false;
    f.touchOnAfter = 0;  // Set_Touch at 10 s
    f.settingPanelZ = kOverlayZ;
    f.particleLayerZ = kOverlayZ;
    f.nextTarget = &Ph6_RockOnRoad::scene;
    f.previousTarget = &ph11_jungleView::scene;
    f.nextVisible = false;
    f.previousVisible = true;
    // Off the top of the screen, in addition to the button being invisible.
    f.nextPosition = {980, 15000};
    f.previousPosition = {160, 700};
    f.navigationZ = kOverlayZ;
    f.backKeyLocks = true;
    f.backKeyAfter = 2;
    f.bannerSqueeze = false;
    f.followBanner = false;
    // Counted from Move_Truck, which starts the end.
    f.celebrationDelay = 8;
    // Move_Truck itself runs 3.5 s after the last piece is noticed, so this point comes 13.5 s
    // after that moment.
    f.awardDelay = 10;
    f.removeDelay = 16;
    f.panelDelay = 17;
    f.medalOverlayZ = 10000;
    f.praiseClips.assign(std::begin(kPraise), std::end(kPraise));
    f.praiseModulus = kPraiseModulus;
    f.praiseGuard = PraiseGuard::Touch;
    return f;
}

// The unsigned result keeps remainders non-negative, which the array index in
// Rand_ScalInOut_Effect depends on.
unsigned randomDraw() { return static_cast<unsigned>(eng::Random::shared().rand()); }

}  // namespace

// The globals are cleared only while they still point at this level's overlays. If another
// instance has been opened before this one is destroyed, its pointers stay intact.
Ph5_WoodOnRoad::~Ph5_WoodOnRoad() {
    if (Ph5_SettingObj == setting_panel) Ph5_SettingObj = nullptr;
    if (Partical_Obj == partical_layer) Partical_Obj = nullptr;
}

bool Ph5_WoodOnRoad::init() {
    // Set before the tree animations are started further down, in buildSideView and tapWood.
    kit_values.sideTreeFrameSeconds = 0.2f;
    kit_values.frontTreeFrameSeconds = 0.3f;
    if (!openLevel(woodFrame())) return false;
    Ph5_SettingObj = setting_panel;
    Partical_Obj = partical_layer;

    first_hint = HintAnimation::create();
    addChild(first_hint, kOverlayZ);
    ring_hint = HintAnimation::create();
    addChild(ring_hint, kOverlayZ);
    saw_held = 0;
    placement_step = 0;

    buildSideView();
    buildTruck();
    // Repeats until Stop_Breathing at 6 s; Move_Truck starts it again with a slower beat for the
    // departure.
    schedule(&RoadClearingLevel::Truck_Breathing, kBreathEvery);

    // Added before the wood at the same z, so the shadow is drawn beneath it.
    road_wood_shadow = addSprite(this, "Ph5_Wood_Sedow.png", {946, 321}, 0);
    road_wood = addSprite(this, "Ph5_Wood.png", {946, 321}, 0);
    ring_hint->RoundHint(kRingPoint, kRingAt);
    scheduleOnce(&Ph5_WoodOnRoad::Set_Touch, kTouchOnAt);
    scheduleOnce(&RoadClearingLevel::Stop_Breathing, kBreathStopsAt);

    buildFrontView();

    // Has to follow buildFrontView, because the poll reads the wood_piece sprites without a null
    // check. It runs from the start, but it returns early until the three pieces have been placed.
    schedule(&Ph5_WoodOnRoad::Check_Front_View_Complete, kCompletePoll);
    // Scratch surface for the overlap test in pickPiece, hidden because it is not part of the
    // picture. A screen size that is not positive falls back to 1024 x 768.
    overlap_texture =
        eng::RenderTexture::create(static_cast<int>(My_ScreenSize.width > 0 ? My_ScreenSize.width : 1024),
                                   static_cast<int>(My_ScreenSize.height > 0 ? My_ScreenSize.height : 768));
    overlap_texture->setPosition(512, 384);
    overlap_texture->setVisible(false);
    addChild(overlap_texture, 0);

    startVoices();

    side_fireman = makeSideFireman();
    side_fireman->setPosition(465, 348);
    // The negative x scale mirrors the figure. Check_Front_View_Complete turns it back before the
    // walk at the end.
    side_fireman->setScale(-0.7f, 0.7f);
    side_fireman->setTag(500);
    side_fireman->setVisible(false);
    addChild(side_fireman);
    // Shown at 4 s, ahead of the walk step at 5.5 s and well before touches are accepted at 10 s.
    side_fireman->runAction(after(kFiremanShownAt, eng::Show::create()));

    front_fireman = makeFrontFireman();
    front_fireman->setPosition(720, 348);
    front_fireman->setScale(0.4f);
    front_fireman->setVisible(false);
    const std::string idle = frontFiremanAnimations(which_fireman).idle;
    // An empty idle name is skipped, and the figure then simply has no animation set here.
    if (!idle.empty()) front_fireman->setAnimation(kSkeletonTrack, idle, true);
    addChild(front_fireman);

    addButterflies(road_decor::kButterflies, DecorParent::Front, front_layer);
    scheduleOnce(&RoadClearingLevel::Char_Walk_Step, kWalkStartsAt);

    sky_particle = eng::ParticleSystem::create("SkyParticle.plist");
    sky_particle->setPosition(484, 900);
    front_layer->addChild(sky_particle, 10000);

    closeLevel();
    // The never-seen next button sits lower than the back button.
    reorderChild(next_menu, 5002);
    return true;
}

void Ph5_WoodOnRoad::buildSideView() {
    side_background = addSprite(this, "Ph5_Side_View_BG.png", {512, 384}, 0);
    setLockNode(side_background);

    side_branch = addSprite(this, "Ph6_Side_View_Tree_Part.png", {538, 718}, 0);
    // Two separate draws give the two pauses of the sway. With r1 = 4 and r2 = 5 the branch waits
    // 1 s, turns for 2 s, waits 2 s and turns back for 2 s, a loop of 7 s.
    const unsigned r1 = randomDraw(), r2 = randomDraw();
    side_branch->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(static_cast<float>(r1 % 3)), eng::RotateTo::create(2, -15),
                               eng::DelayTime::create(static_cast<float>(r2 % 3)), eng::RotateTo::create(2, 15)})));

    side_tree = addSprite(this, "Tree_Animation (1).png", {896, 743}, 0);
    // The sawn log as seen from the side. It stays hidden until Check_Front_View_Complete; by then
    // In_Tool has moved the whole log away.
    side_cut_pieces[0] = addSprite(this, "Ph5_CutWood_Part_1.png", {921, 588}, 0, 0.6f);
    side_cut_pieces[1] = addSprite(this, "Ph5_CutWood_Part_2.png", {949, 606}, 0, 0.6f);
    for (eng::Sprite* s : side_cut_pieces) s->setVisible(false);
    Start_Tree_Animation();

    addButterflies(road_decor::kButterflies, DecorParent::Level, this);
}

// Builds the front view under one layer, so a single scale change shows or hides it. The layer
// sits at (0, 0) and has scale 1 during play, which lets child positions and boxes be compared
// directly with touch points in level space. Depth matters here: shadows are at 5, pieces at 6 and
// the saw above them.
void Ph5_WoodOnRoad::buildFrontView() {
    front_layer = RoadClearingLevel::clearLayer();
    front_layer->setPosition(0, 0);
    front_layer->setScale(0);
    addChild(front_layer, 5);

    addSprite(front_layer, "Ph5_Front_View_BG.png", {512, 384}, 0);
    addSprite(front_layer, "fog (2).png", {509, 670}, 4, 0.6f);
    addClouds(road_decor::kClouds, front_layer, 5);

    sun = eng::SkeletonNode::create("Sun.json", "Sun.atlas", 1);
    sun->setAnimation(kSkeletonTrack, "Ideal", true);
    sun->setScale(0.8f);
    sun->setPosition(734, 619);
    front_layer->addChild(sun, 4);

    for (const DecorSprite& row : wood::kFrontTrees) addSprite(front_layer, row.picture, row.at, row.z, row.scale);
    front_tree = addSprite(front_layer, "Tree_Animation (1).png", {777, 467}, 5, 0.5f);

    for (int i = 0; i < kPieceCount; ++i) {
        wood_piece[i] = addSprite(front_layer, kPieces[i].picture, kPieces[i].at, 5);
        front_layer->reorderChild(wood_piece[i], 6);
    }
    for (int i = 0; i < kPieceCount; ++i) piece_shadow[i] = addSprite(front_layer, kPieces[i].shadow, kPieces[i].at, 5);
    // Second copies of the pieces, already lying at the roadside. A successful drop reveals the
    // copy and makes the dragged sprite transparent, so the dragged one need not be aligned.
    for (int i = 0; i < kPieceCount; ++i) {
        roadside_piece[i] = addSprite(front_layer, kPieces[i].picture, kPieces[i].roadsideAt, 5);
        roadside_piece[i]->setVisible(false);
    }

    dotted_right = addSprite(front_layer, "Dottedd.png", wood::kRightLine.dottedAt, 6);
    dotted_left = addSprite(front_layer, "Dottedd.png", wood::kLeftLine.dottedAt, 6);
    for (eng::Sprite* dotted : {dotted_right, dotted_left}) {
        dotted->setScale(1, 0.8f);
        dotted->setVisible(false);
        pulseDotted(dotted, randomDraw());
    }

    // Starts beyond the left edge; In_Tool slides it in. Its handle, front and blade are children,
    // so they move and shrink with it.
    big_saw = addSprite(front_layer, "Ph5_Saw_back_Part.png", kBigSawStart, 20);
    const eng::Size big = big_saw->getContentSize();
    big_saw_handle = addSprite(big_saw, "Ph5_Handle.png", {big.width / 2, big.height / 2 + 20}, 5);
    addSprite(big_saw, "Ph5_Saw_Front_Part.png", {big.width / 2, big.height / 2}, 5);
    addSprite(big_saw, "Ph5_Big_BLade.png", {big.width / 2 + 140, big.height / 2 + 120}, 5);

    saw_hand = addSprite(front_layer, "Indication_Hand.png", {526, 305}, 100);
    saw_hand->setVisible(false);
    // The slide ends at (448, 229), inside the second placement zone, and so shows the stroke that
    // placeSaw waits for.
    slideForever(saw_hand, {448, 229}, {526, 305});

    saw_body = addSprite(front_layer, "Ph5_Saw_back_Part11.png", kSawBodyHome, 10);
    saw_body->setVisible(false);
    const eng::Size small = saw_body->getContentSize();
    addSprite(saw_body, "Ph5_Samll_Handle.png", {small.width / 2 - 5, small.height / 2 + 7}, 5);
    addSprite(saw_body, "Ph5_Small_Saw_Front_Part.png", {small.width / 2, small.height / 2}, 5);
    // The blade is a sibling of the body, not a child, so that it can go behind the wood by itself
    // during a cut. The price is that code which moves the saw has to move both sprites.
    saw_blade = addSprite(front_layer, "Ph5_Small_BLade.png", kSawBladeHome, 10);
    saw_blade->setVisible(false);
    // The endless small jumps make the running saw rattle. Check_Wood_Cut stops them before the
    // saw leaves.
    jumpForever(saw_body, 0.15f, 10);
    jumpForever(saw_blade, 0.15f, 10);

    right_line_hand = addSprite(front_layer, "Indication_Hand.png", {576, 290}, 10, 0.6f);
    right_line_hand->setVisible(false);
    slideForever(right_line_hand, {576, 202}, {576, 290});
    left_line_hand = addSprite(front_layer, "Indication_Hand.png", {427, 205}, 10, 0.6f);
    left_line_hand->setVisible(false);
    slideForever(left_line_hand, {427, 205}, {425, 284});

    for (int i = 0; i < kPieceCount; ++i)
        piece_hand[i] = addSprite(front_layer, "Indication_Hand.png", kPieces[i].handAt, 20, 0.7f);
    handle_hand = addSprite(front_layer, "Indication_Hand.png", {452, 221}, 20, 0.7f);
    for (eng::Sprite* hand : {piece_hand[0], piece_hand[1], piece_hand[2], handle_hand}) {
        hand->setRotation(-100);
        hand->setVisible(false);
        hand->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::DelayTime::create(0), eng::JumpBy::create(0.5, {0, 0}, 8, 1)})));
    }

    // Touch areas behind the backdrop, and the wood chips.
    placement_probe = addSprite(this, "close.png", {761, 266}, -100, 0.6f);
    // At z -100 the probe is hidden by the backdrop, yet its picture can still be tested against
    // the pieces in pickPiece.
    finger_probe = addSprite(this, "close.png", {761, 266}, -100, 0.5f);
    cut_particle_right = eng::ParticleSystem::create("wood8.plist");
    cut_particle_right->setPosition(590, 353);
    // Stopped right after creation, so no chips fly until traceLine calls resetSystem for this
    // side.
    cut_particle_right->stopSystem();
    addChild(cut_particle_right, 10000);
    cut_particle_left = eng::ParticleSystem::create("wood8.plist");
    cut_particle_left->setPosition(437, 341);
    cut_particle_left->stopSystem();
    addChild(cut_particle_left, 10000);
}

void Ph5_WoodOnRoad::startVoices() {
    runAction(eng::Sequence::create({eng::DelayTime::create(0.1), sound("DRIVE THE VAN CAREFULLY.mp3", 2),
                                     eng::DelayTime::create(0.1), sound("AW LOOK THERE IS AN OBSTACLE .mp3", 2),
                                     eng::DelayTime::create(0.1), sound("AW NEED TO REMOVE THE OBSTACLE .mp3", 2)}));
    // A second action beside the spoken sequence, so the truck is heard under the voices.
    runAction(sound("fire truck come & stop1.mp3", 5));
}

// --- timers ------------------------------------------------------------------------

void Ph5_WoodOnRoad::Set_Touch(float) { setTouchEnabled(true); }

// Hook of the base class: the base chooses the delay, and this level ends the guard by turning
// touches on again.
void Ph5_WoodOnRoad::scheduleTouchGuardEnd(float seconds) { scheduleOnce(&Ph5_WoodOnRoad::Set_Touch, seconds); }

// Opens the sawing stage half a second after the tap, once the iris has been started. Moving the
// log and its shadow away leaves the road free for the cut pieces shown later. The hand appears
// after 2.2 s, just when the big saw arrives (0.2 s wait plus 2 s slide).
void Ph5_WoodOnRoad::In_Tool(float) {
    side_fireman->setVisible(false);
    runAction(after(0.2f, sound("IT'S A HUGE PIECE OF WOOD .mp3", 2.3f)));
    ring_hint->HideRoundHint();
    saw_placing = true;
    front_layer->setScale(1);
    sun->setScale(1);
    road_wood->setPosition(kFarOff);
    road_wood_shadow->setPosition(kFarOff);
    saw_hand->runAction(after(2.2f, eng::Show::create()));
    big_saw->runAction(after(0.2f, eng::EaseBackInOut::create(eng::MoveTo::create(2, kBigSawPlace))));
}

void Ph5_WoodOnRoad::Set_Move_Machine_Touch(float) { saw_movable = true; }

// Lifts the blade from 5 back to 9, in front of the pieces at 6. It runs 1.6 s after a cut, when
// both saw sprites have been put home at 1.3 s.
void Ph5_WoodOnRoad::Set_Zorder(float) {
    front_layer->reorderChild(saw_body, 8);
    front_layer->reorderChild(saw_blade, 9);
}

// last_cut tells which side is spraying: 2 for the right line, 0 for the left. As 0 is also the
// starting value, the method makes sense only after a cut.
void Ph5_WoodOnRoad::Stop_Wood_Partical(float) {
    if (last_cut == 2) cut_particle_right->stopSystem();
    if (last_cut == 0) cut_particle_left->stopSystem();
}

// Lets the loosened end piece sink 0.3 s after this call. The shift has to lead to the piece's
// home place in kPieces: the right piece goes from (510, 310) by (30, -20) to (540, 290).
// Otherwise it would jump when first released.
void Ph5_WoodOnRoad::Drop_Wood(float) {
    showPanelAndButtons();
    correctAppreciationVocal();
    const wood::CutLine& line = last_cut == 2 ? wood::kRightLine : wood::kLeftLine;
    wood_piece[line.dropPiece]->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.3), eng::MoveBy::create(0.2, line.dropBy),
         eng::Spawn::create({eng::RotateTo::create(0, 0), eng::JumpBy::create(0.5, {0, 0}, 2, 2)})}));
}

// Called 1.5 s after each cut. The first call finds cut_count at 1 and does nothing; the second
// finds 2, sends the saw away and opens the dragging stage.
void Ph5_WoodOnRoad::Check_Wood_Cut(float) {
    if (cut_count < 2) return;
    // Parked rather than hidden, because delayed Show actions may still make it visible.
    handle_hand->setPosition(kParked);
    runAction(after(0.5f, sound("REMOVE THE PIECES.mp3", 2.5f)));
    eng::AudioEngine::shared().stopEffect(saw_idle_sound);
    pieces_phase = true;
    saw_movable = true;
    front_layer->reorderChild(saw_body, 8);
    front_layer->reorderChild(saw_blade, 9);
    // The endless rattle has to end first, or it would go on changing the position during the exit
    // moves.
    saw_body->stopAllActions();
    saw_blade->stopAllActions();
    // The saw leaves to the right.
    saw_body->runAction(eng::Sequence::create({eng::DelayTime::create(0), eng::MoveTo::create(0.2, kSawBodyHome),
                                               eng::DelayTime::create(0.2), eng::MoveTo::create(0.5, {5000, 500})}));
    saw_blade->runAction(eng::Sequence::create({eng::DelayTime::create(0), eng::MoveTo::create(0.2, kSawBladeHome),
                                                eng::DelayTime::create(0.2), eng::MoveTo::create(0.5, {5000, 500})}));
    scheduleOnce(&Ph5_WoodOnRoad::Show_Hand_Indication, 0.2f);
    schedule(&Ph5_WoodOnRoad::Rand_ScalInOut_Effect, 1);
    unschedule(&Ph5_WoodOnRoad::Check_Wood_Cut);
}

// Shows the hands without checking which pieces are done. Hands of placed pieces have opacity 0 or
// are parked, so they stay unseen.
void Ph5_WoodOnRoad::Show_Hand_Indication(float) {
    for (eng::Sprite* hand : piece_hand) hand->setVisible(true);
}

void Ph5_WoodOnRoad::Rand_ScalInOut_Effect(float) {
    eng::Sprite* piece = wood_piece[randomDraw() % kPieceCount];
    // Shrinking and growing take 1 s together, the same as the timer's interval, so one pulse is
    // finished about when the next is due.
    piece->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0), eng::ScaleTo::create(0.5, 0.95f), eng::ScaleTo::create(0.5, 1)}));
}

// Starts the ending when the pieces have all become transparent, at most about half a second after
// the last drop. It then unschedules itself, since otherwise the ending would be started again at
// the next poll.
void Ph5_WoodOnRoad::Check_Front_View_Complete(float) {
    for (eng::Sprite* piece : wood_piece) {
        if (piece->getOpacity() != 0) return;
    }
    RoadIris(false);
    for (eng::Sprite* s : side_cut_pieces) s->setVisible(true);
    pieces_phase = false;
    front_layer->runAction(after(0.3f, eng::ScaleTo::create(0, 0)));
    scheduleOnce(&RoadClearingLevel::Clap_Sound, 0.2f);
    scheduleOnce(&RoadClearingLevel::Char_Front_Clapping, 0.5f);
    scheduleOnce(&Ph5_WoodOnRoad::Move_Truck, 3.5f);
    scheduleOnce(&RoadClearingLevel::Char_Go_Back, 3.7f);
    // Visible from 0.3 s to 3.5 s. The side figure appears at 3.5 s, so the two never stand there
    // together, and Char_Go_Back follows at 3.7 s.
    front_fireman->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.3), eng::Show::create(), eng::DelayTime::create(3.2), eng::Hide::create()}));
    // No longer mirrored, for the walk back to the left.
    side_fireman->runAction(eng::Sequence::create(
        {eng::Hide::create(), eng::DelayTime::create(3.5), eng::ScaleTo::create(0, 0.7f, 0.7f), eng::Show::create()}));
    unschedule(&Ph5_WoodOnRoad::Check_Front_View_Complete);
}

void Ph5_WoodOnRoad::Move_Truck(float) {
    schedule(&RoadClearingLevel::Truck_Breathing, kBreathEveryAtTheEnd);
    runAction(after(0.2f, sound("TIME TO GO AHEAD .mp3", 2)));
    // The departure sound waits for the same 3.6 s that is passed to driveTruckOff; change the two
    // together.
    runAction(after(3.6f, sound("fire truck go1.mp3", 10)));
    startTruckEngine();
    driveTruckOff(3.6f);
    // The celebration after 8 s and the medal sequence (frame values).
    startLevelEndSequence();
}

// --- touches ------------------------------------------------------------------------

void Ph5_WoodOnRoad::touchesBegan(const eng::TouchSet& touches) {
    // Only the first touch of a set is used; further fingers are ignored.
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    // Moved before the steps below because pickPiece tests this sprite and not the raw point.
    finger_probe->setPosition(touch_point);
    tapWood();
    if (saw_movable) takeSaw();
    if (pieces_phase) pickPiece();
}

void Ph5_WoodOnRoad::touchesMoved(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    if (saw_placing) placeSaw();
    // Runs before the tracing calls: a snap here arms its line, so the same move event can already
    // count for the first checkpoint.
    if (saw_movable) moveSaw();
    if (right_armed == 1) traceLine(true);
    if (left_armed == 1) traceLine(false);
    if (pieces_phase) dragPiece();
}

void Ph5_WoodOnRoad::touchesEnded(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    finger_probe->setPosition(kParked);
    showPanelAndButtons();
    // Snapping sets saw_held to 0, so lifting the finger then leaves the saw on its line instead
    // of sending it home.
    if (saw_movable && saw_held == 1) releaseSaw();
    if (pieces_phase) releasePiece();
}

void Ph5_WoodOnRoad::showPanelAndButtons() {
    show_button();
    setting_panel->showSettingPanal();
}

void Ph5_WoodOnRoad::hidePanelAndButtons() {
    setting_panel->hideSettingPanal();
    hide_button();
}

void Ph5_WoodOnRoad::tapWood() {
    // Opacity serves as a one-time latch. The first tap lowers it from 255 to 254, a change nobody
    // sees, and later taps fail this test.
    if (!road_wood->getBoundingBox().containsPoint(touch_point) || road_wood->getOpacity() != 255) return;
    road_wood->setOpacity(254);
    RoadIris(true);
    eng::AudioEngine::shared().playEffect(kTap);
    scheduleOnce(&Ph5_WoodOnRoad::In_Tool, 0.5f);
    Start_Tree_FrontView_Animation();
}

// Recognises the starting stroke as two zones met in order. placement_step goes from 0 to 1 in the
// first zone and to 100 in the second. The return after the first zone means that at least two
// move events are needed.
void Ph5_WoodOnRoad::placeSaw() {
    placement_probe->setPosition(touch_point);
    const eng::Rect probe = placement_probe->getBoundingBox();
    if (placement_step == 0) {
        if (probe.intersectsRect(wood::kPlacementZone[0])) placement_step = 1;
        return;
    }
    if (placement_step != 1 || !probe.intersectsRect(wood::kPlacementZone[1])) return;

    showPanelAndButtons();
    saw_hand->setScale(0);
    // The starter cord is pulled.
    big_saw_handle->runAction(eng::Sequence::create({eng::DelayTime::create(0), eng::MoveBy::create(0, kCordPull)}));
    // Undoes the pull after 0.4 s with the exact opposite shift, so the handle ends where it was.
    big_saw_handle->runAction(after(0.4f, eng::MoveBy::create(0, {-kCordPull.x, -kCordPull.y})));
    // The big saw vanishes at 0.6 s, the same moment at which the small body and blade are shown.
    big_saw->runAction(after(0.6f, eng::ScaleTo::create(0, 0)));
    saw_body->runAction(after(0.6f, eng::Show::create()));
    saw_body->runAction(after(0, eng::MoveTo::create(0.2, kSawBodyHome)));
    saw_blade->runAction(after(0.6f, eng::Show::create()));
    saw_blade->runAction(after(0, eng::MoveTo::create(0.2, kSawBladeHome)));
    runAction(after(0.6f, sound("LET'S CUT IT IN TO PIECES .mp3", 2.3f)));
    runAction(after(0.2f, sound("Chainsaw start.mp3", 2.3f)));
    // The looping sound's id is kept so that Check_Wood_Cut can stop it after the second cut.
    saw_idle_sound = eng::AudioEngine::shared().playEffect(kSawIdle, true);

    placement_step = 100;
    // Touches and saw movement both come back after 2 s, when the handover between the saws is
    // over.
    setTouchEnabled(false);
    saw_placing = false;
    // Already marked as held, so the first drag after the pause moves the saw even if takeSaw has
    // not run.
    saw_held = 1;
    scheduleOnce(&Ph5_WoodOnRoad::Set_Touch, 2);
    scheduleOnce(&Ph5_WoodOnRoad::Set_Move_Machine_Touch, 2);
    handle_hand->runAction(after(1.5f, eng::Show::create()));
}

// A touch anywhere in the body's bounding box takes the saw. Showing both dotted lines is harmless
// after a cut, because a used line has opacity 0.
void Ph5_WoodOnRoad::takeSaw() {
    if (!saw_body->getBoundingBox().containsPoint(touch_point)) return;
    handle_hand->setVisible(false);
    eng::AudioEngine::shared().playEffect(kTap);
    saw_held = 1;
    dotted_right->setVisible(true);
    dotted_left->setVisible(true);
}

void Ph5_WoodOnRoad::moveSaw() {
    if (cut_count > 1) saw_movable = false;
    if (saw_held != 1) return;
    hidePanelAndButtons();
    dotted_right->setVisible(true);
    dotted_left->setVisible(true);
    saw_body->setPosition(touch_point);
    saw_blade->setPosition(saw_body->getPosition() + kBladeFromBody);

    // Lets one loop serve both lines. The reference members write straight to the level's own
    // snapped and armed fields, although the rows are const.
    struct Snap {
        bool& snapped;
        eng::Sprite* dotted;
        eng::Sprite* other;
        int& armed;
        eng::Sprite* hand;
        const wood::CutLine& line;
    };
    const Snap snaps[] = {{right_snapped, dotted_right, dotted_left, right_armed, right_line_hand, wood::kRightLine},
                          {left_snapped, dotted_left, dotted_right, left_armed, left_line_hand, wood::kLeftLine}};
    for (const Snap& s : snaps) {
        // A line accepts the saw once, when the blade's box touches the start of the line. Both
        // the flag and the dotted sprite's opacity record that it is used.
        if (s.snapped || !saw_blade->getBoundingBox().intersectsRect(s.line.lineStart) || s.dotted->getOpacity() != 255)
            continue;
        showPanelAndButtons();
        // Movement is blocked while a line is traced; traceLine schedules its return 1 s after the
        // cut.
        saw_movable = false;
        saw_held = 0;
        s.hand->setVisible(true);
        saw_body->setPosition(s.line.sawBodyAt);
        saw_blade->setPosition(s.line.sawBladeAt);
        s.dotted->setOpacity(0);
        s.other->setVisible(false);
        s.armed = 1;
        s.snapped = true;
        handle_hand->setVisible(false);
    }
}

// Follows the finger through three checkpoints in order, at most one per move event, and makes the
// cut at the third. On the right line a touch at (530, 290) gives a box up to (550, 310), which
// meets the first checkpoint at (542, 303), so progress goes from 0 to 1.
void Ph5_WoodOnRoad::traceLine(bool right) {
    const wood::CutLine& line = right ? wood::kRightLine : wood::kLeftLine;
    int& progress = right ? right_progress : left_progress;
    const eng::Rect finger(touch_point.x, touch_point.y, kFingerBox, kFingerBox);
    // The range test comes first because progress is also the array index. The final value 100
    // falls outside it, so a finished line cannot be cut twice.
    if (progress < 0 || progress > 2 || !finger.intersectsRect(line.checkpoint[progress])) return;
    if (progress < 2) {
        ++progress;
        return;
    }

    showPanelAndButtons();
    eng::ParticleSystem* chips = right ? cut_particle_right : cut_particle_left;
    chips->resetSystem();
    chips->runAction(after(0, eng::MoveBy::create(2, kSawSinks)));
    runAction(after(0, sound("Chainsaw cut wood.mp3", 1.5f)));
    front_layer->reorderChild(saw_body, 8);
    // Depth 5 puts the blade behind the pieces at 6 while the body stays in front, so it seems to
    // sink into the wood.
    front_layer->reorderChild(saw_blade, 5);
    saw_body->runAction(after(0, eng::MoveBy::create(0.5, kSawSinks)));
    saw_blade->runAction(after(0, eng::MoveBy::create(0.5, kSawSinks)));
    saw_body->runAction(after(1.3f, eng::Place::create(kSawBodyHome)));
    saw_blade->runAction(after(1.3f, eng::Place::create(kSawBladeHome)));
    handle_hand->runAction(after(1.3f, eng::Show::create()));

    progress = 100;
    // Stored because Drop_Wood and Stop_Wood_Partical run later and have no other way to know the
    // side.
    last_cut = line.lastCut;
    (right ? right_armed : left_armed) = 0;
    (right ? right_line_hand : left_line_hand)->setScale(0);
    setTouchEnabled(false);
    ++cut_count;
    // The left line clears shadows 0 and 1 and the right line shadow 2, so both cuts together
    // remove the three.
    for (int shadow : line.shadows) piece_shadow[shadow]->runAction(after(1.5f, eng::ScaleTo::create(0, 0)));

    // Order after a cut: the wood drops, the chips stop, the saw may move, touches return together
    // with the check for the second cut, and last the blade comes forward.
    scheduleOnce(&Ph5_WoodOnRoad::Drop_Wood, 0.4f);
    scheduleOnce(&Ph5_WoodOnRoad::Stop_Wood_Partical, 0.6f);
    scheduleOnce(&Ph5_WoodOnRoad::Set_Move_Machine_Touch, 1);
    scheduleOnce(&Ph5_WoodOnRoad::Set_Touch, 1.5f);
    scheduleOnce(&Ph5_WoodOnRoad::Check_Wood_Cut, 1.5f);
    scheduleOnce(&Ph5_WoodOnRoad::Set_Zorder, 1.6f);
    partical_layer->ResetParticle(false, line.burstAt, 1);
}

// Sends an unused saw home in 0.2 s and shows its hand again at that moment.
void Ph5_WoodOnRoad::releaseSaw() {
    dotted_right->setVisible(false);
    dotted_left->setVisible(false);
    saw_body->runAction(after(0, eng::MoveTo::create(0.2, kSawBodyHome)));
    saw_blade->runAction(after(0, eng::MoveTo::create(0.2, kSawBladeHome)));
    handle_hand->runAction(after(0.2f, eng::Show::create()));
    front_layer->reorderChild(saw_body, 8);
    front_layer->reorderChild(saw_blade, 9);
    saw_held = 0;
}

// Tests the pieces in index order and takes the first hit, so the lower index wins where two
// overlap. DragStep holds the index plus 1, leaving 0 to mean that nothing is dragged.
void Ph5_WoodOnRoad::pickPiece() {
    for (int i = 0; i < kPieceCount; ++i) {
        if (!isCollisionBetweenSpriteA(overlap_texture, finger_probe, wood_piece[i], true)) continue;
        piece_hand[i]->setVisible(false);
        eng::AudioEngine::shared().playEffect(kTap);
        DragStep = i + 1;
        ring_hint->RoundHint(kPieces[i].hintAt, 0.1f);
        return;
    }
}

void Ph5_WoodOnRoad::dragPiece() {
    if (DragStep < 1 || DragStep > kPieceCount) return;
    hidePanelAndButtons();
    const int i = DragStep - 1;
    eng::Sprite* piece = wood_piece[i];
    // The offset keeps the picture beside the finger: for piece 0 a touch at (100, 250) puts its
    // position at (250, 330).
    piece->setPosition(touch_point + kPieces[i].dragOffset);
    // The piece's box, not the finger, has to reach the zone. The opacity test makes a drop count
    // once, although DragStep stays set until the finger is lifted.
    if (!piece->getBoundingBox().intersectsRect(kPieces[i].dropZone) || piece->getOpacity() != 255) return;

    eng::AudioEngine::shared().playEffect(kPiecePut);
    roadside_piece[i]->runAction(eng::Spawn::create({eng::Show::create(), eng::JumpBy::create(0.5, {0, 0}, 5, 2)}));
    // This is the mark that Check_Front_View_Complete waits for.
    piece->setOpacity(0);
    // The hand of a placed piece is gone for good.
    if (i == 0) {
        piece_hand[i]->setOpacity(0);
    } else {
        piece_hand[i]->setPosition(kParked);
    }
    ring_hint->HideRoundHint();
    scheduleOnce(&Ph5_WoodOnRoad::Show_Hand_Indication, i == 2 ? 0.1f : 0.2f);
    partical_layer->ResetParticle(false, kPieces[i].burstAt, 0.1f);
    correctAppreciationVocal();
    setting_panel->showSettingPanal();
    show_button();
}

void Ph5_WoodOnRoad::releasePiece() {
    ring_hint->HideRoundHint();
    for (eng::Sprite* hand : piece_hand) hand->setVisible(true);
    // A piece dropped short of its zone returns to its place after the cut, not to where it was
    // built. A placed piece is moved too, but it is transparent.
    if (DragStep >= 1 && DragStep <= kPieceCount) wood_piece[DragStep - 1]->setPosition(kPieces[DragStep - 1].home);
    DragStep = 0;
}
