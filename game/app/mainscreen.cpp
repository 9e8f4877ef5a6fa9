/*
 * Builds a title screen, plays its staggered entrance and turns taps into a title flip, a sound
 * switch or the move to character selection. init() creates the sprites first and starts the
 * timers last, because the timed callbacks use the sprites without null checks. The entrance runs
 * as delayed actions on the nodes, while timers open the title for taps, start the idle loops and
 * keep the character gesturing. A touch is judged once, when it begins, in the layer's own
 * coordinates. The global sound flags choose the switch pictures and are flipped by taps, and
 * title_state and expression_busy hold back repeats until a timer clears them.
 */
#include "game/app/mainscreen.h"

#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/jni/jni_bridge.h"
#include "engine/platform/settings.h"
#include "game/app/app_globals.h"
#include "game/app/character_seletion.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/gx_transition_round_fade.h"

namespace {

using eng::Vec2;

struct SpritePlace {
    const char* file;
    Vec2 position;
    int z;
};

// Backdrop, back to front; all of it stays still.
enum BackdropIndex { kBackground, kFireStation, kTree, kWall, kBackdropCount };
// Rows must stay in the order of BackdropIndex, since buildBackdrop() picks its members by that
// index. All share z 0, so the order of adding decides what covers what.
const SpritePlace kBackdrop[kBackdropCount] = {
    {"Mainscreen_bg.png", {512, 384}, 0},
    {"Mainscreen_firestation.png", {497, 583}, 0},
    {"MainSrnTree.png", {49, 482}, 0},
    {"MainSCrenWall.png", {512, 318}, 0},
};

// The layer is squeezed to 0.8 across; these two are widened again so that
// they still reach both edges of the window.
constexpr float kLayerScaleX = 0.8f;
// Scales multiply down the tree: 0.8 * 1.3 = 1.04, slightly more than the unsqueezed width.
constexpr float kWideBackdropScaleX = 1.3f;

// Title: grows in with two hops, then waits for taps.
const SpritePlace kTitle = {"title_10.png", {532, 649}, 10};
// The entrance runs from 0.8 s to 1.8 s: the wait, then two growth steps of 0.5 s. The voice at
// 2.0 s and the first accepted tap at 4.5 s both come after it, so moving one of these times means
// checking the others.
constexpr float kTitleEntranceDelay = 0.8f;
constexpr float kTitleGrowStep = 0.5f;
constexpr float kTitleHopHeight = 100;
constexpr unsigned kTitleHops = 2;
struct ScaleStep {
    float x, y;
};
// A tap turns the title over and back.
const ScaleStep kTitleFlip[] = {{1, 0}, {0, -1}, {1, 1}};
// Three steps make a flip of 1.5 s, well inside the 3 s cooldown, so a new flip can't start while
// the old one still changes the scale. The last step must be {1, 1}, or the title would stay
// distorted.
constexpr float kTitleFlipStep = 0.5f;
constexpr float kTitleVoiceDelay = 2.0f;
constexpr float kTitleFirstTappable = 4.5f;
constexpr float kTitleTapCooldown = 3.0f;
constexpr const char* kTitleVoice = "Zuvika play town.mp3";

// Truck: blinks every 3 s.
const SpritePlace kTruck = {"T1.png", {616, 473}, 0};
// The closing frame is the resting picture, so the open-eyed truck stays on show through the
// pause. One round takes 2 * 0.25 + 3 = 3.5 s.
const char* const kTruckBlinkFrames[] = {"TruckEye.png", "T1.png"};
constexpr float kTruckBlinkFrameTime = 0.25f;
constexpr float kTruckBlinkPause = 3.0f;

// The clapping fire-fighter slides in from the left.
constexpr const char* kCharacterJson = "Character_2_Front.json";
constexpr const char* kCharacterAtlas = "Character_2_Front.atlas";
constexpr float kCharacterScale = 0.7f;
constexpr int kCharacterTrack = 1;
constexpr const char* kCharacterEntrance = "Claping_2";
const Vec2 kCharacterStart = {-251, 44};
constexpr int kCharacterZ = 8;
constexpr float kCharacterSlideDelay = 3.5f;
constexpr float kCharacterSlideTime = 1.0f;
const Vec2 kCharacterStand = {180, 44};

// Gestures drawn by Random_Expression with rand() % 7; each is followed by
// "Idle". The names are the skeleton's: "jump" is not one of character 2's
// ("Jump" is), so that row only idles.
struct Expression {
    // Unused slots are null and get skipped. A row of nulls is valid and leaves just the closing
    // "Idle".
    const char* queued[3];
    // Seconds until the next draw, counted from the moment of queuing. Nothing ties it to the real
    // length of the animations, so a changed row needs its time adjusted by hand.
    float busySeconds;
};
constexpr const char* kIdle = "Idle";
const Expression kExpressions[] = {
    {{"Idle", "Claping_2", nullptr}, 3}, {{"Idle_Down", "Idle", nullptr}, 3}, {{"Idle", "Idle_up", nullptr}, 3},
    {{"Idle", "Idle_Left", nullptr}, 3}, {{nullptr, nullptr, nullptr}, 1},    {{"Idle", "Idle", "Idle_Right"}, 4},
    {{"jump", nullptr, nullptr}, 2},
};
constexpr int kExpressionCount = sizeof(kExpressions) / sizeof(kExpressions[0]);

// Play button: grows in, turns once.
const SpritePlace kPlay = {"main_screen_play.png", {514, 170}, 0};
// Growth lasts from 3.5 s to 4.5 s and the turn from 4.3 s to 5.3 s, so the turn begins just
// before the button reaches full size.
constexpr float kPlayGrowDelay = 3.5f;
constexpr float kPlayGrowTime = 1.0f;
constexpr float kPlayGrowEaseRate = 3.0f;
constexpr float kPlayTurnDelay = 4.3f;
constexpr float kPlayTurnTime = 1.0f;
constexpr float kPlayTurnDegrees = 360;
constexpr const char* kSparkleSound = "sticker sparkle.mp3";
constexpr const char* kSparkleParticles = "Pink_Star_Particle.plist";
constexpr int kSparkleZ = 0;

// The two switches slide in from beyond the right edge.
struct SwitchPlace {
    const char* onPicture;
    const char* offPicture;
    float y;
    float slideDelay;
};
// The music switch comes to rest at 5 + 1 = 6 s and the effects switch at 6 + 1 = 7 s.
const SwitchPlace kMusicSwitch = {"main_screen_soundon.png", "main_screen_soundof.png", 719, 5.0f};
const SwitchPlace kEffectsSwitch = {"main_screen_micon.png", "main_screen_micof.png", 610, 6.0f};
constexpr float kSwitchStartX = 1370;
constexpr float kSwitchRestX = 1030;
constexpr float kSwitchSlideTime = 1.0f;
constexpr int kSwitchZ = 0;
constexpr const char* kClickSound = "Other button.mp3";

// Feedback of a pressed button, and the touch pause after it.
const ScaleStep kPressWobble[] = {{1.1f, 1}, {1, 1.1f}, {1.1f, 1}, {1, 1.1f}, {1, 1}};
// Five steps of 0.1 s last 0.5 s, shorter than the touch pause of 1.5 s, so wobbles of two presses
// never overlap.
constexpr float kPressWobbleStep = 0.1f;
constexpr float kTouchPauseAfterPress = 1.5f;

// Endless idle loops that start 6 s in, so that the screen keeps moving.
constexpr float kIdleLoopsStart = 6.0f;
// Must end at 1, because the sprite keeps the last scale during the wait of the next round. The
// rocking angles end at 0 for the same reason.
const float kIdlePulse[] = {1.1f, 1, 1.1f, 1};
constexpr float kIdlePulseStep = 0.1f;
const float kTitleRock[] = {10, -10, 0};
constexpr float kTitleRockStep = 0.2f;
// The table is constant while the sprites are made at run time, so it names its targets and
// Idle_Button() maps them to the members.
enum class IdleTarget { Music, Play, Effects, Title };
struct IdleLoop {
    IdleTarget target;
    float wait;
};
// Differing waits keep the loops out of step: with 0.4 s of pulsing the rounds last 2.7, 2.9 and
// 3.2 s, and the title's, with 0.6 s of rocking, 3.6 s.
const IdleLoop kIdleLoops[] = {
    {IdleTarget::Music, 2.3f},
    {IdleTarget::Play, 2.5f},
    {IdleTarget::Effects, 2.8f},
    {IdleTarget::Title, 3.0f},
};

// The host is told the title screen shows, and told again a moment later.
constexpr float kHomeScreenRepeat = 1.2f;

// Leaving for character selection.
constexpr float kLeaveSeconds = 1.2f;
const eng::Color3B kLeaveColour = {150, 250, 94};

// Store review: once per installation, a week after the first launch or in a later year.
constexpr const char* kReviewDoneKey = "FirstMail";
// Read as a tm_year value, which counts years from 1900, whatever the key's text suggests. The day
// key is compared with tm_yday, the day of the year counted from 0.
constexpr const char* kFirstYearKey = "FirstHour";
constexpr const char* kFirstDayKey = "FirstDate";
constexpr int kReviewAfterDays = 6;  // asked when today is more than this many days after the first
constexpr const char* kReviewMethod = "requestReview";
constexpr const char* kReviewSignature = "()V";

eng::Sprite* placeSprite(eng::Node* parent, const SpritePlace& place) {
    eng::Sprite* sprite = eng::Sprite::create(place.file);
    sprite->setPosition(place.position);
    parent->addChild(sprite, place.z);
    return sprite;
}

eng::ActionInterval* pressWobble() {
    std::vector<eng::FiniteTimeAction*> steps;
    for (const ScaleStep& s : kPressWobble) steps.push_back(eng::ScaleTo::create(kPressWobbleStep, s.x, s.y));
    return eng::Sequence::create(steps);
}

// The wait comes first, so the effects switch, still sliding when the loops start at 6 s, has been
// at rest since 7 s when its first pulse comes at 8.8 s.
eng::Action* idlePulseLoop(float wait) {
    std::vector<eng::FiniteTimeAction*> steps{eng::DelayTime::create(wait)};
    for (float s : kIdlePulse) steps.push_back(eng::ScaleTo::create(kIdlePulseStep, s));
    return eng::RepeatForever::create(eng::Sequence::create(steps));
}

eng::Action* titleRockLoop(float wait) {
    std::vector<eng::FiniteTimeAction*> steps{eng::DelayTime::create(wait)};
    for (float degrees : kTitleRock) steps.push_back(eng::RotateTo::create(kTitleRockStep, degrees));
    return eng::RepeatForever::create(eng::Sequence::create(steps));
}

eng::Sprite* makeSwitch(eng::Node* parent, const SwitchPlace& place, bool on) {
    eng::Sprite* button = eng::Sprite::create(on ? place.onPicture : place.offPicture);
    button->setPosition(kSwitchStartX, place.y);
    parent->addChild(button, kSwitchZ);
    button->runAction(eng::Sequence::create(
        {eng::DelayTime::create(place.slideDelay),
         eng::EaseBackInOut::create(eng::MoveTo::create(kSwitchSlideTime, Vec2(kSwitchRestX, place.y)))}));
    return button;
}

// The box is in the parent's coordinates, so the point must be too. This works for direct children
// of the layer; a node under another parent would need its own conversion. A null node counts as
// not hit.
bool hits(const eng::Node* node, const Vec2& point) { return node && node->getBoundingBox().containsPoint(point); }

}  // namespace

// The scene is returned even when init() fails, but then it is empty.
eng::Scene* Mainscreen::scene() {
    eng::Scene* scene = eng::Scene::create();
    Mainscreen* layer = eng::make<Mainscreen>();
    if (layer->init()) scene->addChild(layer);
    return scene;
}

void Mainscreen::requestReview() {
    eng::JniBridge::callStaticVoid(demoClass::kMainActivityClass, kReviewMethod, kReviewSignature);
}

Mainscreen::~Mainscreen() = default;

bool Mainscreen::init() {
    if (!eng::Layer::init()) return false;

    demoClass::OKUPromotion_ShowHomeScreenPopup(true);
    demoClass::OKUPromotion_ShowMoreButton();

    setKeypadEnabled(true);
    setTouchEnabled(true);

    buildBackdrop();
    buildTitle();
    buildTruck();
    buildCharacter();
    buildButtons();
    startTimers();

    // Applies to the whole layer, children included. Touches go through convertToNodeSpace(),
    // which takes the squeeze out again, so the hit tests need no correction.
    setScaleX(kLayerScaleX);
    background->setScaleX(kWideBackdropScaleX);
    wall->setScaleX(kWideBackdropScaleX);

    // No banner squeeze here: the title screen keeps its full height.
    askForReviewOnce();
    return true;
}

void Mainscreen::buildBackdrop() {
    eng::Sprite* sprites[kBackdropCount];
    for (int i = 0; i < kBackdropCount; ++i) sprites[i] = placeSprite(this, kBackdrop[i]);
    background = sprites[kBackground];
    fire_station = sprites[kFireStation];
    tree = sprites[kTree];
    wall = sprites[kWall];
}

void Mainscreen::buildTitle() {
    title = placeSprite(this, kTitle);
    title->setScale(0);
    auto* grow =
        eng::Sequence::create({eng::ScaleTo::create(kTitleGrowStep, 0.5f), eng::ScaleTo::create(kTitleGrowStep, 1.0f)});
    // With no offset the title lands where it started. Both hops share one growth step of 0.5 s,
    // so they are over when the title reaches half size and the second half is pure growth.
    auto* hops = eng::JumpBy::create(kTitleGrowStep, Vec2(0, 0), kTitleHopHeight, kTitleHops);
    title->runAction(
        eng::Sequence::create({eng::DelayTime::create(kTitleEntranceDelay), eng::Spawn::create({grow, hops})}));
}

void Mainscreen::buildTruck() {
    truck_layer = eng::Layer::create();
    addChild(truck_layer, 0);
    truck = placeSprite(truck_layer, kTruck);
    std::vector<std::string> frames(std::begin(kTruckBlinkFrames), std::end(kTruckBlinkFrames));
    auto* blink = eng::Animate::create(eng::Animation::createWithFiles(frames, kTruckBlinkFrameTime));
    truck->runAction(
        eng::RepeatForever::create(eng::Sequence::create({blink, eng::DelayTime::create(kTruckBlinkPause)})));
}

void Mainscreen::buildCharacter() {
    character = eng::SkeletonNode::create(kCharacterJson, kCharacterAtlas, 1);
    character->setScale(kCharacterScale);
    // The entrance plays once on the same track that the gestures use, so the gestures queue up
    // behind it instead of cutting it off.
    character->setAnimation(kCharacterTrack, kCharacterEntrance, false);
    character->setPosition(kCharacterStart);
    addChild(character, kCharacterZ);
    // The ease wraps the wait as well as the slide and bends the time of both, so the character
    // doesn't set off at exactly 3.5 s. The whole still takes 4.5 s.
    character->runAction(eng::EaseBounceIn::create(eng::Sequence::create(
        {eng::DelayTime::create(kCharacterSlideDelay), eng::MoveTo::create(kCharacterSlideTime, kCharacterStand)})));
}

void Mainscreen::buildButtons() {
    play_button = placeSprite(this, kPlay);
    play_button->setScale(0);
    // Two separate actions run side by side on the button. They can overlap because one changes
    // the scale and the other the rotation.
    play_button->runAction(
        eng::Sequence::create({eng::DelayTime::create(kPlayGrowDelay),
                               eng::EaseInOut::create(eng::ScaleTo::create(kPlayGrowTime, 1.0f), kPlayGrowEaseRate)}));
    play_button->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kPlayTurnDelay), eng::RotateBy::create(kPlayTurnTime, kPlayTurnDegrees)}));

    effects_button = makeSwitch(this, kEffectsSwitch, effects != 0);
    music_button = makeSwitch(this, kMusicSwitch, music != 0);
}

void Mainscreen::startTimers() {
    scheduleOnce(&Mainscreen::Idle_Button, kIdleLoopsStart);
    // Given no interval, it is called on each update; expression_busy does the pacing.
    schedule(&Mainscreen::Random_Expression);
    scheduleOnce(&Mainscreen::title_sound, kTitleVoiceDelay);
    scheduleOnce(&Mainscreen::title_vocal, kTitleFirstTappable);
    scheduleOnce(&Mainscreen::popup_delay, kHomeScreenRepeat);
}

void Mainscreen::askForReviewOnce() {
    std::tm now = eng::WallClock::shared().localCalendar();
    eng::UserDefaults& store = eng::UserDefaults::shared();
    if (store.getInt(kReviewDoneKey) != 0) return;
    // Covers the turn of the year, where the day number starts again. A first launch on day 362
    // gives a limit of 368, which no day reaches, so the next year's first start asks, even a few
    // days later.
    bool laterYear = now.tm_year > store.getInt(kFirstYearKey);
    // With first day 10 the limit is 16: day 16 is still too early and day 17, a full week later,
    // asks.
    bool weekLater = now.tm_yday > store.getInt(kFirstDayKey) + kReviewAfterDays;
    if (!laterYear && !weekLater) return;
    // Stored and flushed before the request, so the question isn't repeated if the app ends during
    // the call. It counts as done whatever the host makes of it.
    store.setInt(kReviewDoneKey, 1);
    store.flush();
    requestReview();
}

// --- timed callbacks ------------------------------------------------------------

void Mainscreen::title_sound(float) { eng::AudioEngine::shared().playEffect(kTitleVoice); }

// Makes no sound: it reopens the title for taps, both after the entrance and after each flip.
void Mainscreen::title_vocal(float) { title_state = kTitleTappable; }

void Mainscreen::popup_delay(float) { demoClass::OKUPromotion_ShowHomeScreenPopup(true); }

void Mainscreen::Idle_Button(float) {
    for (const IdleLoop& loop : kIdleLoops) {
        switch (loop.target) {
            case IdleTarget::Music:
                music_button->runAction(idlePulseLoop(loop.wait));
                break;
            case IdleTarget::Play:
                play_button->runAction(idlePulseLoop(loop.wait));
                break;
            case IdleTarget::Effects:
                effects_button->runAction(idlePulseLoop(loop.wait));
                break;
            case IdleTarget::Title:
                title->runAction(titleRockLoop(loop.wait));
                break;
        }
    }
}

// Draws a gesture and appends it to the track, then blocks further draws until exp1_finish(). Draw
// 5, for example, queues Idle, Idle, Idle_Right and the closing Idle, and holds for 4 s. Without
// the block, each update would add another gesture and the queue would grow without end.
void Mainscreen::Random_Expression(float) {
    if (expression_busy) return;
    const Expression& pick = kExpressions[eng::Random::shared().rand() % kExpressionCount];
    for (const char* name : pick.queued) {
        if (name) character->addAnimation(kCharacterTrack, name, false, 0);
    }
    character->addAnimation(kCharacterTrack, kIdle, false, 0);
    expression_busy = true;
    scheduleOnce(&Mainscreen::exp1_finish, pick.busySeconds);
}

void Mainscreen::exp1_finish(float) { expression_busy = false; }

void Mainscreen::set_touch_true(float) { setTouchEnabled(true); }

// Also called directly at the end of the play button's wobble; the time argument is ignored. The
// next scene is built at this moment, not when the button is pressed.
void Mainscreen::play_scene_action(float) {
    eng::Director::shared().replaceScene(
        GxTransitionRoundFade::create(kLeaveSeconds, character_seletion::scene(), kLeaveColour));
}

// --- input ----------------------------------------------------------------------

void Mainscreen::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    // The first test that holds decides: a tap on the title never reaches a button below it.
    if (hits(title, touch_point)) {
        // While the title isn't tappable the touch is still used up here and does nothing.
        if (title_state == kTitleTappable) flipTitle();
    } else if (hits(play_button, touch_point)) {
        pressPlay();
    } else if (hits(music_button, touch_point)) {
        toggleMusic();
    } else if (hits(effects_button, touch_point)) {
        toggleEffects();
    }
}

// Moving and lifting just keep touch_point current; sliding onto a button doesn't press it.
void Mainscreen::touchesMoved(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->location);
}

void Mainscreen::touchesEnded(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->location);
}

void Mainscreen::keyBackClicked() { demoClass::getInstance(); }

void Mainscreen::flipTitle() {
    std::vector<eng::FiniteTimeAction*> steps;
    // Height folds to 0, then the width closes while the picture grows upside down, and finally
    // both open to full size.
    for (const ScaleStep& s : kTitleFlip) steps.push_back(eng::ScaleTo::create(kTitleFlipStep, s.x, s.y));
    title->runAction(eng::Sequence::create(steps));
    // Closes the title for taps until title_vocal() runs 3 s later.
    title_state = kTitleFlipping;
    title_sound(0);
    scheduleOnce(&Mainscreen::title_vocal, kTitleTapCooldown);
}

// Blocks touches for the whole layer, not just for the pressed button.
void Mainscreen::lockTouchBriefly() {
    setTouchEnabled(false);
    scheduleOnce(&Mainscreen::set_touch_true, kTouchPauseAfterPress);
}

void Mainscreen::pressPlay() {
    eng::AudioEngine::shared().playEffect(kSparkleSound);
    setKeypadEnabled(false);
    // The scene change comes after a wobble of 0.5 s. With touch off for 1.5 s, a second tap can't
    // start another change in between, and the back key is switched off for good on this screen.
    lockTouchBriefly();
    sparkle = eng::ParticleSystem::create(kSparkleParticles);
    sparkle->setPosition(play_button->getPosition());
    addChild(sparkle, kSparkleZ);
    play_button->runAction(
        eng::Sequence::create({pressWobble(), eng::CallFunc::create([this]() { play_scene_action(0); })}));
}

void Mainscreen::toggleMusic() {
    lockTouchBriefly();
    eng::AudioEngine::shared().playEffect(kClickSound);
    music_button->runAction(pressWobble());
    // From music == 1 a tap gives flag 0, volume 0 and the off picture; the next tap restores all
    // three. Flag, volume and picture must change together, since the flag picks the picture when
    // the screen is built again. The music is silenced, not stopped.
    bool turnOff = music == 1;
    music = turnOff ? 0 : 1;
    eng::AudioEngine::shared().setBackgroundMusicVolume(turnOff ? 0.0f : 1.0f);
    music_button->setDisplayImage(turnOff ? kMusicSwitch.offPicture : kMusicSwitch.onPicture);
}

void Mainscreen::toggleEffects() {
    lockTouchBriefly();
    eng::AudioEngine::shared().playEffect(kClickSound);
    effects_button->runAction(pressWobble());
    // Same scheme as toggleMusic(), with its own flag and the volume of the sound effects.
    bool turnOff = effects == 1;
    effects = turnOff ? 0 : 1;
    eng::AudioEngine::shared().setEffectsVolume(turnOff ? 0.0f : 1.0f);
    effects_button->setDisplayImage(turnOff ? kEffectsSwitch.offPicture : kEffectsSwitch.onPicture);
}
