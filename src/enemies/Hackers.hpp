#pragma once
// The hacker: patrols a platform, turns round at ledges, walls and other enemies, attacks
// the character its contact rays touch, flashes its light on every hit of the character's
// shot and dies after `numVidas` hits, leaving particles and 5 points. A hacker whose name
// contains "Hacker_2" also shoots while the character is in range, and has a dimmer light.
// An unrotated hacker faces -x; a positive `velMovimiento` turns it to +x on its first frame.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"
#include "platform/physics/RaycastHit2D.hpp"

namespace lb {

class Animator;
class Light;
class Rigidbody2D;

class Hackers final : public Behaviour {
public:
    bool enRadio = true;   // the character is in shooting range ("Hacker_2" keeps it current)
    bool disparado = true; // ready to fire
    bool girado = true;    // turning allowed (false during the lock after a turn)
    static constexpr float compRadio = 50.5f;     // shooting range
    static constexpr float compRadioSuelo = 0.5f; // ledge probe
    static constexpr float retrasoGenerar = 1.5f; // seconds between two shots
    static constexpr float bloqueoGiro = 0.5f;    // no second turn within this time
    static constexpr float duracionDestello = 0.2f;

    // ---- Editor values ----
    float danio = 1.0f;
    Ref<Transform> salidaDisparo;
    PrefabRef disparo;
    float velMovimiento = 5.0f; // its sign is the walking direction
    Ref<Transform> compSueloIzq;
    int numVidas = 5;
    PrefabRef particulaMuerte;

    // ---- Found on creation and the first frame ----
    int maskPer = 0;
    int maskSuelo = 0;
    Ref<Rigidbody2D> rigid2D;
    Ref<Animator> animator;
    Ref<Light> luzPunto;
    int maxIntensidad = 0, minIntensidad = 0;

    // ---- State ----
    int numVidasActual = 0;
    int puntosInc = 5;
    float posX = 0, posY = 0;
    static constexpr float origenY = 1.8f, destinoY = -1.6f, origenX = 2.5f, destinoX = 1.5f;
    RaycastHit2D rayoDer, rayoIzq, rayoUp, rayoDonw;
    Vector3 vectOrigIzq{}, vectDestIzq{}, vectOrigDer{}, vectDestDer{};
    Vector3 vectOrigUp{}, vectDestUp{}, vectOrigDown{}, vectDestDown{};

    std::string_view TypeName() const override { return "Hackers"; }
    void Load(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void CrearRayo();
    void Atacar();
    void ResetearVidas();
    bool Tirador() const; // the shooting variant
    Routine Disparar();
    Routine GirarEnemigoCO();
    Routine Iluminar();

private:
    bool muerto_ = false; // destroyed at the end of this frame: no second death
};

} // namespace lb
