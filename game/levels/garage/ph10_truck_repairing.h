#pragma once
// The truck-repair level: for now a stand-in on the level frame (its tag, its name, its next
// and back targets, finished by one tap).
#include "game/levels/standin_level.h"

class Ph10_TruckRepairing : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<Ph10_TruckRepairing>(); }
};
