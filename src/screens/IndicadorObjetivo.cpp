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
    if (FinDeNivel* socket = scene.FindComponent<FinDeNivel>()) enchufe = &socket->gameObject();
    levelManager = LevelManager::Find();
    if (Transform* t = transform().Find("Flecha")) flecha = t->gameObject().GetComponent<Image>();
    if (Transform* t = transform().Find("Icono")) icono = t->gameObject().GetComponent<Image>();
    rect_ = GetComponent<RectTransform>();
    if (icono) iconoRect_ = icono->GetComponent<RectTransform>();
    Mostrar(false);
}

void IndicadorObjetivo::Mostrar(bool show) {
    visible_ = show;
    if (flecha) flecha->SetEnabled(show);
    if (icono) icono->SetEnabled(show);
}

void IndicadorObjetivo::LateUpdate() {
    Camera* camera = Camera::main();
    if (!camera || !cargador || (levelManager && levelManager->nivelFinalizado)) return Mostrar(false);
    const std::string_view estado = cargador->Estado();
    const bool suelto = estado == "lying";
    const GameObject* target = suelto ? &cargador->gameObject() : estado == "carried" ? enchufe.get() : nullptr;
    if (!target) return Mostrar(false);
    const Vector2 s = camera->WorldToScreenPoint(target->transform().position());
    if (s.x >= 0 && s.x <= Canvas::kViewWidth) return Mostrar(false);

    right_ = s.x > Canvas::kViewWidth;
    // A slow nudge towards the target draws the eye without hiding anything.
    const float nudge = 8.0f * std::sin(static_cast<float>(Engine::Current().time().unscaledTime()) * 5.0f);
    const float x = right_ ? Canvas::kViewWidth - kMargen + nudge : kMargen - nudge;
    const float y = std::clamp(s.y, kAltoMin, kAltoMax);
    if (rect_) rect_->anchoredPosition = {x, y};
    // Sprites are shared: assigning the one already shown would only count its users up
    // and down again.
    if (flecha) {
        const SpriteRef& s = right_ ? flechaDerecha : flechaIzquierda;
        if (flecha->sprite != s) flecha->sprite = s;
    }
    if (icono) {
        const SpriteRef& s = suelto ? iconoCargador : iconoEnchufe;
        if (icono->sprite != s) icono->sprite = s;
        if (iconoRect_) iconoRect_->anchoredPosition = {right_ ? -62.0f : 62.0f, 0};
    }
    Mostrar(true);
}

} // namespace lb
