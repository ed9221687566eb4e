/*
 * Places an arrow and a small picture at the left or right edge of the view, towards a target that
 * is off screen. Start looks up the objects once and hides the marker; LateUpdate then picks the
 * target from the charger's state, projects it through the main camera and either hides the marker
 * or places it.
 */
#include "screens/IndicadorObjetivo.hpp"

#include "level/LevelManager.hpp"
#include "level_objects/Cargador.hpp"
#include "level_objects/FinDeNivel.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace lb {

void IndicadorObjetivo::Load(Fields& f) {
    f.Read("flechaIzquierda", flechaIzquierda);
    f.Read("flechaDerecha", flechaDerecha);
    f.Read("iconoCargador", iconoCargador);
    f.Read("iconoEnchufe", iconoEnchufe);
}

void IndicadorObjetivo::Start() {
    Scene& scene = gameObject().scene();
    cargador = scene.FindComponent<Cargador>();
    // A level without a socket leaves this empty, and the marker stays hidden while the charger is
    // carried.
    if (FinDeNivel* socket = scene.FindComponent<FinDeNivel>()) enchufe = &socket->gameObject();
    levelManager = LevelManager::Find();
    if (Transform* t = transform().Find("Flecha")) flecha = t->gameObject().GetComponent<Image>();
    if (Transform* t = transform().Find("Icono")) icono = t->gameObject().GetComponent<Image>();
    rect_ = GetComponent<RectTransform>();
    if (icono) iconoRect_ = icono->GetComponent<RectTransform>();
    Mostrar(false);
}

void IndicadorObjetivo::Mostrar(bool show) {
    Mostrar(show, flecha.get(), icono.get());
}

// Also records the state that Visible() reports, even when an image is missing.
void IndicadorObjetivo::Mostrar(bool show, Image* arrow, Image* picture) {
    visible_ = show;
    if (arrow) arrow->SetEnabled(show);
    if (picture) picture->SetEnabled(show);
}

void IndicadorObjetivo::LateUpdate() {
    // Each handle is asked once: nothing below can end a life before the frame is over.
    Image* const arrow = flecha.get();
    Image* const picture = icono.get();
    Camera* camera = Camera::main();
    Cargador* const charger = cargador.get();
    // The lookups may have found nothing, or the camera may be absent; without either there is no
    // direction to show.
    if (!camera || !charger) return Mostrar(false, arrow, picture);
    if (LevelManager* lm = levelManager.get(); lm && lm->nivelFinalizado) return Mostrar(false, arrow, picture);
    const std::string_view estado = charger->Estado();
    const bool suelto = estado == "lying";
    // Any state other than these two gives no target and hides the marker.
    const GameObject* target = suelto ? &charger->gameObject() : estado == "carried" ? enchufe.get() : nullptr;
    if (!target) return Mostrar(false, arrow, picture);
    const Vector2 s = camera->WorldToScreenPoint(target->transform().position());
    // Only x decides. Both edges count as in view, so a target exactly on one shows no arrow.
    if (s.x >= 0 && s.x <= Canvas::kViewWidth) return Mostrar(false, arrow, picture);

    right_ = s.x > Canvas::kViewWidth;
    // A slow nudge towards the target draws the eye without hiding anything.
    const float nudge = 8.0f * std::sin(static_cast<float>(Engine::Current().time().unscaledTime()) * 5.0f);
    // The sign is turned on the left so that a positive nudge moves outwards on both sides. In a
    // view 1280 wide, x swings around 1210 on the right and around 70 on the left.
    const float x = right_ ? Canvas::kViewWidth - kMargen + nudge : kMargen - nudge;
    // A target at height 50 is shown at 190, one at 600 at 560.
    const float y = std::clamp(s.y, kAltoMin, kAltoMax);
    if (RectTransform* r = rect_.get()) r->anchoredPosition = {x, y};
    // Sprites are shared: assigning the one already shown would only count its users up
    // and down again.
    if (arrow) {
        const SpriteRef& s = right_ ? flechaDerecha : flechaIzquierda;
        if (arrow->sprite != s) arrow->sprite = s;
    }
    if (picture) {
        const SpriteRef& s = suelto ? iconoCargador : iconoEnchufe;
        if (picture->sprite != s) picture->sprite = s;
        // The picture sits on the arrow's inner side, towards the middle of the view, so it has to
        // change sides with the arrow.
        if (RectTransform* r = iconoRect_.get()) r->anchoredPosition = {right_ ? -62.0f : 62.0f, 0};
    }
    Mostrar(true, arrow, picture);
}

} // namespace lb
