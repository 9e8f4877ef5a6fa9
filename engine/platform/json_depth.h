#pragma once
// How deep the arrays and objects of a JSON text nest, found without parsing.
// Loaders refuse texts deeper than they need before they parse and walk them,
// so a hostile file cannot exhaust the stack.
#include <cstddef>

namespace eng {

// The deepest nesting of [ and { outside strings (0 for a plain value).
size_t jsonNestingDepth(const char* text, size_t length);

// Deep enough for every file of ours (skeletons nest about 8 levels).
constexpr size_t kMaxJsonDepth = 64;

}  // namespace eng
