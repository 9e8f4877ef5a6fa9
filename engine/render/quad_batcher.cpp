/*
 * Turns rectangles and ready-made quads into one growing vertex array plus a list of batches that
 * point into it by quad number. The add methods of QuadBatcher check the room left, then append()
 * extends the last batch or opens a new one and hands back the slots to fill, so draw order is
 * kept. BatchRecorder sits on top as a renderer: it empties the batcher when it is too full and
 * keeps only a count of the batches dropped.
 */
#include "engine/render/quad_batcher.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace eng {

namespace {

// Premultiplied blending expects the tint premultiplied too.
Color4B vertexColour(Color4B c, BlendMode blend) {
    // Adding 127 before the division rounds to the nearest: 200 at alpha 128 gives 25727 / 255 =
    // 100. Alpha itself stays as it is.
    if (blend != BlendMode::Premultiplied) return c;
    auto mul = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
    return Color4B{mul(c.r), mul(c.g), mul(c.b), c.a};
}

}  // namespace

QuadVertex* QuadBatcher::append(Texture2D* texture, BlendMode blend, size_t quads) {
    // Only the last batch may grow. Joining an earlier one with the same texture would draw the
    // quad out of order, so textures A, B, A give three batches.
    if (batches_.empty() || batches_.back().texture.get() != texture || batches_.back().blend != blend) {
        QuadBatch batch;
        batch.texture = RefPtr<Texture2D>(texture);
        batch.blend = blend;
        // Read before the vertices are resized, so it names the first quad about to be added.
        batch.firstQuad = quadCount();
        batches_.push_back(std::move(batch));
    }
    batches_.back().quadCount += quads;
    size_t at = vertices_.size();
    vertices_.resize(at + quads * 4);
    // The pointer lasts only until the next append(), since a resize may move the array. Callers
    // must have checked room() and ask for at least one quad.
    return &vertices_[at];
}

void QuadBatcher::addTexture(const Affine& world, const Rect& rect, Texture2D* texture, const Rect& texRect, bool flipX,
                             bool flipY, Color4B tint, BlendMode blend) {
    // A fully transparent quad changes no pixel in any blend mode.
    if (!texture || tint.a == 0 || room() == 0) return;
    float w = static_cast<float>(texture->pixelsWide()), h = static_cast<float>(texture->pixelsHigh());
    if (w <= 0 || h <= 0) return;
    // Texture rows run from the top: v grows downwards.
    float u0 = texRect.minX() / w, u1 = texRect.maxX() / w;
    float vTop = texRect.minY() / h, vBottom = texRect.maxY() / h;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    Color4B colour = vertexColour(tint, blend);
    QuadVertex* v = append(texture, blend, 1);
    // Counter-clockwise from the lower left.
    v[0] = {world.apply({rect.minX(), rect.minY()}), {u0, vBottom}, colour};
    v[1] = {world.apply({rect.maxX(), rect.minY()}), {u1, vBottom}, colour};
    v[2] = {world.apply({rect.maxX(), rect.maxY()}), {u1, vTop}, colour};
    v[3] = {world.apply({rect.minX(), rect.maxY()}), {u0, vTop}, colour};
}

void QuadBatcher::addColorRect(const Affine& world, const Rect& rect, Color4B color) {
    if (color.a == 0 || room() == 0) return;
    QuadVertex* v = append(nullptr, BlendMode::Alpha, 1);
    v[0] = {world.apply({rect.minX(), rect.minY()}), {0, 1}, color};
    v[1] = {world.apply({rect.maxX(), rect.minY()}), {1, 1}, color};
    v[2] = {world.apply({rect.maxX(), rect.maxY()}), {1, 0}, color};
    v[3] = {world.apply({rect.minX(), rect.maxY()}), {0, 0}, color};
}

size_t QuadBatcher::addQuads(Texture2D* texture, const QuadVertex* vertices, size_t quadCount, BlendMode blend) {
    // Null input is reported as fully taken, which lets the loop in drawQuads() finish at once.
    if (!vertices) return quadCount;
    size_t n = std::min(quadCount, room());
    if (n == 0) return 0;
    QuadVertex* v = append(texture, blend, n);
    std::memcpy(static_cast<void*>(v), vertices, n * 4 * sizeof(QuadVertex));
    if (blend == BlendMode::Premultiplied) {
        for (size_t i = 0; i < n * 4; ++i) v[i].color = vertexColour(v[i].color, blend);
    }
    return n;
}

void QuadBatcher::clear() {
    vertices_.clear();
    batches_.clear();
}

// --- BatchRecorder ---------------------------------------------------------------

void BatchRecorder::makeRoom(size_t quads) {
    if (batcher_.room() >= quads) return;
    closedBatches_ += batcher_.batches().size();
    batcher_.clear();
}

void BatchRecorder::drawTexture(const Affine& world, const Rect& rect, Texture2D* texture, const Rect& texRect,
                                bool flipX, bool flipY, Color4B tint, BlendMode blend) {
    makeRoom(1);
    batcher_.addTexture(world, rect, texture, texRect, flipX, flipY, tint, blend);
}

void BatchRecorder::drawColorRect(const Affine& world, const Rect& rect, Color4B color) {
    makeRoom(1);
    batcher_.addColorRect(world, rect, color);
}

void BatchRecorder::drawQuads(Texture2D* texture, const QuadVertex* vertices, size_t quadCount, BlendMode blend) {
    while (quadCount > 0) {
        // Starting from an empty batcher, 20000 quads go in as 16384, then the batcher is emptied
        // and the remaining 3616 follow. More than kMaxQuads could never fit, hence the min.
        makeRoom(std::min(quadCount, QuadBatcher::kMaxQuads));
        size_t taken = batcher_.addQuads(texture, vertices, quadCount, blend);
        if (taken == 0) break;
        vertices += taken * 4;
        quadCount -= taken;
    }
}

void BatchRecorder::clear() {
    batcher_.clear();
    closedBatches_ = 0;
}

}  // namespace eng
