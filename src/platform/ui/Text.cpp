#include "platform/ui/Text.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/GlyphAtlas.hpp"
#include "platform/ui/UiPainter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace lb {

namespace {
// A run of a text's bytes (a line).
struct Range {
    size_t begin, end;
    bool empty() const { return begin == end; }
};
} // namespace

struct Text::Cache {
    // What the image shows; any change re-renders it.
    std::string text, font;
    int size = 0;
    bool bold = false;
    int wrapWidth = 0;
    float lineSpacing = 1;
    int column = 0; // horizontal alignment of the lines
    // The image (a font laid out whole), or the glyph copies of the atlas.
    SDL_Renderer* renderer = nullptr;
    unsigned generation = 0;
    SDL_Texture* texture = nullptr;
    GlyphAtlas* atlas = nullptr;
    struct Quad {
        int page, sx, sy, w, h; // in the atlas
        int dx, dy;             // in the block
        int line;
    };
    std::vector<Quad> quads;     // reused: a changed text allocates nothing once warm
    std::vector<int> lineWidths; // of the block's lines
    std::vector<Range> lines;
    int w = 0, h = 0;

    void Drop() {
        UiPainter::DiscardTexture(texture, generation);
        texture = nullptr;
    }
    ~Cache() { Drop(); }
};

namespace {
std::optional<TextAnchor> AnchorFromName(const std::string& s) {
    static const char* const names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
        if (s == names[i]) return static_cast<TextAnchor>(i);
    return std::nullopt;
}

int Column(TextAnchor a) { return static_cast<int>(a) % 3; } // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 top, 1 middle, 2 bottom

int Width(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Byte length of the UTF-8 sequence starting with c (1 for stray bytes).
size_t SeqLen(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

// Decodes the UTF-8 sequence at i (advancing i); a stray byte reads as U+FFFD.
char32_t Decode(const std::string& s, size_t& i, size_t end) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = std::min(SeqLen(c), end - i);
    char32_t cp = n == 1 ? (c < 0x80 ? c : 0xFFFD) : (n == 2 ? (c & 0x1Fu) : (n == 3 ? (c & 0x0Fu) : (c & 0x07u)));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += n;
    return cp;
}

// Lines of the text as byte ranges: explicit breaks kept, and with `wrap` a paragraph
// wider than maxW broken at spaces (a word wider than the line at characters). `width`
// measures a range in pixels. Ranges, not strings: re-wrapping a changed text costs no
// allocation once `lines` has grown.
template <class Width>
void WrapRanges(const std::string& text, bool wrap, int maxW, bool canMeasure, const Width& width,
                std::vector<Range>& lines) {
    lines.clear();
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        size_t pe = nl == std::string::npos ? text.size() : nl;
        const size_t ps = start;
        if (pe > ps && text[pe - 1] == '\r') --pe;
        if (!wrap || maxW <= 0 || !canMeasure || width(Range{ps, pe}) <= maxW) {
            lines.push_back({ps, pe});
        } else {
            // A line is always a run of the text ending where its last word ends, so a
            // candidate ("line word") is one range too.
            Range line{ps, ps};
            for (size_t i = ps; i <= pe;) {
                size_t sp = text.find(' ', i);
                if (sp == std::string::npos || sp > pe) sp = pe;
                const Range word{i, sp};
                const Range candidate = line.empty() ? word : Range{line.begin, sp};
                if (width(candidate) <= maxW) {
                    line = candidate;
                } else {
                    if (!line.empty()) lines.push_back(line);
                    if (width(word) > maxW) {
                        // Into pieces that fit, at character boundaries.
                        Range piece{word.begin, word.begin};
                        for (size_t k = word.begin; k < word.end;) {
                            const size_t n = std::min(SeqLen(static_cast<unsigned char>(text[k])), word.end - k);
                            const Range next{piece.begin, k + n};
                            if (!piece.empty() && width(next) > maxW) {
                                lines.push_back(piece);
                                piece = Range{k, k + n};
                            } else {
                                piece = next;
                            }
                            k += n;
                        }
                        line = piece;
                    } else {
                        line = word;
                    }
                }
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

std::vector<std::string> WrapLines(TTF_Font* f, const std::string& text, bool wrap, int maxW) {
    std::vector<Range> ranges;
    WrapRanges(text, wrap, maxW, f != nullptr,
               [&](Range r) { return Width(f, text.substr(r.begin, r.end - r.begin)); }, ranges);
    std::vector<std::string> lines;
    for (const Range& r : ranges) lines.push_back(text.substr(r.begin, r.end - r.begin));
    return lines;
}

// A line laid out from the atlas as the font library lays it out: its width and the
// columns left of the pen's start (minX <= 0) and rows above the line's top.
struct LineBox {
    int minX = 0, maxX = 0, top = 0;
    int width() const { return maxX - minX; }
};
LineBox MeasureLine(GlyphAtlas& atlas, const std::string& text, Range r) {
    LineBox box;
    int pen = 0;
    for (size_t i = r.begin; i < r.end;) {
        const GlyphAtlas::Glyph* g = atlas.Get(Decode(text, i, r.end));
        if (!g) continue;
        box.minX = std::min(box.minX, pen - g->left);
        box.maxX = std::max(box.maxX, pen - g->left + g->w);
        box.top = std::max(box.top, g->top);
        pen += g->advance;
        box.maxX = std::max(box.maxX, pen);
    }
    return box;
}

float ScaleOf(const GameObject& g) {
    const Canvas* root = nullptr;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root ? root->screenScale() : 1.0f;
}
} // namespace

void Text::Load(Fields& f) {
    Graphic::Load(f);
    f.Read("text", text);
    f.Read("fontSize", fontSize);
    if (f.Has("alignment")) {
        std::string a;
        f.Read("alignment", a);
        const auto anchor = AnchorFromName(a);
        if (!anchor) f.Fail("alignment", "unknown alignment \"" + a + "\"");
        alignment = *anchor;
    }
    f.Read("wrap", wrap);
    f.Read("bold", bold);
    f.Read("font", font);
    f.Read("lineSpacing", lineSpacing);
    // Made with the object, not at its first draw: a panel shown in play lays its texts out
    // into room it already has.
    EnsureCache();
}

namespace {
constexpr std::size_t kRoomBytes = 128;
} // namespace

Text::Cache& Text::EnsureCache() {
    if (!cache_) cache_ = std::make_shared<Cache>();
    Cache& c = *cache_;
    // A glyph per byte at most. Texts are often set in play from the game's dictionary (a
    // panel's message, a translated caption), so there is room for two lines of a message
    // whatever the text held when loaded.
    const std::size_t room = std::max<std::size_t>(text.size(), kRoomBytes);
    if (c.quads.capacity() < room) c.quads.reserve(room);
    if (c.text.capacity() < room) c.text.reserve(room);
    c.lines.reserve(8);
    c.lineWidths.reserve(8);
    return c;
}

void Text::OnDestroy() { cache_.reset(); }

void* Text::Font() const {
    if (fontGeneration_ != FontLibrary::generation() || fontSize_ != fontSize || fontBold_ != bold || fontFile_ != font) {
        font_ = FontLibrary::Get(font, fontSize, bold);
        fontGeneration_ = FontLibrary::generation();
        fontSize_ = fontSize;
        fontBold_ = bold;
        fontFile_ = font;
    }
    return font_;
}

std::vector<std::string> Text::Lines() const {
    auto* f = static_cast<TTF_Font*>(Font());
    const int maxW = static_cast<int>(std::floor(LayoutRectOf(gameObject()).w + 0.5f));
    return WrapLines(f, text, wrap, maxW);
}

Vector2 Text::PreferredSize() const {
    auto* f = static_cast<TTF_Font*>(Font());
    if (!f) return {0, 0};
    const auto lines = Lines();
    int w = 0;
    for (const auto& l : lines) w = std::max(w, Width(f, l));
    const float lineH = static_cast<float>(TTF_FontLineSkip(f)) * lineSpacing;
    return {static_cast<float>(w), lineH * static_cast<float>(lines.size())};
}

void Text::Draw(UiPainter& painter) {
    if (text.empty()) return;
    SDL_Renderer* r = painter.sdl();
    auto* f = static_cast<TTF_Font*>(Font());
    if (!r || !f) return;
    const int wrapWidth = wrap ? static_cast<int>(std::floor(LayoutRectOf(gameObject()).w + 0.5f)) : 0;

    Cache& c = cache_ ? *cache_ : EnsureCache();
    const bool stale = c.renderer != r || c.generation != UiPainter::generation() || c.text != text ||
                       c.font != font || c.size != fontSize || c.bold != bold || c.wrapWidth != wrapWidth ||
                       c.lineSpacing != lineSpacing || c.column != Column(alignment);
    if (stale) {
        c.Drop();
        c.text = text;
        c.font = font;
        c.size = fontSize;
        c.bold = bold;
        c.wrapWidth = wrapWidth;
        c.lineSpacing = lineSpacing;
        c.column = Column(alignment);
        c.renderer = r;
        c.generation = UiPainter::generation();
        c.w = c.h = 0;
        c.quads.clear();
        c.lineWidths.clear();
        c.atlas = GlyphAtlas::For(r, f);
        if (c.atlas) LayOut(c, f, wrapWidth);
        else RenderWhole(c, f, r, wrapWidth);
        ++renderCount_;
    }
    if (!c.texture && c.quads.empty()) return;

    const ScreenRect rect = screenRect();
    const float k = ScaleOf(gameObject());
    const float w = static_cast<float>(c.w) * k, h = static_cast<float>(c.h) * k;
    const int col = Column(alignment), row = Row(alignment);
    const float x = col == 0 ? rect.x : (col == 1 ? rect.x + (rect.w - w) * 0.5f : rect.xMax() - w);
    const float y = row == 0 ? rect.y : (row == 1 ? rect.y + (rect.h - h) * 0.5f : rect.yMax() - h);
    const float x0 = std::round(x), y0 = std::round(y);
    if (c.texture) {
        painter.DrawTexture(c.texture, {x0, y0, w, h}, drawColor());
        return;
    }
    const Color tint = drawColor();
    for (const Cache::Quad& q : c.quads) {
        const ScreenRect dst{x0 + static_cast<float>(q.dx) * k, y0 + static_cast<float>(q.dy) * k,
                             static_cast<float>(q.w) * k, static_cast<float>(q.h) * k};
        SDL_Texture* page = painter.CopiesScaled(q.w, q.h, dst) ? c.atlas->scaledPage(q.page) : c.atlas->page(q.page);
        painter.DrawTexturePart(page, q.sx, q.sy, q.w, q.h, dst, tint);
    }
}

void Text::PrepareGlyphs(void* renderer) const {
    GlyphAtlas* atlas = GlyphAtlas::For(static_cast<SDL_Renderer*>(renderer), Font());
    if (!atlas) return;
    atlas->Prepare(GlyphAtlas::CommonLetters());
    atlas->Prepare(text);
}

void Text::LayOut(Cache& c, void* font, int wrapWidth) {
    auto* f = static_cast<TTF_Font*>(font);
    GlyphAtlas& atlas = *c.atlas;
    std::vector<Range>& lines = c.lines;
    WrapRanges(text, wrap, wrapWidth, true, [&](Range r) { return MeasureLine(atlas, text, r).width(); }, lines);
    const int lineH = static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(f)) * lineSpacing));
    const int blockH = lineH * static_cast<int>(lines.size());
    int blockW = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Range r = lines[li];
        const LineBox box = MeasureLine(atlas, text, r);
        c.lineWidths.push_back(r.empty() ? 0 : box.width());
        blockW = std::max(blockW, c.lineWidths.back());
        int pen = 0;
        for (size_t i = r.begin; i < r.end;) {
            const GlyphAtlas::Glyph* g = atlas.Get(Decode(text, i, r.end));
            if (!g) continue;
            const int dx = pen - g->left - box.minX;
            const int dy = static_cast<int>(li) * lineH + box.top - g->top;
            // Clipped to the block, as a whole line's image is.
            const int h = std::min(g->h, blockH - dy);
            if (g->w > 0 && h > 0) c.quads.push_back({g->page, g->x, g->y, g->w, h, dx, dy, static_cast<int>(li)});
            pen += g->advance;
        }
    }
    if (blockW <= 0 || blockH <= 0) {
        c.quads.clear();
        return;
    }
    for (Cache::Quad& q : c.quads) {
        const int lw = c.lineWidths[static_cast<size_t>(q.line)];
        q.dx += c.column == 0 ? 0 : (c.column == 1 ? (blockW - lw) / 2 : blockW - lw);
    }
    c.w = blockW;
    c.h = blockH;
}

void Text::RenderWhole(Cache& c, void* font, void* renderer, int wrapWidth) {
    auto* f = static_cast<TTF_Font*>(font);
    auto* r = static_cast<SDL_Renderer*>(renderer);
    // Lines are rendered white and composed into one image; the colour is applied
    // when drawing, so a colour change costs nothing.
    const auto lines = WrapLines(f, text, wrap, wrapWidth);
    const int lineH = static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(f)) * lineSpacing));
    std::vector<SDL_Surface*> rendered;
    int blockW = 0;
    for (const auto& l : lines) {
        SDL_Surface* s = l.empty() ? nullptr : TTF_RenderUTF8_Blended(f, l.c_str(), SDL_Color{255, 255, 255, 255});
        rendered.push_back(s);
        if (s) blockW = std::max(blockW, s->w);
    }
    const int blockH = lineH * static_cast<int>(lines.size());
    if (blockW > 0 && blockH > 0) {
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_RGBA32);
        if (block) {
            SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
            for (size_t i = 0; i < rendered.size(); ++i) {
                SDL_Surface* s = rendered[i];
                if (!s) continue;
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                const int x = c.column == 0 ? 0 : (c.column == 1 ? (blockW - s->w) / 2 : blockW - s->w);
                SDL_Rect dst{x, static_cast<int>(i) * lineH, s->w, s->h};
                SDL_BlitSurface(s, nullptr, block, &dst);
            }
            c.texture = SDL_CreateTextureFromSurface(r, block);
            if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
            c.w = blockW;
            c.h = blockH;
            SDL_FreeSurface(block);
        }
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
}

} // namespace lb
