/*
 * Builds the wash scene from tables and drives it as a chain of stages. init() creates the nodes
 * before starting the opening sounds and endless loops, which already need them. A touch is turned
 * into touch_point, and began(), moved() and ended() then choose a step routine from WashStage,
 * with ShowerState and ToolHeld telling whether something is being carried. The arrival tap brings
 * in the truck and then the shower. From the panel's slide on, each finished tool goes through
 * endStep(), which moves WashStage forward and schedules the next turn. The exit tap drives the
 * truck out and starts the level's ending.
 */
#include "game/levels/garage/ph3_wash_view.h"

#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/garage/ph10_truck_repairing.h"
#include "game/levels/road/ph8_truck_view.h"

using namespace wash;

namespace {

constexpr int kWashLevelTag = 3;
constexpr int kSettingPanelZ = 10;
constexpr int kParticleLayerZ = 100;
constexpr int kHintZ = 100;
constexpr int kNavigationZ = 500;
constexpr int kMedalOverlayZ = 10000;
const eng::Vec2 kNextAt{970, 700};
const eng::Vec2 kPreviousAt{160, 700};
// Alpha 0: layers of this colour draw nothing and serve as containers for other nodes.
const eng::Color4B kClear{0, 0, 0, 0};
constexpr float kDesignWidth = 1024, kDesignHeight = 768;

eng::AudioEngine& audio() { return eng::AudioEngine::shared(); }

// The settings handed to openLevel(), gathered in one place so that init() has a single call that
// can fail.
LevelFrame washFrame() {
    LevelFrame frame;
    frame.levelTag = kWashLevelTag;
    frame.purge = TexturePurge::Unused;
    frame.touchAtStart = true;
    frame.settingPanelZ = kSettingPanelZ;
    frame.particleLayerZ = kParticleLayerZ;
    frame.settingsInRow = false;
    frame.fullScreenAd = true;
    // The neighbours are given as functions, not as scenes, so neither of them is built while this
    // level opens.
    frame.nextTarget = &Ph10_TruckRepairing::scene;
    frame.previousTarget = &ph8_truckView::scene;
    frame.nextPosition = kNextAt;
    frame.previousPosition = kPreviousAt;
    frame.navigationZ = kNavigationZ;
    frame.backKeyLocks = true;
    frame.backKeyAfter = kBackKeyAfter;
    frame.awardDelay = kAwardAt;
    frame.removeDelay = kRemoveAt;
    frame.panelDelay = kPanelBackAt;
    frame.medalOverlayZ = kMedalOverlayZ;
    frame.praiseClips.assign(std::begin(kPraiseClips), std::end(kPraiseClips));
    frame.praiseModulus = kPraiseModulus;
    frame.praiseGuard = PraiseGuard::Flag;
    frame.praiseGuardSeconds = kPraiseGuard;
    // The wash celebrates at the end of the polish, not at the exit tap.
    frame.celebrateAtEnd = false;
    return frame;
}

// The second move is the first one negated, so a round ends where it began and repeating it
// forever does not drift. Each call makes a new action, because every hand has to run one of its
// own.
eng::ActionInterval* bob() {
    return eng::Sequence::create({eng::MoveBy::create(kBob, kBobBy), eng::MoveBy::create(kBob, kBobBy * -1)});
}

// Makes a fresh endless animation on each call, since the two brushes cannot share one running
// action.
eng::Action* brushFrames() {
    std::vector<std::string> files(std::begin(kBrushFrames), std::end(kBrushFrames));
    return eng::RepeatForever::create(eng::Animate::create(eng::Animation::createWithFiles(files, kBrushFrame)));
}

}  // namespace

// Indexed by Tool, so the order here has to follow the enum's values. The same pointer both starts
// and cancels a turn, which is how endStep() can call off a turn that has not fired yet.
const ph3_wash_view::TurnRoutine ph3_wash_view::kTurns[ToolCount] = {
    &ph3_wash_view::first_tool,  &ph3_wash_view::second_tool, &ph3_wash_view::third_tool,
    &ph3_wash_view::fourth_tool, &ph3_wash_view::fifth_tool,  &ph3_wash_view::sixth_tool,
};

// --- build-up ------------------------------------------------------------------------------

bool ph3_wash_view::init() {
    // A level that fails to open stops here, before any of this class's nodes exist.
    if (!openLevel(washFrame())) return false;
    // The loop variable is a reference to the pointer, so the new hint lands in the member array.
    // A hint that could not be created stays null, which is why later uses test hint(n) first.
    for (HintAnimation*& hint : ph3_hint) {
        hint = HintAnimation::create();
        if (hint) addChild(hint, kHintZ);
    }
    // The arrays are zero until now. They must be full before the first touch can reach a step.
    SpotDirt.fill(kFull);
    TyreDirt.fill(kFull);
    BubbleDirt.fill(kFull);
    HoseDropLeft.fill(kFull);
    UnderDropLeft.fill(kFull);

    // Children come first: the running loops dereference the brushes, hands, dryer and nozzle
    // without a null test.
    buildChildren();
    startOpening();
    startRunningLoops();
    if (hint(1)) hint(1)->RoundHint(kShutterHint, kHintDelay);
    setLockNode(sprite(Part::FrontWall));
    closeLevel();
    return true;
}

// Null for a part whose row is not of the Particles kind, because addChildRow() fills this array
// for that kind alone.
eng::ParticleSystem* ph3_wash_view::particles(Part part) const { return systems_[static_cast<int>(part)]; }

// Turns one table row into nodes. A sprite is stored in parts_ and a particle system in systems_,
// both under the row's part, while a colour layer is only returned. The group kinds create a whole
// array of sprites and return null, so a caller can use the result only for the single kinds.
eng::Node* ph3_wash_view::addChildRow(const ChildRow& row) {
    const int slot = static_cast<int>(row.part);
    switch (row.kind) {
        case Kind::Sprite: {
            eng::Sprite* s = eng::Sprite::create(row.file);
            s->setAnchorPoint(row.anchor);
            s->setScale(row.scale.x, row.scale.y);
            s->setRotation(row.rotation);
            s->setVisible(row.shown);
            s->setOpacity(row.opacity);
            s->setFlipX(row.flipX);
            s->setPosition(row.at);
            addChild(s, row.z);
            parts_[slot] = s;
            return s;
        }
        case Kind::Particles: {
            eng::ParticleSystem* p = eng::ParticleSystem::create(row.file);
            p->setPosition(row.at);
            // A new system may start emitting by itself, so it is stopped at once and stays quiet
            // until a step restarts it.
            p->stopSystem();
            addChild(p, row.z);
            systems_[slot] = p;
            return p;
        }
        case Kind::ColourLayer: {
            eng::LayerColor* l = eng::LayerColor::create(kClear, kDesignWidth, kDesignHeight);
            l->setPosition(row.at);
            addChild(l, row.z);
            return l;
        }
        case Kind::Bubbles:
            for (int i = 0; i < kBubbleCount; ++i) {
                bubbles_[i] = eng::Sprite::create(kBubblePicture);
                bubbles_[i]->setPosition(kBubbles[i]);
                // The bubbles are in place from the start but fully transparent, so a step only
                // has to raise their opacity.
                bubbles_[i]->setOpacity(0);
                addChild(bubbles_[i], row.z);
            }
            return nullptr;
        case Kind::HoseDrops:
            for (int i = 0; i < kHoseDropCount; ++i) {
                hose_drops_[i] = eng::Sprite::create(kDropPicture);
                hose_drops_[i]->setPosition(kHoseDrops[i]);
                // Zero height and zero opacity together: a hose drop shows only after both have
                // been raised.
                hose_drops_[i]->setScale(1, 0);
                hose_drops_[i]->setOpacity(0);
                addChild(hose_drops_[i], row.z);
            }
            return nullptr;
        case Kind::UnderDrops:
            for (int i = 0; i < kUnderDropCount; ++i) {
                under_drops_[i] = eng::Sprite::create(kDropPicture);
                under_drops_[i]->setPosition(kUnderDrops[i]);
                // The under drops are hidden by scale alone and keep their full opacity, unlike
                // the hose drops.
                under_drops_[i]->setScale(0);
                addChild(under_drops_[i], row.z);
            }
            return nullptr;
    }
    return nullptr;
}

// Walks the table in order, so rows with equal z are drawn in table order. The panel and the truck
// are filled as soon as their layer exists. Parts that hang on other sprites wait until after the
// loop, when the shower, hose head and dryer have surely been created, wherever their rows stand.
void ph3_wash_view::buildChildren() {
    for (int i = 0; i < kChildCount; ++i) {
        const ChildRow& row = kChildren[i];
        eng::Node* node = addChildRow(row);
        if (row.part == Part::PanelLayer) {
            panel_layer = node;
            buildPanel();
        } else if (row.part == Part::TruckLayer) {
            truck_layer = node;
            buildTruck();
        }
    }
    // The shower's nozzle hangs under it, in its own space.
    nozzle_ = eng::Sprite::create(kNozzlePicture);
    // The anchor is also the point that rotation turns about, so it decides where the nozzle
    // pivots in its endless swing.
    nozzle_->setAnchorPoint(kNozzleAnchor);
    nozzle_->setPosition(kNozzleAt);
    sprite(Part::Shower)->addChild(nozzle_);
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* part = eng::Sprite::create(kHoseHeadChildPictures[i]);
        part->setPosition(kHoseHeadChildren[i]);
        sprite(Part::HoseHead)->addChild(part);
    }
    // Unlike the systems made from rows, this one is not stopped here and no member keeps it. It
    // moves with the dryer because it is the dryer's child.
    eng::ParticleSystem* air = eng::ParticleSystem::create(kDryerParticleFile);
    air->setPosition(kDryerParticleAt);
    sprite(Part::Dryer)->addChild(air);
}

void ph3_wash_view::buildPanel() {
    panel_picture = eng::Sprite::create(kPanelPicture);
    panel_picture->setPosition(kPanelAt);
    panel_layer->addChild(panel_picture, 0);
    // Picture, place and opacity come from the same kTools row that iconTouched() reads the stage
    // from, so icon t and tool t stay matched.
    for (int t = 0; t < ToolCount; ++t) {
        icons_[t] = eng::Sprite::create(kTools[t].icon);
        icons_[t]->setPosition(kTools[t].at);
        icons_[t]->setOpacity(kTools[t].opacity);
        panel_layer->addChild(icons_[t], 0);
    }
}

// The body layer is added before the wheel layer, both at the default z, so the wheels are drawn
// over the body. Both hang on truck_layer, and moving that one node drives the whole truck.
void ph3_wash_view::buildTruck() {
    body_layer = eng::LayerColor::create(kClear, kDesignWidth, kDesignHeight);
    truck_layer->addChild(body_layer);
    wheel_layer = eng::LayerColor::create(kClear, kDesignWidth, kDesignHeight);
    truck_layer->addChild(wheel_layer);
    for (int i = 0; i < kTruckChildCount; ++i) {
        const TruckRow& row = kTruckChildren[i];
        eng::Node* parent = row.onWheelLayer ? wheel_layer : body_layer;
        // One row stands for all the spots and fixes their place in the drawing order. It fills
        // spots_ and leaves its own slot in truck_parts_ null.
        if (row.part == TruckPart::Spots) {
            for (int s = 0; s < kSpotCount; ++s) {
                char file[64];
                // Files are numbered from 1 and the array from 0, so spots_[0] gets picture 1. A
                // name over 63 characters would be cut to fit the buffer.
                std::snprintf(file, sizeof file, kSpotPattern, s + 1);
                spots_[s] = eng::Sprite::create(file);
                spots_[s]->setPosition(kSpots[s]);
                parent->addChild(spots_[s]);
            }
            continue;
        }
        eng::Sprite* s = eng::Sprite::create(row.file);
        s->setPosition(row.at);
        s->setOpacity(row.opacity);
        parent->addChild(s);
        truck_parts_[static_cast<int>(row.part)] = s;
    }
}

void ph3_wash_view::startOpening() {
    // Run on the level node itself, so stopAllActions() in arrival() cuts the sequence short. A
    // tap during the second wait means the second voice is never started.
    runAction(eng::Sequence::create({
        eng::DelayTime::create(kOpeningWait1),
        GxSoundAction::create(sound::Wash, kOpeningVoice1),
        eng::DelayTime::create(kOpeningWait2),
        GxSoundAction::create(sound::OpenShutter, kOpeningVoice2),
    }));
}

// These loops start once and never end by themselves. They are attached to nodes that may still be
// hidden, so a later step only has to show a hand to have it moving.
void ph3_wash_view::startRunningLoops() {
    sprite(Part::BrushA)->runAction(brushFrames());
    sprite(Part::BrushB)->runAction(brushFrames());
    for (Part hand : {Part::ShowerHand, Part::ToolHand, Part::SoapHand}) {
        sprite(hand)->runAction(eng::RepeatForever::create(bob()));
    }
    // The jump has no displacement, so the dryer lands where it took off and hops on the spot.
    sprite(Part::Dryer)
        ->runAction(eng::RepeatForever::create(eng::JumpBy::create(kDryerJump, {0, 0}, kDryerJumpHeight, kDryerJumps)));
    // Swings out to kNozzleAngle and back to 0. Both are absolute angles, so no error builds up
    // over the rounds.
    nozzle_->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::RotateTo::create(kNozzleSwing, kNozzleAngle),
        eng::RotateTo::create(kNozzleSwing, 0),
    })));
}

// --- touches: one finger, the first one down, until it lifts ---------------------------------

void ph3_wash_view::takePoint(const eng::Touch* touch) { touch_point = convertToNodeSpace(touch->location); }

void ph3_wash_view::touchesBegan(const eng::TouchSet& touches) {
    // A second finger would grab or pick up again and start a second loop.
    const eng::Touch* t = finger_.begin(touches);
    // Null means no touch in this set is to be followed, and the event is dropped before
    // touch_point changes.
    if (!t) return;
    takePoint(t);
    began();
}

void ph3_wash_view::touchesMoved(const eng::TouchSet& touches) {
    const eng::Touch* t = finger_.find(touches);
    if (!t) return;
    takePoint(t);
    moved();
}

void ph3_wash_view::touchesEnded(const eng::TouchSet& touches) {
    const eng::Touch* t = finger_.end(touches);
    // The lift's own position is taken before ended() runs, so a put-back works with where the
    // finger left the screen.
    if (!t) return;
    takePoint(t);
    ended();
}

// A cancelled touch counts as a lift, so a tool in hand is put back instead of staying held with
// no finger on it.
void ph3_wash_view::touchesCancelled(const eng::TouchSet& touches) { touchesEnded(touches); }

// The tests run one after another without else, and a routine may change WashStage, so a later
// test in the same touch sees the new stage. Keep that in mind when adding a step or changing the
// order.
void ph3_wash_view::began() {
    eng::Sprite* target = sprite(Part::TapTarget);
    const bool onTarget = target->getBoundingBox().containsPoint(touch_point);
    // The stage stays at Shower during the drive, so it cannot block a second tap. The position
    // does: arrival() moves the target to kParked, and the comparison with kTapTargetHome then
    // fails.
    if (onTarget && WashStage == stage::Shower && target->getPosition() == kTapTargetHome) arrival();
    if (onTarget && WashStage == stage::AwaitExit) exitTap();
    grabShower();
    if (iconTouched(TyreCleaner)) pickTyreCleaner();
    if (iconTouched(Soap)) tapSoapIcon();
    // In the soap stage the soap itself can be tapped as well as its icon, but only while
    // SoapReady is 1.
    if (SoapReady == 1 && WashStage == stage::Soap && sprite(Part::Soap)->getBoundingBox().containsPoint(touch_point)) {
        tapSoapInHand();
    }
    if (iconTouched(Hose)) pickHose();
    if (iconTouched(UnderWash)) tapUnderWash();
    if (iconTouched(Dryer)) pickDryer();
    if (iconTouched(Shiner)) tapShiner();
}

// The shower is not a panel tool and has its own state, so it is tested apart from ToolHeld. For
// the rest, ToolHeld says that something is in hand and WashStage says what. Under-wash and shiner
// are worked by taps and have no case here.
void ph3_wash_view::moved() {
    if (ShowerState == kShowerHeld) carryShower();
    if (ToolHeld != kToolInHand) return;
    switch (WashStage) {
        case stage::TyreCleaner:
            carryTyreCleaner();
            break;
        case stage::Soap:
            carrySoap();
            break;
        case stage::Hose:
            carryHose();
            break;
        case stage::Dryer:
            carryDryer();
            break;
        default:
            break;
    }
}

// Chooses the put-back by the stage at the time of the lift. If a carry moved WashStage on while
// ToolHeld still said in hand, the lift would go to another tool's put-back.
void ph3_wash_view::ended() {
    if (ShowerState == kShowerHeld) releaseShower();
    if (ToolHeld != kToolInHand) return;
    switch (WashStage) {
        case stage::TyreCleaner:
            putBackTyreCleaner();
            break;
        case stage::Soap:
            putBackSoap();
            break;
        case stage::Hose:
            putBackHose();
            break;
        case stage::Dryer:
            putBackDryer();
            break;
        default:
            break;
    }
}

// The icon's box in the panel's space, compared with the layer point as it is.
bool ph3_wash_view::iconTouched(Tool tool) const {
    // The stage test keeps icons out of turn from reacting. The two spaces agree once the panel
    // has slid to {0, 0}.
    return WashStage == kTools[tool].stage && icons_[tool]->getBoundingBox().containsPoint(touch_point);
}

// --- arrival and exit ---------------------------------------------------------------------

void ph3_wash_view::arrival() {
    // Has to come first: it ends the opening sequence, and further down it would also kill the
    // sequences started on this same node.
    stopAllActions();
    audio().playEffect(sound::Tap);
    audio().playEffect(sound::Shutter);
    eng::Sprite* shutter = sprite(Part::Shutter);
    // The shutter receives this opening move and, below, a delayed closing one, and both run side
    // by side. kShutterCloseAt has to be longer than kShutterMove, or the two would pull at the
    // same position.
    shutter->runAction(eng::MoveTo::create(kShutterMove, kShutterOpen));
    sprite(Part::TapTarget)->setPosition(kParked);
    if (hint(1)) hint(1)->HideRoundHint();
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kTruckSoundAt), GxSoundAction::create(sound::TruckComes, kTruckSoundFor)}));
    // The shower comes down from the end of this sequence, so changing the wait or the drive time
    // shifts it along.
    truck_layer->runAction(eng::Sequence::create({
        eng::DelayTime::create(kTruckWait),
        eng::MoveTo::create(kTruckDrive, {0, 0}),
        eng::CallFunc::create([this] { shower_come(); }),
    }));
    // The dirt turns with its tyre so that it seems stuck to it. Whole turns of 360 degrees bring
    // everything back to its starting angle.
    for (TruckPart p : {TruckPart::LeftTyre, TruckPart::RightTyre, TruckPart::LeftDirt, TruckPart::RightDirt}) {
        truckPart(p)->runAction(eng::Repeat::create(eng::RotateBy::create(kTyreTurn, -360), kTyreTurns));
    }
    shutter->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kShutterCloseAt), eng::MoveTo::create(kShutterMove, kShutterClosed)}));
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kShutterSoundAt), GxSoundAction::create(sound::Shutter, kShutterSoundFor)}));
    runAction(eng::Sequence::create({
        eng::DelayTime::create(kDirtyVoiceAt),
        GxSoundAction::create(sound::Dirty, kDirtyVoiceFor),
        eng::DelayTime::create(kCleanVoiceWait),
        GxSoundAction::create(sound::CleanProperly, kCleanVoiceFor),
    }));
}

void ph3_wash_view::shower_come() {
    sprite(Part::Shower)->runAction(eng::MoveTo::create(kShowerComes, kShowerDown));
    sprite(Part::ShowerHand)
        ->runAction(eng::Sequence::create({eng::DelayTime::create(kShowerHandAfter), eng::Show::create()}));
}

void ph3_wash_view::exitTap() {
    // Set before anything else, so a further tap no longer finds AwaitExit and cannot start a
    // second departure.
    WashStage = stage::Leaving;
    audio().playEffect(sound::Tap);
    if (hint(1)) hint(1)->HideRoundHint();
    audio().playEffect(sound::Shutter);
    eng::Sprite* shutter = sprite(Part::Shutter);
    shutter->runAction(eng::MoveTo::create(kShutterMove, kShutterOpen));
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kExitTruckWait), GxSoundAction::create(sound::TruckGoes, kExitSoundFor)}));
    // The sound, the drive and the tyres all wait kExitTruckWait, which keeps them in step. A
    // change to one needs the others too.
    truck_layer->runAction(
        eng::Sequence::create({eng::DelayTime::create(kExitTruckWait), eng::MoveTo::create(kTruckDrive, kTruckOut)}));
    for (TruckPart p : {TruckPart::LeftTyre, TruckPart::RightTyre}) {
        truckPart(p)->runAction(
            eng::Sequence::create({eng::DelayTime::create(kExitTruckWait), eng::RotateBy::create(kExitTyreTurn, 360)}));
    }
    shutter->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kExitShutterAt), eng::MoveTo::create(kShutterMove, kShutterClosed)}));
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kExitShutterAt), GxSoundAction::create(sound::Shutter, kShutterSoundFor)}));
    // Called straight away and not from the end of the drive, so the ending runs alongside the
    // actions just started.
    startLevelEndSequence();
}

// --- the panel and the tool turns ------------------------------------------------------------

void ph3_wash_view::panel_come_inside(float) {
    panel_layer->runAction(eng::EaseElasticIn::create(eng::MoveTo::create(kPanelSlide, {0, 0})));
    // Starts the chain of turns. The later ones are scheduled by endStep() as each tool is
    // finished.
    scheduleOnce(&ph3_wash_view::first_tool, kFirstToolAfterPanel);
}

// Only draws attention to the tool. WashStage was already set when the previous step ended, so the
// icon can be touched before this runs.
void ph3_wash_view::giveTurn(Tool tool) {
    eng::Sprite* icon = icons_[tool];
    icon->setOpacity(kFull);
    // The width stays at 1 while the height goes to kIconPulseY and back. It repeats until
    // endStep() stops the icon's actions.
    icon->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::ScaleTo::create(kIconPulse, 1, kIconPulseY),
        eng::ScaleTo::create(kIconPulse, 1),
    })));
    eng::Sprite* hand = sprite(Part::ToolHand);
    // With moveHand false the hand is shown wherever it was last put.
    if (kTools[tool].moveHand) hand->setPosition(kTools[tool].handAt);
    hand->setVisible(true);
}

void ph3_wash_view::scheduleTurn(Tool tool, float delay) { scheduleOnce(kTurns[tool], delay); }

void ph3_wash_view::cancelTurn(Tool tool) { unschedule(kTurns[tool]); }

void ph3_wash_view::first_tool(float) { giveTurn(TyreCleaner); }
void ph3_wash_view::second_tool(float) { giveTurn(Soap); }
void ph3_wash_view::third_tool(float) { giveTurn(Hose); }
void ph3_wash_view::fourth_tool(float) { giveTurn(UnderWash); }
void ph3_wash_view::fifth_tool(float) {
    // Stopped here so that the sound does not play on under the dryer's turn.
    audio().stopEffect(ShowerSoundId);
    giveTurn(Dryer);
}
void ph3_wash_view::sixth_tool(float) { giveTurn(Shiner); }

// The icon back on the panel, dimmed and still, and the next tool's turn.
void ph3_wash_view::endStep(Tool tool, int nextStage, float nextAfter) {
    // Restores the icon whatever the step did to it: visible, at home, without its pulse.
    eng::Sprite* icon = icons_[tool];
    icon->setVisible(true);
    icon->setPosition(kTools[tool].at);
    icon->stopAllActions();
    icon->setOpacity(kDimmed);
    WashStage = nextStage;
    // A quick player can finish a tool before its own turn fires. Left pending, that turn would
    // brighten the dimmed icon again and bring the hand back.
    cancelTurn(tool);
    // For the last tool, tool + 1 equals ToolCount, which would index past the end of kTurns, so
    // nothing more is scheduled.
    if (tool + 1 < ToolCount) scheduleTurn(static_cast<Tool>(tool + 1), nextAfter);
}

void ph3_wash_view::panelAndButtonsBack() {
    // The settings panel may be null, while the buttons are shown in either case.
    if (setting_panel) setting_panel->showSettingPanal();
    show_button();
}

void ph3_wash_view::panelAndButtonsAway() {
    if (setting_panel) setting_panel->hideSettingPanal();
    hide_button();
}

void ph3_wash_view::touch_true(float) {
    // The lift of a finger can go unseen while touches are off. Forgetting it first keeps a finger
    // long gone from blocking the next one.
    finger_.forget();
    setTouchEnabled(true);
}
