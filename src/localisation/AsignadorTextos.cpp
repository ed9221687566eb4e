#include "localisation/AsignadorTextos.hpp"

#include "localisation/ControladorDiccionarios.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

#include <optional>

namespace lb {

void AsignadorTextos::Load(Fields& f) {
    if (!f.Has("textKey")) return;
    // Scenes store the number; hand-written content may use the name.
    int number = 0;
    bool isNumber = true;
    try {
        f.Read("textKey", number);
    } catch (const ContentError&) {
        isNumber = false;
    }
    std::optional<TextKey> key;
    if (isNumber) {
        key = TextKeyFromNumber(number);
        if (!key) f.Fail("textKey", "no text key has the number " + std::to_string(number));
    } else {
        std::string name;
        try {
            f.Read("textKey", name);
        } catch (const ContentError&) {
            f.Fail("textKey", "expected a text key number (0-" + std::to_string(kTextKeyCount - 1) + ") or name");
        }
        key = TextKeyFromName(name);
        if (!key) f.Fail("textKey", "no text key is named \"" + name + "\"");
    }
    textKey = *key;
}

void AsignadorTextos::Awake() {
    if (Text* text = GetComponent<Text>()) {
        text->text = ControladorDiccionarios::ObtenerTexto(textKey, text->text);
    } else if (Image* image = GetComponent<Image>()) {
        image->sprite = ControladorDiccionarios::ObtenerImage(textKey, image->sprite);
    }
}

} // namespace lb
