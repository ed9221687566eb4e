#pragma once
// The continue panel's player list: the saved players whose file names pass the name
// filter, in listing order. Choosing, tapping or selecting it tells the level list which
// player to show ("RecargarDropdownLevelsNotif" with the profile, or none).
#include "persistence/Jugador.hpp"
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <optional>
#include <string>
#include <vector>

namespace lb {

class AccesoFicheros;
class Dropdown;

class DropDownPlayers final : public Behaviour {
public:
    static constexpr int maxLetrasNom = 10;
    static constexpr int minLetrasNom = 3;

    Ref<AccesoFicheros> accesFich;
    Ref<Dropdown> _dropdownPlayers;
    int sceneCount = 0;
    std::vector<SpriteRef> spriteUsb;
    std::optional<Jugador> jugador;
    std::vector<std::string> nomFichList;

    std::string_view TypeName() const override { return "DropDownPlayers"; }
    void Load(Fields&) override {}
    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    // The shown player name, or empty.
    std::string ValueDropDown() const;
    void RecargarDropDownPlayers();
    void DropdownOnChage(int value);

private:
    void Looks(int sprite, bool lightCaption);
    void Avisar();
};

} // namespace lb
