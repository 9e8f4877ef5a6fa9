/*
 * Holds the two tables behind the kite rescue: where the branches and their hints stand, and the
 * timed steps of the kite's fall.
 */
#include "game/levels/rescue/ph12_kite_saving_data.h"

namespace kite_rescue {

// A row gives whole, part1 and part2 in tree-layer units, then cutPoint in level units. Loops run
// to kBranchCount, so four rows are needed.
const std::vector<BranchRow> kBranches = {
    {{409, 1151}, {413, 1130}, {382, 1179}, {384, 462}},
    {{366, 1116}, {376, 1094}, {325, 1132}, {348, 430}},
    {{354, 1145}, {362, 1125}, {314, 1159}, {339, 463}},
    {{414, 1140}, {418, 1120}, {412, 1167}, {405, 470}},
};

// From (368, 1080) by (210, -985) in ten moves, then set on the ground.
const std::vector<FallStep> kFallPath = {
    {{0, 0}, 0.5f, 0, 0, false},           {{30, -100}, 0.4f, 0, 0, false}, {{-20, -150}, 0.6f, 0, 0, false},
    {{120, -80}, 0.5f, 30, 0.5f, false},   {{-60, -200}, 1, 0, 0, false},   {{170, -120}, 0.6f, 5, 0.4f, false},
    {{-40, -150}, 0.4f, -10, 0.3f, false}, {{20, -130}, 0.3f, 0, 0, false}, {{-10, -25}, 0.5f, 10, 0.4f, false},
    {{10, -25}, 0.5f, 0, 0, false},        {{-10, -5}, 0.7f, 0, 0, false},  {{565, 91}, 0.1f, 0, 0, true},
};

}  // namespace kite_rescue
