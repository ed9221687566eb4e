#pragma once
// Swipe to close, on the items-completed panel: the panel follows the finger sideways in
// world space and goes once the finger lifts more than 25 pixels from where it went down;
// a shorter swipe snaps it back in front of the camera.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Canvas;
class SpriteRenderer;

class CerrarCanvasDesl final : public Behaviour {
public:
    static constexpr float kUmbral = 25.0f;

    Ref<Canvas> canvas;
    Ref<SpriteRenderer> canItemSpRenderer;
    float origenXrayoDrag = 0;

    std::string_view TypeName() const override { return "CerrarCanvasDesl"; }
    void Awake() override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    // Switches the picture off: the panel becomes invisible and closes.
    void Cerrar();
};

} // namespace lb
