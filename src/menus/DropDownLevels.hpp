#pragma once
// The continue panel's level list: every level of the build (not the menu, not the
// tutorial), labelled from its scene file name ("Nivel_3" -> "Nivel 3"). Levels past the
// chosen player's furthest one carry the lock icon and cannot be chosen: their entries
// are made non-interactable each time the list opens.
#include "persistence/Jugador.hpp"
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <string>
#include <vector>

namespace lb {

class Dropdown;
struct Notification;

class DropDownLevels final : public Behaviour {
public:
    std::vector<int> indexesToDisable;
    Ref<Dropdown> _dropdownLevels;
    int sceneCount = 0;
    std::vector<SpriteRef> spriteUsb;
    std::vector<SpriteRef> spriteIcons;

    std::string_view TypeName() const override { return "DropDownLevels"; }
    void Load(Fields&) override {}
    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    std::string ValueDropDown() const;
    void SetValueDropDown(const std::string& caption);
    int IndexDropDown() const;

    void RecargarDropdownLevelsNotif(const Notification& n);
    void RecargarDropdownLevels(const std::optional<Jugador>& jugador);
    void VaciarDropDown();
    void DeshabilitarBloqueados(int levels);
    void EnableOption(int index, bool enable);
    void EnableOption(const std::string& label, bool enable);

    // The list label of a scene path: its file name, "_" read as a space between the
    // first two parts.
    static std::string Etiqueta(const std::string& scenePath);

private:
    void ApplyLocks();
    void Looks(int sprite, bool lightCaption);
};

} // namespace lb
