#pragma once
// The hacker: patrols a platform, turns round at ledges, walls and other enemies, attacks
// the character its contact rays touch, flashes its light on every hit of the character's
// shot and dies after `numVidas` hits, leaving particles and 5 points. A hacker whose name
// contains "Hacker_2" also shoots while the character is in range, and has a dimmer light.
// An unrotated hacker faces -x; a positive `velMovimiento` turns it to +x on its first frame.
#include "enemies/EnemigoPatrulla.hpp"
#include "platform/Math.hpp"
#include "platform/Prefab.hpp"

namespace lb {

class Light;

class Hackers final : public EnemigoPatrulla {
public:
    // Its constructor and Load set its own values only: copies may be built ahead of play.
    using BuildsAheadAs = Hackers;
    bool enRadio = true;   // the character is in shooting range ("Hacker_2" keeps it current)
    bool disparado = true; // ready to fire
    static constexpr float compRadio = 50.5f;     // shooting range
    static constexpr float retrasoGenerar = 1.5f; // seconds between two shots
    static constexpr float duracionDestello = 0.2f;

    // ---- Editor values (and the patrol's: danio, velMovimiento, compSueloIzq) ----
    Ref<Transform> salidaDisparo;
    PrefabRef disparo;
    int numVidas = 5;
    PrefabRef particulaMuerte;

    // ---- Found on creation and the first frame ----
    int maskPer = 0;
    Ref<Light> luzPunto;
    int maxIntensidad = 0, minIntensidad = 0;

    // ---- State ----
    int numVidasActual = 0;
    int puntosInc = 5;
    float posX = 0, posY = 0;
    static constexpr float origenY = 1.8f, destinoY = -1.6f, origenX = 2.5f, destinoX = 1.5f;
    RaycastHit2D rayoUp, rayoDonw; // and the patrol's side rays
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
    void ResetearVidas();
    bool Tirador() const; // the shooting variant
    Routine Disparar();
    Routine Iluminar();

private:
    mutable signed char tirador_ = -1; // Tirador() once known (-1: not yet asked)
    bool muerto_ = false; // destroyed at the end of this frame: no second death
};

} // namespace lb
