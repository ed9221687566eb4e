#pragma once
// An enemy's shot: flies horizontally at `velocidad` the way it was fired, leaves an impact
// effect on tiles, glass and cactus, a hurt effect on the character, and leaves the play
// area on anything solid. The harm itself comes from the hazard contact on the same
// template; its lifetime from the template's own lifetime component.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"

namespace lb {

class Collider2D;
class Rigidbody2D;

class DisparoEnemigo final : public Behaviour {
public:
    static constexpr int ajuste = 1; // impact effects appear this far ahead of the shot

    // ---- Editor values ----
    float velocidad = 0; // negated on creation when the shot faces the other way
    PrefabRef particulaHerir;    // at the character
    PrefabRef particulaDisparo;  // on level tiles
    PrefabRef particulaDisparo2; // on glass
    PrefabRef particulaDisparo3; // on cactus

    // ---- Found on creation ----
    Ref<Rigidbody2D> rigid2d;
    Ref<Collider2D> colliderDisp;

    Vector3 vector3{}; // the last impact point

    std::string_view TypeName() const override { return "DisparoEnemigo"; }

    using ReusableAs = DisparoEnemigo; // destroyed copies are reset and reused
    void Load(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace lb
