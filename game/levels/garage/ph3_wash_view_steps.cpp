// The first three steps of the wash: the overhead shower, the tyre cleaner and the soap.
#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/garage/ph3_wash_view.h"

using namespace wash;

namespace {
eng::AudioEngine& audio() { return eng::AudioEngine::shared(); }
}  // namespace

// --- overhead shower ---------------------------------------------------------------------------

void ph3_wash_view::grabShower() {
    // Taking the shower works only from the free state. A second grab while it is held would start
    // another sound and overwrite the id that stopEffect needs, and after kShowerDone the step is
    // over.
    if (ShowerState == kShowerDone || ShowerState == kShowerHeld) return;
    eng::Sprite* shower = sprite(Part::Shower);
    // Scaled to 0 the shower has no inverse: the nozzle test then meets nothing.
    eng::Vec2 local;
    // The finger's point goes to world space and then into the shower's own space, where the
    // nozzle's box is measured. The && keeps local from being read when the conversion fails.
    const bool onNozzle = shower->tryConvertToNodeSpace(convertToWorldSpace(touch_point), &local) &&
                          nozzle_->getBoundingBox().containsPoint(local);
    if (!shower->getBoundingBox().containsPoint(touch_point) && !onNozzle) return;
    const eng::Vec2 p = touch_point;
    reorderChild(shower, kHeldShowerZ);
    eng::ParticleSystem* spray = particles(Part::ShowerSpray);
    spray->resetSystem();
    spray->setPosition(p + kShowerSprayFromFinger);
    ShowerState = kShowerHeld;
    ShowerSoundId = audio().playEffect(sound::Shower, true);
    sprite(Part::ShowerHand)->setVisible(false);
    shower->setPosition(p + kShowerFromFinger);
    sprite(Part::ShowerCollider)->setPosition(p + kShowerColliderFromFinger);
    // Spot i is paired with hint i + 1, so spot 0 uses hint 1. A ring is shown by the same limit,
    // kSpotDoneAtMost, that carryShower uses to decide whether a spot still holds up the step.
    for (int i = 0; i < kSpotCount; ++i) {
        if (SpotDirt[i] > kSpotDoneAtMost && hint(i + 1)) hint(i + 1)->RoundHint(kSpots[i], kHintDelay);
    }
}

// Moves the held shower, takes one step of dirt off each spot under the collider, then checks
// whether the step is finished. Dirt comes off per call, so the speed of cleaning depends on how
// often this runs and not on elapsed time.
void ph3_wash_view::carryShower() {
    panelAndButtonsAway();
    const eng::Vec2 p = touch_point;
    eng::Sprite* shower = sprite(Part::Shower);
    eng::ParticleSystem* spray = particles(Part::ShowerSpray);
    if (p.y >= kShowerLowestY) {
        shower->setPosition(p + kShowerFromFinger);
        sprite(Part::ShowerCollider)->setPosition(p + kShowerColliderFromFinger);
        spray->setPosition(p + kShowerSprayFromFinger);
        // Read after the collider has moved; an earlier read would test the previous finger
        // position.
        const eng::Rect collider = sprite(Part::ShowerCollider)->getBoundingBox();
        for (int i = 0; i < kSpotCount; ++i) {
            if (!collider.intersectsRect(spots_[i]->getBoundingBox()) || SpotDirt[i] <= kSpotHitAbove) continue;
            if (hint(i + 1)) hint(i + 1)->HideRoundHint();
            SpotDirt[i] -= kSpotStep;
            // The dirt count doubles as the opacity. The cast keeps only the low eight bits, so
            // the count must stay between 0 and 255: -1 would show as 255, fully opaque.
            spots_[i]->setOpacity(static_cast<uint8_t>(SpotDirt[i]));
            if (SpotDirt[i] < kSpotBurstBelow) partical_layer->ResetParticle(false, kSpots[i], 0);
        }
    } else {
        // Below kShowerLowestY only the horizontal position follows the finger. The collider stays
        // where it was and no spot loses dirt.
        shower->setPositionX(p.x);
        spray->setPositionX(p.x + kShowerSprayFromFinger.x);
    }
    for (int dirt : SpotDirt) {
        if (dirt > kSpotDoneAtMost) return;
    }
    // Every spot is clean: the shower goes up and the panel follows.
    WashStage = stage::TyreCleaner;
    // Touch is off while the shower leaves; touch_true is scheduled at the end of this block.
    setTouchEnabled(false);
    panelAndButtonsBack();
    correctAppreciationVocal();
    ShowerState = kShowerDone;
    // A sequence runs its steps in order, so the scale drops to 0 only after the move. Set
    // directly here, it would make the shower vanish instead of rise.
    shower->runAction(eng::Sequence::create({
        eng::MoveTo::create(kShowerLeaves, {p.x, kShowerGoneY}),
        eng::CallFuncN::create([](eng::Node* n) { n->setScale(0); }),
    }));
    spray->stopSystem();
    scheduleOnce(&ph3_wash_view::panel_come_inside, kPanelAfterShower);
    audio().stopEffect(ShowerSoundId);
    scheduleOnce(&ph3_wash_view::touch_true, kTouchBackAfterShower);
}

// Ends a hold without ending the step: the dirt counts are kept, so the next grab continues from
// them. The state becomes free whatever it was, so call this only for a held shower; after
// kShowerDone it would let grabShower take the shower again.
void ph3_wash_view::releaseShower() {
    panelAndButtonsBack();
    particles(Part::ShowerSpray)->stopSystem();
    ShowerState = kShowerFree;
    for (int i = 1; i <= kSpotCount; ++i) {
        if (hint(i)) hint(i)->HideRoundHint();
    }
    audio().stopEffect(ShowerSoundId);
}

// --- tyre cleaner ------------------------------------------------------------------------------

void ph3_wash_view::pickTyreCleaner() {
    eng::Sprite* cleaner = sprite(Part::TyreCleaner);
    reorderChild(cleaner, kHeldTyreCleanerZ);
    // Opens the sound gate, so the first contact with a dirty tyre is heard at once, even if
    // putBackTyreCleaner cancelled the call that would have opened it.
    ScrubberReady = 1;
    audio().playEffect(sound::Tap);
    icons_[TyreCleaner]->stopAllActions();
    sprite(Part::ToolHand)->setVisible(false);
    cleaner->setVisible(true);
    icons_[TyreCleaner]->setVisible(false);
    ToolHeld = kToolInHand;
    cancelTurn(TyreCleaner);
    // Side 0 is the left tyre with hint 2, side 1 the right tyre with hint 3. A tyre already at 0
    // gets no ring when the tool is picked up again.
    for (int side = 0; side < 2; ++side) {
        if (TyreDirt[side] > 0 && hint(2 + side)) hint(2 + side)->RoundHint(kTyreHints[side], kHintDelay);
    }
}

// Moves the tool and its collider together, wears one touched tyre down by 1, and ends the step
// when both are at 0. A tyre at 3 therefore needs three touching calls.
void ph3_wash_view::carryTyreCleaner() {
    panelAndButtonsAway();
    sprite(Part::TyreCleaner)->setPosition(touch_point + kTyreCleanerFromFinger);
    sprite(Part::TyreCollider)->setPosition(touch_point + kTyreCleanerFromFinger);
    cancelTurn(TyreCleaner);
    const eng::Rect collider = sprite(Part::TyreCollider)->getBoundingBox();
    const TruckPart dirts[2] = {TruckPart::LeftDirt, TruckPart::RightDirt};
    // One tyre per event: the right one only when the left does not match.
    int side = -1;
    for (int s = 0; s < 2 && side < 0; ++s) {
        // A tyre at 0 cannot claim the contact, so once the left one is clean the right one is
        // chosen even where the collider overlaps both.
        if (TyreDirt[s] >= 1 && collider.intersectsRect(truckPart(dirts[s])->getBoundingBox())) side = s;
    }
    if (side >= 0) {
        // Allows one new particle system per kDirtParticleGap. Without the flag every touching
        // move would add another node.
        if (DirtParticleBusy == 0) {
            DirtParticleBusy = 1;
            scheduleOnce(&ph3_wash_view::Particlestop, kDirtParticleGap);
            dirt_particle = eng::ParticleSystem::create(kDirtParticleFile);
            dirt_particle->setPosition(kDirtParticleAt[side]);
            addChild(dirt_particle, kDirtParticleZ);
        }
        if (ScrubberReady == 1) {
            ScrubberReady = 0;
            ScrubberSoundId = audio().playEffect(sound::Scrubber);
            scheduleOnce(&ph3_wash_view::scrubber_sound, kScrubberGap);
        }
        if (hint(2 + side)) hint(2 + side)->HideRoundHint();
        TyreDirt[side] -= 1;
        truckPart(dirts[side])->setOpacity(static_cast<uint8_t>(TyreDirt[side]));
        // The count falls by 1 and only from 1 or more, so it cannot skip past 0 and the equality
        // is reached.
        if (TyreDirt[side] == 0) {
            correctAppreciationVocal();
            partical_layer->ResetParticle(false, kTyreDirtAt[side], 0);
            if (hint(2 + side)) hint(2 + side)->HideRoundHint();
            if (side == 0 && dirt_particle) dirt_particle->stopSystem();
        }
    }
    // The finish is considered when no tyre was touched or the touched one has just reached 0. If
    // the left goes from 1 to 0 while the right is at 0, the step ends in this same call; if the
    // right is at 7, the method returns.
    const bool tested = side < 0 || TyreDirt[side] == 0;
    if (!tested || TyreDirt[0] != 0 || TyreDirt[1] != 0) return;
    panelAndButtonsBack();
    ToolHeld = kNoTool;
    sprite(Part::TyreCleaner)->setVisible(false);
    sprite(Part::TyreCleaner)->setPosition(kTools[TyreCleaner].at);
    endStep(TyreCleaner, stage::Soap, kNextToolAfter);
    audio().stopEffect(ScrubberSoundId);
    unschedule(&ph3_wash_view::scrubber_sound);
}

// Returns the tool without ending the step. TyreDirt is kept, so the next pick-up resumes where
// this one stopped.
void ph3_wash_view::putBackTyreCleaner() {
    panelAndButtonsBack();
    ToolHeld = kNoTool;
    eng::Sprite* cleaner = sprite(Part::TyreCleaner);
    cleaner->setVisible(false);
    cleaner->setPosition(kTools[TyreCleaner].at);
    icons_[TyreCleaner]->setPosition(kTools[TyreCleaner].at);
    icons_[TyreCleaner]->setVisible(true);
    first_tool(0);
    audio().stopEffect(ScrubberSoundId);
    unschedule(&ph3_wash_view::scrubber_sound);
    for (int n : {2, 3}) {
        if (hint(n)) hint(n)->HideRoundHint();
    }
}

// Each of these three reopens a gate: the code that plays the sound or adds the particles closes
// the flag and schedules the matching call.
void ph3_wash_view::scrubber_sound(float) { ScrubberReady = 1; }
void ph3_wash_view::soap_sond(float) { SoapRubReady = 1; }
void ph3_wash_view::Particlestop(float) { DirtParticleBusy = 0; }

// --- soap -----------------------------------------------------------------------------------------

void ph3_wash_view::tapSoapIcon() {
    audio().playEffect(sound::Tap);
    icons_[Soap]->setVisible(false);
    sprite(Part::Soap)->setVisible(true);
    for (Part p : {Part::BucketTop, Part::BucketBody, Part::BucketShadow}) {
        sprite(p)->setVisible(true);
        sprite(p)->runAction(eng::ScaleTo::create(1, kBucketScale));
    }
    ToolHeld = kToolInHand;
    sprite(Part::ToolHand)->setVisible(false);
    // SoapReady stays 1 after the dip, even through putBackSoap, so the bucket is not hinted at
    // again.
    if (SoapReady == 0 && hint(2)) hint(2)->RoundHint(kBucketHint, kHintDelay);
}

// Takes up the soap after the dip. The bucket is no longer needed, and the moving hand shows how
// to rub.
void ph3_wash_view::tapSoapInHand() {
    SoapRubReady = 1;
    audio().playEffect(sound::Tap);
    sprite(Part::SoapHand)->setVisible(false);
    sprite(Part::SoapHand)->stopAllActions();
    ToolHeld = kToolInHand;
    for (Part p : {Part::BucketTop, Part::BucketBody, Part::BucketShadow}) sprite(p)->setVisible(false);
    runRubHand();
}

void ph3_wash_view::runRubHand() {
    eng::Sprite* hand = sprite(Part::RubHand);
    hand->setVisible(true);
    std::vector<eng::FiniteTimeAction*> walk{eng::FadeIn::create(kRubFade)};
    for (const eng::Vec2& at : kRubPath) walk.push_back(eng::MoveTo::create(kRubLeg, at));
    // The hand fades out before it travels home, so the way back does not look like part of the
    // rubbing.
    walk.push_back(eng::FadeOut::create(kRubFade));
    walk.push_back(eng::MoveTo::create(kRubLeg, kRubHandHome));
    hand->runAction(eng::RepeatForever::create(eng::Sequence::create(walk)));
}

void ph3_wash_view::stopRubHand() {
    eng::Sprite* hand = sprite(Part::RubHand);
    hand->setVisible(false);
    hand->stopAllActions();
    // The walk can be stopped at any point of its path, so the hand is put back at the start for
    // the next runRubHand.
    hand->setPosition(kRubHandHome);
}

void ph3_wash_view::carrySoap() {
    panelAndButtonsAway();
    eng::Sprite* soap = sprite(Part::Soap);
    soap->setPosition(touch_point + kSoapFromFinger);
    // Has to come before the dip starts. It ends the pulse from action_bucket_sopa; placed after
    // the runAction below, it would cancel the dip itself.
    soap->stopAllActions();
    eng::Sprite* bucket = sprite(Part::BucketCollider);
    if (soap->getBoundingBox().intersectsRect(bucket->getBoundingBox())) {
        panelAndButtonsBack();
        audio().playEffect(sound::SoapSoak);
        ToolHeld = kSoapDipping;
        if (hint(2)) hint(2)->HideRoundHint();
        // The soap dips once.
        bucket->setPosition(kParked);
        // No move event may pull the soap off its path, so touch returns only through touch_true
        // near the end of the sequence, just before action_bucket_sopa marks the soap ready.
        setTouchEnabled(false);
        soap->setPosition(kSoapDipAt);
        soap->runAction(eng::Sequence::create({
            eng::DelayTime::create(kDipWait),
            eng::MoveTo::create(kDipMove, kSoapDipPath[0]),
            eng::MoveTo::create(kDipMove, kSoapDipPath[1]),
            eng::DelayTime::create(kDipHold),
            eng::CallFunc::create([this] { touch_true(0); }),
            eng::CallFunc::create([this] { action_bucket_sopa(); }),
        }));
    }
    // SoapReady is still 0 in the call that starts the dip, so rubbing begins with a later move.
    if (SoapReady == 1) rubBubbles();
}

void ph3_wash_view::action_bucket_sopa() {
    ToolHeld = kNoTool;
    SoapReady = 1;
    sprite(Part::Soap)
        ->runAction(eng::RepeatForever::create(eng::Sequence::create({
            eng::ScaleTo::create(kIconPulse, 1, kIconPulseY),
            eng::ScaleTo::create(kIconPulse, 1),
        })));
    sprite(Part::SoapHand)->setVisible(true);
}

void ph3_wash_view::addBubblePulse(eng::Sprite* b) {
    eng::Random& random = eng::Random::shared();
    // The three draws go into locals, which fixes their order; C++ does not specify the order in
    // which call arguments are evaluated. For r = 6 the wait is 6 % 4 + 1 = 3 seconds.
    const int r = random.rand();
    const float u = random.unit();
    const float v = random.unit();
    b->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::DelayTime::create(r % 4 + 1),
        eng::ScaleTo::create(1 + v, kBubblePulseBase + kBubblePulseSpread * u),
        eng::ScaleTo::create(kBubblePulseBack, 1),
    })));
}

void ph3_wash_view::rubBubbles() {
    sprite(Part::SoapHand)->setVisible(false);
    eng::Sprite* soap = sprite(Part::Soap);
    reorderChild(soap, kRubbingSoapZ);
    for (Part p : {Part::BucketTop, Part::BucketBody, Part::BucketShadow, Part::BucketCollider}) {
        sprite(p)->setVisible(false);
    }
    sprite(Part::BucketCollider)->setPosition(kParked);
    const eng::Rect rub(touch_point + kRubRectFromFinger, {kRubRectSide, kRubRectSide});
    for (eng::Sprite* b : bubbles_) {
        const eng::Rect box = b->getBoundingBox();
        if (box.containsPoint(touch_point)) {
            sprite(Part::RubHand)->stopAllActions();
            sprite(Part::RubHand)->setVisible(false);
        }
        // Opacity 0 marks a bubble that is not soaped yet, so rubbing over the same bubble again
        // does not count it twice.
        if (!rub.intersectsRect(box) || b->getOpacity() != 0) continue;
        if (SoapRubReady == 1) {
            SoapRubReady = 0;
            SoapRubSoundId = audio().playEffect(sound::SoapRub);
            scheduleOnce(&ph3_wash_view::soap_sond, kSoapRubGap);
        }
        ++SoapedCount;
        b->setOpacity(kFull);
        for (eng::Sprite* each : bubbles_) addBubblePulse(each);
        // The last bubble to be soaped brings the count to kBubbleCount and runs the end of the
        // step below.
        if (SoapedCount != kBubbleCount) continue;
        panelAndButtonsBack();
        correctAppreciationVocal();
        partical_layer->ResetParticle(false, kMiddleBurst, 0);
        soap->setVisible(false);
        soap->setPosition(kTools[Soap].at);
        endStep(Soap, stage::Hose, kNextToolAfter);
        ToolHeld = kNoTool;
        audio().stopEffect(SoapRubSoundId);
        unschedule(&ph3_wash_view::soap_sond);
    }
}

void ph3_wash_view::putBackSoap() {
    panelAndButtonsBack();
    if (hint(2)) hint(2)->HideRoundHint();
    ToolHeld = kNoTool;
    icons_[Soap]->setVisible(true);
    eng::Sprite* soap = sprite(Part::Soap);
    soap->setVisible(false);
    for (Part p : {Part::BucketTop, Part::BucketBody, Part::BucketShadow}) {
        // The bucket is hidden at once, but the action still brings its scale to 0, so that the
        // next tapSoapIcon can grow it from nothing.
        sprite(p)->runAction(eng::ScaleTo::create(1, 0));
        sprite(p)->setVisible(false);
    }
    icons_[Soap]->setPosition(kTools[Soap].at);
    soap->setPosition(kTools[Soap].at);
    stopRubHand();
    sprite(Part::SoapHand)->setVisible(false);
    second_tool(0);
    audio().stopEffect(SoapRubSoundId);
    unschedule(&ph3_wash_view::soap_sond);
}
