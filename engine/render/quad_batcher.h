#pragma once
// The CPU half of drawing: every quad is turned into four world-space
// vertices, and consecutive quads that share a texture and a blend mode form
// one batch (one draw call). No GL here, so it can be measured and tested
// without a context.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/ref.h"
#include "engine/media/texture.h"
#include "engine/render/renderer.h"

namespace eng {

struct QuadBatch {
    RefPtr<Texture2D> texture;  // null: plain colour
    BlendMode blend = BlendMode::Alpha;
    size_t firstQuad = 0;
    size_t quadCount = 0;
};

class QuadBatcher {
public:
    // 16-bit indices reach 65536 vertices.
    static constexpr size_t kMaxQuads = 16384;

    void addTexture(const Affine& world, const Rect& rect, Texture2D* texture, const Rect& texRect, bool flipX,
                    bool flipY, Color4B tint, BlendMode blend);
    void addColorRect(const Affine& world, const Rect& rect, Color4B color);
    // Takes at most room() quads; returns how many it took.
    size_t addQuads(Texture2D* texture, const QuadVertex* vertices, size_t quadCount, BlendMode blend);

    size_t quadCount() const { return vertices_.size() / 4; }
    size_t room() const { return kMaxQuads - quadCount(); }
    bool empty() const { return vertices_.empty(); }
    const std::vector<QuadVertex>& vertices() const { return vertices_; }
    const std::vector<QuadBatch>& batches() const { return batches_; }
    void clear();

private:
    QuadVertex* append(Texture2D* texture, BlendMode blend, size_t quads);

    std::vector<QuadVertex> vertices_;
    std::vector<QuadBatch> batches_;
};

// A renderer that only builds batches and keeps them until clear(): for
// measuring the CPU side and for checking how a scene splits into draw calls.
class BatchRecorder : public Renderer {
public:
    void drawTexture(const Affine& world, const Rect& rect, Texture2D* texture, const Rect& texRect, bool flipX,
                     bool flipY, Color4B tint, BlendMode blend) override;
    void drawColorRect(const Affine& world, const Rect& rect, Color4B color) override;
    void drawQuads(Texture2D* texture, const QuadVertex* vertices, size_t quadCount, BlendMode blend) override;
    // Batches that filled up and were set aside, plus the open ones.
    size_t batchCount() const { return closedBatches_ + batcher_.batches().size(); }
    const QuadBatcher& batcher() const { return batcher_; }
    void clear();

private:
    void makeRoom(size_t quads);

    QuadBatcher batcher_;
    size_t closedBatches_ = 0;
};

}  // namespace eng
