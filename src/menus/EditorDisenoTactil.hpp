#pragma once
// The options' touch-layout page: the level's joystick and its shoot and jump buttons shown
// where they sit in play, over a dimmed street, below a toolbar in the HUD's band. The player
//  - drags a control to move it (mouse or finger), or pinches it with two fingers to resize it;
//  - changes the chosen control's size with "-" and "+" (the toolbar, the keys, LB and RB);
//  - chooses a control with a tap, Tab or Return (a controller's A), moves it with the arrows
//    or the d-pad, resets everything with the toolbar, R or Y, and goes back with Escape
//    (Start, B).
// Controls stay on the screen below the HUD band and never cover each other: a move or a
// size that would break that is stopped or refused, the control's frame turns red and the
// toolbar says why. Every change is stored at once for this screen (DisenoTactil) and a
// level under the pause menu follows it straight away.
//
// MenuOpciones makes it on an object of its own, a canvas above the options screen, and
// opens it from its options page; `alCerrar` brings that page back.
#include "character/DisenoTactil.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lb {

class Image;
class Text;
class RectTransform;

class EditorDisenoTactil final : public Behaviour {
public:
    std::function<void()> alCerrar;

    std::string_view TypeName() const override { return "EditorDisenoTactil"; }
    void Load(Fields&) override {}
    void Awake() override;
    void Update() override;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override {}

    void Abrir();
    void Cerrar();
    bool abierto() const;
    // It was closed during this frame (its back key must not also close the options).
    bool cerradoEsteFrame() const;

    const DisenoTactil& diseno() const { return diseno_; }
    PiezaTactil seleccion() const { return seleccion_; }
    // The toolbar's feedback line (empty when it shows the help).
    std::string mensaje() const;

    void Seleccionar(PiezaTactil p);
    void Mover(PiezaTactil p, Vector2 centro);
    void CambiarEscala(int paso); // of the chosen control, in kPasoEscala steps
    void Restablecer();

private:
    struct Vista {
        Ref<RectTransform> rect, interior;
        Ref<Image> marco[4];
    };
    struct Dedo {
        int id = -1;
        Vector2 pulsado, ahora;
        Vector2 centroInicial;
        bool sobrePieza = false;
        PiezaTactil pieza = PiezaTactil::Joystick;
    };

    void Construir();
    void Textos();
    void Refrescar();
    void Avisar(DisenoTactil::Resultado r);
    void Guardar();
    Dedo* DedoDe(int id);
    std::optional<PiezaTactil> PiezaEn(Vector2 p) const;

    DisenoTactil diseno_ = DisenoTactil::PorDefecto();
    PiezaTactil seleccion_ = PiezaTactil::Joystick;
    Vista vistas_[kPiezasTactiles];
    Ref<Text> txtTitulo_, txtPantalla_, txtTamano_, txtAyuda_, txtTeclas_, txtMensaje_;
    Ref<Text> txtRestablecer_, txtVolver_;
    Dedo dedos_[2];
    bool pellizco_ = false;
    float distanciaPellizco_ = 0;
    int escalaPellizco_ = 100;
    bool pendiente_ = false; // changed since the last store
    double avisoHasta_ = -1;
    bool avisoRojo_ = false;
    std::uint64_t cerradoEn_ = 0;
    unsigned pantallaVista_ = 0; // the screen whose layout is shown
};

} // namespace lb
