/*
 * Draws use up the scripted values in order and then come from a generator whose whole state is
 * one 64-bit counter.
 */
#include "engine/base/random.h"

namespace eng {

Random& Random::shared() {
    static Random r;
    return r;
}

void Random::seed(uint32_t s) {
    // Seed 0 leaves the constant unchanged, which is also the state of a fresh object.
    state_ = 0x853c49e6748fea9bULL ^ (static_cast<uint64_t>(s) * 0x9E3779B97F4A7C15ULL);
    // Seeding drops leftover scripted values, so call script() after seed().
    scripted_.clear();
}

void Random::script(const std::vector<uint32_t>& values) { scripted_.assign(values.begin(), values.end()); }

uint32_t Random::next() {
    if (!scripted_.empty()) {
        uint32_t v = scripted_.front();
        scripted_.pop_front();
        return v;
    }
    // splitmix64: small, fast and the same on every machine.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

}  // namespace eng
