#pragma once
// The glyphs of one open font, each rendered once into textures of one renderer, so that
// a text that changes (a score, a counter, a name being typed) is laid out and drawn as
// copies of glyphs instead of being rendered again: no font rendering and no heap
// allocation once its letters have been seen.
//
// Glyphs sit on the pen line exactly as the font library places them in a line of text
// (same advances, same overhangs, same rows), so a text looks as it did when rendered
// whole. Fonts drawn with a synthetic style (an emboldened regular file) are not laid out
// here: For gives null and the text is rendered whole.
//
// Textures follow UiPainter's rules: forgotten (not touched) when the renderer or the
// painter's generation changes, destroyed by ReleaseAll while the renderer is alive.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace lb {

class GlyphAtlas {
public:
    struct Glyph {
        int page = -1;           // -1: not rendered yet
        int x = 0, y = 0;        // in the page
        int w = 0, h = 0;        // the glyph's image (may be empty: a space)
        int left = 0;            // columns of the image left of the pen
        int top = 0;             // rows of the image above the line's top
        int advance = 0;         // pen movement
    };

    GlyphAtlas(SDL_Renderer* renderer, void* font, unsigned generation);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The atlas of this font (an open TTF_Font) for this renderer, made on first use; null
    // when the font is not laid out glyph by glyph.
    static GlyphAtlas* For(SDL_Renderer* renderer, void* font);
    // Destroys the textures made for this renderer (it is still alive) and every atlas.
    static void ReleaseAll(SDL_Renderer* renderer);
    // Atlases currently kept (tests).
    static std::size_t Count();

    // The glyph of a code point, rendered on first use; null when it cannot be rendered.
    const Glyph* Get(char32_t codePoint);
    // Renders now every glyph of this UTF-8 text not rendered yet (a scene being loaded:
    // its texts then change in play without rendering).
    void Prepare(std::string_view utf8);
    // The letters, digits and signs of the game's texts in its languages.
    static const char* CommonLetters();
    SDL_Texture* page(int index) const { return pages_[static_cast<std::size_t>(index)].texture; }
    // The same page for copies the renderer scales. On the software renderer it is a twin
    // with the same pixels: a texture copied by turns scaled and at its own size has its
    // blitter rebuilt at each change (an allocation each time), and texts drawn at a scale
    // share pages with texts drawn at their own size. Elsewhere it is the page itself.
    SDL_Texture* scaledPage(int index) const {
        const Page& p = pages_[static_cast<std::size_t>(index)];
        return p.scaled ? p.scaled : p.texture;
    }
    std::size_t pageCount() const { return pages_.size(); }
    // Glyphs rendered so far (tests: a changed text renders none it has seen).
    int rendered() const { return rendered_; }

    static constexpr int kPageSize = 512;

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        SDL_Texture* scaled = nullptr; // the software renderer's twin (see scaledPage)
        int shelfX = 0, shelfY = 0, shelfH = 0; // shelf packing cursor
    };
    bool Render(char32_t codePoint, Glyph& g);
    bool Place(int w, int h, int& page, int& x, int& y);
    void Forget();

    SDL_Renderer* renderer_;
    void* font_;
    unsigned generation_; // the painter's generation the textures belong to
    int ascent_ = 0;
    bool twins_ = false; // pages have a twin for scaled copies
    std::vector<Page> pages_;
    // Latin letters, digits and signs (the game's texts) directly; others by code point.
    std::vector<Glyph> latin_;
    std::unordered_map<char32_t, Glyph> others_;
    int rendered_ = 0;
};

} // namespace lb
