#pragma once
// PNG pictures in and out, through libpng.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
};

// The largest picture decoded: 4096 by 4096 pixels (64 MiB), and no side above 16384.
constexpr uint32_t kMaxPictureSide = 16384;
constexpr uint64_t kMaxPicturePixels = uint64_t{4096} * 4096;

// Null for bytes that are not a PNG or a picture above the limits (logged).
std::optional<Image> decodePng(const std::vector<uint8_t>& bytes);
// Writes rows from the top; returns false (and logs) when the file cannot be written.
bool writePng(const std::string& path, const Image& image);
std::optional<std::vector<uint8_t>> encodePng(const Image& image);

}  // namespace eng
