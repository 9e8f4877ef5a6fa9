/*
 * Lets a media test build its own input and inspect the output. A picture goes from solidImage
 * through pngBytes into an asset file, or on through deflateBytes and base64 into a property list,
 * and RecordingRenderer stores the draw calls that come back. AssetFolder changes the process-wide
 * search path, so it has to live as long as anything loads from it.
 */
#pragma once
// Helpers for the media tests: an asset folder on the search path, small
// pictures and compressed bytes made on the spot, and a renderer that keeps
// what it was asked to draw.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/image.h"
#include "engine/media/texture_cache.h"
#include "engine/platform/files.h"
#include "engine/platform/platform_fixtures.h"
#include "engine/render/renderer.h"

namespace eng::testing {

// A temporary folder that is the whole asset search path while it lives.
class AssetFolder : public TempDir {
public:
    // The old paths are saved in the initialiser list, before the body replaces them.
    AssetFolder() : previous_(FileUtils::shared().searchPaths()) { FileUtils::shared().setSearchPaths({path()}); }
    ~AssetFolder() {
        FileUtils::shared().setSearchPaths(previous_);
        // Textures are cached by name, so one left behind could answer for a file of the same name
        // in the next test's folder.
        TextureCache::shared().removeAllTextures();
    }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        write(name, std::string(bytes.begin(), bytes.end()));
    }

private:
    std::vector<std::string> previous_;
};

// A picture of one colour.
inline Image solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    Image image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return image;
}

inline std::vector<uint8_t> pngBytes(const Image& image) {
    auto bytes = encodePng(image);
    // EXPECT and not ASSERT, which needs a function returning void; a failed encoding marks the
    // test as failed and gives empty bytes.
    EXPECT_TRUE(bytes.has_value());
    return bytes ? *bytes : std::vector<uint8_t>();
}

// gzip (windowBits 31) or zlib (15) framing around deflated bytes.
inline std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& raw, bool gzip) {
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the largest possible output, so a single call with Z_FINISH can reach the
    // end of the stream. The real length is known only afterwards, hence the resize below.
    std::vector<uint8_t> out(deflateBound(&s, static_cast<uLong>(raw.size())) + 32);
    s.next_in = const_cast<Bytef*>(raw.data());
    s.avail_in = static_cast<uInt>(raw.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

inline std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        // Three bytes become four letters of six bits each, with = where a byte is missing: the
        // single byte 0x4D gives TQ==.
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
        // Line breaks as property-list writers put them.
        if ((i / 3 + 1) % 19 == 0) out += '\n';
    }
    return out;
}

// Calls keep their order within a kind, but not between kinds. Texture pointers are not owned, so
// compare them while the textures live.
class RecordingRenderer : public Renderer {
public:
    struct TextureCall {
        Rect rect;
        Texture2D* texture;
        Rect texRect;
        Color4B tint;
        Affine world;
    };
    struct ColorRectCall {
        Rect rect;
        Color4B color;
        Affine world;
    };
    struct QuadsCall {
        Texture2D* texture;
        std::vector<QuadVertex> vertices;
        BlendMode blend;
    };

    void drawTexture(const Affine& world, const Rect& rect, Texture2D* texture, const Rect& texRect, bool, bool,
                     Color4B tint, BlendMode) override {
        textures.push_back({rect, texture, texRect, tint, world});
    }
    void drawColorRect(const Affine& world, const Rect& rect, Color4B color) override {
        colorRects.push_back({rect, color, world});
    }
    void drawQuads(Texture2D* texture, const QuadVertex* vertices, size_t quadCount, BlendMode blend) override {
        // Copied, four vertices to a quad, so the record does not depend on the caller's buffer.
        quads.push_back({texture, std::vector<QuadVertex>(vertices, vertices + quadCount * 4), blend});
    }
    void clear() {
        textures.clear();
        colorRects.clear();
        quads.clear();
    }

    std::vector<TextureCall> textures;
    std::vector<ColorRectCall> colorRects;
    std::vector<QuadsCall> quads;
};

}  // namespace eng::testing
