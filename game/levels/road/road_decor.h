#pragma once
// The road levels' scenery as data: butterflies that fly, turn and hop along
// a path for ever, and clouds that drift across and start over.
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/nodes/node.h"

// One step of a path run for ever.
struct DecorStep {
    enum Kind {
        Wait,  // `seconds`
        Turn,  // rotate to `degrees` in 0.5 s
        Move,  // move to `to` in `seconds`
        Hop,   // move to `to` in 2 s with two little jumps of height 5
        Place  // jump to `to` at once
    };
    Kind kind;
    float seconds = 0;
    float degrees = 0;
    eng::Vec2 to;
};

DecorStep waitFor(float seconds);
DecorStep turnTo(float degrees);
DecorStep moveTo(float x, float y, float seconds);
DecorStep hopTo(float x, float y);
DecorStep placeAt(float x, float y);

enum class DecorParent { Level, Front };

struct DecorSprite {
    const char* picture;
    eng::Vec2 at;
    float scale;
    int z;
};

struct ButterflyRow {
    const char* skeleton;  // "<name>.json" with "<name>.atlas"
    DecorParent parent;
    int z;
    eng::Vec2 start;
    float scale;
    const char* animation;
    std::vector<DecorStep> path;
};

struct CloudRow {
    const char* picture;
    eng::Vec2 start;
    float scale;
    std::vector<DecorStep> path;
};

// Runs the path on the node for ever.
void runDecorPath(eng::Node* node, const std::vector<DecorStep>& path);
// The butterflies of `rows` whose parent is `which`, added to `parent`; each
// plays its animation at the time scale of its row in `timeScales` (1 when
// the list is shorter).
void addButterflies(const std::vector<ButterflyRow>& rows, DecorParent which, eng::Node* parent,
                    const std::vector<float>& timeScales = {});
// The clouds of `rows`, added to `parent` at z-order `z`.
void addClouds(const std::vector<CloudRow>& rows, eng::Node* parent, int z);
