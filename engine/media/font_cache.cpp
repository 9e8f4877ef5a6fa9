/*
 * Finds fonts by name, opens them with FreeType, measures characters in pixels and adds glyph
 * coverage to an image. FontCache::find() is the way in: it resolves a name to a file, loads it,
 * and turns to a fallback font if that fails. Faces are shared by path and answers are kept by
 * name until clear(). A lookup can end without a face, which leaves the caller to estimate sizes.
 */
#include "engine/media/font_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFallbackFontFile = "DejaVuSans.ttf";
constexpr int kMaxPixelSize = 1024;

FT_Face asFace(void* p) { return static_cast<FT_Face>(p); }

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower() is undefined for negative values other
    // than EOF. Folding goes byte by byte.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWithIgnoringCase(const std::string& s, const std::string& suffix) {
    // Only s is folded, so the suffix must be passed in lower case.
    return s.size() >= suffix.size() && lower(s.substr(s.size() - suffix.size())) == suffix;
}

// `relative` under `base`, matching every path component without regard to case.
std::string findIgnoringCase(const fs::path& base, const fs::path& relative) {
    fs::path current = base;
    std::error_code ec;
    for (const fs::path& part : relative) {
        std::string wanted = lower(part.string());
        bool found = false;
        // Goes one folder deeper per path component and takes the first match. Directory order is
        // unspecified, so if two names differ only in case, either may be taken. A folder that
        // cannot be read ends as not found.
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            if (lower(it->path().filename().string()) == wanted) {
                current = it->path();
                found = true;
                break;
            }
        }
        if (!found) return {};
    }
    return fs::is_regular_file(current, ec) ? current.string() : std::string();
}

}  // namespace

// --- FontFace ------------------------------------------------------------------

FontFace::~FontFace() {
    // The library and the font bytes are members, so they are still alive while this body closes
    // the face.
    if (face_) FT_Done_Face(asFace(face_));
}

bool FontFace::setSize(int pixelSize) {
    // Sizes out of range are clamped, not refused: 0 is measured as 1 and 5000 as 1024.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The size is state of the FreeType face shared by all users of this object, so each query
    // sets it first; repeating the same size costs nothing.
    if (pixelSize == pixelSize_) return true;
    if (FT_Set_Pixel_Sizes(asFace(face_), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    pixelSize_ = pixelSize;
    return true;
}

FontFace::LineMetrics FontFace::lineMetrics(int pixelSize) {
    LineMetrics m;
    if (!setSize(pixelSize)) return m;
    const FT_Size_Metrics& sm = asFace(face_)->size->metrics;
    // FreeType counts in 1/64 pixel, so 1216 means 19.0. Its descender is normally negative, and
    // the sign is turned so that the result is a depth below the baseline.
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = static_cast<float>(-sm.descender) / 64.0f;
    return m;
}

float FontFace::advance(char32_t c, int pixelSize) {
    if (!setSize(pixelSize)) return 0;
    FT_Face face = asFace(face_);
    // A character the font lacks has index 0, so the width returned is that of the font's
    // missing-glyph shape.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT) != 0) return 0;
    return static_cast<float>(face->glyph->advance.x) / 64.0f;
}

float FontFace::kerning(char32_t left, char32_t right, int pixelSize) {
    // A left character of 0 stands for no neighbour and gives no kerning.
    if (!left || !setSize(pixelSize)) return 0;
    FT_Face face = asFace(face_);
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                       &delta) != 0) {
        return 0;
    }
    return static_cast<float>(delta.x) / 64.0f;
}

void FontFace::drawGlyph(char32_t c, int pixelSize, float penX, float baseline, Image& target) {
    if (!setSize(pixelSize)) return;
    FT_Face face = asFace(face_);
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) return;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // The loop below reads only one byte or one bit per pixel, so glyphs in other formats are left
    // out.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return;
    int x0 = static_cast<int>(std::lround(penX)) + face->glyph->bitmap_left;
    // bitmap_top counts upwards from the baseline while image rows run down, hence the
    // subtraction: baseline 20 and top 15 start at row 5.
    int y0 = static_cast<int>(std::lround(baseline)) - face->glyph->bitmap_top;
    int pitch = std::abs(bm.pitch);
    for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
        int y = y0 + r;
        if (y < 0 || y >= target.height) continue;
        // A negative pitch is read as rows stored bottom up: with 10 rows, r = 0 takes stored row
        // 9.
        const unsigned char* row =
            bm.buffer + static_cast<ptrdiff_t>(bm.pitch >= 0 ? r : static_cast<int>(bm.rows) - 1 - r) * pitch;
        for (int col = 0; col < static_cast<int>(bm.width); ++col) {
            int x = x0 + col;
            if (x < 0 || x >= target.width) continue;
            // Mono rows pack eight pixels per byte, highest bit first: column 10 is bit 5 of byte
            // 1, and a set bit becomes 255.
            unsigned coverage =
                bm.pixel_mode == FT_PIXEL_MODE_GRAY ? row[col] : ((row[col >> 3] >> (7 - (col & 7))) & 1u) * 255u;
            uint8_t& alpha = target.rgba[(static_cast<size_t>(y) * target.width + x) * 4 + 3];
            // Coverage adds up where glyphs overlap and stops at 255; 200 + 100 would otherwise
            // wrap to 44. The colour bytes are left alone.
            alpha = static_cast<uint8_t>(std::min(255u, alpha + coverage));
        }
    }
}

// --- FontCache -----------------------------------------------------------------

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        logLine("FontCache: FreeType cannot start; label sizes are estimated");
        return;
    }
    // Each face also holds this pointer, so FreeType shuts down only after the last face is
    // closed, even if a face outlives the cache.
    library_ = std::shared_ptr<void>(library, [](void* p) { FT_Done_FreeType(static_cast<FT_Library>(p)); });
}

FontCache::~FontCache() = default;

void FontCache::clear() {
    lookups_.clear();
    // Drops only the cache's own shares; a face held elsewhere stays usable.
    faces_.clear();
    fallbackSearched_ = false;
    fallback_.reset();
}

void FontCache::setFallbackFolders(std::vector<std::string> folders) {
    fallbackFolders_ = std::move(folders);
    // Stored lookups may point to a fallback from the old folders, so they have to go as well.
    clear();
}

std::string FontCache::resolveFile(const std::string& fontName) const {
    if (fontName.empty()) return {};
    std::vector<std::string> candidates;
    if (endsWithIgnoringCase(fontName, ".ttf") || endsWithIgnoringCase(fontName, ".otf")) {
        candidates = {fontName, "fonts/" + fontName};
    } else {
        // "Arial" is tried as "Arial.ttf" and then "fonts/Arial.ttf"; an .otf file is found only
        // if the name includes the extension.
        candidates = {fontName + ".ttf", "fonts/" + fontName + ".ttf"};
    }
    const FileUtils& files = FileUtils::shared();
    for (const std::string& c : candidates) {
        std::string path = files.fullPathFor(c);
        if (!path.empty()) return path;
    }
    // The files of a font often differ from its name only in case ("Arial" and "arial.ttf").
    std::vector<std::string> folders = files.searchPaths();
    if (folders.empty()) folders.emplace_back(".");
    for (const std::string& folder : folders) {
        for (const std::string& c : candidates) {
            fs::path relative(c);
            // This scan works only beneath the search folders, so absolute names and names with
            // ".." are passed over.
            if (relative.is_absolute()) continue;
            bool escapes = std::any_of(relative.begin(), relative.end(), [](const fs::path& p) { return p == ".."; });
            if (escapes) continue;
            std::string path = findIgnoringCase(folder, relative);
            if (!path.empty()) return path;
        }
    }
    return {};
}

std::shared_ptr<FontFace> FontCache::load(const std::string& path) {
    auto it = faces_.find(path);
    if (it != faces_.end()) return it->second;
    if (!library_) return nullptr;
    auto bytes = FileUtils::readFileAt(path);
    if (!bytes || bytes->empty()) {
        logf("FontCache: cannot read %s", path.c_str());
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace());
    face->library_ = library_;
    face->file_ = path;
    // FreeType reads from this memory without copying it, so the bytes must stay unchanged for as
    // long as the face is open. They are moved into place before their address is taken.
    face->bytes_ = std::move(*bytes);
    FT_Face ft = nullptr;
    if (FT_New_Memory_Face(static_cast<FT_Library>(library_.get()), face->bytes_.data(),
                           static_cast<FT_Long>(face->bytes_.size()), 0, &ft) != 0) {
        logf("FontCache: %s is not a font FreeType can read", path.c_str());
        // face_ is still null here, so the destructor has nothing to close.
        return nullptr;
    }
    face->face_ = ft;
    faces_[path] = face;
    return face;
}

std::shared_ptr<FontFace> FontCache::fallbackFace() {
    if (fallbackSearched_) return fallback_;
    // Set before the search, so a failed search is remembered too and the folders are not walked
    // again until clear().
    fallbackSearched_ = true;
    std::error_code ec;
    for (const std::string& folder : fallbackFolders_) {
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == kFallbackFontFile && it->is_regular_file(ec)) {
                fallback_ = load(it->path().string());
                // A matching file that does not load is passed over and the walk goes on.
                if (fallback_) return fallback_;
            }
        }
        // A missing or unreadable folder ends only its own walk; the next one is still tried.
        ec.clear();
    }
    logf("FontCache: no %s on this machine; label sizes are estimated", kFallbackFontFile);
    return nullptr;
}

FontCache::Lookup FontCache::find(const std::string& fontName) {
    auto it = lookups_.find(fontName);
    if (it != lookups_.end()) return it->second;
    Lookup lookup;
    std::string path = resolveFile(fontName);
    if (!path.empty()) lookup.face = load(path);
    if (!lookup.face) {
        // Set even if no fallback turns up, so a true flag with a null face means that the size
        // must be estimated.
        lookup.fallback = true;
        lookup.face = fallbackFace();
        if (lookup.face) {
            logf("Label: font '%s' not found, using %s", fontName.c_str(), lookup.face->file().c_str());
        } else {
            logf("Label: font '%s' not found and no fallback font; its size is estimated", fontName.c_str());
        }
    }
    // Misses are stored as well, so the search and its log line happen once per name until
    // clear().
    lookups_[fontName] = lookup;
    return lookup;
}

}  // namespace eng
