#pragma once
// Localises the UI text or UI image on its own object once, when the object is created:
// a language change later does not reach texts already shown.
#include "localisation/TextKey.hpp"
#include "platform/Behaviour.hpp"

namespace lb {

class AsignadorTextos : public Behaviour {
public:
    // The entry to show; content gives its number or its name ("TxtNivel").
    TextKey textKey = TextKey::MenuPrinTitulo;

    std::string_view TypeName() const override { return "AsignadorTextos"; }
    void Load(Fields& f) override;
    // Reads a text key field given by number or by name; a missing field keeps `key`.
    static void ReadKey(Fields& f, std::string_view field, TextKey& key);
    // A text wins over an image when the object carries both.
    void Awake() override;
};

} // namespace lb
