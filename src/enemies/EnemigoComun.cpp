#include "enemies/EnemigoComun.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/RaycastHit2D.hpp"

#include <any>
#include <string>
#include <vector>

namespace lb::enemigo {

int MascaraSuelo() { return LayerMask::GetMask({"CapaSuelo"}); }
int MascaraPersonaje() { return LayerMask::GetMask({"Personaje"}); }

bool EsPersonaje(const Collider2D& c) { return c.CompareTag("Player") || c.CompareTag("Cabeza"); }

bool TocaPersonaje(const RaycastHit2D& hit) { return hit.collider && EsPersonaje(*hit.collider); }

bool Obstaculo(const RaycastHit2D& hit) {
    return hit.collider && (hit.collider->CompareTag("Suelo") || hit.collider->CompareTag("Enemigo"));
}

void MediaVuelta(Transform& t) { t.Rotate({0, 180, 0}); }

void Atacar(Component& sender, float danio) {
    std::vector<std::any> datos;
    datos.reserve(3);
    datos.emplace_back(sender.transform().position().x);
    datos.emplace_back(danio);
    datos.emplace_back(std::string(sender.gameObject().name));
    Engine::Current().notifications().Post(&sender, "Pincharse", std::move(datos));
}

void IncrementarPuntos(Component& sender, int puntos) {
    Engine::Current().notifications().Post(&sender, "IncrementarPuntos", puntos);
}

} // namespace lb::enemigo
