/*
 * Picks what a caller shows: its own Spanish text or sprite, or the English entry stored under the
 * same key. A lookup reads the device language first, and Spanish returns at once without touching
 * the maps. Otherwise an empty map sends the lookup through ObtenerIdioma, which on an English
 * device fills both maps together from the constant tables below and the caption sheets. A key
 * with no entry, or a third language, logs a line and gets the caller's value back. The maps, the
 * fill flag and the sheet loader live in one shared object, so a loader has to be set before the
 * first English lookup to have an effect.
 */
#include "localisation/ControladorDiccionarios.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/render/Resources.hpp"

#include <cctype>

namespace lb {
namespace {

// The state shared by the static methods. Texts and images are filled in one pass, yet either map
// can be the one whose emptiness starts that pass.
struct Dictionaries {
    std::map<TextKey, std::string> texts;
    // Holds just the keys whose sprite was really found, so it can stay smaller than the image
    // table or even empty after a fill.
    std::map<TextKey, SpriteRef> imgs;
    // Set by the English fill even when every sheet is missing, so an empty image map
    // never triggers a second fill.
    bool englishFilled = false;
    // Empty means the default loading through Resources. It is read during a fill, so changing it
    // later leaves the sprites already stored as they are.
    ControladorDiccionarios::SheetLoader loader;
};

// Function-local so a lookup from another static initialiser still finds the maps built.
Dictionaries& Dicts() {
    static Dictionaries d;
    return d;
}

// The values double as indexes into the sheets array in FillDictEnglish: T is 0, T2 is 1 and L is
// 2. Reordering them means reordering that array too.
enum class Sheet { T, T2, L };

// One row of the image table: the key, the sheet to look in and the position of the sprite in it.
// MenuPrinBtnCredit and TxtTituloCreditos both name position 6 of sheet L, so they show the same
// caption.
struct ImageEntry {
    TextKey key;
    Sheet sheet;
    // Zero-based position in the vector the loader returns, so the result depends on the order in
    // which the loader lists the sprites.
    int index;
};

// Which caption sprite each key shows in English. Several keys share one sprite.
constexpr ImageEntry kImageEntries[] = {
    {TextKey::MenuPrinTitulo, Sheet::T, 0},      {TextKey::MenuPrinBtnNueva, Sheet::L, 0},
    {TextKey::MenuPrinBtnGuardada, Sheet::L, 2}, {TextKey::MenuPrinBtnCredit, Sheet::L, 6},
    {TextKey::MenuPrinBtnSalir, Sheet::L, 8},    {TextKey::TxtTituloCreditos, Sheet::L, 6},
    {TextKey::MenuNuevaTitulo, Sheet::T, 2},     {TextKey::MenuNuevaNombre, Sheet::L, 10},
    {TextKey::TxtJugar, Sheet::L, 14},           {TextKey::TxtAtras, Sheet::L, 12},
    {TextKey::TxtTituloContin, Sheet::T, 1},     {TextKey::TxtBorrar, Sheet::L, 1},
    {TextKey::TxtAceptar, Sheet::L, 3},          {TextKey::TxtCancelar, Sheet::L, 5},
    {TextKey::TxtTituloConfirm, Sheet::T, 4},    {TextKey::TxtNivel, Sheet::L, 7},
    {TextKey::TxtJugador, Sheet::L, 9},          {TextKey::TxtTituloPausa, Sheet::T, 3},
    {TextKey::TxtReiniNiv, Sheet::L, 11},        {TextKey::TxtReiniJuego, Sheet::L, 13},
    {TextKey::TxtMenuPrinc, Sheet::L, 15},       {TextKey::TxtSalirJuego, Sheet::L, 17},
    {TextKey::TxtTituloPuntuac, Sheet::T, 4},    {TextKey::TxtLogros, Sheet::L, 16},
    {TextKey::TxtMarcadores, Sheet::L, 18},      {TextKey::TxtTituloGameOver, Sheet::T, 5},
    {TextKey::TxtReintentar, Sheet::L, 19},      {TextKey::TxtTituloAgradec, Sheet::T, 6},
    {TextKey::TxtTituloSeguro, Sheet::T, 7},     {TextKey::TxtTituloItemCompl, Sheet::T2, 0},
    {TextKey::TxtPuntosItemCompl, Sheet::L, 24}, {TextKey::TxtMusicaOff, Sheet::L, 25},
    {TextKey::TxtMusicaOn, Sheet::L, 26},        {TextKey::MenuPrinBtnScores, Sheet::L, 4},
};

// Plain pointers to literals keep the table constexpr; the std::string copies are made when the
// map is filled.
struct TextEntry {
    TextKey key;
    const char* text;
};

// English wording by key. A key may also have a row in the image table, as MenuPrinTitulo does,
// because texts and images are looked up separately. TxtNivel has an image row only, so asking for
// its text in English logs a line and returns the caller's Spanish.
constexpr TextEntry kTextEntries[] = {
    {TextKey::MenuPrinTitulo, "Main Menu"},
    {TextKey::MenuPrinBtnNueva, "New Game"},
    {TextKey::MenuPrinBtnGuardada, "Saved Game"},
    {TextKey::TxtCargando, "LOADING..."},
    {TextKey::MenuPrinBtnCredit, "Credits"},
    {TextKey::MenuPrinBtnSalir, "Exit"},
    {TextKey::TxtSubTitCreador, "DESIGN AND PROGRAMMING"},
    {TextKey::TxtCreador, "The Last Bar team"},
    {TextKey::TxtSubTitAgradec, "SPECIAL THANKS"},
    {TextKey::TxtAgradec, "To everyone who played the early builds\n"
                          "and helped us squash the bugs.\n\n"
                          "Ideas or problems? Write to us\n"
                          "through the game's store page."},
    {TextKey::TxtVidas, "LIVES:"},
    {TextKey::TxtPuntos, "POINTS:"},
    {TextKey::TitMnsIntro, "Welcome"},
    {TextKey::TxtMnsIntro, "Our hero can't live without his smartphone,\n"
                           "and its battery is about to die!\n"
                           "Find the charger and carry it to the plug\n"
                           "before the battery runs out.\n"
                           "Collect the wifi signals to raise your score."},
    {TextKey::TxtMnsCerrar, "( SLIDE TO CLOSE )"},
    {TextKey::TitMnsCargador, "Find the Charger!"},
    {TextKey::TxtMnsCargador, "You need the charger to charge the battery. Go back and find it!"},
    {TextKey::TitMnsCracker, "The Crackers"},
    {TextKey::TxtMnsCracker, "The crackers want to break into your smartphone\n"
                             "and switch it off for good.\n"
                             "Shoot them down or stay out of their way!"},
    {TextKey::TitMnsCristal, "The Broken Glass"},
    {TextKey::TxtMnsCristal, "Watch your step: broken glass hurts!"},
    {TextKey::TitMnsPincho, "The Spikes"},
    {TextKey::TxtMnsPincho, "Beware of the spikes, they usually wait for you in high places."},
    {TextKey::TitMnsMuelle, "The Springs"},
    {TextKey::TxtMnsMuelle, "Bounce on the springs to jump higher and farther."},
    {TextKey::TitMnsCactus, "Cactus"},
    {TextKey::TxtMnsCactus, "Keep clear of the cactus, its thorns sting!"},
    {TextKey::TitMnsVirus, "The Virus"},
    {TextKey::TxtMnsVirus, "Viruses try to install themselves on your smartphone and block it. Keep away!"},
    {TextKey::TitMnsDron, "The Drones"},
    {TextKey::TxtMnsDron, "Drones will chase and pester you. Get out of their range!"},
    {TextKey::TitMnsBots, "The Bots"},
    {TextKey::TxtMnsBots, "Avoid the infected computers and the disks they throw!"},
    {TextKey::TitMnsRayo, "The Waste"},
    {TextKey::TxtMnsRayo, "Old devices thrown away still hold a charge.\n"
                          "Touch this electric waste and you will get a shock,\n"
                          "so wait for the right moment and keep your distance!"},
    {TextKey::TitMnsTlf, "The Old Phones"},
    {TextKey::TxtMnsTlf, "Watch out for the big old phones, they hit hard!"},
    {TextKey::MenuFinTitulo, "LEVEL COMPLETED"},
    {TextKey::MenuFinTiempo, "TIME:"},
    {TextKey::MenuFinEnemigos, "ENEMIES:"},
    {TextKey::MenuFinNiveles, "LEVELS:"},
    {TextKey::MenuFinItems, "ITEMS:"},
    {TextKey::MenuFinVidas, "LIVES:"},
    {TextKey::MenuFinPuntotal, "TOTAL SCORE:"},
    {TextKey::MenuFinBtnRepe, "TRY AGAIN"},
    {TextKey::MenuFinBtnMenu, "MAIN MENU"},
    {TextKey::MenuFinBtnSigu, "NEXT LEVEL"},
    {TextKey::MenuFinBtnComenz, "START GAME"},
    {TextKey::MenuTutoTitulo, "MINI TUTORIAL"},
    {TextKey::MenuTutoTexto, "Welcome, you can practice a little before taking action."},
    {TextKey::MenuTutoPregunta, "Do you want to do mini tutorial of initiation?"},
    {TextKey::TxtTutoBarraRoj, "The red bar is your health.\nIt drops every time something hurts you."},
    {TextKey::TxtTutoBarraVer, "The green bar is the battery. It drains over time,\n"
                               "and when it runs out you lose a life."},
    {TextKey::TxtTutoVidas, "This is your lives counter.\nEvery new game starts with 3 lives."},
    {TextKey::TxtTutoPuntos, "The score counter shows the points\nyou have earned in this level."},
    {TextKey::TxtTutoCargar, "To finish a level, pick up the charger\nand plug it into the socket."},
    {TextKey::TxtBtnVidaExtra, "Get extra life !"},
    {TextKey::TxtMenuPrincVacio, "Fill in the name field!"},
    {TextKey::TxtMenuPrincDupli, "The name *, already exists, enter a different one!"},
    {TextKey::TxtMenuPrincLongi, "The length of the name must be between 3 and 10 characters!"},
    {TextKey::TxtMenuPrincErrFich, "Error saving file!"},
    {TextKey::TxtMenuPrincNoLetra, "The player's name only allows letters and numbers, without spaces!"},
    {TextKey::TxtMenuPrincNoPlayServ, "You are not signed in to Google Play Services."},
    {TextKey::TxtMenuFinCreditos, "Congratulations!\n"
                                  "You have finished every level\n"
                                  "and your smartphone is fully charged.\n"
                                  "New levels and adventures are on the way,\n"
                                  "stay tuned!"},
    {TextKey::TxtErrorCargando, "There is no saved game, create one in the new game menu!"},
    {TextKey::MenuFinCreditTitulo, "GAME COMPLETED"},
    {TextKey::TxtPlaceHolder, "Write a name..."},
    {TextKey::TxtTutoSaltar, "JUMP !"},
    // Options, controls and assists.
    {TextKey::TxtOpciones, "OPTIONS"},
    {TextKey::TxtVolMusica, "Music volume"},
    {TextKey::TxtVolEfectos, "Effects volume"},
    {TextKey::TxtPantallaCompleta, "Full screen"},
    {TextKey::TxtIdioma, "Language"},
    {TextKey::TxtIdiomaDispositivo, "Device"},
    {TextKey::TxtIdiomaEspanol, "Spanish"},
    {TextKey::TxtIdiomaIngles, "English"},
    {TextKey::TxtControlesTactiles, "Touch controls"},
    {TextKey::TxtAuto, "Auto"},
    {TextKey::TxtSiempre, "Always"},
    {TextKey::TxtNunca, "Never"},
    {TextKey::TxtControles, "CONTROLS"},
    {TextKey::TxtIzquierda, "Left"},
    {TextKey::TxtDerecha, "Right"},
    {TextKey::TxtSaltar, "Jump"},
    {TextKey::TxtDisparar, "Shoot"},
    {TextKey::TxtPausa, "Pause"},
    {TextKey::TxtPulsaTecla, "Press the new key..."},
    {TextKey::TxtTeclaEnUso, "* is already in use"},
    {TextKey::TxtRestablecer, "Reset"},
    {TextKey::TxtTeclado, "Keyboard"},
    {TextKey::TxtMando, "Controller"},
    {TextKey::TxtDisenoTactil, "TOUCH LAYOUT"},
    {TextKey::TxtAsistencias, "Assists"},
    {TextKey::TxtAsistBateria, "Slower battery drain"},
    {TextKey::TxtAsistSinDanio, "No damage"},
    {TextKey::TxtAsistUsada, "Assists used: no leaderboard or achievements"},
    {TextKey::TxtActivado, "On"},
    {TextKey::TxtDesactivado, "Off"},
    {TextKey::TxtTamano, "Size"},
    {TextKey::TxtVolver, "Back"},
    // The touch-layout page.
    {TextKey::TxtDisenoAyuda, "Drag a control to move it; - and + change the size of the chosen one."},
    {TextKey::TxtDisenoTeclas, "Tab or A: choose   arrows or d-pad: move   + - or LB RB: size   R or Y: reset   Esc: back"},
    {TextKey::TxtDisenoBorde, "Controls stay on the screen, below the top bar."},
    {TextKey::TxtDisenoSolape, "Controls cannot cover each other."},
    {TextKey::TxtDisenoLimite, "That is the smallest or the largest size."},
    {TextKey::TxtJoystick, "Joystick"},
    {TextKey::TxtDisenoPantalla, "For this screen: *"},
};

// Tests the loader at each call, so an empty function falls through to Resources. An empty result
// is acceptable here, since the fill checks the size before it takes a sprite.
std::vector<SpriteRef> LoadSheet(const char* path) {
    const auto& loader = Dicts().loader;
    return loader ? loader(path) : Resources::LoadAllSprites(path);
}

} // namespace

// Gives a view of the live map and does not start a fill, so before the first English lookup it is
// empty. A later fill or reset shows through the same reference.
const std::map<TextKey, std::string>& ControladorDiccionarios::dictionaryTexts() { return Dicts().texts; }
const std::map<TextKey, SpriteRef>& ControladorDiccionarios::dictionaryImgs() { return Dicts().imgs; }

// Compares just the first two characters, so "en", "EN" and "en_GB" all give English and "ES-mx"
// gives Spanish. A code shorter than two characters, the empty one included, gives Other.
SystemLanguage ControladorDiccionarios::LanguageOf(std::string_view code) {
    auto startsWith = [&](const char* two) {
        // The length test must come first, as it guards both index reads. The cast to unsigned
        // char is needed because std::tolower is undefined for negative char values other than
        // EOF.
        return code.size() >= 2 && std::tolower(static_cast<unsigned char>(code[0])) == two[0] &&
               std::tolower(static_cast<unsigned char>(code[1])) == two[1];
    };
    if (startsWith("es")) return SystemLanguage::Spanish;
    if (startsWith("en")) return SystemLanguage::English;
    return SystemLanguage::Other;
}

SystemLanguage ControladorDiccionarios::DeviceLanguage() {
    // Engine::Current() is reached only after HasCurrent() has confirmed an engine, which lets
    // lookups work in code that runs without one.
    return LanguageOf(Engine::HasCurrent() ? Engine::Current().app().language() : App::LanguageFromEnvironment());
}

std::string ControladorDiccionarios::ObtenerTexto(TextKey textKey, std::string text) {
    // TextoPara may return a reference to the parameter itself. Returning by value copies the
    // string before the parameter is destroyed, so this version is fine with a temporary argument.
    return TextoPara(textKey, text);
}

// Returns either `text` or a string inside the map. std::map does not move its elements on
// insertion, so a reference to an English entry stays good until ResetDictionaries clears the map.
// Passing a temporary as `text` leaves the caller with a dangling reference whenever the fallback
// is returned.
const std::string& ControladorDiccionarios::TextoPara(TextKey textKey, const std::string& text) {
    const SystemLanguage language = DeviceLanguage();
    if (language == defaultLanguaje) return text;
    // Fills on first use. In a third language ObtenerIdioma adds nothing, so an empty map stays
    // empty and this test simply passes again at the next lookup.
    if (Dicts().texts.empty()) ObtenerIdioma();
    // A third language sees the Spanish game even if an earlier English run filled the maps.
    if (language == SystemLanguage::English) {
        if (auto it = Dicts().texts.find(textKey); it != Dicts().texts.end()) return it->second;
    }
    // Reached for an English key without an entry and for each lookup in a third language, so the
    // message does not by itself mean that the table lacks a row.
    Log::Line("Key (text) not found: " + TextKeyName(textKey));
    return text;
}

// Follows the same steps as TextoPara but works with sprite references by value, so the result
// does not depend on the lifetime of the argument.
SpriteRef ControladorDiccionarios::ObtenerImage(TextKey imgKey, SpriteRef sprite) {
    const SystemLanguage language = DeviceLanguage();
    if (language == defaultLanguaje) return sprite;
    // The image map can still be empty after a fill when no sheet was found. ObtenerIdioma then
    // sees englishFilled and returns without loading the sheets again at each lookup.
    if (Dicts().imgs.empty()) ObtenerIdioma();
    if (language == SystemLanguage::English) {
        if (auto it = Dicts().imgs.find(imgKey); it != Dicts().imgs.end()) return it->second;
    }
    Log::Line("Key (image) not found: " + TextKeyName(imgKey));
    return sprite;
}

void ControladorDiccionarios::ObtenerIdioma() {
    switch (DeviceLanguage()) {
    case SystemLanguage::Spanish: FillDictSpanish(); break;
    case SystemLanguage::English:
        // Guards against a repeated fill when one map is empty although the fill has run. Without
        // it, missing sheets would be requested again at every image lookup.
        if (!Dicts().englishFilled) FillDictEnglish();
        break;
    case SystemLanguage::Other: break; // the maps stay empty: the Spanish game
    }
}

void ControladorDiccionarios::FillDictEnglish() {
    Dictionaries& d = Dicts();
    // Set before any loading, so the fill counts as done whatever the sheets turn out to contain.
    d.englishFilled = true;
    // insert_or_assign lets the last row win if a key is listed twice.
    for (const TextEntry& e : kTextEntries) d.texts.insert_or_assign(e.key, e.text);

    // The order has to match the Sheet values. All three sheets are loaded once here, rather than
    // once per row of the table.
    const std::vector<SpriteRef> sheets[] = {LoadSheet(kSheetTitulos), LoadSheet(kSheetTitulos2),
                                             LoadSheet(kSheetLetras)};
    // A missing or short sheet leaves its keys out, so their lookups warn and fall back to
    // the caller's sprite.
    for (const ImageEntry& e : kImageEntries) {
        // For example, TxtTituloItemCompl has sheet T2 and index 0, so it takes the first sprite
        // of sheets[1].
        const std::vector<SpriteRef>& sheet = sheets[static_cast<int>(e.sheet)];
        const auto i = static_cast<size_t>(e.index);
        // Checks the range before reading, then skips a null sprite. With only 20 sprites in sheet
        // L, positions 24, 25 and 26 fail the test, so TxtPuntosItemCompl, TxtMusicaOff and
        // TxtMusicaOn get no entry while the other rows are still stored.
        if (i < sheet.size() && sheet[i]) d.imgs.insert_or_assign(e.key, sheet[i]);
    }
}

// Spanish is what the callers already carry.
void ControladorDiccionarios::FillDictSpanish() {}

// Stores the function without reloading anything. After a fill, a new loader takes effect only
// once ResetDictionaries has been called and another English lookup follows.
void ControladorDiccionarios::SetSheetLoader(SheetLoader loader) { Dicts().loader = std::move(loader); }

// Ends the life of every string that TextoPara returned from the map, so no such reference may be
// used afterwards. The loader is kept.
void ControladorDiccionarios::ResetDictionaries() {
    Dictionaries& d = Dicts();
    d.texts.clear();
    d.imgs.clear();
    // Has to be cleared together with the maps; otherwise ObtenerIdioma would refuse to fill them
    // again and English lookups would fall back to Spanish.
    d.englishFilled = false;
}

} // namespace lb
