#pragma once
// The particle layer of a scene: a small sparkle burst at a point, or the
// whole-screen celebration at the end of a level, always after a delay.
#include "engine/base/geometry.h"
#include "engine/nodes/layer.h"

class ParticleSetup : public eng::Layer {
public:
    static constexpr const char* kCelebrationFile = "PhaseCompleteParticle.plist";
    static constexpr const char* kBurstFile = "toolComplete.plist";
    static constexpr const char* kCelebrationSound = "particle 2.mp3";
    static constexpr const char* kBurstSound = "dress up sparkle.mp3";

    static ParticleSetup* create();
    bool init() override;

    // Plays the celebration (phaseComplete) or the burst at `pos` after
    // `delay` seconds; 0 plays it in the next frame. A request made while one
    // waits takes its kind and point and keeps the first one's time.
    void ResetParticle(bool phaseComplete, eng::Vec2 pos, float delay);
    // The same through ResetTimer1: the burst plays without its sound.
    void ResetParticle1(bool phaseComplete, eng::Vec2 pos, float delay);

    void ResetTimer(float dt);
    void ResetTimer1(float dt);

    bool phaseComplete = false;
    eng::Vec2 burst_point;

private:
    void playCelebration(eng::Vec2 where);
    void playBurst(bool withSound);
};
