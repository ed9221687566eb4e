#include "enemies/VirusT4.hpp"

#include "enemies/EnemigoComun.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Light.hpp"

#include <cmath>

namespace lb {

void VirusT4::Load(Fields& f) {
    f.Read("danio", danio);
    f.Read("velMovimiento", velMovimiento);
    f.Read("compSueloIzq", compSueloIzq);
    f.Read("numVidas", numVidas);
    f.Read("particulaMuerte", particulaMuerte);
}

void VirusT4::Awake() {
    Engine::Current().notifications().AddObserver(*this, "ResetearVidas", [this](const Notification&) {
        ResetearVidas();
    });
    numVidasActual = numVidas;
    rigid2D = GetComponent<Rigidbody2D>();
    animator = gameObject().GetComponentInChildren<Animator>();
    maskSuelo = enemigo::MascaraSuelo();
    if (rigid2D) rigid2D->SetVelocity({velMovimiento, rigid2D->velocity().y});
}

void VirusT4::Start() {
    luzPunto = gameObject().GetComponentInChildren<Light>();
    const bool tenue = gameObject().name.find("Hacker_2") != std::string::npos;
    maxIntensidad = tenue ? 10 : 100;
    minIntensidad = tenue ? 2 : 20;
    if (velMovimiento > 0) {
        StartRoutine(GirarEnemigoCO());
        velMovimiento = -velMovimiento;
    }
}

void VirusT4::Update() {
    const Vector3 p = transform().position();
    posX = p.x;
    posY = p.y;
    CrearRayo();
    if (!rigid2D) return;

    float vx = rigid2D->velocity().x;
    if (animator && vx != 0 && velMovimiento != 0)
        animator->speed = std::fabs((vx + velMovimiento) / (2 * velMovimiento));

    const Vector3 pie = compSueloIzq ? compSueloIzq->position() : p;
    if (!Physics2D::OverlapCircle(pie, compRadioSuelo, maskSuelo) && velMovimiento < 0) StartRoutine(GirarEnemigoCO());
    if (!Physics2D::OverlapCircle(pie, compRadioSuelo, maskSuelo) && velMovimiento > 0) StartRoutine(GirarEnemigoCO());

    vx = rigid2D->velocity().x;
    if (vx < velMovimiento && velMovimiento > 0) rigid2D->SetVelocity({velMovimiento + 5, rigid2D->velocity().y});
    vx = rigid2D->velocity().x;
    if (vx > velMovimiento && velMovimiento < 0) rigid2D->SetVelocity({velMovimiento - 5, rigid2D->velocity().y});

    for (const RaycastHit2D* lado : {&rayoDer, &rayoIzq}) {
        if (!*lado) continue;
        if (enemigo::Obstaculo(*lado)) StartRoutine(GirarEnemigoCO());
        if (enemigo::TocaPersonaje(*lado)) Atacar();
    }
}

void VirusT4::CrearRayo() {
    vectOrigIzq = {posX - origenX, posY + origenY, 0};
    vectDestIzq = {posX - destinoX, posY + destinoY, 0};
    vectOrigDer = {posX + origenX, posY + origenY, 0};
    vectDestDer = {posX + destinoX, posY + destinoY, 0};
    rayoDer = Physics2D::Linecast(vectOrigDer, vectDestDer, maskSuelo);
    rayoIzq = Physics2D::Linecast(vectOrigIzq, vectDestIzq, maskSuelo);
}

Routine VirusT4::GirarEnemigoCO() {
    if (!girado) co_return;
    girado = false;
    velMovimiento = -velMovimiento;
    enemigo::MediaVuelta(transform());
    if (rigid2D) rigid2D->SetVelocity({velMovimiento, rigid2D->velocity().y});
    co_await WaitSeconds(bloqueoGiro);
    girado = true;
}

void VirusT4::OnTriggerEnter2D(Collider2D& other) {
    if (muerto_) return;
    // While it leans back from a hit, further hits cost nothing.
    if (other.CompareTag("Disparo") && !(animator && animator->IsInState(kEstadoInclinado))) {
        --numVidasActual;
        if (animator) animator->SetBool("LeanedBack", true);
        StartRoutine(Iluminar());
    }
    if (numVidasActual <= 0) {
        muerto_ = true;
        Scene& scene = gameObject().scene();
        scene.Instantiate(particulaMuerte, transform().position(), transform().rotation());
        enemigo::IncrementarPuntos(*this, puntosInc);
        scene.Destroy(gameObject());
    }
}

void VirusT4::Atacar() { enemigo::Atacar(*this, danio); }

void VirusT4::ResetearVidas() { numVidasActual = numVidas; }

Routine VirusT4::Iluminar() {
    if (luzPunto) luzPunto->intensity = static_cast<float>(maxIntensidad);
    co_await WaitSeconds(duracionDestello);
    if (luzPunto) luzPunto->intensity = static_cast<float>(minIntensidad);
    if (animator) animator->SetBool("LeanedBack", false);
}

} // namespace lb
