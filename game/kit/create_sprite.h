#pragma once
// Builds a sprite from a picture, places it and adds it to a parent in one call.
#include <string>

#include "engine/nodes/sprite.h"

// The sprite at (x, y) in the parent's coordinates, added at z-order `z`.
// Without a parent nothing is made: the call is logged and gives null.
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y, int z);
