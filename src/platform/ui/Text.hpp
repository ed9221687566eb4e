#pragma once
// A UI text: UTF-8, in a TrueType font (DejaVu Sans by default; LASTBAR_FONT or the
// preference "UiFont" point elsewhere), wrapped at word boundaries inside its rect when
// `wrap` is set and placed by `alignment`. The layout (copies of the font's glyphs from
// its GlyphAtlas, or one rendered image for an emboldened regular font) is kept until the
// text, size, weight, font or wrap width changes; colour changes never redo it.
#include "platform/ui/Graphic.hpp"

#include <memory>
#include <string>
#include <vector>

namespace lb {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text final : public Graphic {
public:
    std::string text;
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;
    std::string font; // a font file; empty: the default font
    float lineSpacing = 1;

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }
    std::string_view TypeName() const override { return "Text"; }
    void Load(Fields& f) override;
    void OnDestroy() override;

    // The lines as drawn: wrapped to the rect's width when `wrap` is set, explicit line
    // breaks kept. Needs the font; without one the text is a single unmeasured line.
    std::vector<std::string> Lines() const;
    // The size the whole text takes when drawn, in pixels; zero without a font.
    Vector2 PreferredSize() const;
    // How many times the text was laid out again (the cache at work).
    int renderCount() const { return renderCount_; }

    void Draw(UiPainter& painter) override;
    // Renders the glyphs this text may show with this renderer (an SDL_Renderer) ahead of
    // its first draw: its own letters and the common ones of the game's texts, so that a
    // text set in play (a counter, a translated caption, a panel's values) renders none.
    void PrepareGlyphs(void* renderer) const;

private:
    struct Cache;
    std::shared_ptr<Cache> cache_;
    Cache& EnsureCache();
    // Glyph by glyph from the font's atlas, or (fonts with a synthetic style) whole.
    void LayOut(Cache& c, void* font, int wrapWidth);
    void RenderWhole(Cache& c, void* font, void* renderer, int wrapWidth);

    // The font last looked up, kept while its file, size, weight and the library's fonts
    // stay the same: finding the default font asks the file system.
    void* Font() const;
    mutable void* font_ = nullptr;
    mutable std::string fontFile_;
    mutable int fontSize_ = -1;
    mutable bool fontBold_ = false;
    mutable unsigned fontGeneration_ = 0;
    int renderCount_ = 0;
};

} // namespace lb
