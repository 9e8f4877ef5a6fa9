#pragma once
// What the two road-clearing levels' scenery has in common: the butterflies
// of the side and front views, the drifting clouds, the truck's parts.
#include <vector>

#include "engine/base/geometry.h"
#include "game/levels/road/road_decor.h"

namespace road_decor {

extern const std::vector<ButterflyRow> kButterflies;  // side view first, then the front view
extern const std::vector<CloudRow> kClouds;
extern const std::vector<DecorSprite> kTruckBody;  // in body_layer, in order
extern const std::vector<eng::Vec2> kTyres;        // in tyre_layer

}  // namespace road_decor
