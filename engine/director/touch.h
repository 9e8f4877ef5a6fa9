#pragma once
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

// One finger, in design units (y up). previous is where it was at the last event.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 getLocation() const { return location; }
};

using TouchSet = std::vector<Touch*>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace eng
