/*
 * Plays one of two particle effects after a delay. ResetParticle and ResetParticle1 store the kind
 * and the point in phaseComplete and burst_point and schedule a one-shot timer, which reads both
 * fields only when it fires. The two entry points have separate timers but share the fields, so a
 * request through one also changes what a waiting timer of the other will play.
 */
#include "game/kit/particle_setup.h"

#include "engine/media/particles.h"
#include "engine/platform/audio.h"
#include "game/kit/level_globals.h"

namespace {

constexpr int kCelebrationZOrder = 100000;
constexpr int kBurstZOrder = 10000;
const eng::Vec2 kScreenCentre{512, 384};
// The haul level scrolls its layer 2048 units to the left for the tow.
constexpr int kHaulLevel = 8;
// Shifted 2048 units to the left, x 2600 lands at 552 on the screen, 40 to the right of the usual
// centre.
const eng::Vec2 kHaulCentre{2600, 384};

}  // namespace

ParticleSetup* ParticleSetup::create() {
    auto* layer = eng::make<ParticleSetup>();
    layer->init();
    return layer;
}

bool ParticleSetup::init() {
    if (!Layer::init()) return false;
    // Touch on, but no handler: the touches go on to the scene.
    setTouchEnabled(true);
    return true;
}

void ParticleSetup::ResetParticle(bool celebration, eng::Vec2 pos, float delay) {
    phaseComplete = celebration;
    burst_point = pos;
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetParticle1(bool celebration, eng::Vec2 pos, float delay) {
    phaseComplete = celebration;
    burst_point = pos;
    scheduleOnce(&ParticleSetup::ResetTimer1, delay);
}

void ParticleSetup::ResetTimer(float) {
    if (phaseComplete) {
        playCelebration(which_level == kHaulLevel ? kHaulCentre : kScreenCentre);
    } else {
        playBurst(true);
    }
}

void ParticleSetup::ResetTimer1(float) {
    if (phaseComplete) {
        playCelebration(kScreenCentre);
    } else {
        playBurst(false);
    }
}

void ParticleSetup::playCelebration(eng::Vec2 where) {
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    // This has to come before the celebration sound starts, or it would silence that one too.
    audio.stopAllEffects();
    audio.playEffect(kCelebrationSound, false);
    eng::ParticleSystem* system = eng::ParticleSystem::create(kCelebrationFile);
    system->setScale(1);
    system->setPosition(where);
    addChild(system, kCelebrationZOrder);
}

void ParticleSetup::playBurst(bool withSound) {
    if (withSound) eng::AudioEngine::shared().playEffect(kBurstSound, false);
    eng::ParticleSystem* system = eng::ParticleSystem::create(kBurstFile);
    system->setScale(1);
    system->setPosition(burst_point);
    addChild(system, kBurstZOrder);
    system->resetSystem();
}
