#pragma once
// The banner squeeze: a scene makes room for the host's banner by scaling its
// layer vertically to |ScalePixels| / 100, pivoting on its top edge (on its
// bottom edge when ScalePixels is negative). The layer keeps its position;
// touches converted into it stay in design units.
//
// A scene that is squeezed calls these from its members of the same role:
//   void ScaleMyView_Init() { squeezeForBannerNow(this); }      // end of creation
//   void ScaleMyView(float) { followBannerSqueeze(this); }      // scheduled every frame
#include "engine/nodes/node.h"

constexpr float kBannerSqueezeSeconds = 0.5f;

// The anchor and the vertical scale at once (the horizontal scale stays);
// clears IsScaleWithAnimation.
void squeezeForBannerNow(eng::Node* layer);
// Only when the host has sent a new value: the anchor, then a 0.5 s scale to
// horizontal 1 and the new vertical scale; clears IsScaleWithAnimation.
// Returns whether it started the scale.
bool followBannerSqueeze(eng::Node* layer);
