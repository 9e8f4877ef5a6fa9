#include "engine/media/stand_in.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace eng {

namespace {

// A lively colour from the name: hues spread round the wheel, so that the
// boxes of one scene are told apart; light enough for dark captions or dark
// enough for light ones, never grey.
void colourFor(const std::string& name, uint8_t rgb[3]) {
    const size_t h = std::hash<std::string>{}(name);
    const float hue = static_cast<float>(h % 360);
    const float saturation = 0.45f + 0.3f * static_cast<float>((h >> 12) % 100) / 100.0f;
    const float value = 0.55f + 0.4f * static_cast<float>((h >> 20) % 100) / 100.0f;
    const float c = value * saturation;
    const float x = c * (1 - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1));
    const float m = value - c;
    float r = 0, g = 0, b = 0;
    if (hue < 60) {
        r = c, g = x;
    } else if (hue < 120) {
        r = x, g = c;
    } else if (hue < 180) {
        g = c, b = x;
    } else if (hue < 240) {
        g = x, b = c;
    } else if (hue < 300) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    rgb[0] = static_cast<uint8_t>(std::lround((r + m) * 255));
    rgb[1] = static_cast<uint8_t>(std::lround((g + m) * 255));
    rgb[2] = static_cast<uint8_t>(std::lround((b + m) * 255));
}

constexpr float kPi = 3.14159265f;
constexpr int kRays = 12;

// How much of the pixel at (x, y) the shape covers (0 to 1), and whether it is on the shape's rim.
float coverage(const std::string& shape, int x, int y, int width, int height, int frame, bool& rim) {
    if (shape.empty()) {
        rim = x < frame || y < frame || x >= width - frame || y >= height - frame;
        return 1;
    }
    // Normalised to the ellipse that fills the box.
    const float rx = static_cast<float>(width) / 2, ry = static_cast<float>(height) / 2;
    const float dx = (static_cast<float>(x) + 0.5f - rx) / rx, dy = (static_cast<float>(y) + 0.5f - ry) / ry;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float edge = static_cast<float>(frame) / std::min(rx, ry);
    if (shape == "disc") {
        rim = d > 1 - edge;
        return d <= 1 ? 1.0f : 0.0f;
    }
    if (shape == "ring") {
        rim = d > 1 - edge || d < 0.7f + edge;
        return d <= 1 && d >= 0.7f ? 1.0f : 0.0f;
    }
    // Rays: every other wedge, fading out towards the rim.
    rim = false;
    if (d > 1) return 0;
    const float angle = std::atan2(dy, dx) + kPi;
    const int wedge = static_cast<int>(angle / (2 * kPi) * 2 * kRays);
    if (wedge % 2 == 1) return 0;
    return 0.9f * (1 - d * d);
}

}  // namespace

Image makeStandInImage(const std::string& name, int width, int height, const std::string& shape) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    uint8_t colour[3];
    colourFor(name, colour);
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    int frame = std::max(1, std::min(width, height) / 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool rim = false;
            const float cover = coverage(shape, x, y, width, height, frame, rim);
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            for (int k = 0; k < 3; ++k) p[k] = rim ? colour[k] / 2 : colour[k];
            p[3] = static_cast<uint8_t>(std::lround(cover * 255));
        }
    }
    return img;
}

}  // namespace eng
