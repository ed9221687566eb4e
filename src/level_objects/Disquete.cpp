/*
 * Sorts each collision of the disk by the other collider's tag, which decides between the hero
 * effect, the general effect and no reaction. Where an effect is shown, Apartar then moves the
 * disk away.
 */
#include "level_objects/Disquete.hpp"

#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace lb {

void Disquete::Load(Fields& f) {
    f.Read("particulaDano", particulaDano);
    f.Read("particulaDisparo", particulaDisparo);
}

void Disquete::Start() {
    // The body's first attached collider is preferred; the component lookup is the fallback.
    if (auto* rb = GetComponent<Rigidbody2D>(); rb && !rb->attachedColliders().empty())
        colli2D = rb->attachedColliders().front();
    if (!colli2D) colli2D = GetComponent<Collider2D>();
}

void Disquete::OnCollisionEnter2D(Collision2D& collision) {
    if (!collision.collider) return;
    const Vector3 p = transform().position();
    // Taken before Apartar moves the disk, so the effect appears at the impact.
    vector3 = {p.x, p.y, 0};
    const Collider2D& other = *collision.collider;
    const Quaternion rot = other.transform().rotation();
    Scene& scene = gameObject().scene();
    if (other.CompareTag("Player") || other.CompareTag("Cabeza")) {
        scene.Instantiate(particulaDano, vector3, rot);
        Apartar();
    } else if (!other.CompareTag("CheckPoint") && !other.CompareTag("Disparo") && !other.CompareTag("Item")) {
        scene.Instantiate(particulaDisparo, vector3, rot);
        Apartar();
    }
    // Antennas, the hero's shots and wifi signals leave it alone.
}

void Disquete::Apartar() {
    // Not destroyed: the thrower's lifetime and clean-up components take care of that.
    const Vector3 p = transform().position();
    // Relative to the current height: a hit at y = 3 leaves the disk at y = -97.
    transform().SetPosition({p.x, p.y - 100, 0});
}

} // namespace lb
