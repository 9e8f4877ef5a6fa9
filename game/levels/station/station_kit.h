#pragma once
// Small pieces the water and petrol levels share: the truck's bell with its
// shaking clapper, numbered frame animations, plain layers, finger squares and
// endless loops that start at the end of a sequence.
#include <string>

#include "engine/actions/actions.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"

namespace station {

// A transparent colour layer added to `parent` at `z`.
eng::LayerColor* addClearLayer(eng::Node* parent, int z);
eng::LayerColor* addClearLayer(eng::Node* parent, float width, float height, int z);

// The clapper sits behind the bell at (half its width, half its height minus
// 25) and shakes for ever: wait 0.2 s, move by (-3, 0) and back, 0.3 s each.
eng::Sprite* addBellClapper(eng::Sprite* bell, const std::string& clapperFile);

// The frames `pattern` % first .. last (a printf pattern with one %d).
eng::Animate* numberedFrames(const char* pattern, int first, int last, double secondsPerFrame, unsigned loops = 1);

// The square with its lower-left corner at p.
eng::Rect squareAt(eng::Vec2 p, float side);

// An action that starts `forever` repeating on its target when it is reached:
// the engine's sequences cannot hold an endless action.
eng::CallFuncN* thenForever(eng::ActionInterval* forever);

}  // namespace station
