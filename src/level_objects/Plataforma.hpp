#pragma once
// A moving platform: shuttles between its start and a destination marker (waiting `pausa`
// seconds at each end, so boarding needs no frame-exact timing), carries the hero
// standing on it as its child, and tells the hero which way it heads. Names with "_med"
// are the medium size, which senses over a wider span.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/physics/RaycastHit2D.hpp"

namespace lb {

class Rigidbody2D;
class Personaje;

class Plataforma final : public Behaviour {
public:
    // ---- Editor values ----
    Ref<Transform> destino; // the marker: the current target
    float velocidad = 0;    // units per second
    float pausa = 0;        // seconds it waits at each end before setting off back (0: at once)

    // ---- Set on the first frame ----
    float origX = 2.6f; // the sensing line starts this far left
    float destX = 2.5f; // and ends this far right
    Vector3 startPos, endPos;
    Ref<Rigidbody2D> rg2dPersonaje;
    Ref<GameObject> personaje;
    Ref<Personaje> personajeClass;
    Vector3 vectOrig, vectDest;
    int layerCapaSuelo = 0;
    RaycastHit2D rayoSuelo;
    int pasosEspera = 0; // physics steps it still waits at the end it reached

    std::string_view TypeName() const override { return "Plataforma"; }
    void Load(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    float DestinoX() const;
};

} // namespace lb
