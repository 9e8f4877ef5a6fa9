#pragma once
// Whether two sprites really touch: their bounding boxes first and, when asked,
// their pixels. The road levels and the lost-tools game tell a finger from the
// transparent corners of an irregular picture this way.
//
// The boxes are taken in each sprite's parent space, and the pixel stage draws
// each sprite with its own transform into `texture` as if its parent stood at
// the origin unscaled: both parents must coincide with the design space, one
// unit per pixel of the texture (the callers' probes and pieces do).
#include <cstddef>
#include <cstdint>

namespace eng {
class Node;
class RenderTexture;
}  // namespace eng

// True when `a` and `b` overlap. With pixelExact false the boxes decide
// (touching edges do not overlap). With it true a box overlap is confirmed
// only by a pixel inside `texture` where `a` left some red and `b` some green:
// `a` is drawn into the red and alpha channels, `b` into green and alpha, over
// a transparent clear of the boxes' common block, and only that block, clipped
// to the texture, is read back. A block that is empty after the clip (outside
// the texture, or thinner than a pixel), a missing texture, a read that fails
// or a buffer that cannot be had answers false. The texture's content is
// overwritten; the sprites are untouched.
bool isCollisionBetweenSpriteA(eng::RenderTexture* texture, eng::Node* a, eng::Node* b, bool pixelExact);

namespace road_overlap {
// Where the read-back buffer comes from (malloc by default); null restores it.
// A function that gives null stands for memory that cannot be had.
using BufferSource = uint8_t* (*)(size_t bytes);
void setBufferSource(BufferSource source);
}  // namespace road_overlap
