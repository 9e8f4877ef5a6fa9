#pragma once
// The burning-building rescue: for now a stand-in on the level frame (its tag, its name, its next
// and back targets, finished by one tap).
#include "game/levels/standin_level.h"

class ph9_buildingView : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<ph9_buildingView>(); }
};
