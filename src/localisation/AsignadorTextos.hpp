#pragma once
// Localises the UI text or UI image on its own object when the object is created, and
// again when the player changes the language in the options (Reaplicar).
#include "localisation/TextKey.hpp"
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/EngineOwner.hpp"

#include <string>
#include <vector>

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
    // Room for the Spanish its Awake keeps: a text first shown in play copies it then.
    void ReserveForPlay() override;

    AsignadorTextos();
    ~AsignadorTextos() override;
    // Shows the entry in the current language again, from the scene's own Spanish.
    void Reaplicar();
    // Another entry for its text, given with its Spanish, shown in the current language now
    // and after every change (a screen that picks its message when it opens).
    void Asignar(TextKey key, const std::string& spanish);
    // Every live assigner of the running engine, after a language change.
    static void ReaplicarTodos();

private:
    std::string spanishText_;
    SpriteRef spanishSprite_;
    bool awake_ = false;
    EngineOwner owner_;
};

} // namespace lb
