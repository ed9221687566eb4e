#include "platform/ui/Text.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/UiPainter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace lb {

struct Text::Cache {
    // What the image shows; any change re-renders it.
    std::string text, font;
    int size = 0;
    bool bold = false;
    int wrapWidth = 0;
    float lineSpacing = 1;
    int column = 0; // horizontal alignment of the lines
    // The image.
    SDL_Renderer* renderer = nullptr;
    unsigned generation = 0;
    SDL_Texture* texture = nullptr;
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

// Breaks a word wider than the line into pieces that fit, at character boundaries.
void BreakWord(TTF_Font* f, const std::string& word, int maxW, std::vector<std::string>& out, std::string& rest) {
    std::string piece;
    for (size_t i = 0; i < word.size();) {
        const size_t n = std::min(SeqLen(static_cast<unsigned char>(word[i])), word.size() - i);
        const std::string next = piece + word.substr(i, n);
        if (!piece.empty() && Width(f, next) > maxW) {
            out.push_back(piece);
            piece = word.substr(i, n);
        } else {
            piece = next;
        }
        i += n;
    }
    rest = piece;
}

std::vector<std::string> WrapLines(TTF_Font* f, const std::string& text, bool wrap, int maxW) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (!wrap || maxW <= 0 || !f || Width(f, para) <= maxW) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                const std::string word = para.substr(i, sp - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                if (Width(f, candidate) <= maxW) {
                    line = candidate;
                } else {
                    if (!line.empty()) lines.push_back(line);
                    line.clear();
                    if (Width(f, word) > maxW) BreakWord(f, word, maxW, lines, line);
                    else line = word;
                }
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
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

    if (!cache_) cache_ = std::make_shared<Cache>();
    Cache& c = *cache_;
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
        ++renderCount_;
    }
    if (!c.texture) return;

    const ScreenRect rect = screenRect();
    const float k = ScaleOf(gameObject());
    const float w = static_cast<float>(c.w) * k, h = static_cast<float>(c.h) * k;
    const int col = Column(alignment), row = Row(alignment);
    const float x = col == 0 ? rect.x : (col == 1 ? rect.x + (rect.w - w) * 0.5f : rect.xMax() - w);
    const float y = row == 0 ? rect.y : (row == 1 ? rect.y + (rect.h - h) * 0.5f : rect.yMax() - h);
    painter.DrawTexture(c.texture, {std::round(x), std::round(y), w, h}, drawColor());
}

} // namespace lb
