#pragma once
// The one random source of the whole game. Tests and the headless host seed it
// or give it a list of values that it returns first.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace eng {

class Random {
public:
    static Random& shared();

    void seed(uint32_t s);
    // Values returned before the generator takes over again.
    void script(const std::vector<uint32_t>& values);
    uint32_t next();
    // Same draws as the C library's rand(): 0 .. 2^31-1.
    int rand() { return static_cast<int>(next() & 0x7fffffffu); }
    // Uniform in [0, 1].
    float unit() { return static_cast<float>(next()) / 4294967295.0f; }
    size_t scriptedLeft() const { return scripted_.size(); }

private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
    std::deque<uint32_t> scripted_;
};

}  // namespace eng
