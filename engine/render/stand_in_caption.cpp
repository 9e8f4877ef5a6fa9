/*
 * Writes a short name in the middle of an image, using FreeType and the first font file in a fixed
 * list that opens. The text is decoded to code points, layOut() tries sizes and shorter endings of
 * the name until the wrapped lines fit, and the glyphs are blended into the RGBA bytes. layOut()
 * leaves the shared face at the chosen size, so measuring and drawing must follow it directly.
 * Without a font or a fitting size the image stays as it was.
 */
#include "engine/render/stand_in_caption.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

namespace {

constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr int kLargestSize = 28;
constexpr int kSmallestSize = 8;

// Loaded on first use and kept for the process.
class CaptionFont {
public:
    // The face belongs to the library, so it is released first.
    ~CaptionFont() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    FT_Face face() {
        if (tried_) return face_;
        // Set before trying, so that a failed search is not repeated for each caption.
        tried_ = true;
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return nullptr;
        }
        for (const char* file : kFontFiles) {
            if (FT_New_Face(library_, file, 0, &face_) == 0) return face_;
            face_ = nullptr;
        }
        return nullptr;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool tried_ = false;
};

CaptionFont& captionFont() {
    static CaptionFont font;
    return font;
}

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow: 0xC3 starts with the bits 110, so one
        // follows. A stray continuation byte, or a sequence running past the end, gives a '?' for
        // that byte and decoding goes on at the next.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For C3 A9, 0xC3 & 0x1f is 3, then 3 <<
        // 6 | 0x29 is 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

int advanceOf(FT_Face face, char32_t c) {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) return 0;
    // FreeType advances are in 1/64 pixel. A glyph that fails to load counts as width 0, matching
    // the drawing loop, which skips it.
    return static_cast<int>(face->glyph->advance.x >> 6);
}

int widthOf(FT_Face face, const std::u32string& text) {
    int w = 0;
    for (char32_t c : text) w += advanceOf(face, c);
    return w;
}

bool isBreakAfter(char32_t c) { return c == U'_' || c == U'-' || c == U'.' || c == U' ' || c == U'/'; }

// Greedy wrap: whole words (ending in a separator) where they fit, single
// characters where not; with `splitWords` false a word that does not fit
// gives no lines at all.
std::vector<std::u32string> wrap(FT_Face face, const std::u32string& text, int maxWidth, bool splitWords) {
    std::vector<std::u32string> words(1);
    for (char32_t c : text) {
        words.back().push_back(c);
        if (isBreakAfter(c)) words.emplace_back();
    }
    // A separator at the very end opens a word that never gets a character.
    if (words.back().empty()) words.pop_back();

    std::vector<std::u32string> lines(1);
    int lineWidth = 0;
    for (const std::u32string& word : words) {
        int w = widthOf(face, word);
        if (lineWidth + w <= maxWidth) {
            lines.back() += word;
            lineWidth += w;
            continue;
        }
        // The word starts a new line if it fits on one by itself. If the current line is still
        // empty, the word is wider than a whole line.
        if (!lines.back().empty() && w <= maxWidth) {
            lines.push_back(word);
            lineWidth = w;
            continue;
        }
        if (!splitWords) return {};
        for (char32_t c : word) {
            int cw = advanceOf(face, c);
            if (lineWidth + cw > maxWidth && !lines.back().empty()) {
                lines.emplace_back();
                lineWidth = 0;
            }
            lines.back().push_back(c);
            lineWidth += cw;
        }
    }
    return lines;
}

void blendGlyph(Image& image, const FT_Bitmap& bitmap, int left, int top, const uint8_t ink[3]) {
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = top + static_cast<int>(row);
        if (y < 0 || y >= image.height) continue;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            int x = left + static_cast<int>(col);
            if (x < 0 || x >= image.width) continue;
            // FT_LOAD_RENDER gives one coverage byte per pixel, and pitch is the byte distance
            // between rows, which may exceed the width.
            unsigned cover = bitmap.buffer[static_cast<size_t>(row) * static_cast<size_t>(bitmap.pitch) + col];
            if (cover == 0) continue;
            uint8_t* p =
                &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
            // Coverage 128 of ink 20 over a value of 200 gives (25400 + 2560 + 127) / 255 = 110.
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>((p[k] * (255 - cover) + ink[k] * cover + 127) / 255);
            // Raising alpha to the coverage makes glyphs visible on transparent pixels without
            // thinning opaque ones.
            p[3] = std::max<uint8_t>(p[3], static_cast<uint8_t>(cover));
        }
    }
}

// The caption's lines and font size for a picture of width by height; false
// when no font is found or no size fits. The face is left at that size.
struct CaptionLayout {
    std::vector<std::u32string> lines;
    int ascender = 0, lineHeight = 0;
};

bool layOut(FT_Face face, const std::string& text, int width, int height, CaptionLayout& layout) {
    std::u32string chars = decodeUtf8(text);
    // For 128 by 64 the margin is 4, leaving 120 by 56, and the first size tried is min(28, 56 /
    // 2) = 28. A height of 16 leaves 12 and a start of 6, below the smallest size, so no caption
    // fits.
    int margin = std::max(2, std::min(width, height) / 16);
    int maxWidth = width - 2 * margin, maxHeight = height - 2 * margin;
    // The largest size at which the whole name fits in whole words; failing
    // that, the name without its leading words (the end of a name tells the
    // pictures of a scene apart); a word is never cut into fragments, and a
    // caption that fits at no size is left out.
    for (size_t from = 0; from < chars.size();) {
        // A name like "ui_hero_idle" is tried whole, then as "hero_idle", then as "idle".
        const std::u32string shown = chars.substr(from);
        for (int size = std::min(kLargestSize, maxHeight / 2); size >= kSmallestSize; --size) {
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
            layout.ascender = static_cast<int>(face->size->metrics.ascender >> 6);
            // The descender is negative, so subtracting it adds the part below the baseline.
            layout.lineHeight = layout.ascender - static_cast<int>(face->size->metrics.descender >> 6);
            layout.lines = wrap(face, shown, maxWidth, false);
            if (!layout.lines.empty() && static_cast<int>(layout.lines.size()) * layout.lineHeight <= maxHeight)
                return true;
        }
        while (from < chars.size() && !isBreakAfter(chars[from])) ++from;
        while (from < chars.size() && isBreakAfter(chars[from])) ++from;
    }
    return false;
}

}  // namespace

std::string standInCaptionText(const std::string& textureName) {
    size_t slash = textureName.find_last_of("/\\");
    std::string name = slash == std::string::npos ? textureName : textureName.substr(slash + 1);
    // The extension says nothing a person needs and takes room from the words.
    size_t dot = name.find_last_of('.');
    // "ui/hero.idle.png" becomes "hero.idle"; a name whose only dot comes first is kept whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

std::vector<std::string> standInCaptionLines(const std::string& text, int width, int height) {
    std::vector<std::string> result;
    FT_Face face = captionFont().face();
    CaptionLayout layout;
    if (text.empty() || width < 16 || height < 10 || !face || !layOut(face, text, width, height, layout)) return result;
    for (const std::u32string& line : layout.lines) {
        std::string out;
        for (char32_t c : line) out += c < 0x80 ? static_cast<char>(c) : '?';
        result.push_back(out);
    }
    return result;
}

bool drawStandInCaption(Image& image, const std::string& text) {
    if (text.empty() || image.width < 16 || image.height < 10 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return false;
    }
    FT_Face face = captionFont().face();
    if (!face) return false;
    CaptionLayout layout;
    if (!layOut(face, text, image.width, image.height, layout)) return false;
    const std::vector<std::u32string>& lines = layout.lines;
    const int ascender = layout.ascender, lineHeight = layout.lineHeight;

    // Dark ink on light boxes, light ink on dark ones, judged at the centre.
    const uint8_t* centre = &image.rgba[(static_cast<size_t>(image.height / 2) * static_cast<size_t>(image.width) +
                                         static_cast<size_t>(image.width / 2)) *
                                        4];
    // A centre of (200, 100, 50) gives 12450 / 100 = 124, so the ink is dark.
    int luminance = (centre[0] * 30 + centre[1] * 59 + centre[2] * 11) / 100;
    const uint8_t dark[3] = {20, 20, 20}, light[3] = {250, 250, 250};
    const uint8_t* ink = luminance >= 110 ? dark : light;

    int top = (image.height - static_cast<int>(lines.size()) * lineHeight) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        int pen = (image.width - widthOf(face, lines[i])) / 2;
        int baseline = top + static_cast<int>(i) * lineHeight + ascender;
        for (char32_t c : lines[i]) {
            // Loading overwrites the face's single glyph slot, so each glyph is blended before the
            // next is loaded.
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = face->glyph;
            // bitmap_top counts upwards from the baseline while image rows run down, hence the
            // subtraction.
            blendGlyph(image, g->bitmap, pen + g->bitmap_left, baseline - g->bitmap_top, ink);
            pen += static_cast<int>(g->advance.x >> 6);
        }
    }
    return true;
}

}  // namespace eng
