/*
 * Runs the screen on which the player picks one of four animated characters. init builds the
 * garage, the skeletons, the caption and the home button, then starts the timers that queue random
 * gestures and follow the banner layout. A touch goes to the home button first, then to the
 * characters. A pick stores its index in the shared globals, plays a jump and opens the level
 * screen after a delay, while home and the back key return to the title. Characters are numbered
 * from 1, but the arrays and tables start at 0.
 */
#include "game/app/character_seletion.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/platform/audio.h"
#include "game/app/level_screen.h"
#include "game/app/mainscreen.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/banner_squeeze.h"
#include "game/kit/gx_transition_round_fade.h"
#include "game/kit/particle_setup.h"

ParticleSetup* part_char = nullptr;

namespace {

using eng::Vec2;

// Far above the other children's z-orders of 0 and 2, so that particles are drawn over them.
constexpr int kParticleLayerZ = 100000;

// The garage, back to front, all at z-order 0.
struct BackdropPart {
    const char* file;
    Vec2 anchor;
    Vec2 position;
};
// Position is where the anchor point lands, not always the picture's centre. The light hangs by
// its top edge at y 780, 12 units above the 768-high design space.
const BackdropPart kBackdrop[character_seletion::kBackdropCount] = {
    {"ph3_wash_view_Bg_Ipad_Part2.png", {0.5f, 0.5f}, {512, 384}},
    {"ph3_wash_view_Shutter.png", {0.9f, 0.25f}, {919, 197}},
    {"ph3_wash_view_Bg_Ipad_Part1.png", {0.5f, 0.5f}, {512, 384}},
    {"ph3_wash_view_Light.png", {0.5f, 1}, {512, 780}},
    {"Down_partBg.png", {0.5f, 0.5f}, {511, 381}},
};
constexpr int kBackdropZ = 0;

// The four fire-fighters. The animation names differ in case and form from
// skeleton to skeleton; they are the skeletons' own and must stay as written.
constexpr int kGestureCount = 5;
// Position and sparklePoint are both in the layer's coordinates. The start animation plays once
// when the screen is built; idle fills the time after each gesture.
struct FireFighter {
    Vec2 position;
    const char* start;
    Vec2 sparklePoint;
    const char* idle;
    const char* gestures[kGestureCount];  // drawn by rand() % 5
    const char* jump;
};
const FireFighter kFireFighters[character_seletion::kCharacterCount] = {
    {{161, 136},
     "idle",
     {157, 282},
     "idle",
     {"clapping_2", "down_idle_happy", "up_idle_happy", "left_idle_happy", "right_idle_happy"},
     "Happy_jump"},
    {{395, 136}, "Idle", {400, 282}, "Idle", {"Idle_Right", "Claping_2", "Idle_Down", "Idle_up", "Idle_Left"}, "Jump"},
    {{630, 134}, "Idle", {634, 282}, "Idle", {"Left", "Right", "Clapping_2", "Down", "Up"}, "jump"},
    {{866, 150}, "idle", {867, 282}, "idle", {"up", "left", "right", "Claping_2", "Down"}, "jump"},
};
constexpr const char* kSkeletonJsonPattern = "Character_%d_Front.json";
constexpr const char* kSkeletonAtlasPattern = "Character_%d_Front.atlas";
constexpr int kCharacterZ = 0;
constexpr float kCharacterScaleX = 0.45f;
constexpr float kCharacterScaleY = 0.6f;
// After a gesture the character idles this many times.
constexpr int kIdlesAfterGesture = 3;
// Counted from the moment a gesture is queued, whatever the length of its animations.
constexpr float kGestureBusySeconds = 4.0f;

struct ShadowPlace {
    const char* file;
    Vec2 position;  // relative to the character's feet
    int z;
    uint8_t opacity;
};
// As a child of the skeleton, the shadow takes on its scale: the offset of 20 becomes 12 in the
// layer at the vertical scale of 0.6.
const ShadowPlace kShadow = {"char_shadow.png", {0, 20}, -1, 200};

constexpr const char* kCaptionText = "select character";
constexpr const char* kCaptionFont = "Miss Amanda ItalExp";
constexpr float kCaptionSize = 40;
const eng::Color3B kCaptionColour = {166, 166, 166};
const Vec2 kCaptionPlace = {497, 658};
constexpr int kCaptionZ = 0;

constexpr const char* kHomePicture = "main_screen_home.png";
const Vec2 kHomePlace = {49, 719};
constexpr int kHomeZ = 2;
constexpr const char* kClickSound = "Other button.mp3";
// Longer than the 1.2 s scene change that the home button starts, so touches stay off throughout
// it.
constexpr float kTouchPauseAfterHome = 1.5f;
// The front end's press feedback: 0.1 s steps on one axis, then the other.
struct ScaleStep {
    float x, y;
};
// Five steps of 0.1 s take 0.5 s, and the last one restores the normal size.
const ScaleStep kPressWobble[] = {{1.1f, 1}, {1, 1.1f}, {1.1f, 1}, {1, 1.1f}, {1, 1}};
constexpr float kPressWobbleStep = 0.1f;

constexpr float kBackKeyDelay = 2.0f;
constexpr float kSparkleDelay = 0.2f;
constexpr float kOpenMapDelay = 1.1f;

// Scene changes: by on-screen choice in colour, by the back key without.
constexpr float kButtonLeaveSeconds = 1.2f;
const eng::Color3B kButtonLeaveColour = {150, 250, 94};
constexpr float kBackLeaveSeconds = 1.5f;

using Timer = void (character_seletion::*)(float);
// Each character has its own callback, so that one can be unscheduled while the others go on. The
// order here and in kFinishTimers must match kFireFighters.
const Timer kGestureTimers[character_seletion::kCharacterCount] = {
    &character_seletion::random_anim_fireman_1, &character_seletion::random_anim_fireman_2,
    &character_seletion::random_anim_fireman_3, &character_seletion::random_anim_fireman_4};
const Timer kFinishTimers[character_seletion::kCharacterCount] = {
    &character_seletion::exp1_finish, &character_seletion::exp2_finish, &character_seletion::exp3_finish,
    &character_seletion::exp4_finish};

// The pattern must take exactly one int. Index 3 gives "Character_3_Front.json"; a result over 63
// characters would be cut off.
std::string skeletonFile(const char* pattern, int index) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, index);
    return name;
}

eng::ActionInterval* pressWobble() {
    std::vector<eng::FiniteTimeAction*> steps;
    for (const ScaleStep& s : kPressWobble) steps.push_back(eng::ScaleTo::create(kPressWobbleStep, s.x, s.y));
    return eng::Sequence::create(steps);
}

// The point must be in the coordinates of the node's parent, here the layer. A null node counts as
// a miss.
bool hits(const eng::Node* node, const Vec2& point) { return node && node->getBoundingBox().containsPoint(point); }

}  // namespace

// If init fails, the caller still gets a scene, but an empty one.
eng::Scene* character_seletion::scene() {
    eng::Scene* scene = eng::Scene::create();
    character_seletion* layer = eng::make<character_seletion>();
    if (layer->init()) scene->addChild(layer);
    return scene;
}

// The parent check spares a particle layer that a newer screen has meanwhile stored in the global.
character_seletion::~character_seletion() {
    // The particle layer goes with this scene; leave no dangling global behind.
    if (part_char && part_char->getParent() == this) part_char = nullptr;
}

bool character_seletion::init() {
    if (!eng::Layer::init()) return false;

    part_char = ParticleSetup::create();
    addChild(part_char, kParticleLayerZ);

    demoClass::OKUPromotion_ShowHomeScreenPopup(false);
    demoClass::OKUPromotion_ShowMoreButton();

    // Guards the choice: chooseCharacter clears it, so further touches on characters are ignored.
    // The home button does not depend on it.
    ready = true;
    setKeypadEnabled(false);
    setTouchEnabled(true);

    buildBackdrop();
    buildCharacters();

    caption = eng::Label::create(kCaptionText, kCaptionFont, kCaptionSize);
    caption->setColor(kCaptionColour);
    caption->setPosition(kCaptionPlace);
    addChild(caption, kCaptionZ);

    schedule(&character_seletion::ScaleMyView);
    // Applies the layout at once, since the timer scheduled above first runs in a later frame.
    ScaleMyView_Init();
    // These timers keep firing; the busy flags decide when a call really starts a gesture.
    for (Timer gesture : kGestureTimers) schedule(gesture);

    home_button = eng::Sprite::create(kHomePicture);
    home_button->setPosition(kHomePlace);
    home_button->setScale(1);
    addChild(home_button, kHomeZ);

    // setKeypadEnable is the timer callback, setKeypadEnabled the setter it calls. Until it runs,
    // the back key stays off.
    scheduleOnce(&character_seletion::setKeypadEnable, kBackKeyDelay);
    return true;
}

void character_seletion::buildBackdrop() {
    for (int i = 0; i < kBackdropCount; ++i) {
        const BackdropPart& part = kBackdrop[i];
        backdrop[i] = eng::Sprite::create(part.file);
        backdrop[i]->setAnchorPoint(part.anchor);
        backdrop[i]->setPosition(part.position);
        addChild(backdrop[i], kBackdropZ);
    }
}

void character_seletion::buildCharacters() {
    for (int i = 0; i < kCharacterCount; ++i) {
        // The skeleton files are numbered from 1, like which_character.
        const int index = i + 1;
        eng::SkeletonNode* skeleton = eng::SkeletonNode::create(skeletonFile(kSkeletonJsonPattern, index),
                                                                skeletonFile(kSkeletonAtlasPattern, index), 1);
        addChild(skeleton, kCharacterZ);
        skeleton->setScaleX(kCharacterScaleX);
        skeleton->setScaleY(kCharacterScaleY);

        eng::Sprite* shadow = eng::Sprite::create(kShadow.file);
        shadow->setPosition(kShadow.position);
        shadow->setScale(1);
        shadow->setOpacity(kShadow.opacity);
        skeleton->addChild(shadow, kShadow.z);
        characters[i] = skeleton;
    }
    for (int i = 0; i < kCharacterCount; ++i) {
        characters[i]->setAnimation(kTrack, kFireFighters[i].start, false);
        characters[i]->setPosition(kFireFighters[i].position);
    }
}

// Takes an index from 1 to 4; any other gives null, which hits treats as a miss.
eng::SkeletonNode* character_seletion::character(int index) const {
    return index >= 1 && index <= kCharacterCount ? characters[index - 1] : nullptr;
}

// The range test must come first, as it protects the array access. An index out of range counts as
// not busy.
bool character_seletion::isExpressionBusy(int index) const {
    return index >= 1 && index <= kCharacterCount && expression_busy[index - 1];
}

// --- timed callbacks ------------------------------------------------------------

void character_seletion::random_anim_fireman_1(float) { startGesture(1); }
void character_seletion::random_anim_fireman_2(float) { startGesture(2); }
void character_seletion::random_anim_fireman_3(float) { startGesture(3); }
void character_seletion::random_anim_fireman_4(float) { startGesture(4); }

// Queues one random gesture and three idles, then blocks this character until its finish timer
// runs. For index 2, a remainder of 1 queues "Claping_2" and then "Idle" three times. The index
// must be from 1 to 4, since it is not checked here.
void character_seletion::startGesture(int index) {
    const int i = index - 1;
    // Without this, every timer call would add four more animations to the track.
    if (expression_busy[i]) return;
    const FireFighter& fighter = kFireFighters[i];
    const char* gesture = fighter.gestures[eng::Random::shared().rand() % kGestureCount];
    eng::SkeletonNode* skeleton = characters[i];
    skeleton->addAnimation(kTrack, gesture, false, 0);
    for (int n = 0; n < kIdlesAfterGesture; ++n) skeleton->addAnimation(kTrack, fighter.idle, false, 0);
    expression_busy[i] = true;
    // A separate finish callback per character keeps the four busy periods independent; a shared
    // one would be a single timer on this node.
    scheduleOnce(kFinishTimers[i], kGestureBusySeconds);
}

// Clearing the flag lets the next call of the matching gesture timer queue a new set.
void character_seletion::exp1_finish(float) { expression_busy[0] = false; }
void character_seletion::exp2_finish(float) { expression_busy[1] = false; }
void character_seletion::exp3_finish(float) { expression_busy[2] = false; }
void character_seletion::exp4_finish(float) { expression_busy[3] = false; }

void character_seletion::open_level_scren(float) {
    eng::Director::shared().replaceScene(
        GxTransitionRoundFade::create(kButtonLeaveSeconds, level_screen::scene(), kButtonLeaveColour));
}

void character_seletion::touch_true(float) { setTouchEnabled(true); }

void character_seletion::setKeypadEnable(float) { setKeypadEnabled(true); }

void character_seletion::ScaleMyView(float) { followBannerSqueeze(this); }

void character_seletion::ScaleMyView_Init() { squeezeForBannerNow(this); }

// --- input ----------------------------------------------------------------------

void character_seletion::touchesBegan(const eng::TouchSet& touches) {
    // Only the first touch of the set is used.
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches[0]->location);
    // Tested before the ready flag, so the player can still go back after picking a character.
    if (hits(home_button, touch_point)) {
        pressHome();
        return;
    }
    if (!ready) return;
    // Where two characters' boxes overlap, the lower index is chosen and the
    // others are not served at all.
    for (int index = 1; index <= kCharacterCount; ++index) {
        if (hits(character(index), touch_point)) {
            chooseCharacter(index);
            return;
        }
    }
}

// Moving and lifting only record the point; every choice is made when the touch begins.
void character_seletion::touchesMoved(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->location);
}

void character_seletion::touchesEnded(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->location);
}

// Unlike the home button, this uses the slower 1.5 s change without a colour and silences running
// effects.
void character_seletion::keyBackClicked() {
    eng::AudioEngine::shared().stopAllEffects();
    leaveForTitle(kBackLeaveSeconds, false);
}

// Needs an index from 1 to 4. The globals are set at once, well before the level screen is created
// 1.1 s later.
void character_seletion::chooseCharacter(int index) {
    const int i = index - 1;
    ready = false;
    which_fireman = which_character = index;
    part_char->ResetParticle(false, kFireFighters[i].sparklePoint, kSparkleDelay);
    // A gesture timer left running could queue more animations behind the jump. A pending finish
    // timer may still fire, but it only clears the busy flag.
    unschedule(kGestureTimers[i]);
    eng::SkeletonNode* skeleton = characters[i];
    // Drops the queued gesture and idles, so that the jump does not wait for them.
    skeleton->clearTracks();
    skeleton->addAnimation(kTrack, kFireFighters[i].jump, false, 0);
    scheduleOnce(&character_seletion::open_level_scren, kOpenMapDelay);
}

void character_seletion::pressHome() {
    eng::AudioEngine::shared().playEffect(kClickSound);
    // Keeps a second press from starting another scene change; touch_true lifts the block after
    // 1.5 s.
    setTouchEnabled(false);
    scheduleOnce(&character_seletion::touch_true, kTouchPauseAfterHome);
    leaveForTitle(kButtonLeaveSeconds, true);
    // The wobble lasts 0.5 s and so ends within the 1.2 s scene change.
    home_button->runAction(pressWobble());
}

// Shared by the home button and the back key. The flag selects the create call with the green
// colour or the one without.
void character_seletion::leaveForTitle(float seconds, bool coloured) {
    // A map opening still pending from a choice would start a second scene
    // change in the middle of this one: the way back wins.
    unschedule(&character_seletion::open_level_scren);
    eng::Scene* title = Mainscreen::scene();
    eng::Director::shared().replaceScene(coloured ? GxTransitionRoundFade::create(seconds, title, kButtonLeaveColour)
                                                  : GxTransitionRoundFade::create(seconds, title));
}
