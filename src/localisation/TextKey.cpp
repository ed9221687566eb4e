/*
 * Converts text keys to and from their numbers and names. The name table is indexed by the key's
 * numeric value, so one array serves both directions: a direct read from key to name and a search
 * from name to key. Values outside the range come back as plain digits or as an empty optional,
 * which leaves the caller to decide what to do.
 */
#include "localisation/TextKey.hpp"

#include <array>

namespace lb {
namespace {
// Indexed by the key's number; the order must follow the enumeration exactly.
constexpr std::array<std::string_view, kTextKeyCount> kNames = {
    "MenuPrinTitulo",
    "MenuPrinBtnNueva",
    "MenuPrinBtnGuardada",
    "TxtCargando",
    "MenuPrinBtnCredit",
    "MenuPrinBtnSalir",
    "TxtTituloCreditos",
    "TxtSubTitCreador",
    "TxtCreador",
    "TxtSubTitAgradec",
    "TxtAgradec",
    "MenuNuevaTitulo",
    "MenuNuevaNombre",
    "TxtJugar",
    "TxtAtras",
    "TxtTituloContin",
    "TxtBorrar",
    "TxtAceptar",
    "TxtCancelar",
    "TxtTituloConfirm",
    "TxtNivel",
    "TxtJugador",
    "TxtVidas",
    "TxtPuntos",
    "TxtTituloPausa",
    "TxtReiniNiv",
    "TxtReiniJuego",
    "TxtMenuPrinc",
    "TxtSalirJuego",
    "TitMnsIntro",
    "TxtMnsIntro",
    "TxtMnsCerrar",
    "TitMnsCargador",
    "TxtMnsCargador",
    "TitMnsCracker",
    "TxtMnsCracker",
    "TitMnsCristal",
    "TxtMnsCristal",
    "TitMnsPincho",
    "TxtMnsPincho",
    "TitMnsMuelle",
    "TxtMnsMuelle",
    "TitMnsCactus",
    "TxtMnsCactus",
    "TitMnsVirus",
    "TxtMnsVirus",
    "TitMnsDron",
    "TxtMnsDron",
    "TitMnsBots",
    "TxtMnsBots",
    "TitMnsRayo",
    "TxtMnsRayo",
    "TitMnsTlf",
    "TxtMnsTlf",
    "MenuFinTitulo",
    "MenuFinTiempo",
    "MenuFinEnemigos",
    "MenuFinNiveles",
    "MenuFinItems",
    "MenuFinVidas",
    "MenuFinPuntotal",
    "MenuFinBtnRepe",
    "MenuFinBtnMenu",
    "MenuFinBtnSigu",
    "MenuFinBtnComenz",
    "MenuTutoTitulo",
    "MenuTutoTexto",
    "MenuTutoPregunta",
    "TxtTutoBarraRoj",
    "TxtTutoBarraVer",
    "TxtTutoVidas",
    "TxtTutoPuntos",
    "TxtTutoCargar",
    "TxtTituloPuntuac",
    "TxtLogros",
    "TxtMarcadores",
    "TxtTituloGameOver",
    "TxtReintentar",
    "TxtTituloAgradec",
    "TxtTituloSeguro",
    "TxtBtnVidaExtra",
    "TxtTituloItemCompl",
    "TxtPuntosItemCompl",
    "TxtMusicaOff",
    "TxtMusicaOn",
    "TxtMenuPrincVacio",
    "TxtMenuPrincDupli",
    "TxtMenuPrincLongi",
    "TxtMenuPrincErrFich",
    "TxtMenuPrincNoLetra",
    "TxtMenuPrincNoPlayServ",
    "TxtMenuFinCreditos",
    "TxtErrorCargando",
    "MenuFinCreditTitulo",
    "MenuPrinBtnScores",
    "TxtPlaceHolder",
    "TxtTutoSaltar",
};
} // namespace

// Works for any value, even one cast from a bad number, so it can be used in log messages. Key 3
// gives "TxtCargando", while -1 gives "-1".
std::string TextKeyName(TextKey key) {
    const int n = static_cast<int>(key);
    // Must precede the table read, which has no bounds check of its own.
    if (n < 0 || n >= kTextKeyCount) return std::to_string(n);
    return std::string(kNames[static_cast<size_t>(n)]);
}

// Checks the range before the cast, so a number from outside cannot become a key that has no place
// in the table.
std::optional<TextKey> TextKeyFromNumber(int number) {
    if (number < 0 || number >= kTextKeyCount) return std::nullopt;
    return static_cast<TextKey>(number);
}

// Compares whole names, case included, from the first entry on: "TxtCargando" matches at position
// 3 and becomes key 3, but "txtcargando" gives nullopt.
std::optional<TextKey> TextKeyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<TextKey>(i);
    // An empty optional keeps an unknown name apart from key 0, which is a real entry.
    return std::nullopt;
}

} // namespace lb
