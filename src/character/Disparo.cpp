#include "character/Disparo.hpp"

#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <string>

namespace lb {

void Disparo::Load(Fields& f) {
    f.Read("velocidad", velocidad);
    f.Read("particulaHerir", particulaHerir);
    f.Read("particulaDisparo", particulaDisparo);
    f.Read("particulaDisparo2", particulaDisparo2);
    f.Read("particulaDisparo3", particulaDisparo3);
}

void Disparo::Start() {
    rigid2d = GetComponent<Rigidbody2D>();
    if (rigid2d && !rigid2d->attachedColliders().empty()) colliderDisp = rigid2d->attachedColliders().front();
    if (!colliderDisp) colliderDisp = GetComponent<Collider2D>();
    // The copy takes the muzzle's rotation, which follows the hero's half-turns: a shot whose
    // right axis points to -x was fired facing the other way.
    if (transform().FacesLeft()) velocidad = -velocidad;
}

void Disparo::Update() {
    // Only the horizontal speed is forced; gravity, if the body has any, still acts.
    if (rigid2d) rigid2d->SetVelocity({velocidad, rigid2d->velocity().y});
}

void Disparo::OnTriggerEnter2D(Collider2D& other) {
    const Vector3 p = transform().position();
    vector3 = {velocidad > 0 ? p.x + 1 : p.x - 1, p.y, 0}; // one unit ahead of the shot
    const Quaternion rot = colliderDisp ? colliderDisp->transform().rotation() : transform().rotation();
    Scene& scene = gameObject().scene();
    const std::string& name = other.gameObject().name;
    auto has = [&name](const char* s) { return name.find(s) != std::string::npos; };
    if (has("Tilemap")) {
        scene.Instantiate(particulaDisparo, vector3, rot);
        OcultarDisparo();
    } else if (has("Cristales")) {
        scene.Instantiate(particulaDisparo2, vector3, rot);
        OcultarDisparo();
    } else if (has("Cactus")) {
        scene.Instantiate(particulaDisparo3, vector3, rot);
        OcultarDisparo();
    }
    if (other.CompareTag("Enemigo") || other.CompareTag("Enemigo_2")) {
        scene.Instantiate(particulaHerir, other.transform().position(), other.transform().rotation());
        OcultarDisparo();
    }
    // Anything else (items, checkpoints, the hero) leaves the shot flying.
}

void Disparo::OcultarDisparo() {
    // Not destroyed: the template's own lifetime component removes it later.
    const Vector3 p = transform().position();
    transform().SetPosition({p.x, p.y + 100, 0});
}

} // namespace lb
