/*
 * Runs a patrolling enemy from line casts made every frame and from trigger contacts. Awake fills
 * the lives and prepares the patrol, Start picks the light levels, and Update stores the position,
 * casts four rays and patrols before it tests the upper and lower rays for the character. Firing
 * runs apart on the physics step, where FixedUpdate and the Disparar routine share the disparado
 * flag. Lives are lost in OnTriggerEnter2D, which also ends the object.
 */
#include "enemies/Hackers.hpp"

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

void Hackers::Load(Fields& f) {
    f.Read("danio", danio);
    f.Read("salidaDisparo", salidaDisparo);
    f.Read("disparo", disparo);
    f.Read("velMovimiento", velMovimiento);
    f.Read("compSueloIzq", compSueloIzq);
    f.Read("numVidas", numVidas);
    f.Read("particulaMuerte", particulaMuerte);
}

void Hackers::Awake() {
    Engine::Current().notifications().AddObserver(*this, "ResetearVidas", [this](const Notification&) {
        ResetearVidas();
    });
    numVidasActual = numVidas;
    maskPer = enemigo::MascaraPersonaje();
    PrepararPatrulla();
}

bool Hackers::Tirador() const {
    // Asked every physics step; the name is final by the first frame and never changes.
    if (tirador_ < 0) tirador_ = gameObject().name.find("Hacker_2") != std::string::npos ? 1 : 0;
    return tirador_ == 1;
}

void Hackers::Start() {
    luzPunto = gameObject().GetComponentInChildren<Light>();
    if (Tirador()) {
        // Only Iluminar applies these levels: the light keeps the intensity it came with until the
        // first hit, and rests at minIntensidad after the flash.
        maxIntensidad = 10;
        minIntensidad = 2;
    } else {
        maxIntensidad = 100;
        minIntensidad = 20;
    }
    GirarAlEmpezar();
}

void Hackers::Update() {
    const Vector3 p = transform().position();
    posX = p.x;
    posY = p.y;
    // CrearRayo works from posX and posY, so they must be stored first or the rays would trail the
    // body by a frame.
    CrearRayo();
    if (!rigid2D) return;
    Patrullar();
    // Up to four attacks a frame with the side rays'.
    if (enemigo::TocaPersonaje(rayoUp)) Atacar();
    if (enemigo::TocaPersonaje(rayoDonw)) Atacar();
}

// At position (10, 5) the right ray runs from (12.5, 6.8) to (11.5, 3.4), slanting inwards as it
// falls, and the left ray mirrors it. The upper ray is level, from (8, 8) to (12, 8), and the
// lower one from (8, 2) to (12, 2).
void Hackers::CrearRayo() {
    vectOrigIzq = {posX - origenX, posY + origenY, 0};
    vectDestIzq = {posX - destinoX, posY + destinoY, 0};
    vectOrigDer = {posX + origenX, posY + origenY, 0};
    vectDestDer = {posX + destinoX, posY + destinoY, 0};
    vectOrigUp = {posX - 2, posY + 3, 0};
    vectDestUp = {posX + 2, posY + 3, 0};
    vectOrigDown = {posX - 2, posY - 3, 0};
    vectDestDown = {posX + 2, posY - 3, 0};
    rayoDer = Physics2D::Linecast(vectOrigDer, vectDestDer, maskSuelo);
    rayoIzq = Physics2D::Linecast(vectOrigIzq, vectDestIzq, maskSuelo);
    rayoUp = Physics2D::Linecast(vectOrigUp, vectDestUp, maskSuelo);
    rayoDonw = Physics2D::Linecast(vectOrigDown, vectDestDown, maskSuelo);
}

void Hackers::FixedUpdate() {
    if (!Tirador()) return;
    enRadio = Physics2D::OverlapCircle(transform().position(), compRadio, maskPer) != nullptr;
    if (enRadio && disparado) StartRoutine(Disparar());
}

Routine Hackers::Disparar() {
    // Cleared before the wait, so the physics steps of the next 1.5 s find the hacker not ready
    // and start no second shot.
    disparado = false;
    // Without a launch point the shot leaves from the hacker's own position and rotation.
    const Transform& boca = salidaDisparo ? *salidaDisparo : transform();
    gameObject().scene().Instantiate(disparo, boca.position(), boca.rotation());
    co_await WaitSeconds(retrasoGenerar);
    disparado = true;
}

void Hackers::OnTriggerEnter2D(Collider2D& other) {
    if (muerto_) return;
    if (other.CompareTag("Disparo")) {
        // With 5 lives the fifth shot brings the count to 0, and the check below ends the hacker
        // in that same contact.
        --numVidasActual;
        StartRoutine(Iluminar());
    }
    // Any contact checks the lives, so a hacker set to 0 lives dies at its first touch.
    if (numVidasActual <= 0) {
        muerto_ = true;
        Scene& scene = gameObject().scene();
        scene.Instantiate(particulaMuerte, transform().position(), transform().rotation());
        enemigo::IncrementarPuntos(*this, puntosInc);
        scene.Destroy(gameObject());
    }
}

// Reached through the notification observed in Awake. It refills the lives only; muerto_ stays set
// on a hacker already being destroyed.
void Hackers::ResetearVidas() { numVidasActual = numVidas; }

Routine Hackers::Iluminar() {
    if (luzPunto) luzPunto->intensity = static_cast<float>(maxIntensidad);
    co_await WaitSeconds(duracionDestello);
    if (luzPunto) luzPunto->intensity = static_cast<float>(minIntensidad);
}

} // namespace lb
