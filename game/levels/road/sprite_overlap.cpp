#include "game/levels/road/sprite_overlap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/geometry.h"
#include "engine/nodes/node.h"
#include "engine/render/render_texture.h"

namespace {

uint8_t* fromMalloc(size_t bytes) { return static_cast<uint8_t*>(std::malloc(bytes)); }

road_overlap::BufferSource bufferSource = &fromMalloc;

// The common block of the two boxes inside the texture, in whole pixels.
struct Block {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Clamping in floating point first keeps every value in the texture's range
// before it becomes a whole number (a negative or huge float has no integer).
Block clippedBlock(float x, float y, float w, float h, int width, int height) {
    const float x0 = std::max(x, 0.0f), y0 = std::max(y, 0.0f);
    const float x1 = std::min(x + w, static_cast<float>(width));
    const float y1 = std::min(y + h, static_cast<float>(height));
    Block block;
    if (!(x1 > x0) || !(y1 > y0)) return block;  // also catches NaN
    block.x = static_cast<int>(x0);
    block.y = static_cast<int>(y0);
    block.w = static_cast<int>(x1 - x0);
    block.h = static_cast<int>(y1 - y0);
    return block;
}

bool anyPixelInBoth(const uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        if (rgba[i * 4] != 0 && rgba[i * 4 + 1] != 0) return true;
    }
    return false;
}

}  // namespace

namespace road_overlap {
void setBufferSource(BufferSource source) { bufferSource = source ? source : &fromMalloc; }
}  // namespace road_overlap

bool isCollisionBetweenSpriteA(eng::RenderTexture* texture, eng::Node* a, eng::Node* b, bool pixelExact) {
    if (!a || !b) return false;
    const eng::Rect boxA = a->getBoundingBox();
    const eng::Rect boxB = b->getBoundingBox();
    const float x = std::max(boxA.minX(), boxB.minX());
    const float y = std::max(boxA.minY(), boxB.minY());
    const float w = std::min(boxA.maxX(), boxB.maxX()) - x;
    const float h = std::min(boxA.maxY(), boxB.maxY()) - y;
    if (!(w > 0 && h > 0)) return false;
    if (!pixelExact) return true;
    if (!texture) return false;

    const Block block = clippedBlock(x, y, w, h, texture->pixelsWide(), texture->pixelsHigh());
    if (block.empty()) return false;
    const size_t pixels = static_cast<size_t>(block.w) * static_cast<size_t>(block.h);
    uint8_t* buffer = bufferSource(pixels * 4);
    if (!buffer) return false;

    texture->begin();
    // Clearing and drawing only the common block keeps a test cheap.
    texture->clipTo(block.x, block.y, block.w, block.h);
    texture->clear(0, 0, 0, 0);
    texture->setColorMask(true, false, false, true);
    texture->drawNode(a);
    texture->setColorMask(false, true, false, true);
    texture->drawNode(b);
    texture->setColorMask(true, true, true, true);
    const bool read = texture->readPixels(block.x, block.y, block.w, block.h, buffer);
    texture->end();

    const bool overlap = read && anyPixelInBoth(buffer, pixels);
    std::free(buffer);
    return overlap;
}
