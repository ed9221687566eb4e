#pragma once
// The ground patrol that the hacker and the virus share: walk the platform at
// `velMovimiento` (its sign is the direction), turn once at a ledge, a wall or another
// enemy, keep the speed up with a kick after a push, and attack the character that a side
// ray touches. Each enemy casts its own rays (`CrearRayo`) before the step; what it adds
// (the hacker's top and bottom rays, its shots) stays with it.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/physics/RaycastHit2D.hpp"

namespace lb {

class Animator;
class Rigidbody2D;

class EnemigoPatrulla : public Behaviour {
public:
    bool girado = true; // turning allowed (false during the lock after a turn)
    static constexpr float compRadioSuelo = 0.5f; // ledge probe
    static constexpr float bloqueoGiro = 0.5f;    // no second turn within this time

    // ---- Editor values ----
    float danio = 1.0f;
    float velMovimiento = 5.0f; // its sign is the walking direction
    Ref<Transform> compSueloIzq;

    // ---- Found on creation ----
    Ref<Rigidbody2D> rigid2D;
    Ref<Animator> animator;
    int maskSuelo = 0;

    // ---- The side rays of this frame, cast by the enemy ----
    RaycastHit2D rayoDer, rayoIzq;

    void Atacar();
    Routine GirarEnemigoCO();

protected:
    // On creation: the body, the animator, the ground mask, and the patrol speed set going.
    void PrepararPatrulla();
    // On the first frame: one placed walking to +x turns to face it; the turn flips the
    // speed, so it is flipped back.
    void GirarAlEmpezar();
    // One frame of the patrol, after the rays: the walk's animation speed, the ledge probe,
    // the speed kick and the side rays' turns and attacks. Needs `rigid2D`.
    void Patrullar();
};

} // namespace lb
