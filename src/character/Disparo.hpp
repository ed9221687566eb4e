#pragma once
// The hero's shot: flies horizontally at a constant speed the way it was fired, and on
// level geometry, glass, cactus or an enemy leaves an impact effect and is sent out of the
// play area. Enemies recognise it by its tag "Disparo" and take the damage themselves.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"

namespace lb {

class Rigidbody2D;
class Collider2D;

class Disparo final : public Behaviour {
public:
    // ---- Editor values ----
    float velocidad = 0; // its sign is the direction when fired facing right
    PrefabRef particulaHerir;    // on an enemy hit
    PrefabRef particulaDisparo;  // on level geometry
    PrefabRef particulaDisparo2; // on broken glass
    PrefabRef particulaDisparo3; // on a cactus

    // ---- Found when the scene starts ----
    Ref<Rigidbody2D> rigid2d;
    Ref<Collider2D> colliderDisp;

    // ---- State ----
    Vector3 vector3{}; // where the latest impact effect was spawned

    std::string_view TypeName() const override { return "Disparo"; }

    using ReusableAs = Disparo; // destroyed copies are reset and reused
    void Load(Fields& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void OcultarDisparo();
};

} // namespace lb
