#pragma once
// The on-screen joystick. A finger (or the mouse) pressed on its background drives it:
// the handle follows the pointer within the background's radius, and `input` is the
// offset over the radius, clamped to length 1, with a small dead zone; lifting the finger
// returns it to 0. Game code may write `input` (keyboard play), and the input script's or
// a controller's axis (Input::axisOverride) sets the horizontal value whenever it changes.
// The object needs a raycast-target graphic (its background image) to receive presses.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"

#include <optional>

namespace lb {

class RectTransform;
class GameObject;

class Joystick final : public Behaviour {
public:
    Vector2 input{0, 0};
    float deadZone = 0.05f;
    float handleRange = 1; // of the background's radius
    Ref<RectTransform> handle;

    std::string_view TypeName() const override { return "Joystick"; }
    void Load(Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    float Horizontal() const { return mathf::Clamp(input.x, -1, 1); }
    float Vertical() const { return mathf::Clamp(input.y, -1, 1); }
    Vector2 Direction() const { return input; }
    void SetInput(Vector2 v) { input = v; }
    bool held() const { return pointerId_.has_value(); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // Drags are taken too, so a drag on the joystick never reaches the canvas behind it.
    void OnBeginDrag(const PointerEvent&) override {}
    void OnDrag(const PointerEvent&) override {}
    void OnEndDrag(const PointerEvent&) override {}

private:
    void FollowPointer(Vector2 screen);
    void Release();
    void PlaceHandle();
    std::optional<int> pointerId_;
    std::optional<float> lastAxis_;
    Ref<GameObject> handleObject_;
};

} // namespace lb
