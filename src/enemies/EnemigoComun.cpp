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

namespace {
// One payload refilled for every attack (the list, its values and the name would otherwise
// be built for each one), built before play with room for the longer names.
struct Ataque {
    Ataque() : datos(std::vector<std::any>{0.0f, 0.0f, std::string(32, ' ')}) {}
    std::any datos;
    bool enUso = false; // an observer attacking while the payload is out gets its own
};
Ataque g_ataque;
} // namespace

void Atacar(Component& sender, float danio) {
    const float x = sender.transform().position().x;
    if (g_ataque.enUso) {
        std::vector<std::any> datos{x, danio, std::string(sender.gameObject().name)};
        Engine::Current().notifications().Post(&sender, "Pincharse", std::any(std::move(datos)));
        return;
    }
    auto& datos = *std::any_cast<std::vector<std::any>>(&g_ataque.datos);
    datos[0] = x;
    datos[1] = danio;
    std::any_cast<std::string>(&datos[2])->assign(sender.gameObject().name);
    g_ataque.enUso = true;
    Engine::Current().notifications().Post(&sender, "Pincharse", g_ataque.datos);
    g_ataque.enUso = false;
}

void IncrementarPuntos(Component& sender, int puntos) {
    Engine::Current().notifications().Post(&sender, "IncrementarPuntos", puntos);
}

} // namespace lb::enemigo
