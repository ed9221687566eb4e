/*
 * Turns a sideways swipe into moving a canvas and then either hiding its sprite or putting it
 * back. The drag's start is stored first, and both later steps measure against it.
 */
#include "screens/CerrarCanvasDesl.hpp"

#include "platform/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/PointerEvent.hpp"

namespace lb {

void CerrarCanvasDesl::Awake() {
    canvas = GetComponent<Canvas>();
    canItemSpRenderer = GetComponent<SpriteRenderer>();
}

void CerrarCanvasDesl::OnBeginDrag(const PointerEvent& e) {
    // Measured from where the finger went down, so the event system's own drag threshold
    // does not eat into the swipe.
    origenXrayoDrag = e.pressPosition.x;
}

void CerrarCanvasDesl::OnDrag(const PointerEvent& e) {
    if (!canvas || !canvas->enabled()) return;
    canvas->renderMode = RenderMode::WorldSpace;
    // One world unit per drag event, whatever the distance; only the side of the press point sets
    // the direction.
    canvas->transform().Translate({e.position.x > origenXrayoDrag ? 1.0f : -1.0f, 0, 0});
}

void CerrarCanvasDesl::OnEndDrag(const PointerEvent& e) {
    if (!canvas || !canvas->enabled()) return;
    const float recorrido = e.position.x - origenXrayoDrag;
    // Restored for both outcomes, as OnDrag left the canvas in world space.
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    // The comparison is strict: exactly 25 pixels still snaps back.
    if (recorrido > kUmbral || recorrido < -kUmbral) Cerrar();
    else canvas->FollowCamera();
}

void CerrarCanvasDesl::Cerrar() {
    if (canItemSpRenderer) canItemSpRenderer->SetEnabled(false);
}

} // namespace lb
