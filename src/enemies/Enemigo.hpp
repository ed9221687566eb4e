#pragma once
// A simple walker: walks its platform and turns where one of its two foot probes loses the
// ground, each probe turning it once until the other one does. Three shots kill it for
// 3 points; its lives are never restored. It has no attack of its own (a hazard contact on
// the same object can hurt the character).
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"

namespace lb {

class Rigidbody2D;

class Enemigo final : public Behaviour {
public:
    // Its constructor and Load set its own values only: copies may be built ahead of play.
    using BuildsAheadAs = Enemigo;
    static constexpr float compRadio = 0.5f; // foot probe radius
    static constexpr int puntosInc = 3;

    // ---- Editor values ----
    float velMovimiento = 5.0f;
    Ref<Transform> compSueloIzq;
    Ref<Transform> compSueloDer;
    int numVidas = 3;
    PrefabRef particulaMuerte;

    bool irDerecha = true;     // the turn asked for: false when the right probe lost the ground
    bool yendoDerecha = false; // false after a turn to +velMovimiento, true after one to -velMovimiento
    Ref<Rigidbody2D> rigid2D;
    int maskSuelo = 0;

    std::string_view TypeName() const override { return "Enemigo"; }
    void Load(Fields& f) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    void GirarEnemigo();
    bool muerto_ = false;
};

} // namespace lb
