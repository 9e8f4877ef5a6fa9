// The last four steps of the wash: the hose, the under-wash, the dryer and the shiner.
#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/garage/ph3_wash_view.h"

using namespace wash;

namespace {

eng::AudioEngine& audio() { return eng::AudioEngine::shared(); }

// The threshold row whose count the hose count equals, or null.
const Threshold* thresholdAt(int count) {
    // The match is exact: 250 finds a row and 251 finds none. Callers must therefore ask at each
    // single step of the count if no row is to be skipped.
    for (int i = 0; i < kHoseThresholdCount; ++i) {
        if (kHoseThresholds[i].count == count) return &kHoseThresholds[i];
    }
    return nullptr;
}

}  // namespace

// A drop drips for ever, with a wait drawn once: odd-numbered drops wait
// (r mod 4) s, even-numbered ones half a second more.
void ph3_wash_view::startDripping(eng::Sprite* drop, int number) {
    // Drawn outside the repeating sequence, so a drop keeps its own rhythm while different drops
    // fall out of step with one another.
    const int r = eng::Random::shared().rand();
    // For example r = 7 gives 3 s to drop 3 and 3.5 s to drop 4.
    const float wait = static_cast<float>(r % 4) + (number % 2 == 0 ? 0.5f : 0.0f);
    // One round takes 1.5 s plus the wait. The drop grows, falls 20, shrinks to nothing, and only
    // then jumps back up in zero time, so the jump is not seen. The two moves cancel out, which
    // keeps the drop from creeping down over many rounds.
    drop->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::ScaleTo::create(kDripGrow, 1),
        eng::MoveBy::create(kDripFall, kDripBy),
        eng::ScaleTo::create(kDripShrink, 0),
        eng::MoveBy::create(0, kDripBy * -1),
        eng::DelayTime::create(wait),
    })));
}

// --- hose --------------------------------------------------------------------------------------

void ph3_wash_view::pickHose() {
    // Restarts the emitter that putBackHose stops, so the hose sprays again on a second pick.
    particles(Part::HoseSpray)->resetSystem();
    eng::Sprite* head = sprite(Part::HoseHead);
    reorderChild(head, kHeldHoseZ);
    // This sound loops, so its id has to be kept: endHose and putBackHose both use it to silence
    // the water.
    ShowerSoundId = audio().playEffect(sound::Shower, true);
    audio().playEffect(sound::Tap);
    ToolHeld = kToolInHand;
    head->setVisible(true);
    icons_[Hose]->setVisible(false);
    sprite(Part::ToolHand)->setVisible(false);
}

// Handles one position of the finger: moves the hose, then takes one step of dirt off each bubble
// under the collider. Several bubbles can be hit in one call, so HoseCount may jump by more than
// one between calls.
void ph3_wash_view::carryHose() {
    panelAndButtonsAway();
    sprite(Part::ToolHand)->setVisible(false);
    const eng::Vec2 p = touch_point;
    eng::Sprite* head = sprite(Part::HoseHead);
    eng::ParticleSystem* spray = particles(Part::HoseSpray);
    // Low down, the head and spray follow the finger sideways only and nothing is washed, because
    // the return comes before the collider is moved or tested. At y = 249 the hose slides; at y =
    // 250 it washes.
    if (p.y < kHoseLowestY) {
        head->setPositionX(p.x);
        spray->setPositionX(p.x);
        return;
    }
    // A touch at (500, 400) puts the head at (500, 950), the collider at (500, 70) and the spray
    // at (500, 286). The box below is read after these moves so that it belongs to the present
    // touch.
    head->setPosition(p + kHoseHeadFromFinger);
    sprite(Part::HoseCollider)->setPosition(p + kHoseColliderFromFinger);
    spray->setPosition(p + kHoseSprayFromFinger);
    const eng::Rect collider = sprite(Part::HoseCollider)->getBoundingBox();
    for (int i = 0; i < kBubbleCount; ++i) {
        // Requiring at least one full step of 5 keeps the dirt from going below zero, which the
        // cast to uint8_t would turn into a nearly opaque bubble.
        if (collider.intersectsRect(bubbles_[i]->getBoundingBox()) && BubbleDirt[i] >= kBubbleHoseFrom) {
            ++HoseCount;
            BubbleDirt[i] -= kBubbleHoseStep;
            bubbles_[i]->setOpacity(static_cast<uint8_t>(BubbleDirt[i]));
            // Follows one fixed bubble, whichever bubble was hit, so the grime fades only as that
            // bubble is washed.
            truckPart(TruckPart::Grime)->setOpacity(static_cast<uint8_t>(BubbleDirt[kGrimeBubble - 1]));
            // Looked up inside the loop, after each single hit, so the film does not miss a row
            // when one call passes several counts.
            const Threshold* t = thresholdAt(HoseCount);
            if (t && t->dryerLayer >= 0) truckPart(TruckPart::DryerLayer)->setOpacity(t->dryerLayer);
        }
        if (HoseCount > kHoseEndAbove) endHose();
    }
    // The drops take the count reached by this event only: counts passed on the way are lost.
    const Threshold* t = thresholdAt(HoseCount);
    for (int i = 0; i < kHoseDropCount; ++i) {
        if (t && t->hoseDrops >= 0) hose_drops_[i]->setOpacity(t->hoseDrops);
        // Past the end no threshold row matches any more, so the drops are brought to full here
        // whatever rows they missed, and start to drip.
        if (HoseCount > kHoseEndAbove) {
            hose_drops_[i]->setOpacity(kFull);
            // Drops are numbered from 1, so index 0 counts as odd and gets a wait of whole
            // seconds.
            startDripping(hose_drops_[i], i + 1);
        }
    }
}

// Closes the hose step from inside carryHose's bubble loop, on hit 3891. The loop does not stop
// there, so WashStage must have left stage::Hose before the next bubble is visited, or praise and
// turn would be repeated.
void ph3_wash_view::endHose() {
    // Reached again by the rest of the same event's visit: the end happens once.
    if (WashStage != stage::Hose) return;
    correctAppreciationVocal();
    partical_layer->ResetParticle(false, kMiddleBurst, 0);
    // The head and spray are moved far outside the screen instead of being hidden or stopped.
    sprite(Part::HoseHead)->setPosition(kParked);
    particles(Part::HoseSpray)->setPosition(kParked);
    endStep(Hose, stage::UnderWash, kNextToolAfter);
    audio().stopEffect(ShowerSoundId);
    // The step ends before the bubbles are used up: from 78 full ones up to 87 hits can be left,
    // so the remains are wiped out here.
    for (eng::Sprite* b : bubbles_) b->setOpacity(0);
    ToolHeld = kNoTool;
}

// The hose was let go before the step was finished. HoseCount and BubbleDirt are not reset here,
// so the next pick carries on from the same dirt.
void ph3_wash_view::putBackHose() {
    panelAndButtonsBack();
    ToolHeld = kNoTool;
    eng::Sprite* head = sprite(Part::HoseHead);
    // The resting place is read from the child table by Part, so moving the row there moves this
    // as well.
    head->setPosition(kChildren[static_cast<int>(Part::HoseHead)].at);
    head->setVisible(false);
    icons_[Hose]->setVisible(true);
    eng::ParticleSystem* spray = particles(Part::HoseSpray);
    spray->setPosition(kChildren[static_cast<int>(Part::HoseSpray)].at);
    third_tool(0);
    audio().stopEffect(ShowerSoundId);
    spray->stopSystem();
}

// --- under-wash -----------------------------------------------------------------------------------

void ph3_wash_view::tapUnderWash() {
    // This tool is tapped, not carried, and the rest runs on timers counted from the tap: water
    // sound at 0.7 s, drops and the next stage at 3 s, burst at 3.1 s, last frame over at 3.6 s.
    // Changing one of these times means checking the others.
    panelAndButtonsBack();
    audio().playEffect(sound::Tap);
    sprite(Part::ToolHand)->setVisible(false);
    cancelTurn(UnderWash);
    icons_[UnderWash]->stopAllActions();
    icons_[UnderWash]->setOpacity(kDimmed);
    // No row of kTools has this stage, so while the jets run no icon's stage matches.
    WashStage = stage::UnderWashRunning;
    std::vector<std::string> frames(kUnderWashFrames, kUnderWashFrames + kUnderWashFrameCount);
    sprite(Part::Jets)->runAction(eng::Animate::create(eng::Animation::createWithFiles(frames, kUnderWashFrame)));
    scheduleOnce(&ph3_wash_view::drop_animation_start, kDropsAfterTap);
    scheduleOnce(&ph3_wash_view::shower_sound_start, kShowerSoundAfterTap);
    partical_layer->ResetParticle(false, kUnderWashBurst, kUnderWashBurstAfter);
}

void ph3_wash_view::shower_sound_start(float) { ShowerSoundId = audio().playEffect(sound::Shower); }

// Ends the under-wash. The stage moves to the dryer at once, but the dryer's turn is scheduled a
// second later.
void ph3_wash_view::drop_animation_start(float) {
    WashStage = stage::Dryer;
    for (int i = 0; i < kUnderDropCount; ++i) startDripping(under_drops_[i], i + 1);
    cancelTurn(UnderWash);
    icons_[UnderWash]->setOpacity(kDimmed);
    icons_[UnderWash]->stopAllActions();
    scheduleTurn(Dryer, kFifthToolAfter);
    audio().stopEffect(ShowerSoundId);
    // Matters only if the sound's timer is still pending; after it has fired there is nothing left
    // to remove.
    unschedule(&ph3_wash_view::shower_sound_start);
}

// --- dryer ----------------------------------------------------------------------------------------

void ph3_wash_view::pickDryer() {
    // Shows the dryer, starts its looping sound and runs the rubbing hand as a hint. The sound id
    // is kept for both ways out, finishing and putting back.
    eng::Sprite* dryer = sprite(Part::Dryer);
    reorderChild(dryer, kHeldDryerZ);
    audio().playEffect(sound::Tap);
    dryer->setVisible(true);
    icons_[Dryer]->setVisible(false);
    sprite(Part::ToolHand)->setVisible(false);
    ToolHeld = kToolInHand;
    BlowerSoundId = audio().playEffect(sound::Blower, true);
    runRubHand();
}

// Dries whatever the air collider touches at this finger position and finishes the step once three
// separate hit counts reach their goals. The film and both sets of drops can each take a hit in
// the same call.
void ph3_wash_view::carryDryer() {
    panelAndButtonsAway();
    sprite(Part::Dryer)->setPosition(touch_point + kDryerFromFinger);
    // The air is tested beside the dryer, not on it: a touch at (400, 300) puts the dryer at (400,
    // 350) and the collider at (518, 400).
    sprite(Part::DryerCollider)->setPosition(touch_point + kDryerAirFromFinger);
    const eng::Rect air = sprite(Part::DryerCollider)->getBoundingBox();
    eng::Sprite* rubHand = sprite(Part::RubHand);
    // The first contact that really dries something removes the hint; calling it again for further
    // hits changes nothing.
    auto hit = [&] {
        rubHand->setVisible(false);
        rubHand->stopAllActions();
    };
    eng::Sprite* film = truckPart(TruckPart::DryerLayer);
    // The limit of 4 goes with the step of 5, so the value cannot fall below zero. From 255 the
    // film could take 51 hits, yet 10 are enough for the goal.
    if (air.intersectsRect(film->getBoundingBox()) && DryerLayerLeft > kDryerLayerAbove) {
        hit();
        ++DryerLayerHits;
        DryerLayerLeft -= kDryerLayerStep;
        film->setOpacity(static_cast<uint8_t>(DryerLayerLeft));
    }
    for (int i = 0; i < kHoseDropCount; ++i) {
        // Drops that are out of the air or too faint for another step of 25 are passed over. From
        // 255 a drop takes 10 hits and stops at 5.
        if (!air.intersectsRect(hose_drops_[i]->getBoundingBox()) || HoseDropLeft[i] <= kDropAbove) continue;
        hit();
        ++HoseDropHits;
        HoseDropLeft[i] -= kDropStep;
        hose_drops_[i]->setOpacity(static_cast<uint8_t>(HoseDropLeft[i]));
    }
    for (int i = 0; i < kUnderDropCount; ++i) {
        if (!air.intersectsRect(under_drops_[i]->getBoundingBox()) || UnderDropLeft[i] <= kDropAbove) continue;
        hit();
        ++UnderDropHits;
        UnderDropLeft[i] -= kDropStep;
        under_drops_[i]->setOpacity(static_cast<uint8_t>(UnderDropLeft[i]));
    }
    // Falling short in any one of the three keeps the step open, so drying the film alone does not
    // finish it.
    if (DryerLayerHits < kDryerLayerHitsNeeded || HoseDropHits < kHoseDropHitsNeeded ||
        UnderDropHits < kUnderDropHitsNeeded) {
        return;
    }
    correctAppreciationVocal();
    panelAndButtonsBack();
    ToolHeld = kNoTool;
    // The drops drip on, unseen.
    film->setOpacity(0);
    // Needed because the goals can be met with some drops still showing, and even a dried drop
    // keeps a trace of opacity.
    for (eng::Sprite* d : hose_drops_) d->setOpacity(0);
    for (eng::Sprite* d : under_drops_) d->setOpacity(0);
    partical_layer->ResetParticle(false, kMiddleBurst, 0);
    sprite(Part::Dryer)->setVisible(false);
    endStep(Dryer, stage::Shiner, kNextToolAfter);
    audio().stopEffect(BlowerSoundId);
}

// The dryer was let go early. The hit counts and what is left of film and drops are not reset
// here, so drying resumes where it stopped. The sprite goes back to its tool row's place, {654,
// 719}, together with the icon.
void ph3_wash_view::putBackDryer() {
    panelAndButtonsBack();
    ToolHeld = kNoTool;
    eng::Sprite* dryer = sprite(Part::Dryer);
    dryer->setVisible(false);
    icons_[Dryer]->setVisible(true);
    fifth_tool(0);
    icons_[Dryer]->setPosition(kTools[Dryer].at);
    dryer->setPosition(kTools[Dryer].at);
    audio().stopEffect(BlowerSoundId);
    stopRubHand();
}

// --- shiner -------------------------------------------------------------------------------------

void ph3_wash_view::tapShiner() {
    audio().playEffect(sound::Tap);
    // Like the running under-wash, this stage matches no row of kTools.
    WashStage = stage::Polishing;
    cancelTurn(Shiner);
    icons_[Shiner]->setOpacity(kDimmed);
    icons_[Shiner]->stopAllActions();
    // Stays set: nothing is carried from now on.
    ToolHeld = kToolInHand;
    sprite(Part::BrushA)->setVisible(true);
    sprite(Part::BrushB)->setVisible(true);
    action_shiner();
    sprite(Part::ToolHand)->setVisible(false);
}

// Runs the whole polish on timers, without the finger. The brushes sweep for 17 s and need 0.5 s
// more to leave, the sound and sparkles stop at 17 s, and the dull layer is gone at 18 s.
void ph3_wash_view::action_shiner() {
    particles(Part::ShineParticles)->resetSystem();
    BrushSoundId = audio().playEffect(sound::Brush, true);
    // Builds one brush's moves: 17 stops of 1 s at a fixed height, then a quick move to y = 2500.
    // Passing the path's last x as offX makes the brush leave straight up.
    auto path = [](const float* xs, float offX) {
        std::vector<eng::FiniteTimeAction*> steps;
        for (int i = 0; i < kBrushStops; ++i) steps.push_back(eng::MoveTo::create(kBrushStep, {xs[i], kBrushY}));
        steps.push_back(eng::MoveTo::create(kBrushOff, {offX, kBrushOffY}));
        return eng::Sequence::create(steps);
    };
    sprite(Part::BrushB)->runAction(path(kBrushBPath, kBrushBPath[kBrushStops - 1]));
    sprite(Part::BrushA)->runAction(path(kBrushAPath, kBrushAPath[kBrushStops - 1]));
    // Still pending at the end of the polish, this becomes the celebration.
    partical_layer->ResetParticle(false, kMiddleBurst, kPolishBurstAfter);
    truckPart(TruckPart::DullLayer)->runAction(eng::FadeOut::create(kDullFade));
    scheduleOnce(&ph3_wash_view::stop_shyner_sound, kPolishFor);
}

// Fires as the brushes reach their last stop and prepares the way out. The voices and the panel's
// departure run as actions, so the function returns, with the stage already changed, before they
// have played.
void ph3_wash_view::stop_shyner_sound(float) {
    particles(Part::ShineParticles)->stopSystem();
    audio().stopEffect(BrushSoundId);
    audio().playEffect(sound::Sparkle);
    eng::ParticleSystem* done = eng::ParticleSystem::create(kToolCompleteFile);
    done->setPosition(kScreenCentre);
    addChild(done, kToolCompleteZ);
    partical_layer->ResetParticle(true, kScreenCentre, kCelebrationAfterPolish);
    // The panel stays for 1 s and then jumps away in one go, since Place has no duration.
    panel_layer->runAction(
        eng::Sequence::create({eng::DelayTime::create(kPanelLeavesAfterPolish), eng::Place::create(kPanelParked)}));
    runAction(eng::Sequence::create({
        eng::DelayTime::create(kClosingWait),
        GxSoundAction::create(sound::VeryWellDone, kClosingVoice1),
        GxSoundAction::create(sound::Clean, kClosingVoice2),
        eng::DelayTime::create(kClosingWait2),
        GxSoundAction::create(sound::TimeToGo, kClosingVoice3),
    }));
    // Puts the tap target back at {1000, 441}, the place its child row gives it, ready for the
    // shutter to be tapped again.
    sprite(Part::TapTarget)->setPosition(kTapTargetHome);
    // The hint may be absent, so it is tested first; the stage changes either way.
    if (hint(1)) hint(1)->RoundHint(kShutterHint, kHintDelay);
    WashStage = stage::AwaitExit;
}
