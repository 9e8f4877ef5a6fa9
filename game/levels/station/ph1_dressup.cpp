/*
 * Builds the fire-fighter on one transparent layer and keeps it moving with two repeating timers,
 * one for breathing and one for a random facial expression. init fixes the character number first,
 * then builds the scene, and starts the timers last, because the face methods use the sprite
 * pointers without a null test. Each expression moves or swaps parts for a moment and leaves it to
 * Normal_Expression to put back the positions recorded at the end of buildFigure. A touch stops
 * the random expressions, resets the face and is then offered to the buttons, the icons and the
 * thumbnails. The done button moves the controls away and starts the level's end.
 */
#include "game/levels/station/ph1_dressup.h"

#include <cstdio>
#include <string>
#include <utility>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/media/texture_cache.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "game/app/character_globals.h"
#include "game/app/level_screen.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/station/station_actions.h"
#include "game/levels/training/ph7_fill_bucket.h"

// Null until init runs; each new level points it at its own layer.
ParticleSetup* particle_dressup = nullptr;

using namespace dressup;

namespace {

// The praise voice: one clip per draw, none silent.
const std::vector<std::string> kPraise = {
    "AWESOME .mp3", "FANTASTIC .mp3",   "GOOD JOB .mp3", "GREAT GOING .mp3", "HMM NICE .mp3",  "LOVELY .mp3",
    "SUPERB .mp3",  "THAT'S NICE .mp3", "TOO GOOD .mp3", "VERY GOOD .mp3",   "VERY NICE .mp3", "WOW .mp3",
};
constexpr float kPraiseGuardSeconds = 3;

// A picture swapped in after creation keeps the sprite's rectangle.
void swapPicture(eng::Sprite* sprite, const std::string& file) {
    // The null test lets a caller pass a part that the figure set does not have.
    if (sprite) sprite->setTexture(eng::TextureCache::shared().addImage(file));
}

eng::Sprite* addSprite(eng::Node* parent, const std::string& file, eng::Vec2 at, int z) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    sprite->setScale(1);
    parent->addChild(sprite, z);
    return sprite;
}

// The format must hold exactly one %d: the boy's left lid with frame 3 gives
// "ph1_dressup_boy_eye_ani_L_3.png". A name over 95 characters would be cut short.
std::string eyelidFrame(const char* format, int frame) {
    char text[96];
    std::snprintf(text, sizeof text, format, frame);
    return text;
}

}  // namespace

LevelFrame Ph1_dressup::frameValues() {
    LevelFrame f;
    f.levelTag = 1;
    f.purge = TexturePurge::Unused;
    f.touchAtStart = true;
    f.settingPanelZ = 10000000;
    f.particleLayerZ = 1000000;
    f.settingsInRow = true;
    f.fullScreenAd = false;
    f.nextTarget = &Ph7_Fill_Bucket::scene;
    f.previousTarget = &level_screen::scene;
    f.previousVisible = false;
    f.nextPosition = {778, 700};
    f.previousPosition = {142, 700};
    f.navigationZ = 5002;
    f.previousZ = -5002;
    f.previousPicture = "setting_pre.png";
    f.celebrationDelay = 0.5f;
    f.awardDelay = 0.5f;
    f.removeDelay = 5.8f;
    f.panelDelay = 6.3f;
    f.medalOverlayZ = 10000;
    f.praiseClips = kPraise;
    // Must stay equal to the number of clips in kPraise, twelve now, so change both together.
    f.praiseModulus = 12;
    f.praiseGuard = PraiseGuard::Flag;
    f.praiseGuardSeconds = kPraiseGuardSeconds;
    return f;
}

bool Ph1_dressup::init() {
    if (!openLevel(frameValues())) return false;
    particle_dressup = partical_layer;
    // The number picks the picture set and goes into the cap's file name, so it is settled before
    // anything is built. With which_character at 0 the level dresses character 1, and the global
    // itself stays 0.
    character = which_character;
    if (character < 1 || character > 4) {
        // Opened without a character chosen (a start straight into the level).
        eng::logf("Ph1_dressup: no character %d; fire-fighter 1 is dressed", which_character);
        character = 1;
    }

    background = addSprite(this, kBackground, kCentre, 0);
    setLockNode(background);

    done_button = addSprite(this, kDonePicture, kDonePlace, kButtonZ);
    next_arrow = addSprite(this, kNextArrowPicture, kNextArrowPlace, kButtonZ);
    previous_arrow = addSprite(this, kPreviousArrowPicture, kPreviousArrowPlace, kButtonZ);

    buildWardrobe();
    // Has to come before the timers below: their callbacks dereference figure_layer, the eyelids
    // and the brows.
    buildFigure();

    schedule(&Ph1_dressup::BreathExpression, kBreathEvery);
    schedule(&Ph1_dressup::RandomExpression, kRandomExpressionEvery);
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kOpeningVoiceDelay), GxSoundAction::create(kOpeningVoice, kOpeningVoiceSeconds)}));

    closeLevel();
    return true;
}

void Ph1_dressup::buildFigure() {
    figure_layer = eng::LayerColor::create({0, 0, 0, 0}, 1024, 768);
    figure_layer->setPosition(0, 0);
    // On the 1024 by 768 layer this pivot is at about (512, 146), near the shoes. A breath that
    // stretches the height by 1% therefore lifts hair at y 573 by about 4 units, while shoes at y
    // 124 hardly move.
    figure_layer->setAnchorPoint(kFigurePivot);
    addChild(figure_layer, kFigureLayerZ);

    const FigureSet& set = figureSetFor(character);
    const bool own = hasOwnPictures(character);
    for (const FigurePart& part : set.parts) {
        eng::Sprite* sprite = addSprite(figure_layer, part.picture, part.place, part.z);
        if (own && part.ownPicture) swapPicture(sprite, part.ownPicture);
        // The role, not the picture name, decides which member keeps the sprite. The boy set has
        // no hair roles, so back_hair and front_hair stay null for characters 1 and 2.
        switch (part.role) {
            case FigureRole::EyelidL:
                eyelid_l = sprite;
                break;
            case FigureRole::EyelidR:
                eyelid_r = sprite;
                break;
            case FigureRole::EyeballL:
                eyeball_l = sprite;
                break;
            case FigureRole::EyeballR:
                eyeball_r = sprite;
                break;
            case FigureRole::BrowL:
                brow_l = sprite;
                break;
            case FigureRole::BrowR:
                brow_r = sprite;
                break;
            case FigureRole::Mouth:
                mouth = sprite;
                break;
            case FigureRole::BackHair:
                back_hair = sprite;
                // Hidden but not left out, so back_hair is set for both girls.
                if (character == 4) sprite->setVisible(false);
                break;
            case FigureRole::FrontHair:
                front_hair = sprite;
                if (character == 4) {
                    sprite->setPosition(kCharacter4FrontHairPlace);
                    sprite->runAction(eng::Animate::create(
                        eng::Animation::createWithFiles({kCharacter4FrontHair}, kCharacter4FrontHairFrame)));
                }
                break;
            case FigureRole::Other:
                break;
        }
    }

    // Starts at Shirts because row 0, the cap, has a null picture, which must not reach
    // addSprite's string parameter.
    for (int c = Shirts; c <= Shoes; ++c) {
        garments[c] = addSprite(figure_layer, kGarments[c].picture, kGarments[c].place, kGarments[c].z);
    }
    char cap[64];
    std::snprintf(cap, sizeof cap, kCapStartFormat, character);
    // The cap sprite exists from the start, though hidden, so garments[Caps] is never null once
    // the figure is built. Character 3 gets "dressup_Caps_Char3 (10).png" at {510, 569}.
    garments[Caps] = addSprite(figure_layer, cap, capPlaceFor(character), kCapZ);
    garments[Caps]->setVisible(false);

    // Taken once all parts are placed and before any action can move them. The eyelids, eyeballs
    // and brows are used without a null test, so every figure set must contain these six roles.
    rest_positions.figure = figure_layer->getPosition();
    rest_positions.eyelidL = eyelid_l->getPosition();
    rest_positions.eyelidR = eyelid_r->getPosition();
    rest_positions.eyeballL = eyeball_l->getPosition();
    rest_positions.eyeballR = eyeball_r->getPosition();
    rest_positions.browL = brow_l->getPosition();
    rest_positions.browR = brow_r->getPosition();
}

// --- the face ------------------------------------------------------------------------

void Ph1_dressup::setMouth(bool happy) {
    const FigureSet& set = figureSetFor(character);
    swapPicture(mouth, happy ? set.happyMouth : set.normalMouth);
}

void Ph1_dressup::Normal_Expression(float) {
    // Positions are set outright, not moved back by a distance, so offsets left by relative moves
    // such as the brow bob do not add up over time.
    figure_layer->setPosition(rest_positions.figure);
    eyelid_l->setPosition(rest_positions.eyelidL);
    eyelid_r->setPosition(rest_positions.eyelidR);
    eyeball_l->setPosition(rest_positions.eyeballL);
    eyeball_r->setPosition(rest_positions.eyeballR);
    brow_l->setPosition(rest_positions.browL);
    brow_r->setPosition(rest_positions.browR);
    setMouth(false);
    const FigureSet& set = figureSetFor(character);
    swapPicture(eyelid_l, eyelidFrame(set.eyelidFrameL, 1));
    swapPicture(eyelid_r, eyelidFrame(set.eyelidFrameR, 1));
}

// One timer for every restore: a pending one keeps the time first set.
void Ph1_dressup::restoreFaceAfter(float seconds) { scheduleOnce(&Ph1_dressup::Normal_Expression, seconds); }

void Ph1_dressup::playEyelids(float frameSeconds) {
    const FigureSet& set = figureSetFor(character);
    for (auto [lid, format] : {std::pair{eyelid_l, set.eyelidFrameL}, std::pair{eyelid_r, set.eyelidFrameR}}) {
        std::vector<std::string> frames;
        // Frame 1 comes last so that the lid ends on the picture the figure starts with. Four
        // frames at 0.07 seconds make a blink of 0.28 seconds.
        for (int frame : {2, 3, 4, 1}) frames.push_back(eyelidFrame(format, frame));
        lid->runAction(eng::Animate::create(eng::Animation::createWithFiles(frames, frameSeconds)));
    }
}

void Ph1_dressup::BrowBob() {
    // Both brows drop by 5 and draw 5 closer together, then return. The two moves cancel out, so a
    // full bob of 0.6 seconds ends where it began.
    brow_l->runAction(eng::Sequence::create({eng::MoveBy::create(0.2, {5, -5}), eng::MoveBy::create(0.4, {-5, 5})}));
    brow_r->runAction(eng::Sequence::create({eng::MoveBy::create(0.2, {-5, -5}), eng::MoveBy::create(0.4, {5, 5})}));
}

// Schedules no restore itself; RandomExpression adds it after the call.
void Ph1_dressup::Eyeblink() {
    playEyelids(kBlinkFrameSeconds);
    BrowBob();
}

void Ph1_dressup::HappyNormal() {
    playEyelids(kHappyFrameSeconds);
    BrowBob();
    setMouth(true);
    // 1.5 seconds leaves the eyelids (0.2) and the brows (0.6) time to finish before the face is
    // reset.
    restoreFaceAfter(kHappyRestore);
}

void Ph1_dressup::HappyNormal2() {
    // The done button pulses only when every category has its worn_once flag; three out of four
    // are not enough. The pulse is just a hint, as touchesBegan accepts the button without this
    // check.
    bool allWorn = true;
    for (bool worn : worn_once) allWorn = allWorn && worn;
    if (allWorn) done_button->runAction(station::DonePulse());
    BrowBob();
    setMouth(true);
    restoreFaceAfter(kHappyRestore);
}

void Ph1_dressup::BreathExpression(float) {
    // One second up and one down fill the 2 seconds of kBreathEvery, so a breath ends as the next
    // is due. The scale targets are absolute and end at 1, so stretching cannot build up.
    figure_layer->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::MoveBy::create(1, {0, 1}), eng::ScaleTo::create(1, 1, 1.01f)}),
        eng::Spawn::create({eng::MoveBy::create(1, {0, -1}), eng::ScaleTo::create(1, 1)}),
    }));
}

void Ph1_dressup::RandomExpression(float) {
    // The mask gives 0 to 7: three values smile, four (2, 3, 5, 6) blink, and 0 only schedules a
    // reset. The longest restore, 2.5 seconds, is shorter than the 4 seconds between calls, so it
    // is over before the next expression.
    switch (eng::Random::shared().rand() & 7) {
        case 0:
            restoreFaceAfter(kNormalRestore);
            break;
        case 1:
        case 4:
        case 7:
            HappyNormal();
            break;
        default:
            Eyeblink();
            restoreFaceAfter(kBlinkRestore);
            break;
    }
}

// --- touches -----------------------------------------------------------------------

void Ph1_dressup::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    const eng::Vec2 world = touches[0]->getLocation();
    touch_point = convertToNodeSpace(world);
    // The same point in the wheel's coordinates, in which the ring places are given, so the
    // wheel's turn is already accounted for.
    wheel_touch = wheel->convertToNodeSpace(world);

    unschedule(&Ph1_dressup::RandomExpression);
    // Resets the face before the tap steps, so it cannot wipe out an expression that one of them
    // starts.
    Normal_Expression();

    // At most one of the three buttons reacts to a touch, and none does while wheel_busy is not
    // zero.
    if (done_button->getBoundingBox().containsPoint(touch_point) && wheel_busy == 0) {
        doneTap();
    } else if (next_arrow->getBoundingBox().containsPoint(touch_point) && wheel_busy == 0) {
        arrowTurn(next_arrow, kArrowTurnDegrees);
    } else if (previous_arrow->getBoundingBox().containsPoint(touch_point) && wheel_busy == 0) {
        arrowTurn(previous_arrow, -kArrowTurnDegrees);
    }
    // Both steps are called whichever button was hit, and wheel_busy is not tested here, so any
    // condition they need belongs inside them.
    iconTap();
    thumbnailTap();
}

void Ph1_dressup::touchesMoved(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->getLocation());
}

void Ph1_dressup::touchesEnded(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->getLocation());
}

void Ph1_dressup::doneTap() {
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    audio.playEffect(kDoneVoice);
    audio.playEffect(kTap);
    // Parked far outside the 1024 by 768 scene instead of removed: the pointers stay usable for
    // shotParts and later touches, and the done button cannot be hit a second time.
    for (eng::Sprite* parked : {done_button, next_arrow, previous_arrow}) parked->setPosition(kParked, kParked);
    left_panel_layer->setPositionX(-kParked);
    right_panel_layer->setPositionX(kParked);
    dressing_done = true;
    setting_panel->hideSettingPanal();
    hide_button();
    startLevelEndSequence();
}

void Ph1_dressup::bringPanelBackAtEnd() { setting_panel->isdoneview(); }

ShotParts Ph1_dressup::shotParts() const {
    ShotParts parts;
    // The same five nodes that doneTap moves away; a new control belongs in both lists.
    parts.panels = {done_button, next_arrow, previous_arrow, left_panel_layer, right_panel_layer};
    return parts;
}
