#pragma once
// TrueType fonts through FreeType, shared by every label. A font name is
// looked up as "<name>.ttf" and "fonts/<name>.ttf" along the asset search
// path, then again ignoring case; a name that is not found falls back to a
// font of this machine (DejaVu Sans), and with no font at all labels estimate
// their size.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/image.h"

namespace eng {

// One face at one pixel size at a time (the face is shared; every call sets its size).
// Labels hold their face, so it outlives a clear() of the cache.
class FontFace {
public:
    ~FontFace();
    const std::string& file() const { return file_; }

    struct LineMetrics {
        float ascender = 0;   // above the baseline
        float descender = 0;  // below the baseline, positive
        float lineHeight() const { return ascender + descender; }
    };
    LineMetrics lineMetrics(int pixelSize);
    float advance(char32_t c, int pixelSize);
    // The pair adjustment between two neighbours (0 for fonts without kerning).
    float kerning(char32_t left, char32_t right, int pixelSize);
    // Adds the glyph's coverage to the alpha of `target` with its origin at (penX, baseline), rows from the top.
    void drawGlyph(char32_t c, int pixelSize, float penX, float baseline, Image& target);

private:
    friend class FontCache;
    FontFace() = default;
    bool setSize(int pixelSize);

    std::shared_ptr<void> library_;  // the FreeType library, kept until its last face goes
    std::string file_;
    std::vector<uint8_t> bytes_;  // FreeType reads the face from here
    void* face_ = nullptr;        // FT_Face
    int pixelSize_ = 0;
};

class FontCache {
public:
    static FontCache& shared();
    ~FontCache();

    struct Lookup {
        std::shared_ptr<FontFace> face;  // null: no font at all
        bool fallback = false;           // the named font was not found
    };
    Lookup find(const std::string& fontName);
    // The font file for a name along the search path, or empty.
    std::string resolveFile(const std::string& fontName) const;

    // Where the machine's fallback font is looked for (default /usr/share/fonts);
    // an empty list leaves labels without a fallback.
    void setFallbackFolders(std::vector<std::string> folders);
    // Forgets every face and lookup (after the search path changes).
    void clear();

private:
    FontCache();
    std::shared_ptr<FontFace> load(const std::string& path);
    std::shared_ptr<FontFace> fallbackFace();

    std::shared_ptr<void> library_;                                     // FT_Library
    std::unordered_map<std::string, std::shared_ptr<FontFace>> faces_;  // by file path
    std::unordered_map<std::string, Lookup> lookups_;                   // by font name
    std::vector<std::string> fallbackFolders_{"/usr/share/fonts"};
    bool fallbackSearched_ = false;
    std::shared_ptr<FontFace> fallback_;
};

}  // namespace eng
