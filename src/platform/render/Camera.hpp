#pragma once
// The orthographic world camera. The view is the 1280x720 logical screen: orthographicSize
// is half the view height in world units, the width follows from the 16:9 aspect. Screen
// coordinates are logical pixels with y down; world coordinates have y up.
#include "platform/Behaviour.hpp"
#include "platform/EngineOwner.hpp"
#include "platform/Math.hpp"

namespace lb {

struct WorldRect;

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    static constexpr float kViewWidth = 1280, kViewHeight = 720;

    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Light that "Sprites/Diffuse" sprites get with no point light near (night scenes set it
    // darker).
    Color ambientLight{0.55f, 0.55f, 0.6f, 1};

    std::string_view TypeName() const override { return "Camera"; }
    void Load(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();

    Vector2 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    // World units per logical pixel.
    float unitsPerPixel() const { return 2 * orthographicSize / kViewHeight; }
    // What the camera sees, in world units, from its logic pose.
    WorldRect ViewRect() const;

    // The same conversions for a camera centred at `centre` (the drawn, smoothed pose).
    Vector2 WorldToScreenFrom(Vector2 centre, Vector2 world) const;

private:
    [[gnu::noinline]] static Camera* FindMain();
    EngineOwner owner_;
};

} // namespace lb
