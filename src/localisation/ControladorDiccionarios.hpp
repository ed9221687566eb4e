#pragma once
// The process-wide English overlay. Scenes are authored in Spanish and every caller passes
// its Spanish text or sprite along; a lookup hands back the English entry on an English
// device and the caller's own value otherwise.
#include "localisation/TextKey.hpp"
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

enum class SystemLanguage { Spanish, English, Other };

class ControladorDiccionarios : public Behaviour {
public:
    // Only the static members matter; the component type exists so scenes may carry it.
    std::string_view TypeName() const override { return "ControladorDiccionarios"; }

    // The language whose texts and sprites the callers carry.
    static constexpr SystemLanguage defaultLanguaje = SystemLanguage::Spanish;

    // English caption sheets (resource paths, see Resources.hpp).
    static constexpr const char* kSheetTitulos = "Sprites/Textos/Inglés/Titulos_Menus_Eng";
    static constexpr const char* kSheetTitulos2 = "Sprites/Textos/Inglés/Titulos_Menus_2_Eng";
    static constexpr const char* kSheetLetras = "Sprites/Textos/Inglés/Letras_Menus_Eng";

    // The text to show for `textKey`; `text` is the caller's Spanish text.
    static std::string ObtenerTexto(TextKey textKey, std::string text);
    // The same without copying: the stored English entry or `text` itself, which must
    // outlive the returned reference.
    static const std::string& TextoPara(TextKey textKey, const std::string& text);
    // The sprite to show for `imgKey`; `sprite` is the caller's Spanish sprite.
    static SpriteRef ObtenerImage(TextKey imgKey, SpriteRef sprite);
    // Fills the maps for the device language. The English fill happens once per run.
    static void ObtenerIdioma();

    // English entries; empty until the first lookup on an English device, never cleared
    // while the game runs.
    static const std::map<TextKey, std::string>& dictionaryTexts();
    static const std::map<TextKey, SpriteRef>& dictionaryImgs();

    // The device language, read anew on every lookup: the running app's language, or the
    // environment's when no engine runs.
    static SystemLanguage DeviceLanguage();
    // "es..." Spanish, "en..." English (any case), anything else a third language.
    static SystemLanguage LanguageOf(std::string_view code);

    // Where caption sheets come from: Resources::LoadAllSprites unless a test gives its
    // own (an empty function restores the default).
    using SheetLoader = std::function<std::vector<SpriteRef>(const std::string& resourcePath)>;
    static void SetSheetLoader(SheetLoader loader);
    // Back to the empty maps of a fresh run, so tests can fill them again.
    static void ResetDictionaries();

private:
    static void FillDictEnglish();
    static void FillDictSpanish();
};

} // namespace lb
