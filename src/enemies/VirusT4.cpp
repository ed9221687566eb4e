/*
 * Runs a patrolling enemy whose loss of lives is gated by its animation. Awake fills the lives and
 * prepares the patrol; Update stores the position, casts two side rays and then patrols if there
 * is a body. A counted shot sets the LeanedBack flag and starts Iluminar, which raises the light,
 * waits, then dims it and clears the flag.
 */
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
    PrepararPatrulla();
}

void VirusT4::Start() {
    luzPunto = gameObject().GetComponentInChildren<Light>();
    // Same name test and light levels as the hacker's: 10 and 2 for a match, otherwise 100 and 20.
    const bool tenue = gameObject().name.find("Hacker_2") != std::string::npos;
    maxIntensidad = tenue ? 10 : 100;
    minIntensidad = tenue ? 2 : 20;
    GirarAlEmpezar();
}

void VirusT4::Update() {
    const Vector3 p = transform().position();
    posX = p.x;
    posY = p.y;
    CrearRayo();
    if (rigid2D) Patrullar();
}

// The start and end offsets in x are equal, so both rays are vertical: at (10, 5) the left one
// falls from (9.5, 6.8) to (9.5, 4.4).
void VirusT4::CrearRayo() {
    vectOrigIzq = {posX - origenX, posY + origenY, 0};
    vectDestIzq = {posX - destinoX, posY + destinoY, 0};
    vectOrigDer = {posX + origenX, posY + origenY, 0};
    vectDestDer = {posX + destinoX, posY + destinoY, 0};
    rayoDer = Physics2D::Linecast(vectOrigDer, vectDestDer, maskSuelo);
    rayoIzq = Physics2D::Linecast(vectOrigIzq, vectDestIzq, maskSuelo);
}

void VirusT4::OnTriggerEnter2D(Collider2D& other) {
    if (muerto_) return;
    // While it leans back from a hit, further hits cost nothing.
    if (other.CompareTag("Disparo") && !(animator && animator->IsInState(kEstadoInclinado))) {
        --numVidasActual;
        if (animator) animator->SetBool("LeanedBack", true);
        StartRoutine(Iluminar());
    }
    // Outside the shot branch, so any contact ends a virus that has no lives left.
    if (numVidasActual <= 0) {
        // Set before the points are given, so another contact before the object is gone cannot pay
        // them twice.
        muerto_ = true;
        Scene& scene = gameObject().scene();
        scene.Instantiate(particulaMuerte, transform().position(), transform().rotation());
        enemigo::IncrementarPuntos(*this, puntosInc);
        scene.Destroy(gameObject());
    }
}

void VirusT4::ResetearVidas() { numVidasActual = numVidas; }

Routine VirusT4::Iluminar() {
    if (luzPunto) luzPunto->intensity = static_cast<float>(maxIntensidad);
    co_await WaitSeconds(duracionDestello);
    if (luzPunto) luzPunto->intensity = static_cast<float>(minIntensidad);
    // Without this the flag would stay set after the first hit.
    if (animator) animator->SetBool("LeanedBack", false);
}

} // namespace lb
