#pragma once
// The end-of-level screen on "CanvasFinNivel". Disabled in the scene; the level controller
// enables it once the charging bar has run. It shows the level's results, works out which
// level the profile holds next, and offers main menu and next level (both add the results
// to the profile's totals, save it and post to the online services) or repeat (no save).
#include "persistence/Jugador.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace lb {

class Text;
class Button;
class LevelManager;
class AccesoFicheros;
class EstadistJuego;

class MenuFinNivel final : public Behaviour {
public:
    static constexpr double progresoLogro = 200.0;
    static constexpr int logroItems = 55;
    static constexpr int logroEnemigos = 5;

    // ---- Found on creation: the result texts ----
    Ref<Text> txtTiempo, txtEnemigos, txtNiveles, txtItems, txtPuntosTotales, txtVidas;
    // Where a short notice for the player goes ("TxtMensaje", else the title).
    Ref<Text> txtMensaje;

    // ---- Found when first enabled ----
    Ref<Button> btn_guardarSal, btn_repetirNiv, btn_siguienteNiv;
    Ref<LevelManager> levelManager;
    Ref<AccesoFicheros> accesFich;
    Ref<EstadistJuego> estadist;
    std::optional<Jugador> jugador; // the current profile; empty when it cannot be loaded

    // ---- Worked out ----
    std::int32_t totalScore = 0;
    std::int32_t totalItems = 0;
    std::int32_t totalEnemies = 0;
    std::int32_t levelToSave = 0;
    std::int32_t levelTutorial = 0;

    std::string_view TypeName() const override { return "MenuFinNivel"; }
    void Awake() override;
    void Start() override;

    void ActualizarTxtFinNivel();
    void CalcularLevelToSave();
    std::int32_t PuntuacionTotal() const;
    void SumarPuntuaciones();
    void ComprobarLogroItems();
    void ActualizarPuntosGoogle();
    void ActualizarLogrosItems(double puntosXP);
    void ActualizarLogrosEnemigos(double puntosXP);
    void ActualizarLogrosNiveles(double puntosXP);

    void Btn_MenuPrincipal();
    void Btn_siguienteNivel();
    void Btn_repetirNivel();

private:
    int Nivel() const;
    // Adds up, records, posts and saves; false (with a notice shown) when the save failed.
    bool GuardarResultados();
    void Avisar(const std::string& spanish, const std::string& english);
};

} // namespace lb
