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

std::optional<Image> decodePng(const std::vector<uint8_t>& bytes);
// Writes rows from the top; returns false (and logs) when the file cannot be written.
bool writePng(const std::string& path, const Image& image);
std::optional<std::vector<uint8_t>> encodePng(const Image& image);

}  // namespace eng
