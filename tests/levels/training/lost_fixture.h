#pragma once
// The lost-and-found game through the harness: where its tools, cloud and
// lid box stand, and the draws of a game played on its main path.
#include <vector>

#include "game/levels/training/ph7_lost_and_found.h"
#include "tests/levels/training/timed_fixture.h"

namespace lost_test {

using timed_test::at;

constexpr uint64_t kStartTouch = 360;  // 6 s
constexpr uint64_t kStartLevel = 420;  // 7 s: the first visitor comes in
constexpr uint64_t kFirstCloud = 540;  // 9 s
const eng::Vec2 kOnCloud{400, 460};    // a finger here holds a tool inside the cloud

inline eng::Vec2 homeOf(int tool) { return lost::kToolHomes[tool - 1].home; }

}  // namespace lost_test
