// The haul level's first stages: the two flat tyres pumped up with three
// strokes each, the five pipes loaded into the truck, and the tie.
#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/media/texture_cache.h"
#include "engine/platform/audio.h"
#include "game/kit/gx_actions.h"
#include "game/levels/road/ph8_truck_view.h"
#include "game/levels/road/ph8_truck_view_data.h"

using namespace haul;

namespace {

constexpr float kPumpPulseSlow = 0.5f, kPumpPulseQuick = 0.2f;
constexpr float kPumpPulseLow = 0.9f;
constexpr float kHandAbovePipeX = -41, kHandAbovePipeY = 150;
constexpr float kHandAboveSlot = 400;
constexpr float kBurstBelowHand = 100;
const eng::Vec2 kTieCueHandAt{750, 330};
// Picture number of a full tyre. Docking the pump leaves PumpStep at 2, so the strokes at steps 2,
// 3 and 4 show pictures 2, 3 and 4; the left tyre uses the same numbers plus 10.
constexpr int kFullTyre = 4;

void play(const char* file) { eng::AudioEngine::shared().playEffect(file, false); }

// Rises by the height and drops by the same amount, so the net move is zero and the sprite ends
// where it started.
eng::FiniteTimeAction* bounce(float height) {
    return eng::EaseBounceInOut::create(
        eng::Sequence::create({eng::MoveBy::create(0.3, {0, height}), eng::MoveBy::create(0.15, {0, -height})}));
}

}  // namespace

void ph8_truckView::setTyrePicture(eng::Sprite* tyre, int picture) {
    char file[64];
    std::snprintf(file, sizeof file, kTyrePicture, picture);
    tyre->setTexture(eng::TextureCache::shared().addImage(file));
}

// A slot counts as loaded at full opacity. pipeDrag sets that at the drop, before pipeRelease
// counts the pipe, so this can be true while PipesLoaded is still 4.
bool ph8_truckView::allSlotsLoaded() const {
    for (eng::Sprite* slot : pipe_slots) {
        if (slot->getOpacity() != 255) return false;
    }
    return true;
}

// Pipes at scale 0 are already on the truck and are skipped. Each remaining pipe overwrites the
// position, so the last one wins: with pipe 4 loaded, the hand ends over pipe 3.
void ph8_truckView::pointHandAtPipes(float delay) {
    for (eng::Sprite* pipe : ground_pipes) {
        if (pipe->getScale() == 0) continue;
        later(hint_hand, delay, eng::Show::create());
        hint_hand->setPosition(pipe->getPosition() + eng::Vec2(kHandAbovePipeX, kHandAbovePipeY));
    }
}

// --- the pump --------------------------------------------------------------------------

bool ph8_truckView::pumpTapHits() const {
    // The scale test retires the pump once bothTyresFull has shrunk it to 0; pipePick waits for
    // that same scale before it lets a pipe be taken.
    return pump->getBoundingBox().containsPoint(touch_point) && pump->getScale() > 0;
}

void ph8_truckView::pumpTap() {
    // Picking up turns waiting (0 or 10) into held (1 or 11). After the right tyre is full the
    // step is already 11, so that tap advances nothing and plays no sound.
    if (PumpStep == 0 || PumpStep == 10) {
        ++PumpStep;
        play(kTapSound);
    }
    pump->stopAllActions();
    pump->setScale(1);
    hint_circle->setVisible(true);
    if (PumpStep == 1) hint_circle->setPosition(kRightTyreDrop);
    if (PumpStep == 11) hint_circle->setPosition(kLeftTyreDrop);
    hint_circle->stopAllActions();
    pulse(hint_circle, 0, kCirclePulseLow, kCirclePulseHigh, kCirclePulseStep);
}

// Moves the pump with the finger until it meets the hint circle, then docks it at the tyre. Only
// step 1 is told apart, and any other step docks at the left tyre, so call this only while the
// step is 1 or 11.
void ph8_truckView::pumpDrag() {
    dragStarts();
    hint_hand->setVisible(false);
    reorderChild(pump, kHeldZ);
    pump->setPosition(touch_point);
    if (!pump->getBoundingBox().intersectsRect(hint_circle->getBoundingBox())) return;

    dragEnds();
    jsonClapping();
    burstAt(hint_circle->getPosition());
    praiseAfter(0.1f);
    if (PumpStep == 1) {
        PumpStep = 2;
        pump->setPosition(kPumpAtRightTyre);
        hint_circle->setPosition(kRightTyreStroke);
    } else {
        PumpStep = 12;
        pump->setPosition(kPumpAtLeftTyre);
        hint_circle->setPosition(kLeftTyreStroke);
    }
    // The stopped pulse may have left the circle at an in-between size, so the scale is reset
    // before a new pulse starts.
    hint_circle->stopAllActions();
    hint_circle->setScale(0);
    pulse(hint_circle, 0, kCirclePulseLow, kCirclePulseHigh, kCirclePulseStep);
}

void ph8_truckView::pumpRelease() {
    // A docked pump (step 2 or 12 upwards) stays at its tyre when the finger lifts. Only an
    // undocked one goes back to waiting, with 1 becoming 0 and 11 becoming 10, so that the next
    // tap can pick it up again.
    if (PumpStep != 1 && PumpStep != 11) return;
    touchOffFor(1);
    dragEnds();
    hint_hand->setVisible(true);
    PumpStep = PumpStep == 1 ? 0 : 10;
    hint_circle->stopAllActions();
    hint_circle->setScale(0);
    reorderChild(pump, 0);
    pump->stopAllActions();
    pump->setPosition(kPumpWaiting);
    pulse(pump, 0, kPumpPulseLow, 1, kPumpPulseSlow);
}

// One pump stroke, accepted only on the visible circle at steps 2 to 4 or 12 to 14. The step
// number selects the tyre picture before it is advanced.
void ph8_truckView::stroke() {
    const bool rightTyre = PumpStep >= 2 && PumpStep <= 4;
    const bool leftTyre = PumpStep >= 12 && PumpStep <= 14;
    if (!hint_circle->getBoundingBox().containsPoint(touch_point) || !(rightTyre || leftTyre) ||
        pump->getScale() <= 0 || !hint_circle->isVisible()) {
        return;
    }
    // Hiding the circle blocks further strokes. It returns after 1 s, while the handle needs 0.3 +
    // 0.1 + 0.2 = 0.6 s, so the handle is back up before the next stroke.
    hint_circle->setVisible(false);
    pump_handle->runAction(eng::Sequence::create(
        {eng::MoveBy::create(0.3, {0, -50}), eng::DelayTime::create(0.1), eng::MoveBy::create(0.2, {0, 50})}));
    play(kAirFill);
    if (rightTyre) {
        if (PumpStep < kFullTyre) later(hint_circle, 1, eng::Show::create());
        setTyrePicture(near_tyre_right, PumpStep);
        if (PumpStep == kFullTyre) {
            touchOffFor(1.5f);
            jsonClapping();
            burstAt(hint_circle->getPosition());
            praiseAfter(0.5f);
            hint_circle->setPosition(kLeftTyreDrop);
            later(hint_hand, 1, eng::Show::create());
            later(pump, 1, eng::Place::create(kPumpWaiting));
            pulse(pump, 1, kPumpPulseLow, 1, kPumpPulseQuick);
            // The pump now counts as held for the left tyre.
            PumpStep = 11;
            return;
        }
    } else {
        if (PumpStep < 10 + kFullTyre) later(hint_circle, 1, eng::Show::create());
        setTyrePicture(near_tyre_left, PumpStep - 10);
    }
    ++PumpStep;
    // Step 14 shows the left tyre's picture 4 and then becomes 15, which is outside both stroke
    // ranges, so this runs once.
    if (PumpStep == 15) bothTyresFull();
}

// Hands over from the pump to the pipes. The pump slides away from 0.5 s to 1 s and then shrinks
// to 0, the pipes hop one after another from 1 s to 5 s, and the hand appears at 3 s.
void ph8_truckView::bothTyresFull() {
    hint_hand->setRotation(-45);
    hint_hand->setOpacity(255);
    jsonClapping();
    burstAt(hint_circle->getPosition());
    praiseAfter(0.5f);
    later(this, 2, GxSoundAction::create(kPipesVoice, 4));
    hint_circle->stopAllActions();
    hint_circle->setScale(0);
    later(pump, 0.5f, eng::EaseBackInOut::create(eng::MoveTo::create(0.5, kPumpGone)));
    later(pump, 1, eng::ScaleTo::create(0, 0));
    touchOffFor(2.5f);
    for (int i = 0; i < kPipeCount; ++i) later(ground_pipes[i], static_cast<float>(i + 1), bounce(50));
    later(hint_hand, 3, eng::Show::create());
    if (validSlot(PipesLoaded)) {
        hint_hand->setPosition(ground_pipes[PipesLoaded]->getPosition() + eng::Vec2(kHandAbovePipeX, kHandAbovePipeY));
    }
    hint_circle->setVisible(false);
    // The circle stays invisible from here; its enlarged bounding box is the drop zone that
    // pipeDrag tests.
    later(hint_circle, 3, eng::ScaleTo::create(0, kPipeDropScale));
    hint_circle->setPosition(kPipeDropZone);
}

// --- the pipes --------------------------------------------------------------------------------

void ph8_truckView::pipePick() {
    if (pump->getScale() != 0) return;
    for (int i = 0; i < kPipeCount; ++i) {
        if (!ground_pipes[i]->getBoundingBox().containsPoint(touch_point)) continue;
        play(kTapSound);
        PipeInHand = i;
        // pipeDrag overwrites the position with the touch point, so the way back must be saved at
        // the pick.
        PipeHome = ground_pipes[i]->getPosition();
        return;
    }
}

void ph8_truckView::pipeDrag() {
    if (!validSlot(PipeInHand)) return;
    eng::Sprite* pipe = ground_pipes[PipeInHand];
    dragStarts();
    reorderChild(pipe, kHeldZ);
    pipe->setPosition(touch_point);
    // PipesLoaded is 5 after the last pipe and -1 once tied: no slot then.
    const bool slotDue = validSlot(PipesLoaded);
    if (slotDue) hint_hand->setPosition(pipe_slots[PipesLoaded]->getPosition() + eng::Vec2(0, kHandAboveSlot));
    if (!pipe->getBoundingBox().intersectsRect(hint_circle->getBoundingBox())) return;

    dragEnds();
    // PipesLoaded advances only on release, so further drag events still see this slot. The
    // opacity test keeps them from loading it and praising twice.
    if (slotDue && pipe_slots[PipesLoaded]->getOpacity() == 0) {
        eng::Sprite* slot = pipe_slots[PipesLoaded];
        play(kPipeIn);
        jsonClapping();
        burstAt(hint_hand->getPosition() - eng::Vec2(0, kBurstBelowHand));
        praiseAfter(0.5f);
        reorderChild(hint_hand, -1);
        // Scale 0 marks the ground pipe as used up; it still belongs to the hand until pipeRelease
        // puts it back home unseen.
        pipe->setScale(0);
        slot->setOpacity(255);
        broken_truck->reorderChild(slot, 0);
        slot->runAction(bounce(20));
    }
    if (allSlotsLoaded()) {
        hint_circle->setScale(0);
        pulse(tie_rope, 1.5f, kPumpPulseLow, 1, kPumpPulseQuick);
    }
}

// Ends a drag whether or not the pipe reached the truck. The pipe returns to its home and to a
// z-order equal to its index.
void ph8_truckView::pipeRelease() {
    dragEnds();
    reorderChild(hint_hand, kHintZ);
    if (validSlot(PipeInHand)) {
        eng::Sprite* pipe = ground_pipes[PipeInHand];
        reorderChild(pipe, PipeInHand);
        pipe->setPosition(PipeHome);
    }
    PipeInHand = kNoPipe;
    // Counts the pipe only if its slot was filled during the drag. With two loaded, a drop fills
    // slot 2 and the count becomes 3; a miss leaves it at 2.
    if (validSlot(PipesLoaded) && pipe_slots[PipesLoaded]->getOpacity() == 255) ++PipesLoaded;
    if (allSlotsLoaded()) {
        later(this, 1, GxSoundAction::create(kTieVoice, 2));
        hint_hand->setVisible(false);
        hint_hand->setPosition(kTieCueHandAt);
        later(hint_hand, 1.5f, eng::Show::create());
    } else {
        pointHandAtPipes(0.1f);
    }
}

// Returns true only when the tap ties the pipes. It needs the count at 5 and the hand visible,
// which pipeRelease arranges 1.5 s after the last pipe.
bool ph8_truckView::tieTap() {
    if (!hint_hand->getBoundingBox().containsPoint(touch_point) || PipesLoaded != kPipeCount ||
        !hint_hand->isVisible()) {
        return false;
    }
    jsonClapping();
    burstAt(hint_hand->getPosition());
    praiseAfter(1);
    play(kTapSound);
    hint_hand->setVisible(false);
    hint_hand->setOpacity(255);
    // Leaves the count of 5 behind, so a second tap cannot tie again.
    PipesLoaded = kTied;

    // The rope was pulsing since the last pipe; stop it and set a fixed scale so the four frames
    // play at one size.
    tie_rope->stopAllActions();
    tie_rope->setScale(kTieRopeScale);
    std::vector<std::string> frames;
    for (int i = 1; i <= 4; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, kTieRopeFrame, i);
        frames.push_back(file);
    }
    tie_rope->runAction(eng::Animate::create(eng::Animation::createWithFiles(frames, kTieRopeFrameSeconds)));

    CraneStep = 1;
    hint_circle->setVisible(true);
    hint_circle->setScale(0);
    hint_circle->setPosition(kCraneTarget1);
    pulse(hint_circle, 6.5f, kCirclePulseLow, kCirclePulseHigh, kCirclePulseStep);

    // Both figures make the same 5 s move, but only the side view is seen walking. They swap at
    // 1.5 + 5 = 6.5 s at the same spot, which is also when the crane's circle starts to pulse.
    later(side_fireman, 1.5f,
          eng::Sequence::create({eng::Show::create(), eng::MoveTo::create(5, {200, 111}), eng::Hide::create()}));
    later(front_fireman, 1.5f,
          eng::Sequence::create({eng::Hide::create(), eng::MoveTo::create(5, {200, 111}), eng::Show::create()}));
    return true;
}
