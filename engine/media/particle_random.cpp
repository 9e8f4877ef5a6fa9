#include "engine/media/particle_random.h"

namespace eng {

ParticleRandom& ParticleRandom::shared() {
    static ParticleRandom random;
    return random;
}

// splitmix64: tiny, fast and well spread; quality beyond that does not matter here.
uint32_t ParticleRandom::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float ParticleRandom::minusOneToOne() { return static_cast<float>(next() / 4294967295.0 * 2.0 - 1.0); }

}  // namespace eng
