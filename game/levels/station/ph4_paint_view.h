#pragma once
// The truck-decorating level: for now a stand-in on the level frame (its tag, its name, its next
// and back targets, finished by one tap).
#include "game/levels/standin_level.h"

class ph4_paint_view : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<ph4_paint_view>(); }
};
