/*
 * Checks the caption sheets on disk against the indices that dictionary lookups ask for. The first
 * test loads each sheet through Resources and compares every sprite's index and rectangle with the
 * picture's real size, which PngSize reads from the image file. The second looks up three captions
 * in English and checks the sheet and index that come back. The cache, the dictionaries and the
 * sheet loader are static state that outlives a test, so they are reset before the lookups.
 */
#include "localisation/ControladorDiccionarios.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/render/Resources.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

using namespace lb;

namespace {

using CD = ControladorDiccionarios;

// Width and height from a PNG's header chunk; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Bytes 0 to 7 are the signature, 8 to 11 the chunk length, 12 to 15 the chunk type, 16 to 19
    // the width and 20 to 23 the height.
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
    const unsigned char magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(magic, magic + 8, h) || std::string(h + 12, h + 16) != "IHDR") return {0, 0};
    auto be32 = [&](int at) {
        // Big-endian: bytes 00 00 04 00 give 4 << 8 = 1024. Each byte is widened to unsigned
        // first, since a top byte of 0x80 or more would not fit a signed int once shifted by 24.
        return static_cast<int>(std::uint32_t(h[at]) << 24 | std::uint32_t(h[at + 1]) << 16 |
                                std::uint32_t(h[at + 2]) << 8 | std::uint32_t(h[at + 3]));
    };
    return {be32(16), be32(20)};
}

// The committed sheets, read through the real resource store.
TEST(LocalisationCaptionSheets, CommittedSheetsHoldEveryIndexedCaption) {
    struct Case {
        const char* path;
        // A lower bound, one more than the highest index needed: index 26 takes 27 sprites. A
        // longer sheet passes.
        size_t atLeast;
    };
    // The Spanish sheets, which the scenes carry, hold the same captions at the same indices.
    const Case cases[] = {{CD::kSheetTitulos, 8},
                          {CD::kSheetTitulos2, 1},
                          {CD::kSheetLetras, 27},
                          {"Sprites/Textos/Español/Titulos_Menus", 8},
                          {"Sprites/Textos/Español/Titulos_Menus_2", 1},
                          {"Sprites/Textos/Español/Letras_Menus", 27}};
    Resources::ClearCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto sprites = Resources::LoadAllSprites(c.path);
        ASSERT_GE(sprites.size(), c.atLeast);
        const auto [w, h] = PngSize(sprites.front()->imagePath);
        ASSERT_GT(w, 0) << sprites.front()->imagePath;
        for (size_t i = 0; i < sprites.size(); ++i) {
            const Sprite& s = *sprites[i];
            EXPECT_EQ(s.index, static_cast<int>(i));
            EXPECT_GT(s.w, 0);
            EXPECT_GT(s.h, 0);
            EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.x + s.w <= w && s.y + s.h <= h) << "sprite " << i << " outside the atlas";
            if (i > 0) {
                // Sprites must run down the sheet in index order: after one at y 0 with height 40,
                // the next starts at 40 or lower.
                EXPECT_GE(s.y, sprites[i - 1]->y + sprites[i - 1]->h) << "sprite " << i << " overlaps the previous";
            }
        }
    }
}

TEST(LocalisationCaptionSheets, EnglishLookupsUseTheCommittedSheets) {
    Engine engine;
    engine.app().SetLanguage("en");
    CD::ResetDictionaries();
    CD::SetSheetLoader({});
    Resources::ClearCache();
    Log::StartCapture();
    const SpriteRef spanish = std::make_shared<Sprite>();
    const SpriteRef musicOn = CD::ObtenerImage(TextKey::TxtMusicaOn, spanish);
    const SpriteRef items = CD::ObtenerImage(TextKey::TxtTituloItemCompl, spanish);
    const SpriteRef sure = CD::ObtenerImage(TextKey::TxtTituloSeguro, spanish);
    EXPECT_TRUE(Log::StopCapture().empty());
    // Done before the assertion below, which leaves the test on failure and would otherwise skip
    // the reset.
    CD::ResetDictionaries();
    ASSERT_TRUE(musicOn && items && sure);
    EXPECT_EQ(musicOn->sheet, CD::kSheetLetras);
    EXPECT_EQ(musicOn->index, 26);
    EXPECT_EQ(items->sheet, CD::kSheetTitulos2);
    EXPECT_EQ(items->index, 0);
    EXPECT_EQ(sure->sheet, CD::kSheetTitulos);
    EXPECT_EQ(sure->index, 7);
}

} // namespace
