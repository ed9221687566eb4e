#pragma once
// The drone: while the character is within range it flies at it in straight one-second
// legs mixed with random two-second swerves; touching the character with a contact ray
// attacks, shows its particles at the character and makes it retreat for 3 s, as a shot
// hit does. Out of range it stops dead and falls silent. 5 lives, 5 points.
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"
#include "platform/physics/RaycastHit2D.hpp"

namespace lb {

class AudioSource;
class GameObject;
class Rigidbody2D;

class VueloDron final : public Behaviour {
public:
    // Its constructor and Load set its own values only: copies may be built ahead of play.
    using BuildsAheadAs = VueloDron;
    static constexpr float duracionRetirada = 3.0f;
    static constexpr float duracionDesvio = 2.0f;
    static constexpr float velocidadDesvio = 5.0f; // swerves draw each axis from -5..5

    Ref<GameObject> per; // the target: the first object tagged "Player"
    // ---- Editor values ----
    float velodidad_X = 0;
    float velodidad_Y = 0;
    float compRadio = 50.5f;
    float segundos = 1.0f; // one approach leg
    int maskPer = 0;
    int maskSuelo = 0; // the side rays' layers, found on creation
    bool enRadio = true;
    bool final_CO = true;   // no approach leg running
    bool final_2_CO = true; // no swerve running
    bool alejandose = false;
    float posX = 0, posY = 0; // where this frame's lines start
    PrefabRef particulaDron;
    AudioClipRef startSonido;
    AudioClipRef collisionSonido;
    Ref<Rigidbody2D> rigid2D;
    RaycastHit2D rayoDer, rayoIzq;
    float danio = 1.0f;
    int numVidas = 5;
    int numVidasActual = 0;
    int puntosInc = 5;
    Ref<AudioSource> audioSour;

    std::string_view TypeName() const override { return "VueloDron"; }
    void Load(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void CrearRayo();
    void Atacar();
    void DesactivarSonido();
    void ResetearVidas();
    Routine HacercarseCO();
    Routine AlejarseCO();
    Routine DesvioAleatorioCO();
    Routine ActivarSonido();

private:
    void Contacto(const RaycastHit2D& rayo);
    bool muerto_ = false;
};

} // namespace lb
