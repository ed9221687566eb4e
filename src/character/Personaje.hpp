#pragma once
// The character controller on "PersonajeBrizno": joystick and keys become forces, the
// horizontal speed is capped, it jumps with one air jump, shoots, turns to face its motion
// and feeds its animator. Five short sensing lines tell whether it stands on ground.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/RaycastHit2D.hpp"

namespace lb {

class Rigidbody2D;
class AudioSource;
class LevelManager;
class Joystick;

class Personaje final : public Behaviour {
public:
    static constexpr float fuerzaCorrer = 1000.0f;
    static constexpr float fuerzaSubida = 450.0f;
    static constexpr float fuerzaUp = 0.0f;
    // Pushes the hero to the ground while he is held (dead, reviving, or a panel is open).
    static constexpr float fuerzaSujecion = 4500.0f;
    // The forces above are tuned as pushes per frame at this frame rate; a physics step
    // carries the share of them that falls in its time (see StepPush).
    static constexpr float kFrecuenciaAjuste = 60.0f;

    // ---- Editor values ----
    float fuerzaSalto = 100.0f;
    float velocidadMax = 20.0f;
    Ref<Transform> salidaDisparo;
    PrefabRef disparo;

    // ---- State ----
    float destinoPlatform = 0;
    bool derecha = false;
    bool izquierda = false;
    bool dobleSalto = false;
    bool haciaDerecha = true;
    bool ctlSuelo = false;
    float posPerX = 0, posPerY = 0;

    // ---- Found on creation ----
    Ref<Animator> animator;
    Ref<Rigidbody2D> rigid2d;
    Ref<AudioSource> audioSour;
    Ref<LevelManager> levelManager;
    Ref<GameObject> Pierna_Der;
    Ref<GameObject> Pierna_Izq;
    Ref<Joystick> joystick;

    // ---- Sensing lines ----
    int layerCapaSuelo = 0;
    Vector3 vectOrigLargo, vectDestLargo, vectOrigCorto, vectDestCorto, vectOrigPared, vectDestPared, vectDestLejos2,
        vectOrigCuesta, vectDestCuesta;
    RaycastHit2D rayoSueloLargo, rayoSueloCorto, rayoEspalda, rayoSaltoCae, rayoCuestas;

    std::string_view TypeName() const override { return "Personaje"; }
    void Load(Fields& f) override;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    void Saltar();
    void Disparar();
    void Detener();
    void DetectKeys();
    void ControlVelocidad();
    void CrearRayo();

    bool HaciaDerecha() const { return haciaDerecha; }
    void SetHaciaDerecha(bool v) { haciaDerecha = v; }
    float DestinoPlatform() const { return destinoPlatform; }
    void SetDestinoPlatform(float v) { destinoPlatform = v; }

private:
    // The animator parameters fed every frame, looked up once.
    const AnimParam velocidadX_{"velocidadX"}, velocidadY_{"velocidadY"}, enSuelo_{"enSuelo"},
        enSueloSalto_{"enSueloSalto"}, corriendo_{"corriendo"}, pinchandose_{"pinchandose"};

    void SinVigasAtravesadas();
    void SetLegDepths();
    void Turn(bool faceRight);
    float Axis() const;
    bool Held() const;
    float StepPush() const;
    void ControlVelocidad(Rigidbody2D& rb, Vector2 v);

    // The run push chosen by the last frame update; it acts in every physics step until
    // the next frame update changes it, so it does not pile up with the frame rate or while
    // the time scale is 0.
    Vector2 runForce_{};
};

} // namespace lb
