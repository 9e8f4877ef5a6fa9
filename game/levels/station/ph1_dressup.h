#pragma once
// The dress-up level: for now a stand-in on the level frame (its tag, its name, its next
// and back targets, finished by one tap).
#include "game/levels/standin_level.h"

class Ph1_dressup : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<Ph1_dressup>(); }
};
