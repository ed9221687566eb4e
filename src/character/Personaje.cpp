#include "character/Personaje.hpp"

#include "level/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "platform/Time.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Joystick.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace lb {

namespace {
// While game time stands still (a pause, an advert) a jump or a shot would wait in the body
// and fire on resume: they are dropped, from the keys and the touch buttons alike.
bool TiempoDetenido() { return Engine::Current().time().effectiveTimeScale() == 0; }
// Built once: the air jump names it, and a name this long would be built on every jump.
const std::string kEstadoDobleSalto = "BreathingPlayerBones";
} // namespace

void Personaje::Load(Fields& f) {
    f.Read("fuerzaSalto", fuerzaSalto);
    f.Read("velocidadMax", velocidadMax);
    f.Read("salidaDisparo", salidaDisparo);
    f.Read("disparo", disparo);
}

void Personaje::Awake() {
    // The touch buttons reach the character by message name.
    RegisterMethod("Saltar", [this] { Saltar(); });
    RegisterMethod("Disparar", [this] { Disparar(); });
    RegisterMethod("Detener", [this] { Detener(); });
    animator = gameObject().GetComponentInChildren<Animator>();
    rigid2d = GetComponent<Rigidbody2D>();
    audioSour = GetComponent<AudioSource>();
    Scene& scene = gameObject().scene();
    if (GameObject* lm = scene.Find("LevelManager")) levelManager = lm->GetComponent<LevelManager>();
    Pierna_Der = scene.FindWithTag("Pierna_Der");
    Pierna_Izq = scene.FindWithTag("Pierna_Izq");
    joystick = scene.FindComponent<Joystick>();
    layerCapaSuelo = LayerMask::GetMask({"CapaSuelo"});
    const Vector3 p = transform().position();
    vectOrigLargo = vectDestLargo = vectOrigCorto = vectDestCorto = p;
}

float Personaje::Axis() const {
    const Joystick* j = joystick.get();
    return j ? j->Horizontal() : 0.0f;
}

bool Personaje::Held() const {
    const LevelManager* lm = levelManager.get();
    return lm && (lm->reviviendo || !lm->vivo);
}

float Personaje::StepPush() const {
    // A push given once per frame at 60 fps adds up to 60 pushes a second; a step of 0.02 s
    // carries 1.2 of them. At 60 fps this is the push the hero has always had: his top speed
    // settles at 20 + 1200 / 5 * 0.02 = 24.8 units/s between steps, and the slopes climb.
    return kFrecuenciaAjuste * Time::FixedDeltaTime();
}

void Personaje::FixedUpdate() {
    if (ctlSuelo) dobleSalto = false; // landing gives the air jump back
    Rigidbody2D* rb = rigid2d.get();
    if (!rb) return;
    // Read once: feeding the animator does not touch the body.
    const Vector2 v = rb->velocity();
    if (Animator* anim = animator.get()) {
        anim->SetFloat(velocidadX_, std::fabs(v.x));
        anim->SetFloat(velocidadY_, v.y);
    }
    ControlVelocidad(*rb, v);
    // The pushes act during the step that follows, after the cap, as they always did.
    if (Held()) {
        rb->SetVelocity({0, 0});
        rb->AddForce(transform().up().xy() * (-fuerzaSujecion * StepPush()));
    } else {
        rb->AddForce(runForce_ * StepPush());
    }
}

void Personaje::ControlVelocidad() {
    if (Rigidbody2D* rb = rigid2d.get()) ControlVelocidad(*rb, rb->velocity());
}

void Personaje::ControlVelocidad(Rigidbody2D& rb, Vector2 v) {
    if (v.x > velocidadMax) v.x = velocidadMax;
    if (v.x < -velocidadMax) v.x = -velocidadMax;
    if (!derecha && !izquierda) v.x = 0;
    if (const LevelManager* lm = levelManager.get(); lm && !lm->vivo) v = {0, 0};
    rb.SetVelocity(v);
}

void Personaje::DetectKeys() {
    Input& in = Engine::Current().input();
    if (in.GetKeyDown(Key::Space)) Saltar();
    // The keyboard's shoot key does what the shoot button's message does.
    if (in.GetKeyDown(Key::J)) Disparar();
    Joystick* j = joystick.get();
    if (!j) return;
    if (in.GetKeyUp(Key::D) && j->input.x != -1) j->SetInput({0, 0});
    if (in.GetKeyUp(Key::A) && j->input.x != 1) j->SetInput({0, 0});
    if (in.GetKeyDown(Key::A)) j->SetInput({-1, 0});
    if (in.GetKeyDown(Key::D)) j->SetInput({1, 0});
}

void Personaje::Update() {
    DetectKeys();
    runForce_ = {};
    // While game time stands still the hero stays as he is (no step would carry a push, and
    // a turn would show through the pause); the stick still follows the keys above.
    if (TiempoDetenido()) return;
    // Each handle is checked once a frame: nothing here can end their objects' lives.
    Animator* anim = animator.get();
    Rigidbody2D* rb = rigid2d.get();
    if (Held()) {
        // Dead, reviving, over or held by a panel: not moving, and pressed to the ground by
        // every physics step.
        if (anim) {
            anim->SetBool(enSuelo_, true);
            anim->SetBool(corriendo_, false);
        }
        ctlSuelo = true;
        if (rb) rb->SetVelocity({0, 0});
        return;
    }
    const Vector3 p = transform().position();
    posPerX = p.x;
    posPerY = p.y;
    CrearRayo();
    if (anim) {
        anim->SetBool(enSuelo_, static_cast<bool>(rayoSueloLargo));
        anim->SetBool(enSueloSalto_, static_cast<bool>(rayoSaltoCae));
    }
    const float h = Axis();
    const Vector2 vel = rb ? rb->velocity() : Vector2{};
    if (h != 0 && anim && anim->GetBool(enSuelo_) && !anim->GetBool(pinchandose_)) {
        anim->speed = (std::fabs(vel.x) + velocidadMax) / (2 * velocidadMax);
        anim->SetBool(corriendo_, true);
    }
    const bool slope = rayoCuestas && ctlSuelo;
    if (h > 0) {
        // The force uses the axis before the turn; once turned, both directions push the
        // character the way the stick points.
        const Vector2 right = transform().right().xy();
        runForce_ = right * (h * (slope ? fuerzaSubida : fuerzaCorrer));
        if (slope) runForce_ += transform().up().xy() * fuerzaUp;
        if (!haciaDerecha) Turn(true);
        SetLegDepths();
    } else if (h < 0) {
        const Vector2 right = transform().right().xy();
        runForce_ = -right * (h * (slope ? fuerzaSubida : fuerzaCorrer));
        if (slope) runForce_ += transform().up().xy() * fuerzaUp;
        if (haciaDerecha) Turn(false);
        SetLegDepths();
    } else if (vel.x != 0) {
        // Releasing the stick stops a slide, except the knock-back of a spike hit.
        if (!(anim && anim->IsInState("PinchosPlayerBones"))) {
            Detener();
            return;
        }
    }
    derecha = true;
    izquierda = true;
}

void Personaje::Turn(bool faceRight) {
    transform().Rotate({0, 180, 0});
    haciaDerecha = faceRight;
}

void Personaje::SetLegDepths() {
    if (GameObject* r = Pierna_Der.get()) {
        const Vector3 p = r->transform().position();
        r->transform().SetPosition({p.x, p.y, 1});
    }
    if (GameObject* l = Pierna_Izq.get()) {
        const Vector3 p = l->transform().position();
        l->transform().SetPosition({p.x, p.y, 2});
    }
}

void Personaje::Detener() {
    derecha = false;
    izquierda = false;
    if (animator) {
        animator->SetBool(corriendo_, false);
        animator->speed = 1;
    }
}

void Personaje::Saltar() {
    if (TiempoDetenido()) return;
    if (!ctlSuelo && dobleSalto) return;
    if (animator) animator->speed = 1;
    if (audioSour) audioSour->Play();
    if (!rigid2d) return;
    Vector2 v = rigid2d->velocity();
    if (ctlSuelo) {
        v.y = fuerzaSalto; // a jump sets the speed, it does not add to it
        rigid2d->SetVelocity(v);
    } else {
        dobleSalto = true;
        v.y = fuerzaSalto - 0.25f * fuerzaSalto;
        rigid2d->SetVelocity(v);
        if (animator) animator->Play(kEstadoDobleSalto);
    }
}

void Personaje::Disparar() {
    if (TiempoDetenido()) return;
    if (!disparo || !salidaDisparo) return;
    gameObject().scene().Instantiate(disparo, salidaDisparo->position(), salidaDisparo->rotation());
}

// The lines lie under the soles, so they also cross a one-way girder the hero is passing
// through: a girder counts only when his soles are on its top (as the physics' own rule),
// or a jump pressed on the way through would be a ground jump and give the air jump back.
void Personaje::SinVigasAtravesadas() {
    if (!rigid2d) return;
    // The soles are only needed against a girder, and most frames no line meets one.
    bool girder = false;
    for (const RaycastHit2D* hit : {&rayoSueloLargo, &rayoSueloCorto, &rayoEspalda, &rayoSaltoCae, &rayoCuestas})
        girder = girder || (*hit && hit->collider->oneWay());
    if (!girder) return;
    float soles = std::numeric_limits<float>::infinity();
    for (const Collider2D* c : rigid2d->attachedColliders())
        if (c && !c->isTrigger()) soles = std::min(soles, c->bounds().min.y);
    if (!std::isfinite(soles)) return;
    constexpr float kTolerancia = 0.25f;
    for (RaycastHit2D* hit : {&rayoSueloLargo, &rayoSueloCorto, &rayoEspalda, &rayoSaltoCae, &rayoCuestas})
        if (*hit && hit->collider->oneWay() && soles < hit->collider->bounds().max.y - kTolerancia) *hit = {};
}

void Personaje::CrearRayo() {
    const float x = posPerX, y = posPerY;
    if (haciaDerecha) {
        vectOrigLargo = {x - 1.5f, y - 3.6f, 0};
        vectDestLargo = {x + 0.25f, y - 3.6f, 0};
        vectOrigCorto = {x - 0.7f, y - 2.95f, 0};
        vectDestCorto = {x - 0.25f, y - 2.95f, 0};
        vectOrigPared = {x - 1.5f, y - 1.5f, 0};
        vectDestPared = {x - 1.2f, y - 1.5f, 0};
        vectDestLejos2 = {x + 0.5f, y - 6.0f, 0};
        vectOrigCuesta = {x + 0.5f, y - 2.8f, 0};
        vectDestCuesta = {x + 1.0f, y - 2.8f, 0};
    } else {
        vectOrigLargo = {x + 1.5f, y - 3.6f, 0};
        vectDestLargo = {x - 0.25f, y - 3.6f, 0};
        vectOrigCorto = {x + 0.7f, y - 2.95f, 0};
        vectDestCorto = {x + 0.25f, y - 2.95f, 0};
        vectOrigPared = {x + 1.5f, y - 1.5f, 0};
        vectDestPared = {x + 1.2f, y - 1.5f, 0};
        vectDestLejos2 = {x + 0.5f, y - 6.0f, 0};
        vectOrigCuesta = {x - 1.0f, y - 2.8f, 0};
        vectDestCuesta = {x - 1.5f, y - 2.8f, 0};
    }
    rayoSueloLargo = Physics2D::Linecast(vectOrigLargo.xy(), vectDestLargo.xy(), layerCapaSuelo);
    rayoSueloCorto = Physics2D::Linecast(vectOrigCorto.xy(), vectDestCorto.xy(), layerCapaSuelo);
    rayoEspalda = Physics2D::Linecast(vectOrigPared.xy(), vectDestPared.xy(), layerCapaSuelo);
    rayoSaltoCae = Physics2D::Linecast(vectOrigPared.xy(), vectDestLejos2.xy(), layerCapaSuelo);
    rayoCuestas = Physics2D::Linecast(vectOrigCuesta.xy(), vectDestCuesta.xy(), layerCapaSuelo);
    SinVigasAtravesadas();

    if (!rayoSueloLargo || rayoEspalda) ctlSuelo = false;
    if (rayoSueloCorto || (rayoSueloLargo && rayoCuestas)) ctlSuelo = true;
}

} // namespace lb
