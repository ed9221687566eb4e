#include "enemies/EnemigoPatrulla.hpp"

#include "enemies/EnemigoComun.hpp"
#include "platform/GameObject.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <cmath>

namespace lb {

void EnemigoPatrulla::PrepararPatrulla() {
    rigid2D = GetComponent<Rigidbody2D>();
    animator = gameObject().GetComponentInChildren<Animator>();
    maskSuelo = enemigo::MascaraSuelo();
    if (rigid2D) rigid2D->SetVelocity({velMovimiento, rigid2D->velocity().y});
}

void EnemigoPatrulla::GirarAlEmpezar() {
    if (velMovimiento > 0) {
        StartRoutine(GirarEnemigoCO());
        velMovimiento = -velMovimiento;
    }
}

void EnemigoPatrulla::Patrullar() {
    // Full speed walking its own way plays at 1, pushed back at the same speed at 0.
    float vx = rigid2D->velocity().x;
    if (animator && vx != 0 && velMovimiento != 0)
        animator->speed = std::fabs((vx + velMovimiento) / (2 * velMovimiento));

    // No ground under the front foot: turn once (the lock keeps the second check from undoing
    // it). One probe serves both checks: a turn moves neither the foot's probe point nor
    // anything in the physics world before the next step.
    const Vector3 pie = compSueloIzq ? compSueloIzq->position() : transform().position();
    const bool sinSuelo = !Physics2D::OverlapCircle(pie, compRadioSuelo, maskSuelo);
    if (sinSuelo && velMovimiento < 0) StartRoutine(GirarEnemigoCO());
    if (sinSuelo && velMovimiento > 0) StartRoutine(GirarEnemigoCO());

    // Below patrol speed: a kick of 5 beyond it, given again whenever it has slowed down.
    vx = rigid2D->velocity().x;
    if (vx < velMovimiento && velMovimiento > 0) rigid2D->SetVelocity({velMovimiento + 5, rigid2D->velocity().y});
    vx = rigid2D->velocity().x;
    if (vx > velMovimiento && velMovimiento < 0) rigid2D->SetVelocity({velMovimiento - 5, rigid2D->velocity().y});

    // One frame can post several attacks; the level controller drops those it is busy for.
    for (const RaycastHit2D* lado : {&rayoDer, &rayoIzq}) {
        if (!*lado) continue;
        if (enemigo::Obstaculo(*lado)) StartRoutine(GirarEnemigoCO());
        if (enemigo::TocaPersonaje(*lado)) Atacar();
    }
}

Routine EnemigoPatrulla::GirarEnemigoCO() {
    if (!girado) co_return; // within the lock of the previous turn
    girado = false;
    velMovimiento = -velMovimiento;
    enemigo::MediaVuelta(transform());
    if (rigid2D) rigid2D->SetVelocity({velMovimiento, rigid2D->velocity().y});
    co_await WaitSeconds(bloqueoGiro);
    girado = true;
}

void EnemigoPatrulla::Atacar() { enemigo::Atacar(*this, danio); }

} // namespace lb
