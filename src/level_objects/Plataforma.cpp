#include "level_objects/Plataforma.hpp"

#include "character/Personaje.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/Time.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace lb {

namespace {
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const Vector3 d = to - from;
    const float len = d.Length();
    // Capped at the remaining distance, so the platform lands exactly on the marker.
    if (len <= maxStep || len == 0) return to;
    return from + d * (maxStep / len);
}
} // namespace

void Plataforma::Load(Fields& f) {
    f.Read("destino", destino);
    f.Read("velocidad", velocidad);
    f.Read("pausa", pausa);
    if (!(pausa >= 0) || !std::isfinite(pausa)) f.Fail("pausa", "expected seconds, 0 or more");
}

void Plataforma::Start() {
    if (destino) {
        // Detached so it no longer rides with the platform.
        destino->SetParent(nullptr);
        startPos = transform().position();
        endPos = destino->position();
    }
    if (GameObject* per = gameObject().scene().Find("PersonajeBrizno")) {
        personaje = per;
        transform().ReserveChildren(1); // the hero rides as a child
        rg2dPersonaje = per->GetComponent<Rigidbody2D>();
        personajeClass = per->GetComponent<Personaje>();
    }
    layerCapaSuelo = LayerMask::GetMask({"CapaSuelo"});
    const bool mediana = gameObject().name.find("_med") != std::string::npos;
    origX = mediana ? 2.4f : 2.6f;
    destX = mediana ? 4.3f : 2.5f;
}

float Plataforma::DestinoX() const { return destino ? destino->position().x : 0.0f; }

void Plataforma::FixedUpdate() {
    Vector3 p = transform().position();
    vectOrig = {p.x - origX, p.y + 1, 0};
    vectDest = {p.x + destX, p.y + 1, 0};
    rayoSuelo = Physics2D::Linecast(vectOrig, vectDest, layerCapaSuelo);

    if (destino) {
        if (pasosEspera > 0) {
            --pasosEspera; // waiting at an end, already facing the other
        } else {
            p = MoveTowards(p, destino->position(), velocidad * Time::FixedDeltaTime());
            transform().SetPosition(p);
        }
        if (personajeClass) personajeClass->SetDestinoPlatform(p.x > destino->position().x ? 1.0f : -1.0f);
        if (p == destino->position()) {
            destino->SetPosition(destino->position() == startPos ? endPos : startPos);
            // Whole steps, so the wait is the same however the seconds divide.
            pasosEspera = static_cast<int>(std::lround(std::min(pausa, 3600.0f) / Time::FixedDeltaTime()));
        }
    }

    if (!personaje) return;
    Transform& per = personaje->transform();
    const bool aBordo = per.parent() == &transform();
    if (rayoSuelo.collider && rayoSuelo.collider->CompareTag("Player") && !aBordo) {
        per.SetParent(&transform());
        // Only a hero not moving sideways is taken on board.
        if (rg2dPersonaje && rg2dPersonaje->velocity().x != 0) per.SetParent(nullptr);
    } else if (!rayoSuelo.collider && aBordo) {
        per.SetParent(nullptr);
    }
}

} // namespace lb
