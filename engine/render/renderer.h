#pragma once
// What nodes draw through. The OpenGL ES renderer implements it; without a
// graphics context the null renderer takes the calls and draws nothing.
#include <cstdint>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace eng {

class Texture2D;

enum class BlendMode { Alpha, Additive, Premultiplied };

struct QuadVertex {
    Vec2 position;  // world (design) space
    Vec2 uv;
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // A textured rectangle: rect in the node's space, texRect in texture pixels (y down from the top).
    virtual void drawTexture(const Affine& world, const Rect& rect, Texture2D* texture, const Rect& texRect, bool flipX,
                             bool flipY, Color4B tint, BlendMode blend = BlendMode::Alpha) = 0;
    virtual void drawColorRect(const Affine& world, const Rect& rect, Color4B color) = 0;
    // Free-form quads (particles, progress timers, glyph runs), four vertices each.
    virtual void drawQuads(Texture2D* texture, const QuadVertex* vertices, size_t quadCount, BlendMode blend) = 0;
    virtual void flush() {}
};

class NullRenderer : public Renderer {
public:
    void drawTexture(const Affine&, const Rect&, Texture2D*, const Rect&, bool, bool, Color4B, BlendMode) override {
        ++calls_;
    }
    void drawColorRect(const Affine&, const Rect&, Color4B) override { ++calls_; }
    void drawQuads(Texture2D*, const QuadVertex*, size_t, BlendMode) override { ++calls_; }
    uint64_t calls() const { return calls_; }

private:
    uint64_t calls_ = 0;
};

}  // namespace eng
