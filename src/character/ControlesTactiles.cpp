/*
 * Places and scales the touch controls from the stored layout, and shows or hides their canvas.
 * Start gathers the controls and their inner pieces; Update then compares change counters, lays
 * the controls out again when the layout or the display has changed, and settles visibility from
 * the mode and the last input device.
 */
#include "character/ControlesTactiles.hpp"

#include "menus/Opciones.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Preferences.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace lb {

void ControlesTactiles::Start() {
    canvas_ = GetComponent<Canvas>();
    // First guess for Auto mode, which holds until some input device has been used.
    visibles_ = Engine::Current().app().touchScreen();
    for (int i = 0; i < kPiezasTactiles; ++i) {
        Transform* t = transform().Find(DisenoTactil::NombreObjeto(static_cast<PiezaTactil>(i)));
        RectTransform* rt = t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
        // A control missing from the scene keeps an empty rect, and AplicarDiseno passes over it.
        if (!rt) continue;
        Control& c = controles_[i];
        c.rect = rt;
        // Texts keep their size (they stay readable) and follow their anchor; stretched
        // pieces follow the control's rect by themselves.
        for (Transform* child : t->children()) {
            auto* crt = child->gameObject().GetComponent<RectTransform>();
            // Equal anchors mean the piece has a fixed size, so it must be scaled by hand. Its
            // size is recorded here, before any scaling.
            if (!crt || crt->anchorMin != crt->anchorMax || child->gameObject().GetComponent<Text>()) continue;
            c.interiores.push_back({crt, crt->sizeDelta});
        }
    }
    AplicarDiseno();
    // Sets the canvas visibility now instead of at the next update.
    Update();
}

void ControlesTactiles::Update() {
    const App& app = Engine::Current().app();
    if (cambiosVistos_ != DisenoTactil::cambios() || pantallaVista_ != app.displayChanges()) AplicarDiseno();
    switch (Modo()) {
    case ModoTactil::Siempre: visibles_ = true; break;
    case ModoTactil::Nunca: visibles_ = false; break;
    case ModoTactil::Auto:
        switch (Engine::Current().input().lastDevice()) {
        case InputDevice::Pointer: visibles_ = true; break;
        case InputDevice::Keyboard:
        case InputDevice::Controller: visibles_ = false; break;
        // No input so far: keep the current state.
        case InputDevice::None: break;
        }
        break;
    }
    if (canvas_) canvas_->drawn = visibles_;
}

ModoTactil ControlesTactiles::Modo() {
    // The option is read again only when the preferences' change counter moves; modoLeido_ forces
    // the first read.
    if (!modoLeido_ || prefsVistas_ != Preferences::changes()) {
        prefsVistas_ = Preferences::changes();
        modo_ = Opciones::ControlesTactiles();
        modoLeido_ = true;
    }
    return modo_;
}

void ControlesTactiles::AplicarDiseno() {
    cambiosVistos_ = DisenoTactil::cambios();
    pantallaVista_ = Engine::Current().app().displayChanges();
    diseno_ = DisenoTactil::Cargar();
    for (int i = 0; i < kPiezasTactiles; ++i) {
        Control& c = controles_[i];
        RectTransform* rt = c.rect.get();
        if (!rt) continue;
        const auto p = static_cast<PiezaTactil>(i);
        const DisenoTactil::Pieza& pieza = diseno_.pieza(p);
        // The scale is a percentage: 150 gives k = 1.5, so a piece with base size 40 becomes 60.
        // Sizes are worked out from the base each time, so repeated layouts do not add up.
        const float k = static_cast<float>(pieza.escala) / 100.0f;
        // The layout is in view pixels from the top-left corner; the canvas is the view.
        rt->Place({0, 0}, pieza.centro, DisenoTactil::TamanoBase(p) * k);
        for (Medida& m : c.interiores)
            if (RectTransform* r = m.rect.get()) r->sizeDelta = m.base * k;
    }
}

} // namespace lb
