#pragma once
// The virus: the hacker's patrol with two short vertical side rays and no shooting. A hit
// leans it back; hits that land while the lean-back state plays cost no life. 5 lives,
// 5 points, lives back on every respawn.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"
#include "platform/physics/RaycastHit2D.hpp"

namespace lb {

class Animator;
class Light;
class Rigidbody2D;

class VirusT4 final : public Behaviour {
public:
    static constexpr const char* kEstadoInclinado = "LeanBackVirusT4";
    bool girado = true;
    static constexpr float compRadioSuelo = 0.5f;
    static constexpr float bloqueoGiro = 0.5f;
    static constexpr float duracionDestello = 0.2f;

    // ---- Editor values ----
    float danio = 1.0f;
    float velMovimiento = 5.0f;
    Ref<Transform> compSueloIzq;
    int numVidas = 5;
    PrefabRef particulaMuerte;

    // ---- Found on creation and the first frame ----
    Ref<Rigidbody2D> rigid2D;
    int maskSuelo = 0;
    Ref<Animator> animator;
    Ref<Light> luzPunto;
    int maxIntensidad = 0, minIntensidad = 0;

    // ---- State ----
    int numVidasActual = 0;
    int puntosInc = 5;
    float posX = 0, posY = 0;
    static constexpr float origenY = 1.8f, destinoY = -0.6f, origenX = 0.5f, destinoX = 0.5f;
    RaycastHit2D rayoDer, rayoIzq;
    Vector3 vectOrigIzq{}, vectDestIzq{}, vectOrigDer{}, vectDestDer{};

    std::string_view TypeName() const override { return "VirusT4"; }
    void Load(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void CrearRayo();
    void Atacar();
    void ResetearVidas();
    Routine GirarEnemigoCO();
    Routine Iluminar();

private:
    bool muerto_ = false;
};

} // namespace lb
