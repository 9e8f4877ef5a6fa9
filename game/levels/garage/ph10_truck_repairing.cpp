/*
 * Builds a truck repair scene and turns one followed finger into tool use. init lays out the
 * truck, panel, views and parked tools; after that each touch sets touch_point and goes through
 * began, moved and ended, which branch on RepairTool, HeldPart and the pump, bulb and wire states.
 * Progress lives partly in sprite opacity: a panel icon can be taken while its opacity equals
 * mark::Usable, and finishing a rubbing tool locks its icon and opens the next step. The rubbing
 * tools share one routine driven by kRubTools, while timers release the sound and particle flags
 * between moves.
 */
#include "game/levels/garage/ph10_truck_repairing.h"

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/garage/ph3_wash_view.h"
#include "game/levels/rescue/ph9_building_view.h"

using namespace repair;

namespace {

constexpr int kRepairLevelTag = 10;
constexpr int kSettingPanelZ = 100000;
constexpr int kParticleLayerZ = 10000000;
constexpr int kHintZ = 10000000;
constexpr int kHandZ = 1000000000;
constexpr int kMedalOverlayZ = 1215752192;
constexpr int kNavigationZ = 500;
// Far outside the 1024 by 768 design area: a tool waits here instead of being hidden, so it
// neither shows nor overlaps a spot.
const eng::Vec2 kParked{10000, 10000};
const eng::Color4B kClear{0, 0, 0, 0};
constexpr float kDesignWidth = 1024, kDesignHeight = 768;
constexpr float kPulse = 0.5f, kPulseScale = 0.9f;
constexpr float kPanelSlide = 2.5f, kHandOneAfter = 2.7f;
constexpr float kHopEvery = 3, kHop = 0.5f, kHopHeight = 20;
constexpr unsigned kHops = 3;
constexpr float kParticleGap = 1.4f;
constexpr float kPraiseGuard = 2;
constexpr float kBackKeyAfter = 2;
constexpr float kAwardAfter = 2, kRemoveAfter = 7, kWobbleAfter = 10;
// The celebration stops every effect as it fires: the closing voice comes just after it.
constexpr float kClosingVoiceAfter = 0.1f;
const char* const kPraiseKey = "correctAppreciationVocal";
const char* const kClosingVoiceKey = "levelcmptVoice";

eng::AudioEngine& audio() { return eng::AudioEngine::shared(); }

LevelFrame repairFrame() {
    LevelFrame frame;
    frame.levelTag = kRepairLevelTag;
    frame.purge = TexturePurge::All;
    frame.touchAtStart = true;
    frame.settingPanelZ = kSettingPanelZ;
    frame.particleLayerZ = kParticleLayerZ;
    frame.settingsInRow = false;
    frame.fullScreenAd = true;
    frame.nextTarget = &ph9_buildingView::scene;
    frame.previousTarget = &ph3_wash_view::scene;
    frame.nextPosition = {980, 700};
    frame.previousPosition = {900, 700};
    frame.navigationZ = kNavigationZ;
    frame.backKeyLocks = false;
    frame.backKeyAfter = kBackKeyAfter;
    frame.celebrationDelay = 0;
    frame.awardDelay = kAwardAfter;
    frame.removeDelay = kRemoveAfter;
    frame.panelDelay = kWobbleAfter;
    frame.medalOverlayZ = kMedalOverlayZ;
    frame.praiseClips.assign(std::begin(kPraiseClips), std::end(kPraiseClips));
    frame.praiseModulus = 5;
    frame.praiseGuard = PraiseGuard::Flag;
    frame.praiseGuardSeconds = kPraiseGuard;
    return frame;
}

// The second move undoes the first, so a repeated run does not drift: {0, 80} over 0.5 seconds
// goes out and back in 1 second and ends where it began.
eng::ActionInterval* there(eng::Vec2 by, float seconds) {
    return eng::Sequence::create({eng::MoveBy::create(seconds, by), eng::MoveBy::create(seconds, by * -1)});
}

eng::Action* handMotion(HandMotion m) {
    eng::ActionInterval* a = nullptr;
    switch (m) {
        case HandMotion::BobTen:
            a = there({10, 10}, 0.3f);
            break;
        case HandMotion::Vertical80:
            a = there({0, 80}, 0.5f);
            break;
        case HandMotion::Down50:
            a = there({0, 50}, 0.5f);
            break;
        case HandMotion::Bulb:
            a = eng::Sequence::create({eng::MoveTo::create(0.5, {540, 219}), eng::MoveTo::create(0.5, {690, 290})});
            break;
        case HandMotion::XRay:
            a = eng::Sequence::create({eng::MoveTo::create(1, {686, 538}), eng::MoveTo::create(1, {434, 646})});
            break;
        // The hand shows during the 1 second stroke; the 0.3 second way back runs faded out, so
        // the gesture reads as one direction repeated every 1.3 seconds.
        case HandMotion::Unscrew:
            a = eng::Sequence::create({eng::FadeIn::create(0), eng::MoveTo::create(1, {888, 505}),
                                       eng::FadeOut::create(0), eng::MoveTo::create(0.3, {842, 616})});
            break;
        case HandMotion::Screw:
            a = eng::Sequence::create({eng::FadeIn::create(0), eng::MoveTo::create(1, {842, 616}),
                                       eng::FadeOut::create(0), eng::MoveTo::create(0.3, {888, 505})});
            break;
    }
    return eng::RepeatForever::create(a);
}

}  // namespace

// --- build-up --------------------------------------------------------------------------------

eng::Sprite* Ph10_TruckRepairing::add(eng::Node* parent, const char* file, eng::Vec2 at, int z) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

eng::ParticleSystem* Ph10_TruckRepairing::addParticles(eng::Node* parent, const char* file, eng::Vec2 at, int z) {
    eng::ParticleSystem* p = eng::ParticleSystem::create(file);
    p->setPosition(at);
    p->stopSystem();
    parent->addChild(p, z);
    return p;
}

bool Ph10_TruckRepairing::init() {
    // openLevel comes first, and its failure ends init before this class has added a node.
    // closeLevel ends the build once everything is in place.
    if (!openLevel(repairFrame())) return false;
    // 255 is both a full counter and full opacity: rub lowers the number and copies it to the
    // spot's sprite.
    SpotLeft.fill(255);
    buildOutside();
    // A slot number is the array index, used from 1 to 20, and slot 0 stays null. A slot can also
    // be null when creation fails, which is why users test hint(n) first.
    for (int slot = 1; slot <= 20; ++slot) {
        ph10_hint[slot] = HintAnimation::create();
        if (ph10_hint[slot]) addChild(ph10_hint[slot], kHintZ);
    }
    // Layer 1000 lies over the truck and the top panel but under the carried tools at 10000.
    // irisRound starts from the scale of 17 and returns to it.
    iris = add(this, "GxTransitionRoundFade.png", {512, 386}, 1000);
    iris->setScale(17);
    buildHands();
    // The top panel slides down with its five tools.
    top_panel = eng::LayerColor::create(kClear, kDesignWidth, kDesignHeight);
    // Starts 500 units away in y and slides to the origin. Touches are tested in level space
    // against icon boxes in panel space, and the two agree once the panel rests at {0, 0}.
    top_panel->setPosition(0, 500);
    addChild(top_panel, 10);
    add(top_panel, "ph10_mainpanal_Panel.png", {500, 720}, 2);
    for (int i = 0; i < kTopIconCount; ++i) {
        top_icons_[i] = add(top_panel, kTopIcons[i].file, kTopIcons[i].at, 2);
        top_icons_[i]->setOpacity(kTopIcons[i].opacity);
    }
    towel_icon_dirt = add(top_icons_[0], "ph10_mainpanal_tools_Towae-dirt.png", {42, 48}, 5);
    towel_icon_dirt->setOpacity(0);
    pulse(top_icons_[0]);
    top_panel->runAction(eng::EaseBackIn::create(eng::MoveTo::create(kPanelSlide, {0, 0})));

    truck = eng::LayerColor::create(kClear, kDesignWidth, kDesignHeight);
    addChild(truck, 2);
    add(truck, "ph10_Engineview_truck_Truck.png", {558, 423}, 2);
    add(truck, "alarm_1.png", {425, 512}, 3);
    add(truck, "ph10_Engineview_truck_Horn.png", {444, 491}, 4);
    tyre = add(truck, "ph10_Engineview_truck_Tyre-ANimation_1.png", {375, 176}, 1);

    for (int i = 0; i <= Hole; ++i) spots_[i] = add(this, kSpotSprites[i].file, kSpotSprites[i].at, 6);
    spots_[Hole]->setAnchorPoint({1, 0.8f});
    bonnet_area = add(this, "ph10_injuryof_Skretch_1.png", {270, 344}, -6);

    movable_towel = add(this, "ph10_movabletools_Towale.png", kParked, 10000);
    movable_towel_dirt = add(movable_towel, "ph10_movabletools_Towle_Dirt.png", {49, 63}, 2);
    movable_towel_dirt->setOpacity(0);
    movable_inside = add(this, "ph10_movabletools_Inside_INjury_Tools.png", kParked, 10000);
    movable_inside->runAction(eng::RepeatForever::create(eng::JumpBy::create(0.1, {0, 0}, 3, 100)));
    movable_brush = add(this, "ph10_movabletools_Brush.png", kParked, 10000);
    movable_brush->setFlipX(true);
    movable_brush->setFlipY(true);
    movable_scratch = add(this, "ph10_movabletools_Skretch_Tools.png", kParked, 10000);
    dimmer = add(this, "ph10_mainpanal_Transtran_Image.png", {512, 386}, 100);
    dimmer->setScale(3, 1);
    dimmer->setVisible(false);

    buildInsideView();
    buildPumpAndBulb();
    buildEngineView();
    smoke = eng::ParticleSystem::create("Truck_smoke_particle.plist");
    smoke->setPosition(268, 321);
    addChild(smoke, 6);
    green_tail = addParticles(this, "Z_greenWireTail.plist", kParked, 10000);
    yellow_tail = addParticles(this, "Z_yellowWireTail.plist", kParked, 10000);
    // The same green particle system is reachable as green_tail and through this table, so moving
    // or stopping it by one name affects the other.
    xray_tails[Green] = green_tail;
    xray_tails[Red] = addParticles(this, "Z_redWireTail.plist", kParked, 10000);
    xray_tails[Blue] = addParticles(this, "Z_blueWireTail.plist", kParked, 10000);

    audio().playEffect(sound::Opening);
    schedule(&Ph10_TruckRepairing::scalling_effect, kHopEvery);
    setLockNode(background);
    closeLevel();
    return true;
}

void Ph10_TruckRepairing::buildOutside() {
    background = add(this, "ph10_ipad_background.png", {512, 384}, 1);
    add(this, "ph10_ipad_bg_frame.png", {512, 384}, 0);
    add(this, "ph10_ipad_background_door.png", {1002, 444}, 0);
}

void Ph10_TruckRepairing::buildHands() {
    for (int i = 0; i < kHandCount; ++i) {
        hands_[i] = add(this, "Indication_Hand.png", kHands[i].at, kHandZ);
        hands_[i]->setRotation(kHands[i].rotation);
        hands_[i]->setFlipX(kHands[i].flipX);
        hands_[i]->setVisible(false);
        hands_[i]->runAction(handMotion(kHands[i].motion));
    }
    hands_[0]->runAction(eng::Sequence::create({eng::DelayTime::create(kHandOneAfter), eng::Show::create()}));
}

// --- touches: one finger, the first one down, until it lifts ----------------------------------

void Ph10_TruckRepairing::takePoint(const eng::Touch* t) { touch_point = convertToNodeSpace(t->location); }

void Ph10_TruckRepairing::touchesBegan(const eng::TouchSet& touches) {
    // A second finger on the hidden welding machine would start a second loop.
    const eng::Touch* t = finger_.begin(touches);
    if (!t) return;
    takePoint(t);
    began();
}

void Ph10_TruckRepairing::touchesMoved(const eng::TouchSet& touches) {
    const eng::Touch* t = finger_.find(touches);
    if (!t) return;
    takePoint(t);
    moved();
}

void Ph10_TruckRepairing::touchesEnded(const eng::TouchSet& touches) {
    const eng::Touch* t = finger_.end(touches);
    if (!t) return;
    takePoint(t);
    ended();
}

// A cancelled touch counts as a lift; otherwise the tool would hang where it was and the finger
// would stay taken.
void Ph10_TruckRepairing::touchesCancelled(const eng::TouchSet& touches) { touchesEnded(touches); }

// Tries the targets of a new touch in a fixed order: top icons, pump, inside view, bulb view, then
// engine view, X-ray and bonnet. Several steps can act on one touch, but a true result from
// beganBulb ends it.
void Ph10_TruckRepairing::began() {
    for (int i = 0; i < kTopIconCount; ++i) {
        eng::Sprite* icon = top_icons_[i];
        if (icon->getOpacity() != mark::Usable || !icon->getBoundingBox().containsPoint(touch_point)) continue;
        const int tool = kTopIcons[i].tool;
        if (tool == Pump) {
            audio().playEffect(sound::Tap);
            hand(1)->setVisible(false);
            icon->stopAllActions();
            icon->setVisible(false);
            RepairTool = Pump;
            // Puts the layer's inner point {532, 286} under the finger: a touch at {600, 300}
            // gives a layer position of {68, 14}.
            pump_layer->setPosition(touch_point - eng::Vec2{532, 286});
            if (hint(6)) hint(6)->RoundHint({525, 130}, 0);
        } else {
            takeTool(tool, icon);
        }
        break;
    }
    armPump();
    if (InsideOpen) beganInside();
    openBulbView();
    if (beganBulb()) return;
    beganEngine();
    beganXRay();
    bonnet();
}

// The switch carries the tool in hand; the calls after it handle what is held without being
// RepairTool, such as the armed pump, a part or the torch. If rub finishes a tool, RepairTool
// becomes NoTool within this call and the next move takes the default branch.
void Ph10_TruckRepairing::moved() {
    switch (RepairTool) {
        case Towel:
        case Brush:
        case Scratch:
        case EngineTowel:
        case EngineBrush:
            // The result is used without a null test, so these five tools each need a row in
            // kRubTools.
            rub(*rubToolOf(RepairTool));
            break;
        case InsideTools:
            carryInsideTools();
            break;
        case Pump:
            carryPump();
            break;
        case Scanner:
            carryScanner();
            break;
        case ScratchSpray:
        case DirtSpray:
            carrySpray(RepairTool);
            break;
        case WaterTank:
            carryTank();
            break;
        case Cap:
            carryCap();
            break;
        default:
            break;
    }
    if (PumpArmed) pumpStroke();
    movedBulb();
    if (HeldPart >= 1 && HeldPart <= 5) carryPart();
    if (HeldPart == 50) carryTorch();
    partsAllPlaced();
    movedXRay();
}

// Ends whatever the finger held, then looks for steps completed during the touch. A tool finished
// by rub is already NoTool here, so its icon stays locked instead of being put back and pulsing
// again.
void Ph10_TruckRepairing::ended() {
    endedBulb();
    endedXRay();
    if (PumpArmed) {
        panelBack();
        PumpArmed = 0;
        PumpUp = 0;
        pump_handle->runAction(eng::MoveTo::create(0.5, {529, 347}));
        pump_spring->runAction(eng::MoveTo::create(0.5, {532, 374}));
        hand(2)->setVisible(true);
    }
    switch (RepairTool) {
        case NoTool:
            break;
        case Pump:
            panelBack();
            pump_layer->setPosition(kParked);
            RepairTool = NoTool;
            top_icons_[4]->setOpacity(mark::Usable);
            top_icons_[4]->setVisible(true);
            pulse(top_icons_[4]);
            if (hint(6)) hint(6)->HideRoundHint();
            hand(1)->setVisible(true);
            break;
        case Scanner:
        case ScratchSpray:
        case DirtSpray:
        case Cap:
            letGoEngineTool();
            break;
        // Whatever lands here needs a row in one of the icon tables, since putBackTool uses the
        // icon without a null test.
        default:
            putBackTool();
            break;
    }
    if (HeldPart) letGoPart();
    // The bulb view closes at the end of the switch's tap.
    if (new_bulb->getOpacity() == mark::BulbLit) {
        panelBack();
        broken_bulb->setOpacity(0);
        broken_bulb->setPosition(kParked);
        new_bulb->setOpacity(mark::BulbClosed);
        bulb_view->runAction(eng::Sequence::create({eng::DelayTime::create(0.5), eng::MoveTo::create(0.5, {0, 768})}));
        glass()->setVisible(false);
        glass()->setOpacity(mark::GlassRepaired);
        partical_layer->ResetParticle(false, {251, 263}, 2);
    }
    if (GreenJoined && YellowJoined) {
        hand(5)->setVisible(true);
        hand(5)->setOpacity(254);
    }
    // The injury's opacity works as a one-time latch: InjuryOpen lets the block run and
    // InjuryJoined keeps later lifts out. The X-ray panel leaves the design area, and the turn
    // passes from engine icon 0, now locked, to icon 1.
    if (XJoined[Blue] && XJoined[Green] && XJoined[Red] && xray_injury->getOpacity() == mark::InjuryOpen) {
        dimmer->setVisible(false);
        showHandOne({253, 650}, 0.7f);
        xray_injury->setOpacity(mark::InjuryJoined);
        xray_panel->runAction(eng::EaseBackOut::create(eng::MoveTo::create(0.5, {541, 2412})));
        partical_layer->ResetParticle(false, {242, 258}, 0.5f);
        engine_icons_[0]->setVisible(true);
        engine_icons_[0]->setOpacity(mark::Locked);
        engine_icons_[1]->setOpacity(mark::Usable);
        pulse(engine_icons_[1]);
    }
}

void Ph10_TruckRepairing::keyBackClicked() {
    // Two presses in one frame would each build a level map: the first one switches the key off.
    if (!isKeypadEnabled()) return;
    setKeypadEnabled(false);
    LevelScene::keyBackClicked();
}

// --- small routines --------------------------------------------------------------------------

void Ph10_TruckRepairing::panelBack() {
    if (setting_panel) setting_panel->showSettingPanal();
    show_button();
}

void Ph10_TruckRepairing::panelAway() {
    if (setting_panel) setting_panel->hideSettingPanal();
    hide_button();
}

// Adds an endless one-second beat from 1 to 0.9 and back. Whoever takes the icon has to stop its
// actions, or the next pulse would run on top of this one. The scale targets are absolute, so an
// icon stopped midway still returns to 1.
void Ph10_TruckRepairing::pulse(eng::Node* icon) {
    icon->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(kPulse, kPulseScale), eng::ScaleTo::create(kPulse, 1)})));
}

void Ph10_TruckRepairing::showHandOne(eng::Vec2 at, float after) {
    eng::Sprite* h = hand(1);
    h->setPosition(at);
    if (after <= 0) {
        h->setVisible(true);
    } else {
        h->runAction(eng::Sequence::create({eng::DelayTime::create(after), eng::Show::create()}));
    }
}

// Goes through a timer even for a delay of 0, so the praise starts after the calling routine has
// finished its own sound stops.
void Ph10_TruckRepairing::praiseAfter(float delay) {
    scheduleOnce(
        kPraiseKey, [this](float) { correctAppreciationVocal(); }, delay);
}

void Ph10_TruckRepairing::touchOffFor(float seconds) {
    setTouchEnabled(false);
    scheduleOnce(&Ph10_TruckRepairing::start_touch, seconds);
}

// A lift during the pause may not arrive, so the followed finger is dropped before touches return;
// otherwise the next touch would count as a second finger.
void Ph10_TruckRepairing::start_touch(float) {
    finger_.forget();
    setTouchEnabled(true);
}

// Serves as a timer and as a direct call with 0. It clears the busy flags and stops the welding
// sound, but not a rubbing voice; callers stop that through VoiceId.
void Ph10_TruckRepairing::towelsndstop(float) {
    VoiceBusy.fill(0);
    ScanBusy = 0;
    FoundBusy = 0;
    audio().stopEffect(WeldingSoundId);
}

void Ph10_TruckRepairing::Particlestop(float) { ParticleBusy = 0; }

void Ph10_TruckRepairing::show_setting_panel(float) { panelBack(); }

void Ph10_TruckRepairing::levelcmpt(float) {
    startLevelEndSequence();
    scheduleOnce(
        kClosingVoiceKey, [](float) { audio().playEffect(sound::VeryWellDone); }, kClosingVoiceAfter);
}

// Takes 2.3 seconds: 1 to shrink to scale 1, 0.3 held there, 1 to grow back to 17. A view swapped
// behind the iris has to change between 1.0 and 1.3 seconds.
void Ph10_TruckRepairing::irisRound() {
    iris->runAction(
        eng::Sequence::create({eng::ScaleTo::create(1, 1), eng::DelayTime::create(0.3), eng::ScaleTo::create(1, 17)}));
}

// --- taking and putting back a panel tool; the rubbing rule --------------------------------------

const RubTool* Ph10_TruckRepairing::rubToolOf(int tool) const {
    // Returns the address of the table row itself, because callers subtract kRubTools from it to
    // get the index into VoiceBusy and VoiceId.
    for (const RubTool& t : kRubTools) {
        if (t.tool == tool) return &t;
    }
    return nullptr;
}

eng::Sprite* Ph10_TruckRepairing::movableOf(int tool) const {
    switch (tool) {
        case Towel:
            return movable_towel;
        case InsideTools:
            return movable_inside;
        case Brush:
            return movable_brush;
        case Scratch:
            return movable_scratch;
        case EngineTowel:
            return engine_towel;
        case EngineBrush:
            return engine_brush;
        case WaterTank:
            return water_tank;
        default:
            return nullptr;
    }
}

eng::Sprite* Ph10_TruckRepairing::iconOf(int tool) const {
    for (int i = 0; i < kTopIconCount; ++i) {
        if (kTopIcons[i].tool == tool) return top_icons_[i];
    }
    for (int i = 0; i < kEngineIconCount; ++i) {
        if (kEngineIcons[i].tool == tool) return engine_icons_[i];
    }
    return nullptr;
}

eng::Sprite* Ph10_TruckRepairing::rubSpotSprite(int index) const { return spots_[index]; }

// Hides the icon, brings the movable sprite to the finger and rings the places to work on. The
// icon keeps its opacity mark, so putBackTool just has to show and pulse it again.
void Ph10_TruckRepairing::takeTool(int tool, eng::Sprite* icon) {
    audio().playEffect(sound::Tap);
    hand(1)->setVisible(false);
    icon->stopAllActions();
    icon->setVisible(false);
    RepairTool = tool;
    eng::Sprite* movable = movableOf(tool);
    // The engine brush is not brought to the finger here; it gets there with the first move, when
    // rub sets its position and the flag.
    if (tool == EngineBrush) {
        engine_brush_placed = false;
    } else if (movable) {
        movable->setPosition(touch_point);
    }
    if (tool == Brush) {
        // rub can send a finished ring to a negative layer. This brings rings 1 to 3 back to
        // 100000, above the brush at 10000.
        for (int slot : {1, 2, 3}) {
            if (hint(slot)) reorderChild(hint(slot), 100000);
        }
    }
    if (const RubTool* t = rubToolOf(tool)) {
        for (int k = 0; k < t->spots; ++k) {
            if (hint(t->spot[k].hint)) hint(t->spot[k].hint)->RoundHint(t->spot[k].ring, 0);
        }
    } else if (tool == InsideTools) {
        if (hint(4)) hint(4)->RoundHint({307, 295}, 0);
    } else if (tool == WaterTank) {
        if (hint(17)) hint(17)->RoundHint({455, 169}, 0);
    }
}

// Handles a lift before the work is done. The spot counters keep their values, so taking the tool
// again goes on from there.
void Ph10_TruckRepairing::putBackTool() {
    const int tool = RepairTool;
    const RubTool* t = rubToolOf(tool);
    if (t) {
        audio().stopAllEffects();
        audio().stopEffect(VoiceId[t - kRubTools]);
    }
    panelBack();
    hand(1)->setVisible(true);
    if (eng::Sprite* movable = movableOf(tool)) movable->setPosition(kParked);
    RepairTool = NoTool;
    eng::Sprite* icon = iconOf(tool);
    icon->setVisible(true);
    if (t) {
        for (int k = 0; k < t->spots; ++k) {
            if (hint(t->spot[k].hint)) hint(t->spot[k].hint)->HideRoundHint();
        }
    } else if (tool == InsideTools) {
        if (hint(4)) hint(4)->HideRoundHint();
    } else if (tool == WaterTank) {
        if (hint(17)) hint(17)->HideRoundHint();
    }
    pulse(icon);
    // For these two tools the busy flags are left as they are; a pending towelsndstop timer clears
    // them later.
    if (tool != EngineTowel && tool != WaterTank) towelsndstop(0);
}

// Runs on each move with a rubbing tool in hand: it places the sprite, wears down at most one
// spot, and ends the tool once its counters are all at 0 or below. t has to be the row inside
// kRubTools, not a copy, because the index comes from pointer subtraction.
void Ph10_TruckRepairing::rub(const RubTool& t) {
    const int index = static_cast<int>(&t - kRubTools);
    panelAway();
    eng::Sprite* movable = movableOf(t.tool);
    movable->setPosition(touch_point + t.offset);
    engine_brush_placed = true;
    const eng::Rect box = movable->getBoundingBox();
    int hit = -1;
    // Stops at the first overlapping spot that still counts, so table order decides when the tool
    // covers two at once.
    for (int k = 0; k < t.spots && hit < 0; ++k) {
        const eng::Rect spot(t.spot[k].rub, {kSpotRubSide, kSpotRubSide});
        if (SpotLeft[t.firstCounter + k] > kRubAbove && box.intersectsRect(spot)) hit = k;
    }
    if (hit >= 0) {
        const RubSpot& s = t.spot[hit];
        // The flag keeps successive moves from starting the voice over and over. towelsndstop
        // clears it after the window, and a finger that is still rubbing then starts the voice
        // again.
        if (!VoiceBusy[index]) {
            VoiceBusy[index] = 1;
            VoiceId[index] = audio().playEffect(t.voice);
            scheduleOnce(&Ph10_TruckRepairing::towelsndstop, t.window);
        }
        if (!ParticleBusy) {
            ParticleBusy = 1;
            scheduleOnce(&Ph10_TruckRepairing::Particlestop, kParticleGap);
            addChild(eng::ParticleSystem::create(t.particle), t.particleZ);
            // Relies on addChild appending: the last child is the system just added, so nothing
            // may be added between these two lines.
            getChildren().back()->setPosition(s.particle);
        }
        int& left = SpotLeft[t.firstCounter + hit];
        left -= kRubStep;
        // The clamp matters because the cast wraps: -1 would become 255 and the worn spot would
        // show at full strength again.
        rubSpotSprite(s.sprite)->setOpacity(static_cast<uint8_t>(left < 0 ? 0 : left));
        HintAnimation* h = hint(s.hint);
        if (h) h->HideRoundHint();
        if (left < 1) {
            audio().stopEffect(VoiceId[index]);
            towelsndstop(0);
            // The ring is not removed, just sent to a low layer or scaled to 0, so its slot stays
            // valid for later hint() calls.
            if (h) {
                switch (t.ringOut) {
                    case RingOut::ZMinus1100:
                        reorderChild(h, -1100);
                        break;
                    case RingOut::Scale0:
                        h->setScale(0);
                        break;
                    case RingOut::ZMinus5000:
                        audio().stopAllEffects();
                        reorderChild(h, -5000);
                        break;
                }
            }
            partical_layer->ResetParticle(false, s.burst, 0);
            if (t.tool == EngineBrush) {
                praiseAfter(0);
            } else {
                correctAppreciationVocal();
            }
        }
        // One step per move that touches a spot, so 30 such moves give the dirt an opacity of 30.
        // A negative index marks a tool that does not get dirty.
        if (t.darkening >= 0) ++Darkening[t.darkening];
    }
    if (t.darkening >= 0) {
        const auto shade = static_cast<uint8_t>(Darkening[t.darkening]);
        (t.tool == Towel ? movable_towel_dirt : engine_towel_dirt)->setOpacity(shade);
        (t.tool == Towel ? towel_icon_dirt : engine_towel_icon_dirt)->setOpacity(shade);
    }
    for (int k = 0; k < t.spots; ++k) {
        if (SpotLeft[t.firstCounter + k] > 0) return;
    }
    rubToolDone(t);
}

// Ends a tool for good by locking its icon, then opens the next step: the towel opens top icon 1,
// the brush icon 3, the scratch tool icon 4, the engine towel engine icon 2 and the engine brush
// the cap. Without the new opacity mark the next icon would not react to touches.
void Ph10_TruckRepairing::rubToolDone(const RubTool& t) {
    const int index = static_cast<int>(&t - kRubTools);
    panelBack();
    audio().stopEffect(VoiceId[index]);
    if (t.tool == Scratch) audio().stopAllEffects();
    towelsndstop(0);
    eng::Sprite* icon = iconOf(t.tool);
    icon->setOpacity(mark::Locked);
    movableOf(t.tool)->setPosition(kParked);
    RepairTool = NoTool;
    icon->setVisible(true);
    switch (t.tool) {
        case Towel:
            top_icons_[1]->setOpacity(mark::Usable);
            pulse(top_icons_[1]);
            showHandOne({297, 656}, 0);
            break;
        case Brush:
            top_icons_[3]->setOpacity(mark::Usable);
            pulse(top_icons_[3]);
            showHandOne({547, 650}, 0);
            break;
        case Scratch:
            top_icons_[4]->setOpacity(mark::Usable);
            pulse(top_icons_[4]);
            showHandOne({648, 652}, 0);
            break;
        case EngineTowel:
            engine_icons_[2]->setOpacity(mark::Usable);
            pulse(engine_icons_[2]);
            showHandOne({376, 652}, 0);
            break;
        case EngineBrush:
            hand(7)->setVisible(true);
            cap->setOpacity(mark::CapReady);
            break;
        default:
            break;
    }
}
