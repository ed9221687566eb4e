/*
 * Shows a caption or picture in the current language. Awake stores the Spanish original, and
 * Reaplicar passes it with the key to ControladorDiccionarios and shows what comes back. A static
 * list of living instances lets ReaplicarTodos refresh them together.
 */
#include "localisation/AsignadorTextos.hpp"

#include "localisation/ControladorDiccionarios.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

#include <optional>

namespace lb {

void AsignadorTextos::Load(Fields& f) { ReadKey(f, "textKey", textKey); }

// Tries the field as a number, then as a name if that read throws. An absent field leaves key as
// it was.
void AsignadorTextos::ReadKey(Fields& f, std::string_view field, TextKey& key) {
    if (!f.Has(field)) return;
    // Scenes store the number; hand-written content may use the name.
    int number = 0;
    bool isNumber = true;
    try {
        f.Read(field, number);
    } catch (const ContentError&) {
        isNumber = false;
    }
    std::optional<TextKey> found;
    if (isNumber) {
        found = TextKeyFromNumber(number);
        if (!found) f.Fail(field, "no text key has the number " + std::to_string(number));
    } else {
        std::string name;
        try {
            f.Read(field, name);
        } catch (const ContentError&) {
            f.Fail(field, "expected a text key number (0-" + std::to_string(kTextKeyCount - 1) + ") or name");
        }
        found = TextKeyFromName(name);
        if (!found) f.Fail(field, "no text key is named \"" + name + "\"");
    }
    // Relies on f.Fail not returning, since found would be empty here otherwise.
    key = *found;
}

namespace {
// Non-owning pointers; the local static is built on first use, so it exists before the first
// instance is added.
std::vector<AsignadorTextos*>& Live() {
    static std::vector<AsignadorTextos*> all;
    return all;
}
} // namespace

AsignadorTextos::AsignadorTextos() { Live().push_back(this); }
// Without this, ReaplicarTodos would follow a dangling pointer.
AsignadorTextos::~AsignadorTextos() { std::erase(Live(), this); }

void AsignadorTextos::Awake() {
    // Stored before Reaplicar replaces it, or a translation would be kept as the Spanish. A Text
    // takes precedence over an Image.
    if (Text* text = GetComponent<Text>()) spanishText_ = text->text;
    else if (Image* image = GetComponent<Image>()) spanishSprite_ = image->sprite;
    // Must precede Reaplicar, which returns at once while this is false.
    awake_ = true;
    Reaplicar();
}

// Makes room in advance, so Awake's copy of the same text needs no allocation.
void AsignadorTextos::ReserveForPlay() {
    if (const Text* text = GetComponent<Text>()) spanishText_.reserve(text->text.size());
}

void AsignadorTextos::Reaplicar() {
    if (!awake_) return;
    if (Text* text = GetComponent<Text>()) {
        // Copied into the text's own room, and only when it differs: shown again with the
        // same language, a caption costs no allocation.
        const std::string& shown = ControladorDiccionarios::TextoPara(textKey, spanishText_);
        if (text->text != shown) text->text = shown;
    } else if (Image* image = GetComponent<Image>()) {
        image->sprite = ControladorDiccionarios::ObtenerImage(textKey, spanishSprite_);
    }
}

// Without a Text component only the key changes. Before Awake, the final Reaplicar does nothing
// and the Spanish stays on show.
void AsignadorTextos::Asignar(TextKey key, const std::string& spanish) {
    textKey = key;
    Text* text = GetComponent<Text>();
    if (!text) return;
    // Awake keeps what the text holds as its Spanish; awake already, it is kept here.
    text->text = spanish;
    spanishText_ = spanish;
    Reaplicar();
}

void AsignadorTextos::ReaplicarTodos() {
    for (AsignadorTextos* a : Live())
        if (a->owner_.OfRunningEngine()) a->Reaplicar();
}

} // namespace lb
