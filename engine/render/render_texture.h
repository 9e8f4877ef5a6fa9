#pragma once
// A picture that nodes are drawn into: an off-screen frame buffer with a
// texture. As a node it shows that picture through a sprite child centred on
// its position, like any other sprite (hidden render textures draw nothing).
//
// Coordinates while drawing: design units with one unit per pixel, (0, 0) the
// lower-left corner, y up. Nodes are drawn with their own transform inside
// an unmoved parent (drawNode), or with the transform passed in.
//
// Pixels: RGBA, one byte per channel. Where something partly transparent was
// drawn onto a transparent pixel the stored colour is premultiplied by its
// alpha (readPixels returns it so); newImage() and saveToFile() undo that, so
// the saved PNG has straight alpha like every other picture.
//
// Uses the running GL renderer (GlRenderer::active()). Without one the
// texture draws nothing, and reads and saves fail with a log line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/media/image.h"
#include "engine/media/texture.h"
#include "engine/nodes/node.h"
#include "engine/render/renderer.h"

namespace eng {

class GlRenderer;
class Sprite;

class RenderTexture : public Node {
public:
    // Sizes are clamped to 1..4096 pixels.
    static RenderTexture* create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // False without a GL renderer (or when the frame buffer could not be made).
    bool canDraw();

    // Drawing into the texture: begin() keeps what it holds, beginWithClear()
    // clears it first; end() goes back to where drawing went before. Pairs nest.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return drawing_; }
    // Clears to the colour now (all channels, whatever the mask), inside or outside begin/end.
    void clear(float r, float g, float b, float a);

    // Which channels drawing writes until end() (all four again at begin() and end()).
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    // Limits drawing and clear() to the w by h block whose lower-left corner
    // is (x, y), until end(): a small block costs little to clear and draw.
    void clipTo(int x, int y, int w, int h);

    // What to hand to Node::visit between begin() and end().
    Renderer& renderer();
    // node->visit(renderer(), parentWorld): the node with its own transform and its children.
    void drawNode(Node* node, const Affine& parentWorld = Affine::identity());

    // The w by h block whose lower-left corner is (x, y), as RGBA bytes, rows
    // from the TOP of the block (the first row is y + h - 1, the last is y).
    // Pixels outside the texture read as 0. Works inside and outside begin/end.
    // Empty (and false) without GL or for w or h not above 0.
    std::vector<uint8_t> readPixels(int x, int y, int w, int h);
    bool readPixels(int x, int y, int w, int h, uint8_t* out);

    // The whole picture, upright (first row = top), straight alpha.
    std::optional<Image> newImage();
    // Writes newImage() as a PNG, replacing the file; false (logged) when it cannot.
    bool saveToFile(const std::string& path);

    // The picture as a texture for sprites (its rows run from the top like any other).
    Texture2D* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_; }

private:
    bool init(int width, int height);
    GlRenderer* gl();
    bool ensureFramebuffer();
    void clearNow(float r, float g, float b, float a);
    void reportFailure(const char* what);

    int width_ = 0;
    int height_ = 0;
    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr;  // a child
    unsigned framebuffer_ = 0;
    uint64_t contextGeneration_ = 0;  // of the renderer the frame buffer was made under
    unsigned previousFramebuffer_ = 0;
    bool drawing_ = false;
    bool failureLogged_ = false;
    NullRenderer null_;
};

}  // namespace eng
