// The truck repair's inside-injury view, the air pump and the bulb view.
#include <algorithm>
#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/kit/particle_setup.h"
#include "game/levels/garage/ph10_truck_repairing.h"

using namespace repair;

namespace {
eng::AudioEngine& audio() { return eng::AudioEngine::shared(); }
// Off-screen resting place for the torch, the carried inside tool and the pump. They are moved
// here instead of being removed, so the same nodes can be brought back by setting a position.
const eng::Vec2 kParked{10000, 10000};
const eng::Color4B kClear{0, 0, 0, 0};
// The test square has its origin at p, not its centre: p = (100, 100) with side 10 covers 100 to
// 110 on both axes. A larger side therefore widens the tolerance to the right and upwards only.
bool meets(eng::Vec2 p, float side, const Rect& r) { return eng::Rect(p, {side, side}).intersectsRect(r.rect()); }
}  // namespace

// --- build-up --------------------------------------------------------------------------------

void Ph10_TruckRepairing::buildInsideView() {
    inside_view = eng::LayerColor::create(kClear, 1024, 768);
    // The view waits above the 768-high screen until carryInsideTools slides it to (0, 0). Touches
    // are compared with part positions local to this layer, so those tests match what is drawn
    // only while the layer rests at (0, 0).
    inside_view->setPosition(0, 1786);
    addChild(inside_view, 125);
    add(inside_view, "ph10_inside_injueryview_of_Panle.png", {542, 449}, 98);
    add(inside_view, "ph10_inside_injueryview_hint_panal_Hint_Panel.png", {544, 613}, 100);
    const char* plus = "ph10_inside_injueryview_hint_panal_Pluse_Symble.png";
    numbers_[0] = add(inside_view, "ph10_inside_injueryview_hint_panal_1.png", kNumberAt[0], 100);
    add(inside_view, plus, {453, 613}, 100);
    add(inside_view, plus, {625, 613}, 100);
    numbers_[1] = add(inside_view, "ph10_inside_injueryview_hint_panal_1.png", kNumberAt[1], 100);
    numbers_[2] = add(inside_view, "ph10_inside_injueryview_hint_panal_1.png", kNumberAt[2], 100);
    // The callbacks don't pass i on. hintimg_disp fills its slots in the order the timers fire, so
    // the delays in kNumberAfter decide which number is revealed when.
    for (int i = 0; i < 3; ++i) {
        numbers_[i]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kNumberAfter[i]), eng::CallFunc::create([this] { hintimg_disp(); })}));
    }
    for (int i = 0; i < kPartCount; ++i) parts_[i] = add(inside_view, kParts[i].file, kParts[i].home, 100);
    // Shadows sit one level below the parts. They share the row index, which lets the touch code
    // hide or restore a part's shadow by its row.
    for (int i = 0; i < kPartCount; ++i) shadows_[i] = add(inside_view, kParts[i].shadow, kParts[i].shadowAt, 99);
    welding_machine = add(inside_view, "ph10_inside_injueryview_Welding_Machine.png", {828, 176}, 100);
    // Opacity doubles as state here: beganInside accepts the machine at exactly 255, a value
    // partsAllPlaced sets once three parts are in.
    welding_machine->setOpacity(mark::Locked);
    injury = eng::ProgressTimer::create(eng::Sprite::create("ph10_inside_injueryview_of_Inside_Injury.png"));
    injury->setType(eng::ProgressTimer::Type::Bar);
    // With the midpoint at the right edge and change along x only, lowering the percentage wipes
    // the picture away from left to right. That is the direction in which carryTorch sweeps the
    // torch.
    injury->setMidpoint({1, 1});
    injury->setBarChangeRate({1, 0});
    injury->setPercentage(100);
    injury->setPosition(428, 423);
    inside_view->addChild(injury, 99);

    // The torch is a child of the scene rather than of inside_view, so it takes touch_point
    // directly and is drawn above the view (200 against 125). The flame hangs on the torch and
    // follows it without extra code.
    torch = add(this, "ph10_inside_injueryview_Welding_Machine_Movble.png", kParked, 200);
    flame = addParticles(torch, "ph10_welderFire.plist", {-23, 145}, 10);
    flame->setRotation(-30);
}

void Ph10_TruckRepairing::buildPumpAndBulb() {
    pump_layer = eng::LayerColor::create(kClear, 1024, 768);
    pump_layer->setPosition(kParked);
    addChild(pump_layer, 200);
    add(pump_layer, "ph10_movabletools_Air_Pump.png", {485, 348}, 5);
    pump_handle = add(pump_layer, "ph10_movabletools_Pump_handle.png", {529, 347}, 3);
    pump_spring = add(pump_layer, "ph10_movabletools_Sprint_1.png", {532, 374}, 3);

    bulb_view = eng::LayerColor::create(kClear, 1024, 768);
    bulb_view->setPosition(0, 768);
    addChild(bulb_view, 200);
    add(bulb_view, "ph10_Balbview_Panle.png", {542, 447}, 3);
    broken_bulb = add(bulb_view, "ph10_Balbview_Broken_Bulb.png", {649, 493}, 3);
    // The new bulb starts far above the visible area, where no touch can reach it. movedBulb
    // brings it down after the fifth unscrewing turn, and its opacity then records the stage:
    // waiting, placed, screwed or lit.
    new_bulb = add(bulb_view, "ph10_Balbview_Bulb_Without_Light.png", {250, 1544}, 20);
    add(bulb_view, "ph10_Balbview_Panle_Part.png", {855, 543}, 10);
    yellow_whole = add(bulb_view, "ph10_Balbview_Yellow_Wire_full.png", {630, 380}, 3);
    // Each joined wire stays hidden until movedBulb swaps it for its two loose pieces.
    yellow_whole->setVisible(false);
    green_whole = add(bulb_view, "ph10_Balbview_Green_Wire_full.png", {582, 274}, 3);
    green_whole->setVisible(false);
    switch_sprite = add(bulb_view, "ph10_Balbview_Switch_Off.png", {351, 452}, 3);
    yellow_pieces[0] = add(bulb_view, "ph10_Balbview_Yellow_Wire_Downe.png", {724, 195}, 3);
    yellow_pieces[1] = add(bulb_view, "ph10_Balbview_Yellow_Wire_Up.png", {564, 442}, 3);
    green_pieces[0] = add(bulb_view, "ph10_Balbview_Green_Wire_Downe.png", {413, 237}, 3);
    green_pieces[1] = add(bulb_view, "ph10_Balbview_Green_Wire_Up.png", {744, 371}, 3);
    add(bulb_view, "ph10_Balbview_Wire_Cober_Red_Part_1.png", {438, 570}, 3);
    add(bulb_view, "ph10_Balbview_Wire_Cober_Red_Part_1.png", {828, 208}, 3);
    add(bulb_view, "ph10_Balbview_Wire_Cober_Green_Part_1.png", {308, 169}, 3);
    add(bulb_view, "ph10_Balbview_Wire_Cober_Green_Part_2.png", {851, 375}, 3);
    // Order matters: entries 0 and 1 belong to the green wire, 2 and 3 to the yellow one.
    // movedBulb stops them in those pairs when a wire is joined.
    const eng::Vec2 sparks[4] = {{509, 297}, {643, 356}, {590, 383}, {632, 186}};
    for (int i = 0; i < 4; ++i) {
        bulb_sparks[i] = addParticles(this, "mobile_short_circuit_paricale copy.plist", sparks[i], 10000);
    }
}

// --- the asked parts and the hops -----------------------------------------------------------

int Ph10_TruckRepairing::getRandom() {
    // Only four ids exist, so without this exit a fifth call would loop forever looking for an
    // unused one.
    if (Drawn.size() >= 4) return 1;
    for (;;) {
        // Masking with 3 gives 0 to 3, and adding one gives 1 to 4. Ids already drawn are rolled
        // again: with 2 and 4 in Drawn, a roll of 2 is rejected and the loop goes on until 1 or 3
        // comes up.
        const int id = (eng::Random::shared().rand() & 3) + 1;
        if (std::find(Drawn.begin(), Drawn.end(), id) == Drawn.end()) {
            Drawn.push_back(id);
            return id;
        }
    }
}

void Ph10_TruckRepairing::hintimg_disp() {
    const int id = getRandom();
    // The counter is raised first, so calls 1 to 3 write slots 0 to 2. Later calls still draw an
    // id but change no picture and no asked part.
    ++HintPanelCount;
    if (HintPanelCount < 1 || HintPanelCount > 3) return;
    char file[80];
    std::snprintf(file, sizeof file, kHintNumberPattern, id);
    numbers_[HintPanelCount - 1]->setDisplayImage(file);
    // The id that chose the picture is also what beganInside and carryPart search for, so the
    // panel and the accepted parts stay in step.
    AskedParts[HintPanelCount - 1] = id;
}

void Ph10_TruckRepairing::scalling_effect(float) {
    const int row = eng::Random::shared().rand() % kPartCount;
    // A jump with no displacement ends where it began: three hops of height 20 in half a second,
    // leaving the part's home position unchanged.
    parts_[row]->runAction(eng::JumpBy::create(0.5, {0, 0}, 20, 3));
}

// --- inside-injury tools and the view ---------------------------------------------------------

void Ph10_TruckRepairing::carryInsideTools() {
    panelAway();
    movable_inside->setPosition(touch_point + eng::Vec2{-30, 55});
    // The drop is detected while the finger is still moving, so everything below happens without
    // waiting for release. Until the boxes overlap, each call just moves the tool.
    if (!movable_inside->getBoundingBox().intersectsRect(kInsideToolsDrop.rect())) return;
    panelBack();
    eng::Sprite* icon = top_icons_[1];
    icon->setOpacity(mark::Locked);
    icon->stopAllActions();
    if (hint(4)) hint(4)->HideRoundHint();
    RepairTool = NoTool;
    movable_inside->setPosition(kParked);
    icon->setVisible(true);
    inside_view->runAction(eng::MoveTo::create(0.5, {0, 0}));
    dimmer->setVisible(true);
    // Set at once, while the view still needs half a second to slide in. carryTorch clears it when
    // the welding is done.
    InsideOpen = true;
    audio().playEffect(sound::Put);
    audio().playEffect(sound::FixParts);
}

bool Ph10_TruckRepairing::beganInside() {
    for (int i = 0; i < kPartCount; ++i) {
        eng::Sprite* p = parts_[i];
        // A placed part shrinks away for half a second: it takes no touch.
        if (PartPlaced[i] || p->getOpacity() != 255 || !p->getBoundingBox().containsPoint(touch_point)) continue;
        audio().playEffect(sound::Tap);
        // An id is stored, not the row; carryPart and letGoPart look the row up again in kParts.
        HeldPart = kParts[i].id;
        shadows_[i]->setVisible(false);
        // A part that wasn't asked for can be picked up too, but it gets no target ring, and
        // carryPart sends it home when it reaches the hole.
        const bool asked = std::find(AskedParts.begin(), AskedParts.end(), HeldPart) != AskedParts.end();
        if (asked && hint(4)) hint(4)->RoundHint({416, 418}, 0);
        return true;
    }
    if (welding_machine->getOpacity() != 255 || !welding_machine->getBoundingBox().containsPoint(touch_point)) {
        return false;
    }
    hand(8)->setVisible(false);
    audio().playEffect(sound::Tap);
    welding_machine->stopAllActions();
    // 50 stands for the torch in HeldPart, and letGoPart uses it to tell a dropped torch from a
    // dropped part.
    HeldPart = 50;
    torch->setPosition(touch_point + eng::Vec2{-20, 100});
    // The fixed machine disappears while the movable torch takes its place under the finger. Both
    // ways of ending the drag have to show it again.
    welding_machine->setVisible(false);
    if (hint(4)) hint(4)->RoundHint({435, 436}, 0);
    flame->resetSystem();
    // The sound loops, so its id is kept for letGoPart to stop it.
    WeldingSoundId = audio().playEffect(sound::Welding, true);
    return true;
}

void Ph10_TruckRepairing::carryPart() {
    // HeldPart must match an id in kParts when this is called, since the row found here is used
    // directly as an index.
    int row = 0;
    while (row < kPartCount && kParts[row].id != HeldPart) ++row;
    eng::Sprite* p = parts_[row];
    panelAway();
    // Raised above the view's other children so the part isn't covered while dragged. The offset
    // of 100 in the next step keeps it visible above the finger.
    inside_view->reorderChild(p, 500);
    p->setPosition(touch_point + eng::Vec2{0, 100});
    if (!p->getBoundingBox().intersectsRect(kHoleDrop.rect())) return;
    panelBack();
    audio().playEffect(sound::Put);
    const bool asked = std::find(AskedParts.begin(), AskedParts.end(), HeldPart) != AskedParts.end();
    if (asked) {
        // Marked before the shrink starts, so beganInside refuses the part during the half-second
        // animation. Its shadow, hidden at pick-up, stays hidden.
        PartPlaced[row] = true;
        p->runAction(eng::Spawn::create({eng::MoveTo::create(0.5, {416, 418}), eng::ScaleTo::create(0.5, 0)}));
        HeldPart = 0;
        partical_layer->ResetParticle(false, {422, 418}, 0);
        ++PlacedCount;
        if (hint(4)) hint(4)->HideRoundHint();
        correctAppreciationVocal();
    } else {
        // A wrong part snaps home in the middle of the drag. With HeldPart cleared, the player has
        // to touch a part again to continue.
        p->setPosition(kParts[row].home);
        shadows_[row]->setVisible(true);
        HeldPart = 0;
        if (hint(4)) hint(4)->HideRoundHint();
    }
}

void Ph10_TruckRepairing::partsAllPlaced() {
    // An exact match makes this run once: the count is set to 50 below, so later calls return
    // here. The hopping timer is stopped in the same pass, as no part is left to choose.
    if (PlacedCount != 3) return;
    panelBack();
    unschedule(&Ph10_TruckRepairing::scalling_effect);
    for (eng::Sprite* p : parts_) p->setOpacity(mark::Locked);
    hand(8)->setVisible(true);
    PlacedCount = 50;
    top_icons_[1]->setOpacity(mark::Locked);
    welding_machine->setOpacity(255);
    pulse(welding_machine);
}

void Ph10_TruckRepairing::carryTorch() {
    panelAway();
    reorderChild(torch, 500);
    torch->setPosition(touch_point + eng::Vec2{-20, 100});
    if (!torch->getBoundingBox().intersectsRect(kTorchDrop.rect())) return;
    panelBack();
    if (hint(4)) hint(4)->HideRoundHint();
    // From here the torch moves by itself. Its one-second sweep from x 475 to 590 runs alongside
    // the one-second wipe of the injury from 100 to 0, so the two durations should be changed
    // together.
    torch->setPosition(475, 380);
    torch->runAction(eng::Sequence::create({eng::MoveTo::create(1, {590, 397}), eng::Hide::create()}));
    // beganInside hid the machine, so it is shown again when the sweep ends.
    welding_machine->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::Show::create()}));
    injury->runAction(eng::ProgressFromTo::create(1, 100, 0));
    // Cleared while the finger may still be down. Otherwise letGoPart would take its torch branch
    // on release and park the torch in mid-sweep.
    HeldPart = 0;
    welding_machine->setOpacity(mark::Locked);
    partical_layer->ResetParticle(false, {428, 428}, 1);
    // The two-second wait leaves the sweep and a further second on view before the panel slides
    // out just above the screen. The dimmer goes at the moment the slide starts.
    inside_view->runAction(eng::Sequence::create({eng::DelayTime::create(2), eng::MoveTo::create(0.5, {0, 768})}));
    dimmer->runAction(eng::Sequence::create({eng::DelayTime::create(2), eng::Hide::create()}));
    top_icons_[2]->setOpacity(mark::Usable);
    spots_[Hole]->setVisible(false);
    InsideOpen = false;
    pulse(top_icons_[2]);
    showHandOne({423, 659}, 2.5f);
    hand(1)->setVisible(false);
    scheduleOnce(&Ph10_TruckRepairing::towelsndstop, 1);
    praiseAfter(1);
}

void Ph10_TruckRepairing::letGoPart() {
    panelBack();
    // An unfinished weld is fully undone: sound and flame stop, the torch is parked, and the fixed
    // machine comes back pulsing for another try.
    if (HeldPart == 50) {
        hand(8)->setVisible(true);
        HeldPart = 0;
        audio().stopEffect(WeldingSoundId);
        if (hint(4)) hint(4)->HideRoundHint();
        torch->setPosition(kParked);
        welding_machine->setVisible(true);
        pulse(welding_machine);
        flame->stopSystem();
        return;
    }
    // Puts an unplaced part and its shadow back. After a completed drop HeldPart is 0, so a part
    // that is shrinking into the hole isn't pulled home.
    for (int row = 0; row < kPartCount; ++row) {
        if (kParts[row].id != HeldPart) continue;
        parts_[row]->setPosition(kParts[row].home);
        shadows_[row]->setVisible(true);
    }
    HeldPart = 0;
    if (hint(4)) hint(4)->HideRoundHint();
}

// --- the air pump ----------------------------------------------------------------------------------

void Ph10_TruckRepairing::carryPump() {
    panelAway();
    // The offset puts the layer's point (532, 286), just below the handle, under the finger. The
    // drop test then uses the finger position rather than the pump's outline.
    pump_layer->setPosition(touch_point - eng::Vec2{532, 286});
    if (!meets(touch_point, 50, kPumpDrop)) return;
    panelBack();
    audio().playEffect(sound::Put);
    pump_layer->setPosition(0, -130);
    RepairTool = NoTool;
    // This opacity is the record that the pump stands in place; armPump and openBulbView both test
    // for it.
    top_icons_[4]->setOpacity(mark::PumpPlaced);
    if (hint(6)) hint(6)->HideRoundHint();
    hand(2)->setVisible(true);
    correctAppreciationVocal();
}

bool Ph10_TruckRepairing::armPump() {
    // The hand's opacity acts as a latch separate from its visibility. Hiding it below leaves 255
    // intact, so the pump can be grabbed again after a release; the third stroke sets 0 and closes
    // it for good.
    if (hand(2)->getOpacity() != 255 || top_icons_[4]->getOpacity() != mark::PumpPlaced) return false;
    if (!meets(touch_point, 10, kPumpArm)) return false;
    audio().playEffect(sound::Tap);
    PumpArmed = 1;
    hand(2)->setVisible(false);
    return true;
}

void Ph10_TruckRepairing::pumpStroke() {
    panelAway();
    if (Strokes >= 4) return;
    const eng::Vec2 p = touch_point;
    // Limits the handle's travel. The layer rests at y -130, so a finger at 300 gives a local
    // handle height of 360, drawn at 230 on screen. Outside the range, handle and spring keep
    // their last position.
    if (p.x >= 462 && p.x <= 598 && p.y >= 286 && p.y <= 350) {
        pump_handle->setPositionY(p.y + 60);
        pump_spring->setPositionY(p.y + 75);
    }
    // A stroke counts only when the finger reaches the upper zone and then the lower one. Clearing
    // PumpUp on the way down stops a finger resting in the lower zone from counting again.
    if (meets(p, 10, kPumpUp)) PumpUp = 1;
    if (!meets(p, 10, kPumpDown) || !PumpUp) return;
    PumpUp = 0;
    audio().playEffect(sound::AirFill);
    ++Strokes;
    if (Strokes == 1) {
        tyre->setDisplayImage("ph10_Engineview_truck_Tyre-ANimation_1.png");
        // Rotation and tyre shift are relative to the current values, so they add up: after three
        // strokes the truck has turned 0.4 degrees and the tyre has moved by (-8, -16). Changing
        // one step shifts the final pose.
        truck->setRotation(truck->getRotation() + 0.1f);
        tyre->setPosition(tyre->getPosition() + eng::Vec2{-3, -3});
        audio().playEffect(sound::KeepItUp);
    } else if (Strokes == 2) {
        tyre->setDisplayImage("ph10_Engineview_truck_Tyre-Animation_2.png");
        truck->setRotation(truck->getRotation() + 0.1f);
        tyre->setPosition(tyre->getPosition() + eng::Vec2{-3, -6});
    } else if (Strokes == 3) {
        panelBack();
        hand(2)->setOpacity(0);
        PumpArmed = 0;
        tyre->setDisplayImage("ph10_Engineview_truck_Tyre_Animation_3.png");
        truck->setRotation(truck->getRotation() + 0.2f);
        tyre->setPosition(tyre->getPosition() + eng::Vec2{-2, -7});
        partical_layer->ResetParticle(false, {391, 165}, 0.5f);
        // The pump stays for 0.3 seconds so the last stroke can be seen. The toolbar icon returns
        // at the same moment.
        pump_layer->runAction(eng::Sequence::create({eng::DelayTime::create(0.3), eng::Place::create(kParked)}));
        top_icons_[4]->runAction(eng::Sequence::create({eng::DelayTime::create(0.3), eng::Show::create()}));
        RepairTool = NoTool;
        if (hint(6)) {
            hint(6)->runAction(eng::Sequence::create({eng::DelayTime::create(0.3), eng::CallFunc::create([this] {
                                                          hint(6)->RoundHint({252, 262}, 0);
                                                      })}));
        }
        pulse(engine_icons_[0]);
        praiseAfter(0);
        top_panel->runAction(eng::Sequence::create({eng::DelayTime::create(0.5), eng::MoveBy::create(0.5, {0, 200})}));
    }
}

// --- the bulb view ------------------------------------------------------------------------------------

bool Ph10_TruckRepairing::openBulbView() {
    eng::Sprite* g = glass();
    // The glass opens once: its opacity must still be GlassUntouched, and it becomes GlassOpen
    // below, which is also the mark beganBulb needs before wire ends can be grabbed.
    if (!g->getBoundingBox().containsPoint(touch_point) || top_icons_[4]->getOpacity() != mark::PumpPlaced ||
        g->getOpacity() != mark::GlassUntouched) {
        return false;
    }
    audio().playEffect(sound::BulbBroken);
    audio().playEffect(sound::Tap);
    hand(3)->runAction(eng::Sequence::create({eng::DelayTime::create(0.5), eng::Show::create()}));
    bulb_view->runAction(eng::MoveTo::create(0.5, {0, 0}));
    if (hint(6)) hint(6)->HideRoundHint();
    g->setOpacity(mark::GlassOpen);
    dimmer->runAction(eng::Sequence::create({eng::DelayTime::create(0.3), eng::Show::create()}));
    for (eng::ParticleSystem* s : bulb_sparks) s->resetSystem();
    return true;
}

// Returns true when the switch was pressed: the touch-began handler ends there.
bool Ph10_TruckRepairing::beganBulb() {
    const eng::Vec2 p = touch_point;
    if (glass()->getOpacity() == mark::GlassOpen) {
        struct End {
            const Rect& r;
            bool joined;
            int step;
        };
        // Steps 1 and 2 are the green ends, 3 and 4 the yellow ones. movedBulb works out both the
        // colour and the opposite end from these numbers, so the numbering must match there.
        const End ends[] = {{kGreenA, GreenJoined, 1},
                            {kGreenB, GreenJoined, 2},
                            {kYellowA, YellowJoined, 3},
                            {kYellowB, YellowJoined, 4}};
        for (const End& e : ends) {
            if (e.joined || !e.r.rect().containsPoint(p)) continue;
            audio().playEffect(sound::Tap);
            DragStep = e.step;
            hand(3)->setVisible(false);
            eng::ParticleSystem* tail = e.step <= 2 ? green_tail : yellow_tail;
            tail->resetSystem();
            tail->setPosition(p);
            break;
        }
    }
    // The old bulb can be turned only after both wires are joined. A turn starts in the upper band
    // and is completed by movedBulb in the lower one.
    if (kUpperBand.rect().containsPoint(p) && new_bulb->getOpacity() == mark::BulbWaiting && GreenJoined &&
        YellowJoined) {
        audio().playEffect(sound::Tap);
        DragStep = 10;
        hand(5)->setVisible(false);
    }
    // This is a separate test, not an else: if the touch also lies in the upper band, the 20 set
    // here replaces the 10 set above.
    if (new_bulb->getOpacity() == mark::BulbWaiting && new_bulb->getBoundingBox().containsPoint(p)) {
        hand(9)->setVisible(false);
        audio().playEffect(sound::Tap);
        new_bulb->stopAllActions();
        // Stopping the pulse can leave the bulb at an in-between scale, so full size is restored
        // before it is carried.
        new_bulb->setScale(1);
        if (hint(19)) hint(19)->RoundHint({783, 540}, 0);
        DragStep = 20;
    }
    // Screwing in runs the opposite way to unscrewing, from the lower band to the upper.
    if (kLowerBand.rect().containsPoint(p) && new_bulb->getOpacity() == mark::BulbPlaced) {
        audio().playEffect(sound::Tap);
        DragStep = 30;
        hand(6)->setVisible(false);
    }
    // The switch works only at the BulbScrewed stage. Moving on to BulbLit below means a second
    // press does nothing.
    if (new_bulb->getOpacity() == mark::BulbScrewed && switch_sprite->getBoundingBox().containsPoint(p)) {
        audio().playEffect(sound::LightOn);
        if (hint(19)) hint(19)->HideRoundHint();
        switch_sprite->setDisplayImage("ph10_Balbview_Switch_On.png");
        new_bulb->setDisplayImage("ph10_Balbview_Bulb_With_Light.png");
        partical_layer->ResetParticle(false, {738, 520}, 0);
        new_bulb->setOpacity(mark::BulbLit);
        dimmer->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::Hide::create()}));
        top_panel->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::Place::create({0, 300})}));
        LightOn = true;
        if (hint(19)) {
            hint(19)->runAction(eng::Sequence::create({eng::DelayTime::create(1.2), eng::CallFunc::create([this] {
                                                           hint(19)->RoundHint({258, 329}, 0);
                                                       })}));
        }
        correctAppreciationVocal();
        return true;
    }
    return false;
}

void Ph10_TruckRepairing::movedBulb() {
    const eng::Vec2 p = touch_point;
    if (DragStep >= 1 && DragStep <= 4) {
        panelAway();
        const bool green = DragStep <= 2;
        (green ? green_tail : yellow_tail)->setPosition(p);
        // Picks the far end of the same wire: a drag begun at kGreenA (step 1) must reach kGreenB,
        // and one begun at kGreenB must reach kGreenA.
        const Rect& other = DragStep == 1 ? kGreenB : DragStep == 2 ? kGreenA : DragStep == 3 ? kYellowB : kYellowA;
        if (!meets(p, 10, other)) return;
        panelBack();
        (green ? green_tail : yellow_tail)->stopSystem();
        for (eng::Sprite* s : green ? green_pieces : yellow_pieces) s->setVisible(false);
        (green ? green_whole : yellow_whole)->setVisible(true);
        partical_layer->ResetParticle(false, green ? eng::Vec2{559, 312} : eng::Vec2{604, 363}, 0);
        DragStep = 0;
        (green ? GreenJoined : YellowJoined) = true;
        audio().playEffect(sound::CableJoint);
        correctAppreciationVocal();
        bulb_sparks[green ? 0 : 2]->stopSystem();
        bulb_sparks[green ? 1 : 3]->stopSystem();
    } else if (DragStep == 10) {
        panelAway();
        if (!meets(p, 10, kLowerBand)) return;
        panelBack();
        broken_bulb->runAction(eng::MoveBy::create(0.2, {-4, -0.5f}));
        // Ending the drag here makes every turn need a fresh touch, so one long movement can't
        // count twice.
        DragStep = 0;
        // Four turns only loosen the bulb. The fifth also slides it 30 to the left, drops it out
        // of view and brings in the new one.
        if (++Unscrews != 5) return;
        hand(9)->runAction(eng::Sequence::create({eng::DelayTime::create(0.5), eng::Show::create()}));
        broken_bulb->runAction(
            eng::Sequence::create({eng::MoveBy::create(0.2, {-30, 0}), eng::MoveBy::create(1, {0, -1000})}));
        // The repeat count is the largest 32-bit unsigned value, so the pulsing is endless in
        // practice. It lasts until beganBulb stops the bulb's actions.
        new_bulb->runAction(eng::Sequence::create(
            {eng::MoveTo::create(0.5, {250, 344}),
             eng::Repeat::create(eng::Sequence::create({eng::ScaleTo::create(0.5, 0.9f), eng::ScaleTo::create(0.5, 1)}),
                                 4294967295u)}));
        reorderChild(hand(5), -500);
        correctAppreciationVocal();
    } else if (DragStep == 20) {
        panelAway();
        new_bulb->setPosition(p);
        if (!new_bulb->getBoundingBox().intersectsRect(kSocket.rect())) return;
        panelBack();
        // Lowered from 20 to 5, the bulb now passes behind the panel part at level 10, so it looks
        // inserted in the socket.
        bulb_view->reorderChild(new_bulb, 5);
        audio().playEffect(sound::Put);
        new_bulb->setOpacity(mark::BulbPlaced);
        DragStep = 0;
        new_bulb->setPosition(625, 491);
        hand(6)->setVisible(true);
        if (hint(19)) hint(19)->HideRoundHint();
        correctAppreciationVocal();
    } else if (DragStep == 30) {
        panelAway();
        if (!meets(p, 10, kUpperBand)) return;
        panelBack();
        // Three turns add (24, 4.8) to the placed position (625, 491), ending at (649, 495.8),
        // almost where the broken bulb first sat at (649, 493).
        new_bulb->runAction(eng::MoveBy::create(0.2, {8, 1.6f}));
        DragStep = 0;
        hand(6)->setVisible(true);
        if (++Screws != 3) return;
        new_bulb->setOpacity(mark::BulbScrewed);
        partical_layer->ResetParticle(false, {833, 550}, 0);
        // The hand was shown again just above for the next turn. After the last turn, the low
        // order puts it behind the scene's other children.
        reorderChild(hand(6), -5200);
        if (hint(19)) hint(19)->RoundHint({352, 456}, 0);
        correctAppreciationVocal();
    }
}

void Ph10_TruckRepairing::endedBulb() {
    // Handles drags released before their goal. A finished step has already set DragStep to 0, so
    // none of these branches undoes it.
    if (DragStep >= 1 && DragStep <= 4) {
        panelBack();
        green_tail->stopSystem();
        yellow_tail->stopSystem();
        DragStep = 0;
    } else if (DragStep == 10 || DragStep == 30) {
        panelBack();
        if (DragStep == 30) hand(6)->setVisible(true);
        DragStep = 0;
    } else if (DragStep == 20) {
        panelBack();
        hand(9)->setVisible(true);
        if (hint(19)) hint(19)->HideRoundHint();
        // Back to the spot where movedBulb first dropped the new bulb. The pulse is restarted
        // because picking the bulb up stopped it.
        new_bulb->setPosition(250, 344);
        pulse(new_bulb);
        DragStep = 0;
    }
}
