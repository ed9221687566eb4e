#pragma once
// The main menu of scene 0: the new-game form (the typed name is validated and a profile
// created), the tutorial question that starts the game, the scores buttons (achievements
// and leaderboard, with a message when the player is not signed in) and quit.
//
// The panels are the children of this component's object whose names start with "Canvas"
// or "Panel"; MostrarPanel(name) shows one of them and hides the others. The buttons reach
// the operations through their content wiring (Button "onClick").
#include "persistence/Jugador.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Regex.hpp"

#include <optional>
#include <string>
#include <vector>

namespace lb {

class AccesoFicheros;
class InputField;
class Text;
class Canvas;
class LevelManager;

class MenuPrincipal final : public Behaviour {
public:
    static constexpr int maxLetrasNom = 10;
    static constexpr int minLetrasNom = 3;
    static constexpr const char* kNombreRegex = "^[0-9a-zA-Z\u00f1\u00d1\u00e1\u00e9\u00ed\u00f3\u00fa\u00c1\u00c9\u00cd"
                                                "\u00d3\u00da]{3,10}$";

    Ref<AccesoFicheros> accesFich;
    Ref<InputField> InpNombre;
    Ref<Text> txtErrorValidar;
    Ref<Text> txtErrorLoggin;
    std::vector<std::string> nomFichList;
    Regex reg{kNombreRegex};
    std::optional<Jugador> jugador;
    Ref<LevelManager> levelManager;
    Ref<GameObject> canNuevaPart;
    Ref<GameObject> canTutorial;
    Ref<GameObject> objLoading;
    Ref<Canvas> canvasLoading;
    Ref<GameObject> objPersonajeBriznoLoading;

    MenuPrincipal();
    std::string_view TypeName() const override { return "MenuPrincipal"; }
    void Load(Fields&) override {}
    void Awake() override;
    void Start() override;

    void Btn_nuevaPart();
    void ValidarNomJugador();
    void Btn_jugarNueva(const std::string& respTutorial);
    bool VerLogros();
    bool VerMarcadores();
    void SalirDelJuego();
    void MostrarPanel(const std::string& name);

    // The message for a typed name (empty when it may be created), by the rules in order.
    std::string MensajeValidacion(const std::string& nombre) const;

private:
    void SetActiveObjLoading(bool value);
    void MostrarError(const std::string& detalle);
    bool AvisarSinSesion(bool abierto);
    std::vector<Ref<GameObject>> paneles_;
};

} // namespace lb
