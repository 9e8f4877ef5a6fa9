// The truck repair's engine view: the bonnet and the iris, the X-ray scanner and
// its wires, the engine towel, the two sprays, the engine brush and the radiator.
#include "engine/actions/actions.h"
#include "engine/platform/audio.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/levels/garage/ph10_truck_repairing.h"

using namespace repair;

namespace {
eng::AudioEngine& audio() { return eng::AudioEngine::shared(); }
// Far outside the 1024 x 768 view. A tool parked here is out of sight, and its bounding box can
// meet neither a finger nor a target.
const eng::Vec2 kParked{10000, 10000};
const eng::Color4B kClear{0, 0, 0, 0};
// The square starts at p and reaches right and up; it is not centred on it. With p at (100, 50)
// and side 10 it covers x 100 to 110 and y 50 to 60.
bool meets(eng::Vec2 p, float side, const Rect& r) { return eng::Rect(p, {side, side}).intersectsRect(r.rect()); }
// Seconds without touch, long enough for the animations: the shower's three bursts take 3 x 0.4 =
// 1.2 s, and the gauge is full 6 s after the pour begins.
constexpr float kSprayTouchOff = 2, kPourTouchOff = 6;
}  // namespace

void Ph10_TruckRepairing::buildEngineView() {
    engine_view = eng::LayerColor::create(kClear, 1024, 768);
    // Waits above the visible 768 units until bonnet() places it at y 0.
    engine_view->setPosition(0, 1780);
    addChild(engine_view, 200);
    add(engine_view, "ph10_Engineview_Background-ipad.png", {512, 384}, 1);
    engine_panel = eng::LayerColor::create(kClear, 1024, 768);
    engine_panel->setPosition(0, 100);
    engine_view->addChild(engine_panel, 201);
    add(engine_panel, "ph10_Engineview_panel.png", {500, 732}, 2);
    // The index is the tool's identity in the rest of the code: 0 scanner, 1 towel, 2 scratch
    // spray, 3 dirt spray, 4 brush, 5 water tank. Reordering kEngineIcons would hand out the wrong
    // tools.
    for (int i = 0; i < kEngineIconCount; ++i) {
        engine_icons_[i] = add(engine_panel, kEngineIcons[i].file, kEngineIcons[i].at, 2);
        engine_icons_[i]->setScale(kEngineIconScale);
        // An icon's opacity doubles as its state. The touch code compares it with mark::Usable,
        // Taken and Locked, so fading an icon or setting another opacity changes whether it can be
        // picked up.
        engine_icons_[i]->setOpacity(kEngineIcons[i].opacity);
    }
    engine_towel_icon_dirt = add(engine_icons_[1], "ph10_Engineview_Towle_Dirt.png", {50, 45}, 200);
    engine_towel_icon_dirt->setScale(kEngineIconScale);
    engine_towel_icon_dirt->setOpacity(0);
    for (int i = EngOil1; i < kSpotSpriteCount; ++i) {
        spots_[i] = add(engine_view, kSpotSprites[i].file, kSpotSprites[i].at, 200);
    }
    for (int i = 0; i < kBrushSpotCount; ++i) {
        // Brush spots follow the other spots in the same array: brush spot 0 is
        // spots_[kSpotSpriteCount], brush spot 1 the one after it.
        spots_[kSpotSpriteCount + i] = add(engine_view, kBrushSpots[i].file, kBrushSpots[i].at, 200);
    }
    // The cap's opacity is a state too. beganEngine takes it only as CapReady or CapPoured, so a
    // locked cap cannot be moved.
    cap = add(engine_view, "ph10_Engineview_Ca.png", {348, 170}, 200);
    cap->setOpacity(mark::CapLocked);
    // Starts off the left edge. carryTank slides it in to x 126 for the pour and then back by 550,
    // to x -424.
    gauge_sprite = add(engine_view, "ph10_Engineview_Water-Hint_Part_Up.png", {-526, 378}, 200);
    gauge_bar = eng::ProgressTimer::create(eng::Sprite::create("ph10_Engineview_Water_Hint_Part_Back.png"));
    gauge_bar->setType(eng::ProgressTimer::Type::Bar);
    // The midpoint at the bottom and a change rate in y only make the bar fill upwards.
    gauge_bar->setMidpoint({0, 0});
    gauge_bar->setBarChangeRate({0, 1});
    gauge_bar->setPercentage(0);
    gauge_bar->setPosition(63, 121);
    gauge_sprite->addChild(gauge_bar, -1);

    scanner = add(this, "ph10_Engineview_Scanner.png", kParked, 500);
    scanner_light = add(scanner, "ph10_Engineview_scanner_Lightoff.png", {197, 129}, 500);
    xray_injury = add(this, "ph10_Engineview_X-ray_Injury.png", {247, 279}, 499);
    xray_injury->setVisible(false);
    // Waits 1000 units above its working place; beganXRay brings it down to y 412.
    xray_panel = add(this, "Ph10-Xray-Panel.png", {541, 1412}, 500);
    // Each wire has two loose pieces and one hidden whole picture. movedXRay swaps them once the
    // ends are joined.
    for (int w = 0; w < XWireCount; ++w) {
        const WireRow& r = kXWires[w];
        xray_pieces[w][0] = add(xray_panel, r.left, r.leftAt, 500);
        xray_pieces[w][1] = add(xray_panel, r.right, r.rightAt, 500);
        xray_whole[w] = add(xray_panel, r.whole, r.wholeAt, 500);
        xray_whole[w]->setVisible(false);
    }
    for (int w = 0; w < XWireCount; ++w) {
        for (int k = 0; k < 2; ++k) {
            xray_sparks[w][k] =
                addParticles(xray_panel, "mobile_short_circuit_paricale copy.plist", kXWires[w].sparks[k], 501);
        }
    }
    engine_towel = add(this, "ph10_Engineview_Towle.png", kParked, 10000);
    engine_towel_dirt = add(engine_towel, "ph10_Engineview_Towle_Dirt.png", {75, 67}, 200);
    engine_towel_dirt->setOpacity(0);
    scratch_spray = add(this, "ph10_Engineview_Skretch_Spray.png", kParked, 1000);
    scratch_shower = add(scratch_spray, "ph10_Engineview_Spray_sower.png", {56, 120}, -1);
    // With the anchor on the left edge, growing the x scale from 0 makes the spray shoot out from
    // that edge instead of spreading both ways.
    scratch_shower->setAnchorPoint({0, 0.5f});
    scratch_shower->setScaleX(0);
    scratch_shower->setOpacity(0);
    scratch_shower->setVisible(false);
    dirt_spray = add(this, "ph10_Engineview_Dirt_Spray.png", kParked, 1000);
    dirt_shower = add(dirt_spray, "ph10_Engineview_Spray_sower.png", {67, 163}, 1);
    dirt_shower->setAnchorPoint({0, 0.5f});
    dirt_shower->setScaleX(0);
    dirt_shower->setOpacity(0);
    engine_brush = add(this, "ph10_Engineview_Brush_move.png", kParked, 10000);
    water_tank = add(this, "ph10_Engineview_Water-Tank_2.png", kParked, 1000);
    water_tank->setRotation(58);
    water_flow = add(this, "ph10_Engineview_Water_Flo_Animation_1.png", {383, 240}, 999);
    // Anchored at its top right corner, so the stream grows away from that point when carryTank
    // scales it from 0 to 1.
    water_flow->setAnchorPoint({1, 1});
    water_flow->setScale(0);
}

// --- the bonnet -----------------------------------------------------------------------------------

void Ph10_TruckRepairing::bonnet() {
    // Needs the light on, the bonnet closed and the finger on it. Opening changes the first two,
    // so another tap does not start the change of view again.
    if (!LightOn || bonnet_area->getOpacity() != mark::BonnetClosed ||
        !bonnet_area->getBoundingBox().containsPoint(touch_point)) {
        return;
    }
    audio().playEffect(sound::Bonnet);
    showHandOne({137, 663}, 3);
    hand(1)->setVisible(false);
    if (hint(19)) hint(19)->HideRoundHint();
    bonnet_area->setOpacity(mark::BonnetOpen);
    LightOn = false;
    panelAway();
    irisRound();
    engine_view->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::Place::create({0, 0})}));
    // The ease spans the wait and the move together, 2.9 s in all. The wait therefore ends by the
    // eased clock and not exactly 1 s after the tap.
    engine_panel->runAction(
        eng::EaseBackIn::create(eng::Sequence::create({eng::DelayTime::create(1), eng::MoveTo::create(1.9, {0, 0})})));
    // The scanner is the only engine tool unlocked here. Later steps unlock others: carrySpray
    // frees icon 3 and then icon 4, carryCap frees icon 5.
    engine_icons_[0]->setOpacity(mark::Usable);
    new_bulb->setOpacity(mark::BulbEngine);
    scheduleOnce(&Ph10_TruckRepairing::show_setting_panel, 2.5f);
}

// --- engine tools taken from the panel or from the engine -----------------------------------------

bool Ph10_TruckRepairing::beganEngine() {
    // Tests the tools in a fixed order and takes the first one under the finger. True means the
    // touch was used; RepairTool then names the tool in hand.
    const eng::Vec2 p = touch_point;
    eng::Sprite* xIcon = engine_icons_[0];
    if (xIcon->getOpacity() == mark::Usable && xIcon->getBoundingBox().containsPoint(p)) {
        audio().playEffect(sound::Tap);
        hand(1)->setVisible(false);
        xIcon->stopAllActions();
        // The icon is hidden while the scanner is out; letGoEngineTool shows it again when the
        // scanner is put back.
        xIcon->setVisible(false);
        RepairTool = Scanner;
        scanner->setPosition(p - eng::Vec2{70, 0});
        return true;
    }
    eng::Sprite* towelIcon = engine_icons_[1];
    if (towelIcon->getOpacity() == mark::Usable && towelIcon->getBoundingBox().containsPoint(p)) {
        takeTool(EngineTowel, towelIcon);
        return true;
    }
    const struct {
        int tool;
        eng::Sprite* icon;
        eng::Sprite* spray;
        const SprayTarget* targets;
        int count;
    } sprays[] = {{ScratchSpray, engine_icons_[2], scratch_spray, kScratchTargets, 2},
                  {DirtSpray, engine_icons_[3], dirt_spray, kDirtTargets, 3}};
    for (const auto& s : sprays) {
        const bool fromIcon = s.icon->getOpacity() == mark::Usable && s.icon->getBoundingBox().containsPoint(p);
        // After a hit the spray rests on the engine with its icon marked Taken, and can be picked
        // up again from there. Once its last spot is done the icon is Locked and neither test
        // matches.
        const bool fromEngine = s.icon->getOpacity() == mark::Taken && s.spray->getBoundingBox().containsPoint(p);
        if (!fromIcon && !fromEngine) continue;
        // Ends the endless pulsing that carrySpray starts on a resting spray.
        s.spray->stopAllActions();
        audio().playEffect(sound::Tap);
        hand(1)->setVisible(false);
        s.icon->stopAllActions();
        s.icon->setVisible(false);
        s.spray->setPosition(p);
        RepairTool = s.tool;
        if (fromIcon) {
            for (int k = 0; k < s.count; ++k) {
                const SprayTarget& t = s.targets[k];
                if (hint(t.hint)) hint(t.hint)->RoundHint(t.ring, 0);
            }
            // From now on the spray is found by its own bounding box and not by the hidden icon.
            s.icon->setOpacity(mark::Taken);
        }
        return true;
    }
    eng::Sprite* brushIcon = engine_icons_[4];
    if (brushIcon->getOpacity() == mark::Usable && brushIcon->getBoundingBox().containsPoint(p)) {
        takeTool(EngineBrush, brushIcon);
        return true;
    }
    eng::Sprite* tankIcon = engine_icons_[5];
    if (tankIcon->getOpacity() == mark::Usable && tankIcon->getBoundingBox().containsPoint(p)) {
        takeTool(WaterTank, tankIcon);
        return true;
    }
    // The cap is taken twice: as CapReady to be lifted off, and as CapPoured to be put back.
    // Between the two, as CapLifted, it stays where it lies while the tank is used.
    if (cap->getBoundingBox().containsPoint(p) &&
        (cap->getOpacity() == mark::CapReady || cap->getOpacity() == mark::CapPoured)) {
        const bool lifting = cap->getOpacity() == mark::CapReady;
        audio().playEffect(lifting ? sound::LidOpen : sound::Tap);
        hand(7)->setVisible(false);
        if (hint(17)) hint(17)->RoundHint(lifting ? eng::Vec2{461, 160} : eng::Vec2{349, 174}, 0);
        RepairTool = Cap;
        return true;
    }
    return false;
}

// --- the X-ray scanner and its wires ---------------------------------------------------------------

void Ph10_TruckRepairing::carryScanner() {
    panelAway();
    const eng::Vec2 p = touch_point;
    scanner->setPosition(p - eng::Vec2{70, 0});
    // The scanning window is 60 x 45 and lies to the left of the finger. With the finger at (300,
    // 300) it covers x 200 to 260 and y 275 to 320.
    const eng::Rect window(p - eng::Vec2{100, 25}, {60, 45});
    if (window.intersectsRect(xray_injury->getBoundingBox())) {
        panelBack();
        scanner->setPosition(257, 279);
        // The scanner stays at the injury: with no tool in hand, letGoEngineTool falls to its
        // default branch and does not park it when the finger lifts.
        RepairTool = NoTool;
        // FoundBusy keeps the sound from being started again on top of itself; ScanBusy does the
        // same for the search sound below.
        if (!FoundBusy) {
            FoundBusy = 1;
            FoundVoiceId = audio().playEffect(sound::Scanning);
            scheduleOnce(&Ph10_TruckRepairing::towelsndstop, 0.83f);
        }
        xray_injury->setVisible(true);
        // This mark is what beganXRay waits for before a tap can open the wire panel.
        xray_injury->setOpacity(mark::InjuryFound);
        scanner_light->setDisplayImage("ph10_Engineview_scanner_on-Green.png");
        if (hint(19)) hint(19)->RoundHint({244, 274}, 0);
        audio().stopEffect(ScanVoiceId);
        engine_icons_[0]->setOpacity(mark::Locked);
        return;
    }
    audio().stopEffect(FoundVoiceId);
    if (!ScanBusy) {
        ScanBusy = 1;
        ScanVoiceId = audio().playEffect(sound::Scanning);
        scheduleOnce(&Ph10_TruckRepairing::towelsndstop, 0.83f);
    }
    // Away from the injury the hidden mark is set, which letGoEngineTool requires before it parks
    // the scanner and shows its icon.
    xray_injury->setVisible(false);
    xray_injury->setOpacity(mark::InjuryHidden);
    scanner_light->setDisplayImage("ph10_Engineview_scanner_Lightoff.png");
    if (hint(19)) hint(19)->HideRoundHint();
}

// The injury's opacity tells two stages apart. As InjuryFound a tap on it opens the wire panel; as
// InjuryOpen a touch on a loose wire end starts a drag. In any other state the touch is not used.
bool Ph10_TruckRepairing::beganXRay() {
    const eng::Vec2 p = touch_point;
    if (xray_injury->getOpacity() == mark::InjuryFound && xray_injury->getBoundingBox().containsPoint(p)) {
        audio().playEffect(sound::JoinWires);
        // At 499 the dimmer lies just below the wire panel, which is at 500, so the panel stays
        // bright in front of it.
        reorderChild(dimmer, 499);
        dimmer->setVisible(true);
        audio().stopEffect(FoundVoiceId);
        audio().playEffect(sound::Tap);
        hand(4)->runAction(eng::Sequence::create({eng::DelayTime::create(0.5), eng::Show::create()}));
        if (hint(19)) hint(19)->HideRoundHint();
        xray_injury->setOpacity(mark::InjuryOpen);
        xray_panel->runAction(eng::MoveTo::create(0.5, {541, 412}));
        xray_injury->setScale(0);
        scanner->setScale(0);
        RepairTool = NoTool;
        scanner->setPosition(kParked);
        for (auto& pair : xray_sparks) {
            for (eng::ParticleSystem* s : pair) s->resetSystem();
        }
        return true;
    }
    if (xray_injury->getOpacity() != mark::InjuryOpen) return false;
    for (int w = 0; w < XWireCount; ++w) {
        // A joined wire cannot be picked up again.
        if (XJoined[w]) continue;
        for (int end = 0; end < 2; ++end) {
            const Rect& r = end == 0 ? kXWires[w].endA : kXWires[w].endB;
            if (!r.rect().containsPoint(p)) continue;
            audio().playEffect(sound::Tap);
            hand(4)->setVisible(false);
            // Packs wire and end into one number: wire 1 picked up at its second end gives 10000 +
            // 2 + 1 = 10003. movedXRay unpacks it and accepts 10000 to 10005, which is three wires
            // with two ends each.
            DragStep = 10000 + w * 2 + end;
            xray_tails[w]->resetSystem();
            xray_tails[w]->setPosition(p);
            return true;
        }
    }
    return false;
}

void Ph10_TruckRepairing::movedXRay() {
    if (DragStep < 10000 || DragStep > 10005) return;
    panelAway();
    const int w = (DragStep - 10000) / 2;
    const int end = (DragStep - 10000) % 2;
    xray_tails[w]->setPosition(touch_point);
    // The drag must reach the opposite end: one begun at endA needs endB, and the other way round.
    // The finger counts as a 10 x 10 square here.
    if (!meets(touch_point, 10, end == 0 ? kXWires[w].endB : kXWires[w].endA)) return;
    panelBack();
    for (eng::Sprite* piece : xray_pieces[w]) piece->setVisible(false);
    xray_whole[w]->setVisible(true);
    partical_layer->ResetParticle(false, kXWires[w].burst, 0);
    XJoined[w] = true;
    audio().playEffect(sound::CableJoint);
    // The drag is over as soon as the ends meet, so later moves and the lifting finger find no
    // step in range and return early.
    DragStep = 0;
    correctAppreciationVocal();
    xray_tails[w]->stopSystem();
    for (eng::ParticleSystem* s : xray_sparks[w]) s->stopSystem();
}

// Does its work only when the finger lifts before the ends meet. The wire stays unjoined and can
// be tried again from either end.
void Ph10_TruckRepairing::endedXRay() {
    if (DragStep < 10000 || DragStep > 10005) return;
    panelBack();
    for (eng::ParticleSystem* t : xray_tails) t->stopSystem();
    DragStep = 0;
}

// --- sprays, tank and cap -----------------------------------------------------------------------------

void Ph10_TruckRepairing::carrySpray(int tool) {
    // One routine serves both sprays; the lines below choose the sprites, targets and delays for
    // the one in hand.
    const bool scratchSpray = tool == ScratchSpray;
    eng::Sprite* spray = scratchSpray ? scratch_spray : dirt_spray;
    eng::Sprite* shower = scratchSpray ? scratch_shower : dirt_shower;
    const SprayTarget* targets = scratchSpray ? kScratchTargets : kDirtTargets;
    const int count = scratchSpray ? 2 : 3;
    // A reference, so the increment further down reaches the member and the count lasts from one
    // pick-up to the next.
    int& done = scratchSpray ? ScratchSprayCount : DirtSprayCount;
    const float after = scratchSpray ? 0.5f : 1.0f;
    panelAway();
    spray->setPosition(touch_point + eng::Vec2{0, 50});
    const eng::Rect box = spray->getBoundingBox();
    const SprayTarget* hit = nullptr;
    // Stops at the first spot that is still present and under the spray. A spot already marked
    // SpotSprayed is passed over, so it cannot be counted twice.
    for (int k = 0; k < count && !hit; ++k) {
        if (spots_[targets[k].spot]->getOpacity() == mark::SpotPresent &&
            box.intersectsRect(targets[k].target.rect())) {
            hit = &targets[k];
        }
    }
    if (hit) {
        panelBack();
        runAction(eng::Sequence::create({GxSoundAction::create(sound::Spray, 0.31f), eng::DelayTime::create(0.1),
                                         GxSoundAction::create(sound::Spray, 0.31f), eng::DelayTime::create(0.1),
                                         GxSoundAction::create(sound::Spray, 0.31f)}));
        eng::Sprite* spot = spots_[hit->spot];
        spot->setOpacity(mark::SpotSprayed);
        // Takes the spray out of the hand so it can rest at the spot's placeAt while the shower
        // plays.
        RepairTool = NoTool;
        touchOffFor(kSprayTouchOff);
        shower->setOpacity(255);
        spray->setPosition(hit->placeAt);
        shower->runAction(
            eng::Repeat::create(eng::Sequence::create({eng::Show::create(), eng::ScaleTo::create(0.3, 1, 1),
                                                       eng::Hide::create(), eng::ScaleTo::create(0.1, 0, 0)}),
                                3));
        // The spot fades between 0.5 and 1 s and is then parked, while the shower is still
        // running.
        spot->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.5), eng::FadeOut::create(0.5), eng::Place::create(kParked)}));
        if (hint(hit->hint)) {
            // The ring is put out of sight in one of two ways, chosen for each target: shrunk to
            // nothing, or moved behind the scene's other children.
            if (hit->ringScale0) {
                hint(hit->hint)->setScale(0);
            } else {
                reorderChild(hint(hit->hint), -1000);
            }
        }
        ++done;
        partical_layer->ResetParticle(false, hit->burst, after);
        praiseAfter(after);
        // After 1 s the resting spray pulses with a practically endless repeat, the largest 32-bit
        // unsigned count. Picking it up stops the pulse.
        spray->runAction(eng::Sequence::create(
            {eng::DelayTime::create(1),
             eng::Repeat::create(eng::Sequence::create({eng::ScaleTo::create(0.5, 0.9f), eng::ScaleTo::create(0.5, 1)}),
                                 4294967295u)}));
    } else {
        shower->setOpacity(0);
    }
    // Everything below belongs to the last spot: the second for the scratch spray, the third for
    // the dirt spray.
    if (done != count) return;
    panelBack();
    showHandOne(scratchSpray ? eng::Vec2{488, 658} : eng::Vec2{606, 650}, 1.5f);
    hand(1)->setVisible(false);
    RepairTool = NoTool;
    // The 1.5 s let the 1.2 s shower finish before the spray disappears.
    spray->runAction(eng::Sequence::create({eng::DelayTime::create(1.5), eng::Place::create(kParked)}));
    eng::Sprite* icon = engine_icons_[scratchSpray ? 2 : 3];
    icon->runAction(eng::Sequence::create({eng::DelayTime::create(1.5), eng::Show::create()}));
    // The icon becomes visible again after the delay but is locked at once, so the finished spray
    // cannot be taken a second time.
    icon->setOpacity(mark::Locked);
    // The scratch spray hands over to the dirt spray, and the dirt spray to the engine brush.
    eng::Sprite* next = engine_icons_[scratchSpray ? 3 : 4];
    next->setOpacity(mark::Usable);
    pulse(next);
}

void Ph10_TruckRepairing::carryTank() {
    panelAway();
    water_tank->setPosition(touch_point + eng::Vec2{0, 70});
    // Until the tank's box touches this small 5 x 5 target it only follows the finger. The first
    // contact starts the whole pour, which then runs on timers.
    if (!water_tank->getBoundingBox().intersectsRect(Rect{479, 142, 5, 5}.rect())) return;
    panelBack();
    audio().playEffect(sound::Put);
    runAction(eng::Sequence::create({eng::DelayTime::create(1), GxSoundAction::create(sound::Pour, 5)}));
    gauge_sprite->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.1, {126, 378}), eng::DelayTime::create(6), eng::MoveBy::create(0.2, {-550, 0})}));
    eng::Sprite* icon = engine_icons_[5];
    icon->setOpacity(mark::Locked);
    icon->runAction(eng::Sequence::create({eng::DelayTime::create(6), eng::Show::create()}));
    water_tank->setPosition(487, 224);
    // The pour in seconds: the tank turns upright until 0.5, the stream grows until 1, the gauge
    // fills from 1 to 6, the stream vanishes at 5.8 and the tank at 6. A change to one delay has
    // to be carried over to the others.
    water_tank->runAction(eng::Sequence::create(
        {eng::RotateTo::create(0.5, 0), eng::DelayTime::create(5.5), eng::Place::create(kParked)}));
    water_flow->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5), eng::ScaleTo::create(0.5, 1), eng::DelayTime::create(4.8), eng::Hide::create()}));
    gauge_bar->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::ProgressFromTo::create(5, 0, 100)}));
    RepairTool = NoTool;
    partical_layer->ResetParticle(false, {409, 189}, 6);
    if (hint(17)) hint(17)->HideRoundHint();
    touchOffFor(kPourTouchOff);
    // The cap counts as poured from the first moment, but with touch off for 6 s it cannot be
    // taken before the gauge is full.
    cap->setOpacity(mark::CapPoured);
    hand(7)->setPosition(463, 270);
    hand(7)->runAction(eng::Sequence::create({eng::DelayTime::create(6), eng::Show::create()}));
    praiseAfter(6);
    engine_panel->runAction(eng::Sequence::create({eng::DelayTime::create(6), eng::MoveBy::create(0.5, {0, 200})}));
}

void Ph10_TruckRepairing::carryCap() {
    panelAway();
    // Lifts the cap above everything else in the engine view while it is carried.
    engine_view->reorderChild(cap, 100000);
    cap->setPosition(touch_point + eng::Vec2{0, 100});
    const eng::Rect box = cap->getBoundingBox();
    // The cap's state picks its goal: a CapReady cap goes to the resting place near (459, 162), a
    // CapPoured one back to the opening near (349, 173).
    if (cap->getOpacity() == mark::CapReady && box.intersectsRect(Rect{459, 162, 20, 20}.rect())) {
        panelBack();
        audio().playEffect(sound::Put);
        showHandOne({712, 656}, 0);
        // As CapLifted the cap cannot be grabbed. Only the pour in carryTank moves it on to
        // CapPoured.
        cap->setOpacity(mark::CapLifted);
        cap->setPosition(459, 162);
        RepairTool = NoTool;
        engine_icons_[5]->setOpacity(mark::Usable);
        pulse(engine_icons_[5]);
        if (hint(17)) hint(17)->HideRoundHint();
        partical_layer->ResetParticle(false, {454, 157}, 0);
        praiseAfter(0);
    } else if (cap->getOpacity() == mark::CapPoured && box.intersectsRect(Rect{349, 173, 20, 20}.rect())) {
        panelAway();
        audio().playEffect(sound::Put);
        // The final state: beganEngine accepts neither this mark nor the locked tank icon, so the
        // cap and the tank are finished.
        cap->setOpacity(mark::CapBack);
        cap->setPosition(348, 170);
        RepairTool = NoTool;
        engine_icons_[5]->setOpacity(mark::Locked);
        if (hint(17)) hint(17)->HideRoundHint();
        partical_layer->ResetParticle(false, {351, 172}, 0);
        irisRound();
        // After 1 s the view leaves upwards; at y 1008 it is wholly above the 768 units of the
        // screen. The level's end follows at 3 s.
        engine_view->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::MoveTo::create(0.5, {0, 1008})}));
        scheduleOnce(&Ph10_TruckRepairing::show_setting_panel, 2.5f);
        praiseAfter(0);
        scheduleOnce(&Ph10_TruckRepairing::levelcmpt, 3);
        smoke->stopSystem();
    }
}

// Puts back a tool that is let go before it reached its goal. A tool that did its work has already
// set RepairTool to NoTool and ends in the default branch.
void Ph10_TruckRepairing::letGoEngineTool() {
    switch (RepairTool) {
        case Scanner:
            if (xray_injury->getOpacity() != mark::InjuryHidden) return;
            panelBack();
            audio().stopAllEffects();
            audio().stopEffect(ScanVoiceId);
            hand(1)->setVisible(true);
            RepairTool = NoTool;
            scanner->setPosition(kParked);
            engine_icons_[0]->setVisible(true);
            pulse(engine_icons_[0]);
            break;
        case ScratchSpray:
        case DirtSpray: {
            const bool scratchSpray = RepairTool == ScratchSpray;
            panelBack();
            eng::Sprite* icon = engine_icons_[scratchSpray ? 2 : 3];
            // Undoes the Taken mark, so the spray can be picked from the panel again. The spray
            // counts are not reset, so spots already treated stay done.
            icon->setOpacity(mark::Usable);
            hand(1)->setVisible(true);
            icon->setVisible(true);
            (scratchSpray ? scratch_spray : dirt_spray)->setPosition(kParked);
            RepairTool = NoTool;
            if (scratchSpray) {
                for (const SprayTarget& t : kScratchTargets) {
                    if (hint(t.hint)) hint(t.hint)->HideRoundHint();
                }
            } else {
                for (const SprayTarget& t : kDirtTargets) {
                    if (hint(t.hint)) hint(t.hint)->HideRoundHint();
                }
            }
            pulse(icon);
            break;
        }
        case Cap:
            panelBack();
            hand(7)->setVisible(true);
            // The cap goes back to where it was picked up: onto the opening before the pour, to
            // its resting place after it.
            if (cap->getOpacity() == mark::CapReady) cap->setPosition(348, 170);
            if (cap->getOpacity() == mark::CapPoured) cap->setPosition(459, 162);
            RepairTool = NoTool;
            if (hint(17)) hint(17)->HideRoundHint();
            break;
        default:
            break;
    }
}
