#pragma once
// The continue-game panel of the main menu: the saved players, the levels each one has
// unlocked, deleting a player after a confirmation, and playing the chosen level. Its lists
// are built once, the first time the panel is shown.
#include "persistence/Jugador.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <optional>

namespace lb {

class AccesoFicheros;
class Button;
class Canvas;
class DropDownLevels;
class DropDownPlayers;
class LevelManager;
class Text;

class MenuContinPart final : public Behaviour {
public:
    Ref<DropDownPlayers> _dropdownPlayers;
    Ref<DropDownLevels> _dropdownLevels;
    Ref<Text> txtNombreBorrar, txtErrorCargar;
    Ref<AccesoFicheros> accesFich;
    Ref<LevelManager> levelManager;
    std::optional<Jugador> player;
    Ref<Button> _btnTxtBorrarPart, _BtnContPart, _BtnAceptar, _BtnCancelar;
    Ref<Canvas> canvasConfirm, canvasContin, canvasLoading;
    Ref<GameObject> objLoading, objPersonajeBriznoLoading;

    std::string_view TypeName() const override { return "MenuContinPart"; }
    void Load(Fields&) override {}
    void Awake() override;
    void Start() override;

    void GetPlayerFromDropDown();
    void Btn_borrarPartida();
    void Btn_AceptarBorrado();
    void Btn_CancelarBorrado();
    void Btn_jugarContPart();

private:
    void SetActiveObjLoading(bool value);
    void SetConfirm(bool open);
};

} // namespace lb
