#pragma once
// Where the on-screen joystick and the shoot and jump buttons sit and how big they are:
// the player's own layout, kept in the preferences per screen and applied to the level's
// "CanvasControl" (drawing and hit areas alike).
//
// A layout is the centre of each control in pixels of the 1280x720 view and its size in
// percent of the control's own size. The view is the same on every screen (letterboxed), so
// positions carry over; what differs from screen to screen is how large a control is under
// the thumb, hence one layout per screen, keyed by the screen's name and desktop size as the
// video driver reports them: the preferences file is already per machine and user, and what
// changes within it is the screen the game is shown on (a laptop's panel, an external
// monitor, a television). The driver's physical-size (DPI) figures are too often missing or
// wrong to sort screens into size classes.
//
// Every layout obeys three rules: each control lies wholly on the screen, below the top
// band where the HUD sits (its bars and the pause button must stay visible and reachable),
// no two controls overlap, and sizes stay within kEscalaMin..kEscalaMax percent. A stored
// layout that breaks a rule or cannot be read gives the defaults.
#include "platform/Math.hpp"
#include "platform/ui/RectTransform.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lb {

class App;

enum class PiezaTactil : std::uint8_t { Joystick, Disparar, Saltar };
inline constexpr int kPiezasTactiles = 3;

class DisenoTactil {
public:
    struct Pieza {
        Vector2 centro;
        int escala = 100; // percent of the control's own size
        bool operator==(const Pieza&) const = default;
    };

    static constexpr int kEscalaMin = 60, kEscalaMax = 150, kPasoEscala = 10;
    // The top of the view belongs to the HUD (health and battery bars, level name, lives,
    // counters and the pause button reach down to about 170 pixels).
    static constexpr float kZonaHud = 180;
    static constexpr const char* kPrefijoClave = "DisenoTactil";

    // The control's object under "CanvasControl" and its size at 100 %.
    static const char* NombreObjeto(PiezaTactil p);
    static Vector2 TamanoBase(PiezaTactil p);
    // Where the controls may go: the whole view below the HUD band.
    static ScreenRect Zona();

    static DisenoTactil PorDefecto();

    const Pieza& pieza(PiezaTactil p) const { return piezas_[static_cast<size_t>(p)]; }
    // The control's drawing and hit area, in pixels of the view.
    ScreenRect Rect(PiezaTactil p) const;
    // Obeys every rule above.
    bool Valido() const;

    enum class Resultado : std::uint8_t {
        Hecho,    // as asked
        Borde,    // kept on the screen (moved back inside, below the HUD band)
        Solape,   // it would have covered another control: stopped against it or refused
        Limite,   // the size was already at its smallest or largest
    };
    // Moves a control's centre there, kept inside the zone; where it would cover another
    // control it slides along that one's edge if it can, and otherwise stays where it was.
    Resultado Mover(PiezaTactil p, Vector2 centro);
    // Resizes a control about its centre (clamped to the size limits); a control that
    // would leave the zone is moved back inside, and a size that would cover another
    // control is refused.
    Resultado CambiarEscala(PiezaTactil p, int escala);

    // "x,y,percent" for each control, joined by ";" (whole pixels).
    std::string Texto() const;
    // The layout a text gives, or nothing when it is malformed or breaks a rule.
    static std::optional<DisenoTactil> DesdeTexto(std::string_view text);

    // The preferences key of the screen the game is on ("DisenoTactil/NAME WxH", or
    // "DisenoTactil/none" without a window); odd characters of the name become "_".
    static std::string Clave(const App& app);
    // The running engine's stored layout for its screen, or the defaults.
    static DisenoTactil Cargar();
    // Stores it for the current screen (and counts a change); Restablecer forgets it.
    void Guardar() const;
    static void Restablecer();
    // Goes up whenever a layout is stored or forgotten: the in-level controls follow it.
    static unsigned cambios();

    bool operator==(const DisenoTactil&) const = default;

private:
    bool Cabe(PiezaTactil p, const Pieza& candidata) const;
    std::array<Pieza, kPiezasTactiles> piezas_{};
};

} // namespace lb
