#pragma once
// The virus: the hacker's patrol with two short vertical side rays and no shooting. A hit
// leans it back; hits that land while the lean-back state plays cost no life. 5 lives,
// 5 points, lives back on every respawn.
#include "enemies/EnemigoPatrulla.hpp"
#include "platform/Math.hpp"
#include "platform/Prefab.hpp"

namespace lb {

class Light;

class VirusT4 final : public EnemigoPatrulla {
public:
    // Its constructor and Load set its own values only: copies may be built ahead of play.
    using BuildsAheadAs = VirusT4;
    static constexpr const char* kEstadoInclinado = "LeanBackVirusT4";
    static constexpr float duracionDestello = 0.2f;

    // ---- Editor values (and the patrol's: danio, velMovimiento, compSueloIzq) ----
    int numVidas = 5;
    PrefabRef particulaMuerte;

    // ---- Found on creation and the first frame ----
    Ref<Light> luzPunto;
    int maxIntensidad = 0, minIntensidad = 0;

    // ---- State ----
    int numVidasActual = 0;
    int puntosInc = 5;
    float posX = 0, posY = 0;
    static constexpr float origenY = 1.8f, destinoY = -0.6f, origenX = 0.5f, destinoX = 0.5f;
    Vector3 vectOrigIzq{}, vectDestIzq{}, vectOrigDer{}, vectDestDer{};

    std::string_view TypeName() const override { return "VirusT4"; }
    void Load(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void CrearRayo();
    void ResetearVidas();
    Routine Iluminar();

private:
    bool muerto_ = false;
};

} // namespace lb
