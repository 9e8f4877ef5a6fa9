#pragma once
// The kite rescue: for now a stand-in on the level frame (its tag, its name, its next
// and back targets, finished by one tap).
#include "game/levels/standin_level.h"

class Ph12_Kite_Saving : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<Ph12_Kite_Saving>(); }
};
