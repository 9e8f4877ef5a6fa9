#pragma once
// The particle systems' own random source. Particles draw many values every
// frame; taking them from the game's random source would shift the draws that
// tests and scripted runs give the game, so they never touch it.
#include <cstdint>

namespace eng {

class ParticleRandom {
public:
    static ParticleRandom& shared();

    void seed(uint64_t s) { state_ = s; }
    uint32_t next();
    // Uniform in [-1, 1]: a variance is spread on both sides of its mean.
    float minusOneToOne();

private:
    uint64_t state_ = 0x9e3779b97f4a7c15ULL;
};

}  // namespace eng
