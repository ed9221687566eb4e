// Drawing through a software renderer into a surface, read back pixel by pixel.
#include "UiFixture.hpp"

#include "platform/ui/Bar.hpp"
#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/GlyphAtlas.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <vector>

using namespace lb;
using namespace lb::test;

namespace {

// Channels run from 0 to 255. The defaulted comparison is what EXPECT_EQ uses, and it is exact,
// with no tolerance.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Gives the UI system a software renderer whose target is a surface in memory. A test builds its
// elements, calls Draw for one frame and then reads the surface through At or Lit.
class UiDraw : public UiFixture {
protected:
    void SetUp() override {
        // The format has 32 bits a pixel, which At relies on when it reads a pixel as one Uint32.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        UiSystem::current()->SetRenderer(renderer);
        canvas = MakeCanvas("Canvas");
    }
    void TearDown() override {
        // The UI system lets go of the renderer before it is destroyed, and the renderer goes
        // before the surface it draws into.
        UiSystem::current()->SetRenderer(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // One frame on a black screen.
    void Draw() {
        // SDL clears with the current draw colour, which drawing may have changed, so it is set
        // for each frame. Without the clear, pixels of the last frame would remain and spoil the
        // checks for black.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        Step();
    }
    Rgb At(int x, int y) const {
        // The pitch is in bytes and may exceed the width times four, so the row is found on a byte
        // pointer and only then indexed by pixel. There is no range check: x must stay below 1280
        // and y below 720.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
        Uint8 r, g, b;
        SDL_GetRGB(px, surface->format, &r, &g, &b);
        return {r, g, b};
    }
    // Pixels brighter than the background inside a rect.
    int Lit(const ScreenRect& rc) const {
        int n = 0;
        // The right and bottom edges are left out: a rect at 100 with width 100 covers 100 to 199.
        for (int y = static_cast<int>(rc.y); y < static_cast<int>(rc.yMax()); ++y)
            for (int x = static_cast<int>(rc.x); x < static_cast<int>(rc.xMax()); ++x) {
                const Rgb c = At(x, y);
                // The three channels are added up, so a grey of 50 (150) does not count and one of
                // 51 (153) does, while pure red (255) counts as well. This leaves out the faintest
                // edges of letters.
                if (c.r + c.g + c.b > 150) ++n;
            }
        return n;
    }
    Image* Box(GameObject* parent, ScreenRect r, Color c) {
        Image* img = MakeBox("Box", parent, r)->GetComponent<Image>();
        img->color = c;
        return img;
    }
    Text* Label(ScreenRect r, const std::string& s, int size = 40) {
        GameObject* g = MakeBox("Label", canvas, r, false);
        Text* t = g->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        // White on black makes each channel equal to the glyph's coverage, which
        // GlyphCopiesMatchTheWholeLine reads from the red one.
        t->color = Color::White();
        return t;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UiDraw, CanvasesDrawInSortingOrderAndADisabledOneNotAtAll) {
    GameObject* top = MakeCanvas("Top", 3); // made before the red one, drawn above it
    Box(top, {100, 100, 100, 100}, {0, 0, 1, 1});
    Box(canvas, {150, 100, 100, 100}, {1, 0, 0, 1});
    Draw();
    // The boxes overlap from x 150 to 199, where the higher order must win; 220 lies in the red
    // box alone and 50 in neither.
    EXPECT_EQ(At(160, 150), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(220, 150), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(50, 50), (Rgb{0, 0, 0}));

    top->GetComponent<Canvas>()->SetEnabled(false);
    Draw();
    EXPECT_EQ(At(160, 150), (Rgb{255, 0, 0}));
    // This point was covered by the blue box alone, so with its canvas disabled the background
    // shows.
    EXPECT_EQ(At(120, 150), (Rgb{0, 0, 0}));
}

TEST_F(UiDraw, ABarFillsFromTheLeft) {
    GameObject* obj = MakeBox("BarraVida", canvas, {100, 300, 200, 20}, false);
    Bar* bar = obj->AddComponent<Bar>();
    bar->fillColor = {0, 1, 0, 1};
    bar->backgroundColor = {1, 0, 0, 1};
    // 0.3 of 200 px is 60, so the fill ends at x 160: 155 is still green and 165 already shows the
    // background colour.
    bar->SetSize(0.3f);
    Draw();
    EXPECT_EQ(At(105, 310), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(155, 310), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(165, 310), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(295, 310), (Rgb{255, 0, 0}));
}

TEST_F(UiDraw, SpanishLettersRender) {
    void* font = FontLibrary::Get("", 40, false);
    ASSERT_NE(font, nullptr) << "the DejaVu font (fonts-dejavu-core) is needed";
    // Asked of the font itself, because counting lit pixels cannot tell a letter from the box a
    // font may draw for one it lacks.
    for (char32_t cp : {U'ñ', U'á', U'¡', U'¿', U'Ñ', U'é'})
        EXPECT_TRUE(TTF_GlyphIsProvided32(static_cast<TTF_Font*>(font), static_cast<Uint32>(cp))) << int(cp);

    const ScreenRect n{100, 100, 100, 100}, enye{300, 100, 100, 100}, open{500, 100, 100, 100};
    Label(n, "n");
    Label(enye, "ñ");
    Label(open, "¡¿");
    Draw();
    EXPECT_GT(Lit(n), 50);
    EXPECT_GT(Lit(enye), Lit(n) + 20); // the tilde shows
    EXPECT_GT(Lit(open), 50);
}

TEST_F(UiDraw, TextIsRenderedOnceUntilItChanges) {
    // Three equal frames must count as one rendering. Further down a new colour adds none, while a
    // new text and a new size add one each.
    Text* t = Label({100, 100, 400, 100}, "¿Jugar?");
    Draw();
    Draw();
    Draw();
    EXPECT_EQ(t->renderCount(), 1);
    t->color = {1, 0, 0, 1}; // a colour change reuses the image
    Draw();
    EXPECT_EQ(t->renderCount(), 1);
    EXPECT_GT(Lit({100, 100, 400, 100}), 50);
    t->text = "¡Sí!";
    Draw();
    EXPECT_EQ(t->renderCount(), 2);
    t->fontSize = 20;
    Draw();
    EXPECT_EQ(t->renderCount(), 3);
}

TEST_F(UiDraw, AChangingTextRendersNoGlyphItHasSeen) {
    Text* t = Label({100, 100, 600, 100}, "Puntos: 0123456789");
    Draw();
    // Taken after the first frame, when the atlas for this renderer and font already holds the
    // letters of the label. The scores below use nothing outside that first text.
    GlyphAtlas* atlas = GlyphAtlas::For(renderer, FontLibrary::Get("", 40, false));
    ASSERT_NE(atlas, nullptr);
    const int seen = atlas->rendered();
    EXPECT_GT(seen, 10);
    for (const char* score : {"Puntos: 7", "Puntos: 98", "Puntos: 1234", "Puntos: 0"}) {
        t->text = score;
        Draw();
        EXPECT_GT(Lit({100, 100, 600, 100}), 50) << score;
    }
    EXPECT_EQ(atlas->rendered(), seen);
    t->text = "¡Sí!";
    Draw();
    // The capital S is new even though the small s of "Puntos" was there: glyphs are kept by
    // character.
    EXPECT_EQ(atlas->rendered(), seen + 4); // only the new letters: ¡ S í !
}

TEST_F(UiDraw, ALoadedSceneHasItsTextsGlyphsReadyBeforeThePlayShowsThem) {
    // A HUD counter, and a panel still hidden whose caption has a letter beyond Latin.
    Text* counter = Label({100, 100, 600, 60}, "0", 40);
    GameObject* panel = MakeBox("Panel", canvas, {100, 300, 900, 200}, false);
    Text* caption = panel->AddComponent<Text>();
    caption->text = "Nivel completado\u2026";
    caption->fontSize = 28;
    caption->color = Color::White();
    // Hidden before the scene counts as loaded, so its caption's glyphs are ready later only if
    // inactive objects are looked at too.
    panel->SetActive(false);

    // Headless (no renderer): nothing is made.
    UiSystem::current()->SetRenderer(nullptr);
    UiSystem::current()->OnSceneLoaded(*scene);
    EXPECT_EQ(GlyphAtlas::Count(), 0u);
    UiSystem::current()->SetRenderer(renderer);

    UiSystem::current()->OnSceneLoaded(*scene);
    // The two font sizes have an atlas each, so the letters must be prepared once for 40 and once
    // for 28.
    GlyphAtlas* big = GlyphAtlas::For(renderer, FontLibrary::Get("", 40, false));
    GlyphAtlas* small = GlyphAtlas::For(renderer, FontLibrary::Get("", 28, false));
    ASSERT_TRUE(big && small);
    const int bigBefore = big->rendered(), smallBefore = small->rendered();
    // The caption has just 14 different characters, counting the space, so more than 100 can only
    // come from a common set.
    EXPECT_GT(smallBefore, 100); // the common letters, not only the caption's own
    // In play: the counter counts, the panel opens with values and a translation.
    for (const char* value : {"7", "46", "1 m 9 s", "8 / 15", "¡Sí! ¿Otra?"}) {
        counter->text = value;
        Draw();
    }
    panel->SetActive(true);
    // The first value needs the ellipsis, which the caption had; letters like the L were not in
    // the caption and must come from the common set.
    for (const char* value : {"Level completed\u2026", "TIEMPO: 01:23", "Puntuación total: 1234"}) {
        caption->text = value;
        Draw();
        EXPECT_GT(Lit({100, 300, 900, 200}), 50) << value;
    }
    EXPECT_EQ(big->rendered(), bigBefore);
    EXPECT_EQ(small->rendered(), smallBefore);
}

// Glyph by glyph, a line shows exactly what the font library renders for it whole
// (letters that do not overlap: overlapping edges may blend a step apart).
TEST_F(UiDraw, GlyphCopiesMatchTheWholeLine) {
    auto* font = static_cast<TTF_Font*>(FontLibrary::Get("", 40, false));
    ASSERT_NE(font, nullptr);
    for (const char* line : {"Nivel 12", "Batería ñ", "1/15 x 3"}) {
        Text* t = Label({100, 100, 900, 100}, line);
        Draw();
        // The reference is white with the coverage in its alpha. Drawn over black, the label's red
        // channel should therefore equal that alpha.
        SDL_Surface* ref = TTF_RenderUTF8_Blended(font, line, SDL_Color{255, 255, 255, 255});
        ASSERT_NE(ref, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(ref, SDL_PIXELFORMAT_RGBA32, 0);
        int off = 0, lit = 0;
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x) {
                // RGBA32 names the order of the bytes in memory, so the alpha is the fourth byte
                // on any machine.
                const int a = static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
                const int got = At(100 + x, 100 + y).r;
                lit += a > 0;
                // A difference of one step is allowed for rounding in the blend.
                off += std::abs(got - a) > 1;
            }
        // Guards against an empty reference, with which the comparison would pass without testing
        // anything.
        EXPECT_GT(lit, 100) << line;
        EXPECT_EQ(off, 0) << line;
        // Nothing drawn past the line's image.
        EXPECT_EQ(Lit({100.0f + static_cast<float>(rgba->w), 100, 50, 60}), 0) << line;
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(ref);
        // The next label goes in the same place, so this one must be hidden or both lines would be
        // drawn over each other.
        t->gameObject().SetActive(false);
    }
}

// On the software renderer a text drawn at a scale copies its glyphs from a twin of the
// page the texts at their own size use (a page copied by turns scaled and unscaled has its
// blitter rebuilt each time): the twin holds the very same pixels, glyphs added in play too.
TEST_F(UiDraw, ScaledGlyphCopiesComeFromATwinOfThePageWithTheSamePixels) {
    Text* plain = Label({100, 100, 900, 100}, "Puntos 0123");
    Text* scaled = Label({100, 300, 900, 100}, "Puntos 0123");
    scaled->transform().SetLocalScale({1.5f, 1.5f, 1});
    Draw();
    GlyphAtlas* atlas = GlyphAtlas::For(renderer, FontLibrary::Get("", 40, false));
    ASSERT_NE(atlas, nullptr);
    // With no pages the loop in expectTwins would compare nothing and pass.
    ASSERT_GT(atlas->pageCount(), 0u);
    // Copies a page onto the surface with blending off, so that its raw colour and alpha arrive
    // unmixed, and reads them back. The old blend mode is restored because later frames draw with
    // the same texture. The copy paints over the frame, so checks of the drawn text have to come
    // before it.
    auto pixels = [&](SDL_Texture* t) {
        SDL_BlendMode blend;
        SDL_GetTextureBlendMode(t, &blend);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        const SDL_Rect whole{0, 0, GlyphAtlas::kPageSize, GlyphAtlas::kPageSize};
        SDL_RenderCopy(renderer, t, nullptr, &whole);
        SDL_SetTextureBlendMode(t, blend);
        std::vector<Uint32> out(static_cast<std::size_t>(GlyphAtlas::kPageSize) * GlyphAtlas::kPageSize);
        SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_ARGB8888, out.data(), GlyphAtlas::kPageSize * 4);
        return out;
    };
    auto expectTwins = [&](const char* when) {
        for (std::size_t i = 0; i < atlas->pageCount(); ++i) {
            const int page = static_cast<int>(i);
            // Must be a different texture, or the comparison below would set a page against
            // itself. A failed ASSERT leaves this lambda only; the test goes on.
            ASSERT_NE(atlas->scaledPage(page), atlas->page(page)) << when;
            EXPECT_TRUE(pixels(atlas->scaledPage(page)) == pixels(atlas->page(page))) << when << ", page " << i;
        }
    };
    expectTwins("after the first frame");
    const int before = atlas->rendered();
    plain->text = scaled->text = "\u03a9 \u0416"; // letters beyond the common ones: rendered in play
    Draw();
    // Both labels show the two new letters, yet the count rises by 2 and not 4: the twin receives
    // its pixels without a second rendering.
    EXPECT_EQ(atlas->rendered(), before + 2);
    EXPECT_GT(Lit({100, 300, 900, 100}), 50);
    expectTwins("after new glyphs");
}

TEST_F(UiDraw, TextWrapsAtWordsAndFollowsItsAlignment) {
    Text* t = Label({100, 100, 200, 300}, "Nombre del jugador demasiado largo", 30);
    const auto lines = t->Lines();
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    // Putting one space between the lines must give back the original, so a break takes the place
    // of exactly one space.
    for (const auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, t->text); // nothing lost, broken at spaces
    EXPECT_LE(t->PreferredSize().x, 200);

    t->wrap = false;
    EXPECT_EQ(t->Lines().size(), 1u);

    Text* right = Label({600, 400, 400, 60}, "fin", 30);
    right->alignment = TextAnchor::MiddleRight;
    Draw();
    // The label spans x 600 to 1000. Aligned right, the short word must leave the first 300 px
    // empty and fall within the last 100.
    EXPECT_EQ(Lit({600, 400, 300, 60}), 0);
    EXPECT_GT(Lit({900, 400, 100, 60}), 20);
}

TEST(UiFont, TheSettingPointsElsewhereAndABadOneFallsBack) {
    const std::string serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    ::setenv("LASTBAR_FONT", serif.c_str(), 1);
    EXPECT_EQ(FontLibrary::DefaultFontPath(false), serif);
    ::setenv("LASTBAR_FONT", "/nonexistent/font.ttf", 1);
    // A setting that names a missing file is passed over for the built-in path, for the regular
    // and the bold face alike.
    EXPECT_EQ(FontLibrary::DefaultFontPath(false), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(FontLibrary::DefaultFontPath(true), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    ::unsetenv("LASTBAR_FONT");
    // A path asked for by name gets no such fallback: the caller receives null and must check for
    // it.
    EXPECT_EQ(FontLibrary::Get("/nonexistent/font.ttf", 20, false), nullptr); // logged, no crash
}

} // namespace
