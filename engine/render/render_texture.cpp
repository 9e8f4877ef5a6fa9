/*
 * Keeps a texture with a frame buffer attached to it, made on demand and made again once the
 * renderer's context generation changes. begin() pushes the frame buffer as the renderer's target,
 * nodes draw through renderer(), and end() pops it; clear() wraps itself in such a pair when none
 * is open. Reading flushes, binds the frame buffer directly and puts the previous binding back.
 * The picture is stored top row first, which clipTo() and readPixels() allow for, and with
 * premultiplied alpha, which newImage() undoes.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <cstring>

#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_renderer.h"

namespace eng {

namespace {

constexpr int kLargestSide = 4096;

GLuint boundFramebuffer() {
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return static_cast<GLuint>(name);
}

// Rounds to the nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. The caller must exclude
// alpha 0, and the cap covers colours greater than their alpha.
uint8_t unpremultiply(uint8_t c, uint8_t a) { return static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a)); }

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* rt = make<RenderTexture>();
    // The result of init() is not needed: without a frame buffer the node still exists, and
    // begin(), canDraw() or a read tries again.
    rt->init(width, height);
    return rt;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    // An open begin() has pushed this frame buffer as a target, which must not stay there once it
    // is deleted.
    if (drawing_) end();
    GlRenderer* r = gl();
    // After a context change the same name could belong to another frame buffer, so only a name
    // from the current generation is deleted.
    if (r && framebuffer_ && contextGeneration_ == r->contextGeneration()) glDeleteFramebuffers(1, &framebuffer_);
}

bool RenderTexture::init(int width, int height) {
    width_ = std::clamp(width, 1, kLargestSide);
    height_ = std::clamp(height, 1, kLargestSide);
    if (width_ != width || height_ != height) {
        logf("render: render texture size %dx%d taken as %dx%d", width, height, width_, height_);
    }
    // No pixels in memory: the picture lives on the graphics side only.
    auto* texture = new Texture2D("render texture " + std::to_string(width_) + "x" + std::to_string(height_), width_,
                                  height_, {}, false);
    texture_ = RefPtr<Texture2D>(texture);
    // texture_ holds its own reference, so the one from new is given up here and the raw pointer
    // stays valid below.
    texture->release();
    sprite_ = Sprite::createWithTexture(texture);
    // What the texture holds has premultiplied alpha.
    sprite_->setBlendMode(BlendMode::Premultiplied);
    addChild(sprite_);
    return ensureFramebuffer();
}

GlRenderer* RenderTexture::gl() {
    GlRenderer* r = GlRenderer::active();
    return r && r->ready() ? r : nullptr;
}

bool RenderTexture::canDraw() { return ensureFramebuffer(); }

void RenderTexture::reportFailure(const char* what) {
    // Logged once per object, since drawing into it every frame would otherwise repeat the line.
    if (failureLogged_) return;
    failureLogged_ = true;
    logf("render: render texture %dx%d cannot %s: no graphics context", width_, height_, what);
}

bool RenderTexture::ensureFramebuffer() {
    GlRenderer* r = gl();
    if (!r) return false;
    if (framebuffer_ && contextGeneration_ == r->contextGeneration()) return true;
    // A frame buffer from a context that is gone went with it.
    framebuffer_ = 0;
    GLuint texture = r->textureName(texture_.get());
    if (!texture) return false;
    // Quads still pending belong to the target bound now, so they are drawn before the binding
    // changes.
    r->flush();
    GLuint previous = boundFramebuffer();
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // A new picture starts transparent, whatever mask drawing elsewhere uses.
        GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    if (!complete) {
        glDeleteFramebuffers(1, &fb);
        logf("render: the frame buffer of a %dx%d render texture is incomplete", width_, height_);
        return false;
    }
    framebuffer_ = fb;
    contextGeneration_ = r->contextGeneration();
    return true;
}

void RenderTexture::begin() {
    if (drawing_) {
        logf("render: render texture begun twice");
        return;
    }
    // Set even when no frame buffer can be had, so that the matching end() is still accepted; with
    // framebuffer_ at 0 that end() pops nothing.
    drawing_ = true;
    if (!ensureFramebuffer()) {
        reportFailure("be drawn into");
        return;
    }
    GlRenderer* r = gl();
    RenderTarget target;
    target.framebuffer = framebuffer_;
    target.pixelWidth = width_;
    target.pixelHeight = height_;
    target.design = Size(static_cast<float>(width_), static_cast<float>(height_));
    target.rowsFromTop = true;
    r->pushTarget(target);
    r->setColorMask(true, true, true, true);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (GlRenderer* gl = this->gl(); gl && framebuffer_) gl->clearTarget(Color4F{r, g, b, a});
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    GlRenderer* r = gl();
    if (!r || !framebuffer_) return;
    r->setColorMask(true, true, true, true);
    r->popTarget();
    r->clipOff();
}

// In a texture 100 high, y = 10 and h = 20 give GL row 100 - 30 = 70, so GL rows 70 to 89 cover
// design rows 29 down to 10.
void RenderTexture::clipTo(int x, int y, int w, int h) {
    GlRenderer* r = gl();
    if (!r || !drawing_ || !framebuffer_) return;
    // Rows run from the top in memory: GL's row 0 is the design's top row.
    r->clipTo(x, height_ - (y + std::max(h, 0)), std::max(w, 0), std::max(h, 0));
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (drawing_) {
        if (GlRenderer* gl = this->gl(); gl && framebuffer_) gl->clearTarget(Color4F{r, g, b, a});
        return;
    }
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::setColorMask(bool red, bool green, bool blue, bool alpha) {
    if (GlRenderer* r = gl(); r && drawing_) r->setColorMask(red, green, blue, alpha);
}

Renderer& RenderTexture::renderer() {
    GlRenderer* r = gl();
    // Handing out null_ lets callers visit nodes without checking first; the calls are counted and
    // nothing is drawn.
    if (r && framebuffer_) return *r;
    return null_;
}

void RenderTexture::drawNode(Node* node, const Affine& parentWorld) {
    if (node) node->visit(renderer(), parentWorld);
}

std::vector<uint8_t> RenderTexture::readPixels(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return {};
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (!readPixels(x, y, w, h, out.data())) return {};
    return out;
}

bool RenderTexture::readPixels(int x, int y, int w, int h, uint8_t* out) {
    if (w <= 0 || h <= 0 || !out) return false;
    if (!ensureFramebuffer()) {
        reportFailure("be read");
        return false;
    }
    GlRenderer* r = gl();
    // Drawing queued in the renderer must reach the texture before it is read.
    r->flush();
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // Zeroing first gives pixels outside the texture their value, and a block wholly outside is a
    // successful read of zeros.
    std::memset(out, 0, rowBytes * static_cast<size_t>(h));
    // The part inside the texture (64-bit, so that far-off rectangles cannot overflow).
    long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
    long long x1 = std::min<long long>(static_cast<long long>(x) + w, width_);
    long long y1 = std::min<long long>(static_cast<long long>(y) + h, height_);
    if (x1 <= x0 || y1 <= y0) return true;
    auto cw = static_cast<int>(x1 - x0), ch = static_cast<int>(y1 - y0);

    GLuint previous = boundFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Memory rows run from the top, so GL's first row of the block is its top
    // row (y1 - 1), the same order as the result's.
    auto glY = static_cast<int>(height_ - y1);
    // Rows above the texture are skipped in the output. For a 100 by 100 texture, x = -10, y = 90,
    // w = 30, h = 20 clips to 20 by 10 pixels; firstRow lies 90 + 20 - 100 = 10 rows down and glY
    // is 0.
    uint8_t* firstRow = out + static_cast<size_t>(static_cast<long long>(y) + h - y1) * rowBytes;
    // At full width the rows of GL and of the result are equally long and can be read in place.
    // Otherwise the narrower block is read apart and copied row by row, shifted by x0 - x pixels,
    // 10 in the example above.
    if (cw == w) {
        glReadPixels(static_cast<int>(x0), glY, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, firstRow);
    } else {
        std::vector<uint8_t> block(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4);
        glReadPixels(static_cast<int>(x0), glY, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
        for (int row = 0; row < ch; ++row) {
            std::memcpy(firstRow + static_cast<size_t>(row) * rowBytes + static_cast<size_t>(x0 - x) * 4,
                        &block[static_cast<size_t>(row) * static_cast<size_t>(cw) * 4], static_cast<size_t>(cw) * 4);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logf("render: reading a render texture failed (GL error 0x%x)", error);
        return false;
    }
    return true;
}

std::optional<Image> RenderTexture::newImage() {
    Image image;
    image.width = width_;
    image.height = height_;
    image.rgba = readPixels(0, 0, width_, height_);
    if (image.rgba.empty()) return std::nullopt;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        uint8_t a = image.rgba[i + 3];
        // Alpha 0 has no colour to recover and would divide by zero; at 255 both forms are equal.
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) image.rgba[i + k] = unpremultiply(image.rgba[i + k], a);
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) {
    std::optional<Image> image = newImage();
    if (!image) {
        logf("render: %s not saved: the render texture cannot be read", path.c_str());
        return false;
    }
    return writePng(path, *image);
}

}  // namespace eng
