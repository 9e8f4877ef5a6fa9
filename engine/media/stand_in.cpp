#include "engine/media/stand_in.h"

#include <algorithm>
#include <functional>

namespace eng {

Image makeStandInImage(const std::string& name, int width, int height) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    size_t h = std::hash<std::string>{}(name);
    uint8_t r = static_cast<uint8_t>(80 + (h & 0x7f));
    uint8_t g = static_cast<uint8_t>(80 + ((h >> 8) & 0x7f));
    uint8_t b = static_cast<uint8_t>(80 + ((h >> 16) & 0x7f));
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    int frame = std::max(1, std::min(width, height) / 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool edge = x < frame || y < frame || x >= width - frame || y >= height - frame;
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = edge ? r / 2 : r;
            p[1] = edge ? g / 2 : g;
            p[2] = edge ? b / 2 : b;
            p[3] = 255;
        }
    }
    return img;
}

}  // namespace eng
