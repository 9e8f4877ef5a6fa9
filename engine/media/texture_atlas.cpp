/*
 * Reads the text form of a texture atlas into pages and named regions, and turns a region into
 * texture coordinates. parse is a small line-driven state machine: a blank line ends a page, the
 * next line names a picture, a line without a colon opens a region, and "key: value" lines fill in
 * whichever of the two is open. Pages whose picture is not found are kept without a texture, which
 * complete reports.
 */
#include "engine/media/texture_atlas.h"

#include <cstdlib>
#include <sstream>

#include "engine/media/texture_cache.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// All or nothing: "12, 40" gives two numbers, while one bad item, as in "true", gives an empty
// list. The size checks in parse rely on this to pass over malformed values.
std::vector<float> numbers(const std::string& value) {
    std::vector<float> out;
    std::stringstream ss(value);
    std::string item;
    while (std::getline(ss, item, ',')) {
        item = trim(item);
        char* end = nullptr;
        float v = std::strtof(item.c_str(), &end);
        // The empty test is needed as well: strtof on an empty string also leaves end at the
        // terminator.
        if (item.empty() || *end != '\0') return {};
        out.push_back(v);
    }
    return out;
}

}  // namespace

TextureAtlas TextureAtlas::parse(const std::string& text, const std::string& atlasFile) {
    TextureAtlas atlas;
    size_t slash = atlasFile.rfind('/');
    // Keeps the slash, so "art/hero.atlas" gives "art/" and a bare file name gives an empty
    // folder.
    std::string folder = slash == std::string::npos ? std::string() : atlasFile.substr(0, slash + 1);

    std::stringstream in(text);
    std::string raw;
    bool expectPage = true;
    AtlasRegion* region = nullptr;
    while (std::getline(in, raw)) {
        std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        size_t colon = line.find(':');
        if (expectPage) {
            AtlasPage page;
            FileUtils& files = FileUtils::shared();
            // The atlas's own folder is tried before the name as written.
            for (const std::string& candidate : {folder + line, line}) {
                if (files.exists(candidate)) {
                    page.file = candidate;
                    page.texture = TextureCache::shared().addImage(candidate);
                    page.size = page.texture->contentSize();
                    break;
                }
            }
            if (!page.texture) {
                logf("SkeletonNode: %s: page picture %s not found", atlasFile.c_str(), line.c_str());
                // The page is still stored, so that the page indices held by regions stay in step
                // with the file.
                page.file = folder + line;
            }
            atlas.pages_.push_back(std::move(page));
            expectPage = false;
            continue;
        }
        if (colon == std::string::npos) {
            atlas.regions_.push_back(AtlasRegion{});
            // Points into the vector, so it holds just until the next push_back, after which it is
            // set anew.
            region = &atlas.regions_.back();
            region->name = line;
            // There is a page by now, because the first line that is not blank is taken as one.
            region->page = atlas.pages_.size() - 1;
            continue;
        }
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        std::vector<float> v = numbers(value);
        if (!region) {
            // The size written in the file serves only when no picture was loaded; otherwise the
            // picture's real size stands.
            if (key == "size" && v.size() == 2 && !atlas.pages_.back().texture)
                atlas.pages_.back().size = Size(v[0], v[1]);
            continue;
        }
        if (key == "rotate") {
            region->rotated = value == "true" || value == "90";
        } else if (key == "xy" && v.size() == 2) {
            region->x = v[0];
            region->y = v[1];
        } else if (key == "size" && v.size() == 2) {
            region->width = v[0];
            region->height = v[1];
        } else if (key == "bounds" && v.size() == 4) {
            region->x = v[0];
            region->y = v[1];
            region->width = v[2];
            region->height = v[3];
        } else if (key == "orig" && v.size() == 2) {
            region->origWidth = v[0];
            region->origHeight = v[1];
        } else if (key == "offset" && v.size() == 2) {
            region->offsetX = v[0];
            region->offsetY = v[1];
        } else if (key == "offsets" && v.size() == 4) {
            region->offsetX = v[0];
            region->offsetY = v[1];
            region->origWidth = v[2];
            region->origHeight = v[3];
        }
    }
    // Done after the last line, since the keys may come in any order. A region of 64 by 32 without
    // an original size gets 64 by 32.
    for (AtlasRegion& r : atlas.regions_) {
        if (r.origWidth <= 0) r.origWidth = r.width;
        if (r.origHeight <= 0) r.origHeight = r.height;
    }
    if (atlas.pages_.empty()) logf("SkeletonNode: %s has no pages", atlasFile.c_str());
    return atlas;
}

// Scans in file order, so the first of several regions with one name wins. The pointer is into
// this atlas and must not outlive it.
const AtlasRegion* TextureAtlas::find(const std::string& name) const {
    for (const AtlasRegion& r : regions_) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

bool TextureAtlas::complete() const {
    if (pages_.empty()) return false;
    for (const AtlasPage& p : pages_) {
        if (!p.texture) return false;
    }
    return true;
}

void TextureAtlas::regionUVs(const AtlasRegion& region, Vec2 out[4]) const {
    const AtlasPage& page = pages_[region.page];
    // A page with no known size divides by 1, which avoids a division by zero.
    float pw = page.size.width > 0 ? page.size.width : 1, ph = page.size.height > 0 ? page.size.height : 1;
    float x = region.x, y = region.y;
    if (!region.rotated) {
        // On a page 256 wide, x 64 and width 32 give u from 0.25 to 0.375. v grows downwards from
        // the page's top, so bottom is the larger value.
        float u0 = x / pw, u1 = (x + region.width) / pw;
        float top = y / ph, bottom = (y + region.height) / ph;
        out[0] = {u0, bottom};
        out[1] = {u1, bottom};
        out[2] = {u1, top};
        out[3] = {u0, top};
        return;
    }
    // Turned a quarter clockwise in the page: the picture's top-left is the area's top-right.
    float u0 = x / pw, u1 = (x + region.height) / pw;
    // Width and height trade places in the page: a 64 by 32 region at (0, 0) of a 256 by 256 page
    // covers u 0 to 0.125 and v 0 to 0.25.
    float top = y / ph, bottom = (y + region.width) / ph;
    out[0] = {u0, top};     // lower left
    out[1] = {u0, bottom};  // lower right
    out[2] = {u1, bottom};  // upper right
    out[3] = {u1, top};     // upper left
}

}  // namespace eng
