#include "platform/ui/Joystick.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/PointerEvent.hpp"
#include "platform/ui/RectTransform.hpp"

#include <algorithm>

namespace lb {

void Joystick::Load(Fields& f) {
    f.Read("deadZone", deadZone);
    f.Read("handleRange", handleRange);
    if (f.Has("handle")) f.Read("handle", handleObject_);
}

void Joystick::Start() {
    if (!handle && handleObject_) handle = handleObject_->GetComponent<RectTransform>();
}

void Joystick::Update() {
    if (!Engine::HasCurrent()) return;
    const Input& in = Engine::Current().input();
    if (pointerId_) {
        // The held pointer's last position this frame (drags below the drag threshold
        // move the stick too).
        const auto& events = in.pointersThisFrame();
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->pointerId != *pointerId_) continue;
            if (it->phase != PointerPhase::Release) FollowPointer(it->position);
            break;
        }
    }
    // The script's or a controller's axis counts when it changes; a finger holding the
    // stick wins meanwhile.
    if (const auto axis = in.axisOverride(); axis && axis != lastAxis_) {
        lastAxis_ = axis;
        if (!pointerId_) {
            input = {mathf::Clamp(*axis, -1, 1), 0};
            PlaceHandle();
        }
    }
}

void Joystick::OnDisable() { Release(); }

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (pointerId_) return; // a second finger does not take over
    pointerId_ = e.pointerId;
    FollowPointer(e.position);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (pointerId_ && *pointerId_ == e.pointerId) Release();
}

void Joystick::FollowPointer(Vector2 screen) {
    const ScreenRect r = ScreenRectOf(gameObject());
    const float radius = std::min(r.w, r.h) * 0.5f * handleRange;
    if (radius <= 0) return;
    const Vector2 offset = screen - r.center();
    Vector2 v{offset.x / radius, -offset.y / radius}; // up on screen is positive
    const float len = v.Length();
    if (len < deadZone) v = {0, 0};
    else if (len > 1) v = v / len;
    input = v;
    PlaceHandle();
}

void Joystick::Release() {
    pointerId_.reset();
    input = {0, 0};
    PlaceHandle();
}

void Joystick::PlaceHandle() {
    RectTransform* h = handle.get();
    if (!h) return;
    // In the background's layout units: its rect before the canvas's scale.
    const ScreenRect r = LayoutRectOf(gameObject());
    const float radius = std::min(r.w, r.h) * 0.5f * handleRange;
    h->anchoredPosition = {input.x * radius, -input.y * radius};
}

} // namespace lb
