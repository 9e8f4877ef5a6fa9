#pragma once
// Text atlases: the pictures (pages) a skeleton's regions are cut from.
//
//   body.png                 a page: its picture, beside the atlas file
//   size: 512,512            page lines "key: value" (size is used; others ignored)
//   torso                    a region name
//     rotate: false          true (or 90): stored turned a quarter clockwise
//     xy: 2, 2               top-left corner in the page, pixels from the top
//     size: 120, 240         packed size, unturned
//     orig: 120, 240         size before blank edges were trimmed
//     offset: 0, 0           where the packed part sits in orig, from the lower left
//   (a blank line, then the next page)
//
// "bounds: x, y, w, h" and "offsets: ox, oy, ow, oh" are read as well.
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/media/texture.h"

namespace eng {

struct AtlasRegion {
    std::string name;
    size_t page = 0;
    float x = 0, y = 0, width = 0, height = 0;  // packed, unturned size
    float origWidth = 0, origHeight = 0;
    float offsetX = 0, offsetY = 0;
    bool rotated = false;
};

struct AtlasPage {
    std::string file;  // as found along the search path
    Size size;
    RefPtr<Texture2D> texture;  // null when the picture is missing
};

class TextureAtlas {
public:
    // Pages are looked up beside the atlas file, then by their bare name.
    static TextureAtlas parse(const std::string& text, const std::string& atlasFile);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const AtlasRegion* find(const std::string& name) const;
    // Every page's picture was found.
    bool complete() const;

    // Texture coordinates (0..1, rows from the top) of the corners of a
    // region's picture as it stands (unturned): lower left, lower right, upper
    // right, upper left.
    void regionUVs(const AtlasRegion& region, Vec2 out[4]) const;

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace eng
