#pragma once
// Compressed bytes in memory, as embedded in asset files (particle textures).
#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

// Inflates gzip or zlib data (the header tells which). nullopt when the bytes
// are not a complete compressed stream or the result would exceed maxOutput.
std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& compressed, size_t maxOutput = 64u << 20);

}  // namespace eng
