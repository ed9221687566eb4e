#include "platform/ui/GlyphAtlas.hpp"

#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/UiPainter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace lb {

namespace {
constexpr char32_t kLatin = 0x250; // Basic Latin to Latin Extended-B
constexpr int kPad = 1;            // between glyphs, so a scaled copy never reads a neighbour

struct Store {
    SDL_Renderer* renderer = nullptr;
    unsigned painterGeneration = 0;
    unsigned fontGeneration = 0;
    std::vector<std::unique_ptr<GlyphAtlas>> atlases;
};
Store& S() {
    static Store s;
    return s;
}
} // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, void* font, unsigned generation)
    : renderer_(renderer), font_(font), generation_(generation), latin_(kLatin) {
    ascent_ = TTF_FontAscent(static_cast<TTF_Font*>(font));
    SDL_RendererInfo info{};
    twins_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

GlyphAtlas::~GlyphAtlas() {
    // Only while the textures' renderer is known to be alive (see ReleaseAll / For).
    for (Page& p : pages_)
        for (SDL_Texture* t : {p.texture, p.scaled})
            if (t) SDL_DestroyTexture(t);
}

void GlyphAtlas::Forget() {
    for (Page& p : pages_) p.texture = p.scaled = nullptr;
}

GlyphAtlas* GlyphAtlas::For(SDL_Renderer* renderer, void* font) {
    if (!renderer || !font) return nullptr;
    // A bold file reports a bold style of its own; only an emboldened regular one (and
    // any other style set on it) is drawn differently from its glyphs alone.
    if (FontLibrary::Emboldened(font) || (TTF_GetFontStyle(static_cast<TTF_Font*>(font)) & ~TTF_STYLE_BOLD) != 0)
        return nullptr;
    Store& s = S();
    if (s.renderer != renderer || s.painterGeneration != UiPainter::generation()) {
        // Another renderer, or the painter forgot its textures: these are not ours to free.
        for (auto& a : s.atlases) a->Forget();
        s.atlases.clear();
        s.renderer = renderer;
        s.painterGeneration = UiPainter::generation();
    }
    if (s.fontGeneration != FontLibrary::generation()) {
        s.atlases.clear(); // the fonts were closed; the renderer is alive: free the pages
        s.fontGeneration = FontLibrary::generation();
    }
    for (auto& a : s.atlases)
        if (a->font_ == font) return a.get();
    s.atlases.push_back(std::make_unique<GlyphAtlas>(renderer, font, s.painterGeneration));
    return s.atlases.back().get();
}

void GlyphAtlas::ReleaseAll(SDL_Renderer* renderer) {
    Store& s = S();
    if (s.renderer != renderer || !renderer)
        for (auto& a : s.atlases) a->Forget();
    s.atlases.clear();
    s.renderer = nullptr;
}

std::size_t GlyphAtlas::Count() { return S().atlases.size(); }

const GlyphAtlas::Glyph* GlyphAtlas::Get(char32_t cp) {
    Glyph* g = nullptr;
    if (cp < kLatin) {
        g = &latin_[cp];
    } else {
        g = &others_[cp]; // the first sight of a rare letter may allocate; later ones do not
    }
    if (g->page >= 0) return g;
    if (g->page == -2) return nullptr; // failed before
    if (!Render(cp, *g)) {
        g->page = -2;
        return nullptr;
    }
    return g;
}

void GlyphAtlas::Prepare(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // UTF-8 by hand: a stray byte stands for itself, as the layout reads it.
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        n = std::min(n, text.size() - i);
        char32_t cp = n == 1 ? c : (n == 2 ? (c & 0x1Fu) : (n == 3 ? (c & 0x0Fu) : (c & 0x07u)));
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        i += n;
        if (cp >= 0x20) Get(cp);
    }
}

const char* GlyphAtlas::CommonLetters() {
    return " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
           "¡¿ÁÉÍÑÓÚÜáéíñóúüºª";
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    if (w + kPad > kPageSize || h + kPad > kPageSize) return false;
    if (!pages_.empty()) {
        Page& p = pages_.back();
        if (p.shelfX + w + kPad > kPageSize) { // next shelf
            p.shelfY += p.shelfH;
            p.shelfX = 0;
            p.shelfH = 0;
        }
        if (p.shelfY + h + kPad <= kPageSize) {
            page = static_cast<int>(pages_.size()) - 1;
            x = p.shelfX;
            y = p.shelfY;
            p.shelfX += w + kPad;
            p.shelfH = std::max(p.shelfH, h + kPad);
            return true;
        }
    }
    auto make = [this] {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
        if (!t) return t;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // fully transparent to start with: the padding is read by scaled copies
        std::vector<Uint32> clear(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), kPageSize * 4);
        return t;
    };
    SDL_Texture* t = make();
    if (!t) return false;
    SDL_Texture* twin = twins_ ? make() : nullptr; // without one, scaled copies use the page
    pages_.push_back(Page{t, twin, w + kPad, 0, h + kPad});
    page = static_cast<int>(pages_.size()) - 1;
    x = 0;
    y = 0;
    return true;
}

bool GlyphAtlas::Render(char32_t cp, Glyph& g) {
    auto* f = static_cast<TTF_Font*>(font_);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    SDL_Surface* s = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? rendered
                         : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    bool ok = s != nullptr;
    if (ok) {
        // The font library draws a glyph alone as in a line: the pen at the left edge
        // unless the glyph reaches left of it, the line's top row at the top unless the
        // glyph rises above it.
        g.w = s->w;
        g.h = s->h;
        g.left = -std::min(0, minx);
        g.top = std::max(0, maxy - ascent_);
        g.advance = advance;
        ok = Place(g.w, g.h, g.page, g.x, g.y);
        if (ok && g.w > 0 && g.h > 0) {
            const SDL_Rect at{g.x, g.y, g.w, g.h};
            if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
            const Page& p = pages_[static_cast<std::size_t>(g.page)];
            for (SDL_Texture* t : {p.texture, p.scaled})
                if (t) SDL_UpdateTexture(t, &at, s->pixels, s->pitch);
            if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        }
        if (!ok) g.page = -1;
    }
    if (s && s != rendered) SDL_FreeSurface(s);
    SDL_FreeSurface(rendered);
    if (ok) ++rendered_;
    return ok;
}

} // namespace lb
