#include "enemies/Lanzar_Objeto.hpp"

#include "enemies/EnemigoComun.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace lb {

void Lanzar_Objeto::Load(Fields& f) {
    f.Read("salidaDisparo", salidaDisparo);
    f.Read("disparo", disparo);
    f.Read("velociX", velociX);
    f.Read("velociY", velociY);
    f.Read("retrasoGenerar", retrasoGenerar);
}

void Lanzar_Objeto::Start() { maskPer = enemigo::MascaraPersonaje(); }

void Lanzar_Objeto::FixedUpdate() {
    if (!gameObject().CompareTag("Ordenador")) return;
    enRadio = Physics2D::OverlapCircle(transform().position(), compRadio, maskPer) != nullptr;
    if (enRadio && disparado) StartRoutine(Disparar());
}

Routine Lanzar_Objeto::Disparar() {
    // Unlike the hacker, the wait comes first: the first throw is a delay after the
    // character comes into range.
    disparado = false;
    co_await WaitSeconds(retrasoGenerar);
    const Transform& boca = salidaDisparo ? *salidaDisparo : transform();
    if (GameObject* g = gameObject().scene().Instantiate(disparo, boca.position(), boca.rotation())) {
        // Given once; from then on the object flies under its own body.
        if (auto* rb = g->GetComponent<Rigidbody2D>()) rb->SetVelocity({velociX, velociY});
    }
    disparado = true;
}

} // namespace lb
