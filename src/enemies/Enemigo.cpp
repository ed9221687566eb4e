/*
 * Sets a body walking and reverses it when a probe finds no ground. FixedUpdate writes the wanted
 * direction to irDerecha, and GirarEnemigo acts only while that flag equals yendoDerecha; the turn
 * makes them differ, so repeated requests do nothing. Trigger contacts run separately, counting
 * shots until the walker dies.
 */
#include "enemies/Enemigo.hpp"

#include "enemies/EnemigoComun.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace lb {

void Enemigo::Load(Fields& f) {
    f.Read("velMovimiento", velMovimiento);
    f.Read("compSueloIzq", compSueloIzq);
    f.Read("compSueloDer", compSueloDer);
    f.Read("numVidas", numVidas);
    f.Read("particulaMuerte", particulaMuerte);
}

void Enemigo::Awake() {
    rigid2D = GetComponent<Rigidbody2D>();
    maskSuelo = enemigo::MascaraSuelo();
    if (rigid2D) rigid2D->SetVelocity({velMovimiento, rigid2D->velocity().y});
}

void Enemigo::FixedUpdate() {
    // An unset probe falls back to the walker's own position.
    const Vector3 der = compSueloDer ? compSueloDer->position() : transform().position();
    if (!Physics2D::OverlapCircle(der, compRadio, maskSuelo)) {
        irDerecha = false;
        GirarEnemigo();
    }
    const Vector3 izq = compSueloIzq ? compSueloIzq->position() : transform().position();
    if (!Physics2D::OverlapCircle(izq, compRadio, maskSuelo)) {
        irDerecha = true;
        GirarEnemigo();
    }
}

void Enemigo::GirarEnemigo() {
    // A probe that keeps finding no ground turns the walker once; the next turn needs the
    // other probe (the probes are children, so a turn swaps their sides in the world).
    if (irDerecha && yendoDerecha) {
        enemigo::MediaVuelta(transform());
        if (rigid2D) rigid2D->SetVelocity({velMovimiento, rigid2D->velocity().y});
        yendoDerecha = false;
    } else if (!irDerecha && !yendoDerecha) {
        enemigo::MediaVuelta(transform());
        // With velMovimiento at 5 the walker starts at 5 and leaves here at -5; vertical speed is
        // kept so a fall goes on.
        if (rigid2D) rigid2D->SetVelocity({-velMovimiento, rigid2D->velocity().y});
        yendoDerecha = true;
    }
}

void Enemigo::OnTriggerEnter2D(Collider2D& other) {
    // Lives stay at zero after death, so without this flag a further contact before removal would
    // pay the points again.
    if (muerto_) return;
    if (other.CompareTag("Disparo")) --numVidas;
    // Tested on every contact, not just shots: 3 lives go 2, 1, 0, while a walker loaded with 0
    // dies at its first touch.
    if (numVidas <= 0) {
        muerto_ = true;
        Scene& scene = gameObject().scene();
        scene.Instantiate(particulaMuerte, transform().position(), transform().rotation());
        enemigo::IncrementarPuntos(*this, puntosInc);
        scene.Destroy(gameObject());
    }
}

} // namespace lb
