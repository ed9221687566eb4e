#include "enemies/DisparoEnemigo.hpp"

#include "enemies/EnemigoComun.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <string>

namespace lb {

void DisparoEnemigo::Load(Fields& f) {
    f.Read("velocidad", velocidad);
    f.Read("particulaHerir", particulaHerir);
    f.Read("particulaDisparo", particulaDisparo);
    f.Read("particulaDisparo2", particulaDisparo2);
    f.Read("particulaDisparo3", particulaDisparo3);
}

void DisparoEnemigo::Awake() {
    rigid2d = GetComponent<Rigidbody2D>();
    if (rigid2d && !rigid2d->attachedColliders().empty()) colliderDisp = rigid2d->attachedColliders().front();
    if (!colliderDisp) colliderDisp = GetComponent<Collider2D>();
    // The copy takes the muzzle's rotation, which turns with the shooter: a shot whose
    // right axis points to -x was fired by a shooter facing the other way.
    if (transform().FacesLeft()) velocidad = -velocidad;
}

void DisparoEnemigo::Update() {
    if (rigid2d) rigid2d->SetVelocity({velocidad, rigid2d->velocity().y});
}

void DisparoEnemigo::OnTriggerEnter2D(Collider2D& other) {
    const Vector3 p = colliderDisp ? colliderDisp->transform().position() : transform().position();
    vector3 = {velocidad > 0 ? p.x + ajuste : p.x - ajuste, p.y, 0};

    Scene& scene = gameObject().scene();
    const std::string& name = other.gameObject().name;
    auto has = [&name](const char* s) { return name.find(s) != std::string::npos; };
    const PrefabRef* efecto = has("Tilemap")     ? &particulaDisparo
                              : has("Cristales") ? &particulaDisparo2
                              : has("Cactus")    ? &particulaDisparo3
                                                 : nullptr;
    if (efecto) scene.Instantiate(*efecto, vector3, transform().rotation());

    // Checkpoints, the hero's shots, items and the hero's body let it fly on; anything else
    // (the head included) sends it up out of play, where its lifetime ends it.
    if (!other.CompareTag("CheckPoint") && !other.CompareTag("Disparo") && !other.CompareTag("Item") &&
        !other.CompareTag("Player")) {
        const Vector3 q = transform().position();
        transform().SetPosition({q.x, q.y + 100, 0});
    }
    if (enemigo::EsPersonaje(other))
        scene.Instantiate(particulaHerir, other.transform().position(), other.transform().rotation());
}

} // namespace lb
