#pragma once
// The petrol level: for now a stand-in on the level frame (its tag, its name, its next
// and back targets, finished by one tap).
#include "game/levels/standin_level.h"

class Ph3_PetrolFilling : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<Ph3_PetrolFilling>(); }
};
