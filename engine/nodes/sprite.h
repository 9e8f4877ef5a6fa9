#pragma once
// A picture on the stage, placed by its anchor (the centre by default).
#include <string>

#include "engine/media/texture.h"
#include "engine/nodes/node.h"
#include "engine/render/renderer.h"

namespace eng {

// A rectangle of a texture: what one frame of an animation shows.
struct SpriteFrame {
    RefPtr<Texture2D> texture;
    Rect rect;  // texture pixels
    static SpriteFrame fromFile(const std::string& file);
};

class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);

    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return texture_; }
    // Keeps the current texture rectangle, as the engine always did.
    void setTexture(Texture2D* texture);
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    // Takes a new picture with its own rectangle and size.
    void setDisplayImage(const std::string& file);
    void setDisplayFrame(const SpriteFrame& frame);
    SpriteFrame displayFrame() const;
    bool isFrameDisplayed(const SpriteFrame& frame) const;

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode b) { blend_ = b; }

    void draw(Renderer& renderer, const Affine& world) override;

private:
    Texture2D* texture_ = nullptr;  // retained
    Rect textureRect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace eng
