#pragma once
// The water-filling level: for now a stand-in on the level frame (its tag, its name, its next
// and back targets, finished by one tap).
#include "game/levels/standin_level.h"

class ph2_waterfilling : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<ph2_waterfilling>(); }
};
