#pragma once
// Text in a TrueType font: placed by its centre like a sprite, white glyphs
// tinted by the node's colour. The size comes from the font's metrics: one
// line height (ascender plus descender) per line and the width of the longest
// line, or the given dimensions, inside which the text wraps at word boundaries.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/media/texture.h"
#include "engine/nodes/node.h"

namespace eng {

class FontFace;

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // Without an em of a font, an estimate: this share of the size per character ...
    static constexpr float kEstimatedCharWidth = 0.6f;
    // ... and per line.
    static constexpr float kEstimatedLineHeight = 1.2f;

    Label();
    ~Label() override;

    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // A dimension of 0 is taken from the text (a width of 0 turns wrapping off).
    static Label* create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                         TextAlignment horizontal = TextAlignment::Center,
                         VerticalTextAlignment vertical = VerticalTextAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignment a);
    TextAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(VerticalTextAlignment a);
    VerticalTextAlignment getVerticalAlignment() const { return vAlign_; }

    // The font file in use; empty when the size is only estimated.
    std::string fontFile() const;
    bool usesFallbackFont() const { return fallback_; }
    // The lines as laid out (after wrapping), in UTF-8.
    std::vector<std::string> lines() const;
    float lineHeight() const { return lineHeight_; }

    // The rendered text, made now if the text or font changed since; null
    // without a font or for an empty box.
    Texture2D* texture();

    void draw(Renderer& renderer, const Affine& world) override;

private:
    void layout();
    float measure(const std::u32string& line) const;
    void wrapParagraph(const std::u32string& paragraph, float maxWidth, std::vector<std::u32string>& out) const;
    void rasterise();
    int pixelSize() const;

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlignment hAlign_ = TextAlignment::Center;
    VerticalTextAlignment vAlign_ = VerticalTextAlignment::Top;

    std::shared_ptr<FontFace> face_;  // shared with the font cache
    bool fallback_ = false;
    std::vector<std::u32string> lines_;
    std::vector<float> lineWidths_;
    float lineHeight_ = 0;
    float ascender_ = 0;
    RefPtr<Texture2D> texture_;
    bool textureDirty_ = true;
};

}  // namespace eng
