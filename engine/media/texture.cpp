/*
 * Keeps a picture's pixels and GL name; the destructor passes a nonzero name to the deleter shared
 * by all textures, if one is set, and replacing the pixels raises the generation counter.
 */
#include "engine/media/texture.h"

namespace eng {

namespace {
void (*glDeleter)(unsigned) = nullptr;
}

Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba, bool standIn)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)), standIn_(standIn) {}

Texture2D::~Texture2D() {
    if (glName_ && glDeleter) glDeleter(glName_);
}

void Texture2D::replacePixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    ++generation_;
}

void Texture2D::setGlDeleter(void (*deleter)(unsigned)) { glDeleter = deleter; }

}  // namespace eng
