/*
 * Tests how dictionary lookups choose between the caller's Spanish value and an English entry. The
 * fixture runs an engine, sets its language and replaces the sheet loader with one that builds
 * sprites in memory, counts its calls and keeps what it handed out. The first English lookup, for
 * a text or an image, fills both maps; Spanish and third-language lookups leave them as they are.
 * Tests then compare returned sprites with the ones served, and captured log lines with the
 * warnings expected. The maps and the loader are static, so SetUp and TearDown both reset them.
 */
#include "localisation/ControladorDiccionarios.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace lb;

namespace {

using CD = ControladorDiccionarios;

// Each call makes a new object, and SpriteRef equality compares pointers, so a test can tell this
// sprite from another with the same sheet and index.
SpriteRef MakeSprite(const std::string& sheet, int index) {
    auto s = std::make_shared<Sprite>();
    s->sheet = sheet;
    s->index = index;
    s->name = sheet + "#" + std::to_string(index);
    return s;
}

std::vector<SpriteRef> MakeSheet(const std::string& path, int count) {
    std::vector<SpriteRef> out;
    for (int i = 0; i < count; ++i) out.push_back(MakeSprite(path, i));
    return out;
}

// A running engine on a device of the given language, fresh dictionaries, and caption
// sheets served from memory so each test decides what the resource store holds.
struct LocalisationDictionaries : ::testing::Test {
    Engine engine;
    std::map<std::string, int> sheetSizes{{CD::kSheetTitulos, 8}, {CD::kSheetTitulos2, 1}, {CD::kSheetLetras, 27}};
    // Keeps the very sprites given to the dictionaries, by sheet path, so that tests can check
    // identity and not just matching fields.
    std::map<std::string, std::vector<SpriteRef>> served;
    // Loader calls, one per sheet asked for: a fill adds 3, and a lookup that does not fill adds
    // 0.
    int loads = 0;
    // The caller's fallback. It is in no served sheet, so getting it back proves that the
    // dictionary supplied nothing.
    SpriteRef spanish = MakeSprite("Spanish", 0);

    void SetUp() override {
        CD::ResetDictionaries();
        CD::SetSheetLoader([this](const std::string& path) {
            ++loads;
            auto it = sheetSizes.find(path);
            // A path without a size entry yields an empty vector, which is how tests stand in for
            // a missing sheet. Sizes are read at load time, so a test must change sheetSizes
            // before the lookup that fills the maps.
            served[path] = it == sheetSizes.end() ? std::vector<SpriteRef>{} : MakeSheet(path, it->second);
            return served[path];
        });
        Language("en");
    }
    void TearDown() override {
        // Ends a capture that a failed assertion may have left running.
        Log::StopCapture();
        // The loader captures this fixture by pointer, so it must be dropped before the fixture is
        // destroyed.
        CD::SetSheetLoader({});
        CD::ResetDictionaries();
    }
    void Language(const std::string& code) { engine.app().SetLanguage(code); }
    // The sprite the fill received; call only once the maps are filled.
    SpriteRef Served(const std::string& sheet, size_t index) { return served.at(sheet).at(index); }
};

TEST_F(LocalisationDictionaries, SpanishDeviceKeepsCallerValuesWithoutFilling) {
    for (const char* code : {"es", "es_MX", "ES"}) {
        SCOPED_TRACE(code);
        Language(code);
        Log::StartCapture();
        EXPECT_EQ(CD::ObtenerTexto(TextKey::TxtMenuPrincVacio, "¡Rellene el campo nombre!"),
                  "¡Rellene el campo nombre!");
        EXPECT_EQ(CD::ObtenerImage(TextKey::MenuPrinBtnNueva, spanish), spanish);
        EXPECT_EQ(CD::ObtenerTexto(TextKey::TxtNivel, "NIVEL"), "NIVEL");
        EXPECT_TRUE(Log::StopCapture().empty());
        EXPECT_TRUE(CD::dictionaryTexts().empty());
        EXPECT_TRUE(CD::dictionaryImgs().empty());
        // The counter is not reset between codes, so zero here covers all the lookups made so far.
        EXPECT_EQ(loads, 0);
    }
}

TEST_F(LocalisationDictionaries, EnglishDeviceGetsEnglishTexts) {
    struct Case {
        TextKey key;
        const char* spanish;
        const char* english;
    };
    const Case cases[] = {
        {TextKey::TxtMenuPrincVacio, "¡Rellene el campo nombre!", "Fill in the name field!"},
        {TextKey::MenuFinCreditTitulo, "JUEGO FINALIZADO", "GAME COMPLETED"},
        {TextKey::TxtMenuPrincDupli, "¡Ya existe el nombre: * , introduce uno diferente!",
         "The name *, already exists, enter a different one!"},
        {TextKey::TxtMenuPrincNoPlayServ, "No ha iniciado sesión en Google Play Services.",
         "You are not signed in to Google Play Services."},
        {TextKey::MenuPrinTitulo, "Menú principal", "Main Menu"},
        {TextKey::TxtTutoSaltar, "¡ SALTA !", "JUMP !"},
    };
    Log::StartCapture();
    for (const Case& c : cases) EXPECT_EQ(CD::ObtenerTexto(c.key, c.spanish), c.english) << TextKeyName(c.key);
    EXPECT_TRUE(Log::StopCapture().empty());
}

TEST_F(LocalisationDictionaries, EnglishFillHoldsEveryEntryAndSharedSprites) {
    // Fills the maps before any call to Served. The two arguments of a comparison may be evaluated
    // in either order, and Served uses at(), which throws if its sheet has not been loaded yet.
    ASSERT_EQ(CD::ObtenerTexto(TextKey::TxtCargando, "CARGANDO..."), "LOADING...");
    EXPECT_EQ(CD::dictionaryTexts().size(), 107u); // 68 of the first 97 keys, the 32 options keys and the 7 touch-layout keys
    EXPECT_EQ(CD::dictionaryImgs().size(), 34u);
    for (const auto& [key, text] : CD::dictionaryTexts()) EXPECT_FALSE(text.empty()) << TextKeyName(key);

    // Both a text and an image for the main-menu captions.
    EXPECT_EQ(CD::ObtenerTexto(TextKey::MenuPrinBtnNueva, "Nueva partida"), "New Game");
    // The same key gave a text just above; the two maps are separate, so neither entry hides the
    // other.
    EXPECT_EQ(CD::ObtenerImage(TextKey::MenuPrinBtnNueva, spanish), Served(CD::kSheetLetras, 0));
    // One sprite serves two keys.
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtTituloConfirm, spanish), Served(CD::kSheetTitulos, 4));
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtTituloPuntuac, spanish), Served(CD::kSheetTitulos, 4));
    EXPECT_EQ(CD::ObtenerImage(TextKey::MenuPrinBtnCredit, spanish), Served(CD::kSheetLetras, 6));
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtTituloCreditos, spanish), Served(CD::kSheetLetras, 6));
    // The last index each sheet must hold.
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtTituloSeguro, spanish), Served(CD::kSheetTitulos, 7));
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtTituloItemCompl, spanish), Served(CD::kSheetTitulos2, 0));
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtMusicaOn, spanish), Served(CD::kSheetLetras, 26));
}

TEST_F(LocalisationDictionaries, EnglishMissingEntryWarnsAndFallsBack) {
    Log::StartCapture();
    // TxtNivel has an image only, TxtMnsIntro a text only.
    EXPECT_EQ(CD::ObtenerTexto(TextKey::TxtNivel, "NIVEL"), "NIVEL");
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtMnsIntro, spanish), spanish);
    // The same miss again: it is not remembered, so the expected log holds this key's line twice,
    // in lookup order.
    EXPECT_EQ(CD::ObtenerTexto(TextKey::TxtNivel, "NIVEL"), "NIVEL");
    EXPECT_EQ(Log::StopCapture(), (std::vector<std::string>{"Key (text) not found: TxtNivel",
                                                            "Key (image) not found: TxtMnsIntro",
                                                            "Key (text) not found: TxtNivel"}));
}

TEST_F(LocalisationDictionaries, ThirdLanguageSeesSpanishWithAWarningPerLookup) {
    // The codes cover a bare language, an underscore region and a hyphen region.
    for (const char* code : {"fr", "de_DE", "pt-BR"}) {
        SCOPED_TRACE(code);
        Language(code);
        Log::StartCapture();
        EXPECT_EQ(CD::ObtenerTexto(TextKey::TxtMenuPrincVacio, "¡Rellene el campo nombre!"),
                  "¡Rellene el campo nombre!");
        EXPECT_EQ(CD::ObtenerImage(TextKey::MenuPrinBtnNueva, spanish), spanish);
        EXPECT_EQ(CD::ObtenerImage(TextKey::MenuPrinBtnNueva, spanish), spanish);
        EXPECT_EQ(Log::StopCapture(), (std::vector<std::string>{"Key (text) not found: TxtMenuPrincVacio",
                                                                "Key (image) not found: MenuPrinBtnNueva",
                                                                "Key (image) not found: MenuPrinBtnNueva"}));
        EXPECT_TRUE(CD::dictionaryTexts().empty());
        EXPECT_TRUE(CD::dictionaryImgs().empty());
        EXPECT_EQ(loads, 0);
    }
}

TEST_F(LocalisationDictionaries, LanguageIsReadOnEveryLookup) {
    EXPECT_EQ(CD::ObtenerTexto(TextKey::MenuFinBtnSigu, "SIGUIENTE NIVEL"), "NEXT LEVEL");
    // The lookup above has filled the maps, and they stay filled. Spanish must still win over the
    // stored English entry.
    Language("es");
    EXPECT_EQ(CD::ObtenerTexto(TextKey::MenuFinBtnSigu, "SIGUIENTE NIVEL"), "SIGUIENTE NIVEL");
    // Filled maps do not leak English into a third language.
    Language("fr");
    Log::StartCapture();
    EXPECT_EQ(CD::ObtenerTexto(TextKey::MenuFinBtnSigu, "SIGUIENTE NIVEL"), "SIGUIENTE NIVEL");
    EXPECT_EQ(Log::StopCapture(), std::vector<std::string>{"Key (text) not found: MenuFinBtnSigu"});
    Language("en");
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtMusicaOff, spanish), Served(CD::kSheetLetras, 25));
    // Three loads in all, one per sheet from the first lookup: returning to English reuses the
    // maps and does not fill them again.
    EXPECT_EQ(loads, 3);
}

TEST_F(LocalisationDictionaries, FillHappensOnceEvenWhenEverySheetIsMissing) {
    // The order matters: sheetSizes is cleared in the second pass and never restored, so the pass
    // with sheets has to run first.
    for (bool sheetsPresent : {true, false}) {
        SCOPED_TRACE(sheetsPresent);
        // Without this the second pass would find the maps already filled, and its load count
        // would stay at 0.
        CD::ResetDictionaries();
        loads = 0;
        if (!sheetsPresent) sheetSizes.clear();
        Log::StartCapture();
        // The image lookup comes first: it must fill the texts too.
        CD::ObtenerImage(TextKey::TxtTituloPausa, spanish);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(CD::ObtenerTexto(TextKey::MenuFinTitulo, "NIVEL COMPLETADO"), "LEVEL COMPLETED");
            CD::ObtenerImage(TextKey::TxtReintentar, spanish);
        }
        const auto lines = Log::StopCapture();
        // Seven lookups, yet each sheet is requested once. In the second pass the loads return
        // nothing, and that must still count as filled, or later lookups would try again.
        EXPECT_EQ(loads, 3);
        EXPECT_EQ(CD::dictionaryTexts().size(), 107u); // 68 of the first 97 keys, the 32 options keys and the 7 touch-layout keys
        // With no sheets, the one TxtTituloPausa lookup and the three TxtReintentar lookups each
        // warn, giving 1 + 3 = 4. The texts do not depend on sheets and add no line.
        EXPECT_EQ(lines.size(), sheetsPresent ? 0u : 4u);
        if (!sheetsPresent) {
            EXPECT_EQ(lines.front(), "Key (image) not found: TxtTituloPausa");
            EXPECT_EQ(lines.back(), "Key (image) not found: TxtReintentar");
        }
    }
}

TEST_F(LocalisationDictionaries, ShortOrMissingSheetFallsBackForItsKeysOnly) {
    // Five sprites reach index 4, the one MenuPrinBtnScores uses, but not index 25, which
    // TxtMusicaOff needs. Both changes must come before the fill.
    sheetSizes[CD::kSheetLetras] = 5; // L[0..4]
    sheetSizes.erase(CD::kSheetTitulos2);
    ASSERT_EQ(CD::ObtenerTexto(TextKey::TxtCargando, "CARGANDO..."), "LOADING..."); // fills the maps
    Log::StartCapture();
    EXPECT_EQ(CD::ObtenerImage(TextKey::MenuPrinBtnScores, spanish), Served(CD::kSheetLetras, 4));
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtMusicaOff, spanish), spanish);
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtTituloItemCompl, spanish), spanish);
    EXPECT_EQ(CD::ObtenerImage(TextKey::TxtTituloGameOver, spanish), Served(CD::kSheetTitulos, 5));
    // Only the two keys without a sprite warn. The fill ran before the capture began, so these
    // lines come from the lookups alone.
    EXPECT_EQ(Log::StopCapture(), (std::vector<std::string>{"Key (image) not found: TxtMusicaOff",
                                                            "Key (image) not found: TxtTituloItemCompl"}));
}

TEST(LocalisationKeys, NamesAndNumbersRoundTrip) {
    EXPECT_EQ(TextKeyName(TextKey::MenuPrinTitulo), "MenuPrinTitulo");
    EXPECT_EQ(TextKeyName(TextKey::TxtNivel), "TxtNivel");
    // Pins the number itself. The round trip below would still pass if the keys were renumbered
    // consistently.
    EXPECT_EQ(static_cast<int>(TextKey::TxtNivel), 20);
    EXPECT_EQ(TextKeyName(TextKey::TxtTutoSaltar), "TxtTutoSaltar");
    EXPECT_EQ(static_cast<int>(TextKey::TxtTutoSaltar), 96);
    for (int n = 0; n < kTextKeyCount; ++n) {
        const auto key = TextKeyFromNumber(n);
        // Checked before the dereference below; every number from 0 to kTextKeyCount - 1 must name
        // a key.
        ASSERT_TRUE(key);
        EXPECT_EQ(TextKeyFromName(TextKeyName(*key)), key) << n;
    }
    // Just outside both ends of the valid range.
    EXPECT_FALSE(TextKeyFromNumber(-1));
    EXPECT_FALSE(TextKeyFromNumber(kTextKeyCount));
    // Names match by exact case, and an empty name matches no key.
    EXPECT_FALSE(TextKeyFromName("txtnivel"));
    EXPECT_FALSE(TextKeyFromName(""));
    // A value past the last key has no name, so its decimal number is returned as text.
    EXPECT_EQ(TextKeyName(static_cast<TextKey>(kTextKeyCount + 20)), std::to_string(kTextKeyCount + 20));
}

} // namespace
