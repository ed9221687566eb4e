#pragma once
// The floppy disk thrown by the computer enemy: on each collision it shows an impact effect
// and drops out of play below the level. The damage is the hazard component's business.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"

namespace lb {

class Collider2D;

class Disquete final : public Behaviour {
public:
    // ---- Editor values ----
    PrefabRef particulaDano;    // on the hero
    PrefabRef particulaDisparo; // on anything else

    Vector3 vector3{}; // where the latest collision happened, z = 0
    Ref<Collider2D> colli2D;

    std::string_view TypeName() const override { return "Disquete"; }

    using ReusableAs = Disquete; // destroyed copies are reset and reused
    void Load(Fields& f) override;
    void Start() override;
    void OnCollisionEnter2D(Collision2D& collision) override;

private:
    void Apartar();
};

} // namespace lb
