/*
 * Collects quads from the draw methods in a batcher and turns them into GL draw calls in flush().
 * Changes of target, colour mask or clip flush first, so that pending quads are drawn under the
 * state they were queued for. textures_ maps GL names to the pictures uploaded here; flush() fills
 * it through textureName(), and names of pictures that have gone wait in deadTextures_ until they
 * can be deleted. Until init() has succeeded, the draw, target and frame methods return without
 * effect.
 */
#include "engine/render/gl_renderer.h"

#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/media/image.h"
#include "engine/platform/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/stand_in_caption.h"

namespace eng {

namespace {

// flush() takes offsetof() of the vertex fields, which needs a standard layout type.
static_assert(std::is_standard_layout<QuadVertex>::value, "vertices go to GL as they are");
static_assert(sizeof(QuadVertex) == 20, "two floats, two floats, four bytes");

// The texture deleter is a plain function without an object, so onTextureDeleted() finds its
// renderer through this pointer.
GlRenderer* activeRenderer = nullptr;
// Unique over every renderer of the process, so that an object made under
// one context is never taken for one of the next.
uint64_t contextGenerations = 0;

}  // namespace

// The surface starts out as large as the design, one pixel per unit, until setSurface() gives the
// real size.
GlRenderer::GlRenderer() {
    surface_.pixelWidth = static_cast<int>(design_.width);
    surface_.pixelHeight = static_cast<int>(design_.height);
    surface_.design = design_;
}

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    // Batches go first, while the deleter is still set: a picture that goes with its batch can
    // then queue its name, and forgetTextures(true) deletes the queue.
    batcher_.clear();
    forgetTextures(true);
    releaseObjects();
    if (activeRenderer == this) {
        activeRenderer = nullptr;
        Texture2D::setGlDeleter(nullptr);
    }
}

GlRenderer* GlRenderer::active() { return activeRenderer; }

bool GlRenderer::init() {
    if (ready_) return true;
    if (activeRenderer && activeRenderer != this) {
        logf("render: a second GL renderer was started while one runs; it draws nothing");
        return false;
    }
    // The renderer becomes active after its objects exist, so a failed init() leaves the place
    // free for another.
    if (!buildObjects()) return false;
    activeRenderer = this;
    Texture2D::setGlDeleter(&GlRenderer::onTextureDeleted);
    return true;
}

bool GlRenderer::restoreAfterContextLoss() {
    if (activeRenderer && activeRenderer != this) return false;
    // The old context took its objects with it: nothing to delete, only to forget.
    batcher_.clear();
    forgetTextures(false);
    // Zeroed before buildObjects(), whose failure path calls releaseObjects(): old numbers left
    // here could delete objects of the new context that happen to have the same names.
    textured_ = GlProgram();
    colour_ = GlProgram();
    vertexBuffer_ = indexBuffer_ = 0;
    targets_.clear();
    // A new context writes all four channels, and mask_ has to mirror that.
    for (bool& m : mask_) m = true;
    ready_ = false;
    if (!buildObjects()) return false;
    activeRenderer = this;
    Texture2D::setGlDeleter(&GlRenderer::onTextureDeleted);
    return true;
}

bool GlRenderer::buildObjects() {
    std::string error;
    // If the second program fails, the first already exists; releaseObjects() deletes whichever
    // ids are not zero.
    if (!buildTexturedProgram(textured_, error) || !buildColourProgram(colour_, error)) {
        logf("render: the shaders could not be built (%s); drawing is off", error.c_str());
        releaseObjects();
        return false;
    }
    // One index pattern for the most quads a flush can hold: two triangles per quad.
    std::vector<GLushort> indices(QuadBatcher::kMaxQuads * 6);
    for (size_t q = 0; q < QuadBatcher::kMaxQuads; ++q) {
        // Quad 2 has base 8 and gets the indices 8, 9, 10 and 8, 10, 11. Indices are 16 bits wide,
        // so kMaxQuads * 4 must not exceed 65536.
        auto base = static_cast<GLushort>(q * 4);
        GLushort* i = &indices[q * 6];
        i[0] = base;
        i[1] = static_cast<GLushort>(base + 1);
        i[2] = static_cast<GLushort>(base + 2);
        i[3] = base;
        i[4] = static_cast<GLushort>(base + 2);
        i[5] = static_cast<GLushort>(base + 3);
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    // glBufferData() returns nothing; running out of memory shows up here.
    GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        logf("render: the vertex buffers could not be made (GL error 0x%x); drawing is off", status);
        releaseObjects();
        return false;
    }
    // The first success gives 1, so 0 means that this renderer has not built anything yet.
    contextGeneration_ = ++contextGenerations;
    ready_ = true;
    return true;
}

void GlRenderer::releaseObjects() {
    if (textured_.id) glDeleteProgram(textured_.id);
    if (colour_.id) glDeleteProgram(colour_.id);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    // Zeroed after deletion, so that a second call deletes nothing.
    textured_ = GlProgram();
    colour_ = GlProgram();
    vertexBuffer_ = indexBuffer_ = 0;
    ready_ = false;
}

// --- textures ----------------------------------------------------------------------

void GlRenderer::onTextureDeleted(unsigned name) {
    GlRenderer* self = activeRenderer;
    // The name is queued, not deleted on the spot; GL cannot hand it out again before
    // deletePendingTextures() runs. Names that are not in textures_ are ignored.
    if (self && self->textures_.erase(name) > 0) self->deadTextures_.push_back(name);
}

void GlRenderer::forgetTextures(bool deleteNames) {
    for (auto& [name, entry] : textures_) {
        // A picture must not keep a name this renderer no longer tracks; with 0 it uploads afresh
        // when next drawn.
        entry.texture->setGlName(0);
        if (deleteNames) glDeleteTextures(1, &name);
    }
    textures_.clear();
    if (deleteNames) deletePendingTextures();
    deadTextures_.clear();
}

void GlRenderer::deletePendingTextures() {
    if (deadTextures_.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(deadTextures_.size()), deadTextures_.data());
    deadTextures_.clear();
}

// Looks the picture's own name up in textures_, uploads when the name is unknown or the pixels
// have a newer generation, and returns the name. An upload leaves the texture bound on the active
// unit.
unsigned GlRenderer::textureName(Texture2D* texture) {
    if (!ready_ || !texture) return 0;
    unsigned name = texture->glName();
    auto it = name ? textures_.find(name) : textures_.end();
    // The number alone proves nothing: a name from an earlier context may since have been given to
    // another picture, so the entry must also point to this one.
    if (it == textures_.end() || it->second.texture != texture) {
        // Not uploaded here yet, or a name left from a context that is gone.
        GLuint fresh = 0;
        glGenTextures(1, &fresh);
        texture->setGlName(fresh);
        TextureEntry& entry = textures_[fresh];
        entry.texture = texture;
        upload(texture, entry, true);
        return fresh;
    }
    if (it->second.generation != texture->generation()) upload(texture, it->second, false);
    return name;
}

void GlRenderer::upload(Texture2D* texture, TextureEntry& entry, bool fresh) {
    int w = texture->pixelsWide(), h = texture->pixelsHigh();
    glBindTexture(GL_TEXTURE_2D, texture->glName());
    if (fresh) {
        // Without mipmaps GL's default minifying filter would leave the texture incomplete, and
        // OpenGL ES 2.0 samples sizes that are not powers of two only with clamped edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const std::vector<uint8_t>& pixels = texture->pixels();
    // Four bytes per pixel: 64x32 needs 8192. Sizes below zero count as 0, and nothing is read
    // from pixels unless the byte count matches exactly.
    size_t expected = static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0) * 4;
    const uint8_t* data = nullptr;
    std::vector<uint8_t> captioned;
    if (expected > 0 && pixels.size() == expected) {
        data = pixels.data();
        if (texture->isStandIn()) {
            // The caption is drawn on a copy, so the picture's own pixels stay as they are.
            // captioned is declared outside this block because data points into it until the GL
            // call below.
            Image image{w, h, pixels};
            if (drawStandInCaption(image, standInCaptionText(texture->name()))) {
                captioned = std::move(image.rgba);
                data = captioned.data();
            }
        }
    } else if (!pixels.empty()) {
        logf("render: picture %s has %zu bytes for %dx%d; it is drawn empty", texture->name().c_str(), pixels.size(), w,
             h);
    }
    // Same size with pixels overwrites the storage in place, and a new size makes new storage.
    // Same size without pixels does neither, so what was rendered into the texture survives a
    // change of generation.
    bool sameSize = !fresh && entry.width == w && entry.height == h;
    if (sameSize && data) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data);
    } else if (!sameSize) {
        // Without pixels (a render texture's picture) the storage is made once, empty.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    }
    // Recorded even when no pixels were sent; otherwise a picture with a wrong byte count would be
    // tried and logged again at every draw.
    entry.generation = texture->generation();
    entry.width = w;
    entry.height = h;
    ++textureUploads_;
}

// --- targets and frames --------------------------------------------------------------

void GlRenderer::setSurface(unsigned framebuffer, int pixelWidth, int pixelHeight) {
    // A size that is not positive is ignored. The viewport follows when the surface is next bound,
    // by beginFrame() or by popping the last target.
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    surface_.framebuffer = framebuffer;
    surface_.pixelWidth = pixelWidth;
    surface_.pixelHeight = pixelHeight;
}

void GlRenderer::setDesignSize(Size design) {
    // flush() divides by the design size, so zero must not get in.
    if (design.width <= 0 || design.height <= 0) return;
    design_ = design;
    surface_.design = design;
}

// The reference may point into targets_, so it does not outlive the next push or pop.
const RenderTarget& GlRenderer::currentTarget() const { return targets_.empty() ? surface_ : targets_.back(); }

void GlRenderer::bindTarget(const RenderTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.pixelWidth, target.pixelHeight);
}

void GlRenderer::pushTarget(const RenderTarget& target) {
    if (!ready_) return;
    // Must come before push_back(): flush() takes its projection from currentTarget() and draws
    // into the frame buffer still bound.
    flush();
    targets_.push_back(target);
    bindTarget(target);
}

void GlRenderer::popTarget() {
    // With nothing pushed this does nothing; the surface itself cannot be popped.
    if (!ready_ || targets_.empty()) return;
    flush();
    targets_.pop_back();
    bindTarget(currentTarget());
}

void GlRenderer::setColorMask(bool red, bool green, bool blue, bool alpha) {
    if (!ready_) return;
    flush();
    // Kept because clearTarget() opens the mask and has to put it back.
    mask_[0] = red;
    mask_[1] = green;
    mask_[2] = blue;
    mask_[3] = alpha;
    glColorMask(red, green, blue, alpha);
}

void GlRenderer::clipTo(int x, int y, int w, int h) {
    if (!ready_) return;
    flush();
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    clipped_ = true;
}

void GlRenderer::clipOff() {
    // Without a clip this returns before flush(), so a needless call does not split a batch.
    if (!ready_ || !clipped_) return;
    flush();
    glDisable(GL_SCISSOR_TEST);
    clipped_ = false;
}

void GlRenderer::clearTarget(Color4F colour) {
    if (!ready_) return;
    flush();
    // glClear() obeys the colour mask, so the mask is opened for the clear. It obeys the scissor
    // too, so a clip still limits what is cleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(mask_[0], mask_[1], mask_[2], mask_[3]);
}

void GlRenderer::beginFrame(Color4F clear) {
    if (!ready_) return;
    // Leftover quads are drawn into the target they were queued for, before the stack is emptied.
    flush();
    if (!targets_.empty()) {
        logf("render: %zu render texture(s) still drawing at the start of a frame", targets_.size());
        targets_.clear();
    }
    // Has to precede clearTarget(), or a clip left on would keep part of the surface from being
    // cleared.
    clipOff();
    deletePendingTextures();
    bindTarget(surface_);
    setColorMask(true, true, true, true);
    clear_ = clear;
    clearTarget(clear);
    // Reset last, so draw calls for quads left from before are counted in totalDrawCalls_ but not
    // in the new frame.
    drawCallsThisFrame_ = 0;
}

void GlRenderer::endFrame() {
    if (!ready_) return;
    flush();
    drawCallsLastFrame_ = drawCallsThisFrame_;
}

// --- drawing ---------------------------------------------------------------------------

void GlRenderer::drawTexture(const Affine& world, const Rect& rect, Texture2D* texture, const Rect& texRect, bool flipX,
                             bool flipY, Color4B tint, BlendMode blend) {
    if (!ready_) return;
    if (batcher_.room() == 0) flush();
    batcher_.addTexture(world, rect, texture, texRect, flipX, flipY, tint, blend);
}

void GlRenderer::drawColorRect(const Affine& world, const Rect& rect, Color4B color) {
    if (!ready_) return;
    if (batcher_.room() == 0) flush();
    batcher_.addColorRect(world, rect, color);
}

void GlRenderer::drawQuads(Texture2D* texture, const QuadVertex* vertices, size_t quadCount, BlendMode blend) {
    if (!ready_) return;
    while (quadCount > 0) {
        if (batcher_.room() == 0) flush();
        // addQuads() may take fewer quads than offered. If it takes 3 of 10, vertices moves on by
        // 12 and 7 quads go round again; a result of 0 ends the loop instead of spinning.
        size_t taken = batcher_.addQuads(texture, vertices, quadCount, blend);
        if (taken == 0) break;
        vertices += taken * 4;
        quadCount -= taken;
    }
}

void GlRenderer::applyBlend(BlendMode blend) {
    // Colour blends as asked; alpha always accumulates coverage, so that what a
    // render texture holds is the picture with premultiplied alpha.
    switch (blend) {
        case BlendMode::Alpha:
            // The separate alpha factor matters: alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            // With GL_SRC_ALPHA for both it would stay at 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied:
            // The colour is already multiplied by its alpha, so the same factors suit colour and
            // alpha.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

void GlRenderer::flush() {
    if (!ready_) return;
    deletePendingTextures();
    if (batcher_.empty()) return;

    const RenderTarget& target = currentTarget();
    // Maps design units to clip space. For a height of 768, y = 768 gives 768 * 2/768 - 1 = 1, the
    // top of a window. With rowsFromTop the sign flips and y = 768 gives -1, where the first row
    // in memory lies.
    float sx = 2.0f / target.design.width;
    float sy = (target.rowsFromTop ? -2.0f : 2.0f) / target.design.height;
    float ty = target.rowsFromTop ? 1.0f : -1.0f;

    const std::vector<QuadVertex>& vertices = batcher_.vertices();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(kAttribPosition);
    glEnableVertexAttribArray(kAttribTexCoord);
    glEnableVertexAttribArray(kAttribColor);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Unit 0 is the one u_texture was set to; uploads inside the loop bind there as well.
    glActiveTexture(GL_TEXTURE0);

    // Starting from null and -1 makes the first batch drawn set its program and blend, whatever GL
    // state was left by earlier code.
    const GlProgram* program = nullptr;
    int blend = -1;
    for (const QuadBatch& batch : batcher_.batches()) {
        GLuint name = 0;
        if (batch.texture) {
            name = textureName(batch.texture.get());
            if (!name) continue;
        }
        const GlProgram* wanted = name ? &textured_ : &colour_;
        if (wanted != program) {
            program = wanted;
            glUseProgram(program->id);
            // Uniforms belong to a program, so the projection is set again at each switch; the
            // value stored there may be from another target.
            glUniform4f(program->projection, sx, sy, -1.0f, ty);
        }
        if (name) glBindTexture(GL_TEXTURE_2D, name);
        if (static_cast<int>(batch.blend) != blend) {
            blend = static_cast<int>(batch.blend);
            applyBlend(batch.blend);
        }
        // The last argument is a byte offset into the index buffer: firstQuad 10 gives 10 * 6 * 2
        // = 120.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(batch.firstQuad * 6 * sizeof(GLushort)));
        ++drawCallsThisFrame_;
        ++totalDrawCalls_;
    }
    batcher_.clear();
}

}  // namespace eng
