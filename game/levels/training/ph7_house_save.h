#pragma once
// The house-fire game: for now a stand-in on the level frame (its tag, its name, its next
// and back targets, finished by one tap).
#include "game/levels/standin_level.h"

class ph7_House_Save : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<ph7_House_Save>(); }
};
