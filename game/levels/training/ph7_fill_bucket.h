#pragma once
// The bucket-filling game: for now a stand-in on the level frame (its tag, its name, its next
// and back targets, finished by one tap).
#include "game/levels/standin_level.h"

class Ph7_Fill_Bucket : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<Ph7_Fill_Bucket>(); }
};
