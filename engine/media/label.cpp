/*
 * Lays out text in lines and paints it into a texture when that is first needed. Changes to text,
 * font, size or dimensions go through layout(), which decodes the UTF-8, breaks lines, measures
 * them and sets the content size. It also marks the texture stale, and texture(), called by
 * draw(), then repaints through rasterise(). Several changes between two draws therefore cost one
 * repaint. rasterise() relies on the lines, widths and metrics of the last layout(), so whatever
 * affects those must lay out again.
 */
#include "engine/media/label.h"

#include <algorithm>
#include <cmath>

#include "engine/media/font_cache.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

// Bounds the memory of one label: 4096 by 4096 pixels at four bytes each is 64 MiB.
constexpr int kMaxTextureSide = 4096;

// Invalid bytes become U+FFFD so that a bad string still shows and measures.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra;
        char32_t cp;
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if ((c >> 5) == 0x6) {
            extra = 1;
            // The lead byte gives the top bits and each following byte adds six: C3 A9 starts as
            // 3, then 3 * 64 + 41 = 233, which is U+00E9.
            cp = c & 0x1f;
        } else if ((c >> 4) == 0xe) {
            extra = 2;
            cp = c & 0x0f;
        } else if ((c >> 3) == 0x1e) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The last byte of the sequence must still lie inside the string.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xc0) == 0x80;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Only the lead byte is skipped, so the next byte is decoded afresh: C3 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The reverse of decodeUtf8 for lines(). Bytes that were invalid in the source come out as EF BF
// BD, the encoding of U+FFFD, not as they went in.
std::string encodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::vector<std::u32string> split(const std::u32string& s, char32_t separator) {
    // Starting with one part means the result is never empty: an empty text still makes one line,
    // and a separator at the end adds an empty part.
    std::vector<std::u32string> parts(1);
    for (char32_t c : s) {
        if (c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }
Label::~Label() = default;

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextAlignment horizontal, VerticalTextAlignment vertical) {
    // The fields are set directly instead of through the setters, so that layout runs once, after
    // the font is known.
    auto* label = make<Label>();
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = horizontal;
    label->vAlign_ = vertical;
    FontCache::Lookup font = FontCache::shared().find(fontName);
    label->face_ = font.face;
    label->fallback_ = font.fallback;
    label->layout();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    FontCache::Lookup font = FontCache::shared().find(name);
    face_ = font.face;
    fallback_ = font.fallback;
    layout();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    // The face serves any pixel size, so no new font lookup is needed.
    layout();
}

void Label::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    layout();
}

void Label::setHorizontalAlignment(TextAlignment a) {
    hAlign_ = a;
    // Alignment moves glyphs inside the box but changes neither line breaks nor size, so a repaint
    // is enough.
    textureDirty_ = true;
}

void Label::setVerticalAlignment(VerticalTextAlignment a) {
    vAlign_ = a;
    textureDirty_ = true;
}

std::string Label::fontFile() const { return face_ ? face_->file() : std::string(); }

std::vector<std::string> Label::lines() const {
    std::vector<std::string> out;
    for (const auto& line : lines_) out.push_back(encodeUtf8(line));
    return out;
}

// Rounds to whole pixels and never below 1: 12.5 gives 13, while 0 and negative sizes give 1.
int Label::pixelSize() const { return std::max(1, static_cast<int>(std::lround(std::max(0.0f, fontSize_)))); }

// The width of one line in the same units as the content size. Without a face it is an estimate: 5
// characters at size 10 make 0.6 * 10 * 5 = 30.
float Label::measure(const std::u32string& line) const {
    if (!face_) return kEstimatedCharWidth * std::max(0.0f, fontSize_) * static_cast<float>(line.size());
    int px = pixelSize();
    float width = 0;
    char32_t previous = 0;
    for (char32_t c : line) {
        width += face_->kerning(previous, c, px) + face_->advance(c, px);
        previous = c;
    }
    return width;
}

// Fills each line with as many words as fit and appends the lines to out. With estimated widths at
// size 10 and a maxWidth of 30, "ab cd ef" gives "ab cd" (30) and "ef", since all three words
// would need 48.
void Label::wrapParagraph(const std::u32string& paragraph, float maxWidth, std::vector<std::u32string>& out) const {
    // A hair of slack so that a line measured exactly at the width stays whole.
    auto fits = [&](const std::u32string& s) { return measure(s) <= maxWidth + 0.01f; };
    std::u32string current;
    for (const std::u32string& word : split(paragraph, U' ')) {
        // Runs of spaces yield empty words, so wrapped text keeps one space between words and none
        // at the start of a line.
        if (word.empty()) continue;
        if (!current.empty()) {
            std::u32string candidate = current + U' ' + word;
            if (fits(candidate)) {
                current = std::move(candidate);
                continue;
            }
            out.push_back(current);
            current.clear();
        }
        if (fits(word)) {
            current = word;
            continue;
        }
        // A word wider than the box is broken between characters.
        for (char32_t c : word) {
            // An empty line takes its first character whatever its width, so even a very narrow
            // box moves forward by one character per line.
            if (!current.empty() && !fits(current + c)) {
                out.push_back(current);
                current.clear();
            }
            current += c;
        }
    }
    // The tail is added even when empty, so a blank paragraph keeps its line height.
    out.push_back(current);
}

void Label::layout() {
    if (face_) {
        FontFace::LineMetrics m = face_->lineMetrics(pixelSize());
        ascender_ = m.ascender;
        lineHeight_ = m.lineHeight();
    } else {
        lineHeight_ = kEstimatedLineHeight * std::max(0.0f, fontSize_);
        // The estimate puts the baseline four fifths down the line: at size 10 the line is 12 high
        // and the ascender 9.6.
        ascender_ = lineHeight_ * 0.8f;
    }
    lines_.clear();
    for (const std::u32string& paragraph : split(decodeUtf8(text_), U'\n')) {
        if (dimensions_.width > 0) wrapParagraph(paragraph, dimensions_.width, lines_);
        else lines_.push_back(paragraph);
    }
    lineWidths_.clear();
    float widest = 0;
    for (const auto& line : lines_) {
        lineWidths_.push_back(measure(line));
        widest = std::max(widest, lineWidths_.back());
    }
    float blockHeight = lineHeight_ * static_cast<float>(lines_.size());
    // Whole units, without letting rounding noise in the sums add one.
    auto whole = [](float v) { return std::ceil(v - 1e-3f); };
    // A given dimension wins over the measured one. Otherwise a width of 30.0004 becomes 30 and
    // 30.2 becomes 31.
    setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : whole(widest),
                        dimensions_.height > 0 ? dimensions_.height : whole(blockHeight)));
    textureDirty_ = true;
}

void Label::rasterise() {
    // Cleared before the early return, so a label without a font or with an empty box is not tried
    // again on each draw.
    textureDirty_ = false;
    int w = std::min(kMaxTextureSide, static_cast<int>(std::ceil(contentSize_.width)));
    int h = std::min(kMaxTextureSide, static_cast<int>(std::ceil(contentSize_.height)));
    if (!face_ || w <= 0 || h <= 0) {
        texture_.reset();
        return;
    }
    Image image;
    image.width = w;
    image.height = h;
    // White everywhere with alpha 0: drawGlyph adds coverage to the alpha alone, and draw()
    // supplies the colour, so a new tint needs no repaint.
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;

    float blockHeight = lineHeight_ * static_cast<float>(lines_.size());
    float top = 0;
    // Text taller than the box gives a negative top: a block of 36 in a height of 20 starts at -8
    // and overflows equally at both ends.
    if (vAlign_ == VerticalTextAlignment::Center) top = (static_cast<float>(h) - blockHeight) / 2;
    else if (vAlign_ == VerticalTextAlignment::Bottom) top = static_cast<float>(h) - blockHeight;
    int px = pixelSize();
    for (size_t i = 0; i < lines_.size(); ++i) {
        // The room left on the line: with w 100 and a line of 60, the pen starts at 0, 20 or 40
        // for left, centre or right.
        float free = static_cast<float>(w) - lineWidths_[i];
        float pen = hAlign_ == TextAlignment::Left ? 0 : hAlign_ == TextAlignment::Center ? free / 2 : free;
        float baseline = top + lineHeight_ * static_cast<float>(i) + ascender_;
        char32_t previous = 0;
        for (char32_t c : lines_[i]) {
            // Kerning, glyph, advance: the same sums as in measure(), or the alignment would not
            // match what is drawn.
            pen += face_->kerning(previous, c, px);
            face_->drawGlyph(c, px, pen, baseline, image);
            pen += face_->advance(c, px);
            previous = c;
        }
    }
    if (texture_) {
        // The Texture2D object is kept and only its pixels change, so a repaint does not need a
        // new one.
        texture_->replacePixels(w, h, std::move(image.rgba));
    } else {
        auto* fresh = new Texture2D("label:" + text_, w, h, std::move(image.rgba), false);
        texture_ = fresh;
        fresh->release();  // the RefPtr keeps the only reference
    }
}

Texture2D* Label::texture() {
    if (textureDirty_) rasterise();
    return texture_.get();
}

void Label::draw(Renderer& renderer, const Affine& world) {
    Texture2D* t = texture();
    if (!t) return;
    renderer.drawTexture(world, Rect(0, 0, contentSize_.width, contentSize_.height), t,
                         Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh())), false,
                         false, Color4B{color_.r, color_.g, color_.b, opacity_});
}

}  // namespace eng
