#pragma once
// The jungle-fire rescue: for now a stand-in on the level frame (its tag, its name, its next
// and back targets, finished by one tap).
#include "game/levels/standin_level.h"

class ph11_jungleView : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<ph11_jungleView>(); }
};
