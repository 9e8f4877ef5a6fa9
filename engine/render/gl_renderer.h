#pragma once
// The OpenGL ES 2.0 renderer. Nodes hand it quads in design units; it keeps
// consecutive quads that share a texture and a blend mode in one batch and
// draws each batch with one call when the batch must end (another texture or
// blend, a change of target or colour mask, flush(), endFrame()).
//
// The design space (1024 by 768 by default) is stretched onto the whole
// drawing surface, each axis on its own. Pictures are uploaded when first
// drawn and again when their pixels change (Texture2D::generation()); stand-in
// pictures get their file name written on them as they are uploaded.
//
// One GlRenderer at a time: it owns the GL names of every texture it
// uploaded, and textures give their names back to it when they go. All calls
// need its context current on the calling thread.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/color.h"
#include "engine/render/gl_programs.h"
#include "engine/render/quad_batcher.h"
#include "engine/render/renderer.h"

namespace eng {

// Where drawing goes: a frame buffer, its size in pixels, and the design
// rectangle (0, 0, design) stretched onto it.
struct RenderTarget {
    unsigned framebuffer = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    Size design;
    // Rows from the top in memory (render textures, so that their pixels read
    // like every other picture); a window's surface has them from the bottom.
    bool rowsFromTop = false;
};

class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The renderer that is alive and initialised, or null.
    static GlRenderer* active();

    // Builds shaders and buffers in the current context; false (logged) when it cannot.
    bool init();
    bool ready() const { return ready_; }
    // The context was lost and made again: builds shaders and buffers anew and
    // forgets every texture name (the pictures upload again when next drawn).
    bool restoreAfterContextLoss();
    // Bumped by init() and every restore: GL objects made before belong to a dead context.
    uint64_t contextGeneration() const { return contextGeneration_; }

    // The surface frames are drawn into; a window's may change size between frames.
    void setSurface(unsigned framebuffer, int pixelWidth, int pixelHeight);
    void setDesignSize(Size design);
    Size designSize() const { return design_; }
    const RenderTarget& surface() const { return surface_; }

    // A frame on the surface: clears it and starts the frame's draw-call count.
    void beginFrame(Color4F clear = Color4F{0, 0, 0, 1});
    // Draws what is pending; the count of the frame becomes drawCallsLastFrame().
    void endFrame();
    Color4F clearColour() const { return clear_; }
    int drawCallsLastFrame() const { return drawCallsLastFrame_; }
    int drawCallsThisFrame() const { return drawCallsThisFrame_; }
    uint64_t totalDrawCalls() const { return totalDrawCalls_; }
    uint64_t textureUploads() const { return textureUploads_; }

    // Render textures draw through these: pending quads go to the old target first.
    void pushTarget(const RenderTarget& target);
    void popTarget();
    const RenderTarget& currentTarget() const;
    // Which colour channels drawing writes (all four by default).
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    // Clears the current target to a colour: all four channels, whatever the mask.
    void clearTarget(Color4F colour);
    // Limits drawing and clearing to a block of the current target, in its GL
    // pixel rows (from the bottom of the frame buffer), until clipOff().
    void clipTo(int x, int y, int w, int h);
    void clipOff();

    // The GL name of a picture, uploading it first if needed; 0 without one.
    // A picture without pixels (a render texture's) gets empty storage of its size once.
    unsigned textureName(Texture2D* texture);

    // --- Renderer ---
    void drawTexture(const Affine& world, const Rect& rect, Texture2D* texture, const Rect& texRect, bool flipX,
                     bool flipY, Color4B tint, BlendMode blend) override;
    void drawColorRect(const Affine& world, const Rect& rect, Color4B color) override;
    void drawQuads(Texture2D* texture, const QuadVertex* vertices, size_t quadCount, BlendMode blend) override;
    void flush() override;

private:
    struct TextureEntry {
        Texture2D* texture = nullptr;  // not retained: the texture tells us when it goes
        uint64_t generation = 0;
        int width = 0;
        int height = 0;
    };

    static void onTextureDeleted(unsigned name);
    bool buildObjects();
    void releaseObjects();
    void forgetTextures(bool deleteNames);
    void deletePendingTextures();
    void upload(Texture2D* texture, TextureEntry& entry, bool fresh);
    void bindTarget(const RenderTarget& target);
    void applyBlend(BlendMode blend);

    bool ready_ = false;
    uint64_t contextGeneration_ = 0;
    GlProgram textured_;
    GlProgram colour_;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;

    QuadBatcher batcher_;
    std::unordered_map<unsigned, TextureEntry> textures_;
    std::vector<unsigned> deadTextures_;

    Size design_{1024, 768};
    RenderTarget surface_;
    std::vector<RenderTarget> targets_;  // pushed render textures; the surface underneath
    Color4F clear_{0, 0, 0, 1};
    bool mask_[4] = {true, true, true, true};
    bool clipped_ = false;

    int drawCallsThisFrame_ = 0;
    int drawCallsLastFrame_ = 0;
    uint64_t totalDrawCalls_ = 0;
    uint64_t textureUploads_ = 0;
};

}  // namespace eng
