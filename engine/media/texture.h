#pragma once
// A picture in memory (and, once a renderer uploads it, on the graphics card).
// A missing or unreadable file gives a stand-in picture whose size comes from
// the asset pack's size table, so hit tests behave as with the real art.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace eng {

class Texture2D : public Ref {
public:
    Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba, bool standIn);
    ~Texture2D() override;

    const std::string& name() const { return name_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // RGBA8, rows from the top, straight (not premultiplied) alpha.
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    bool isStandIn() const { return standIn_; }

    // Set by the renderer when it uploads the picture; 0 before.
    unsigned glName() const { return glName_; }
    void setGlName(unsigned id) { glName_ = id; }
    // Bumped when the pixels change so that the renderer uploads again.
    uint64_t generation() const { return generation_; }
    void replacePixels(int width, int height, std::vector<uint8_t> rgba);

    // Called by the renderer's owner so that textures can free their GL names.
    static void setGlDeleter(void (*deleter)(unsigned));

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
    bool standIn_;
    unsigned glName_ = 0;
    uint64_t generation_ = 1;
};

}  // namespace eng
