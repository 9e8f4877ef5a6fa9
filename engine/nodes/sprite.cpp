/*
 * Shows a rectangle of a texture, stretched over the node's content size. The ways of setting a
 * whole picture or frame end in setTexture followed by setTextureRect, which also sets the content
 * size. The sprite holds its own reference to the texture, taken and given up in setTexture and
 * dropped in the destructor.
 */
#include "engine/nodes/sprite.h"

#include "engine/media/texture_cache.h"

namespace eng {

SpriteFrame SpriteFrame::fromFile(const std::string& file) {
    Texture2D* t = TextureCache::shared().addImage(file);
    return {RefPtr<Texture2D>(t), Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh()))};
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

Sprite* Sprite::create() { return make<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = make<Sprite>();
    // The result is not checked: without a texture the sprite is still returned, and draw does
    // nothing.
    s->initWithFile(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = make<Sprite>();
    s->initWithTexture(texture);
    return s;
}

bool Sprite::initWithFile(const std::string& file) { return initWithTexture(TextureCache::shared().addImage(file)); }

bool Sprite::initWithTexture(Texture2D* texture) {
    setTexture(texture);
    // With null the old texture is let go, but rectangle and content size stay as they were.
    if (texture)
        setTextureRect(
            Rect(0, 0, static_cast<float>(texture->pixelsWide()), static_cast<float>(texture->pixelsHigh())));
    return texture != nullptr;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // Retaining comes before the member changes hands, and the early return above keeps the count
    // balanced when the same texture is set again.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayImage(const std::string& file) { initWithTexture(TextureCache::shared().addImage(file)); }

void Sprite::setDisplayFrame(const SpriteFrame& frame) {
    setTexture(frame.texture.get());
    setTextureRect(frame.rect);
}

SpriteFrame Sprite::displayFrame() const { return {RefPtr<Texture2D>(texture_), textureRect_}; }

bool Sprite::isFrameDisplayed(const SpriteFrame& frame) const {
    // Frames match by texture identity and rectangle, not by pixel content.
    return frame.texture.get() == texture_ && frame.rect == textureRect_;
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    if (!texture_) return;
    renderer.drawTexture(world, Rect(0, 0, contentSize_.width, contentSize_.height), texture_, textureRect_, flipX_,
                         flipY_, Color4B{color_.r, color_.g, color_.b, opacity_}, blend_);
}

}  // namespace eng
