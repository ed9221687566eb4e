/*
 * Steers a flying enemy with timed routines that all write the velocity of one body. Update
 * refreshes enRadio, casts two rays and reacts to contact; FixedUpdate reads enRadio and starts an
 * approach leg or a swerve when one is free to run. The flags final_CO, final_2_CO and alejandose
 * mark a running leg, swerve and retreat: each routine sets its own before waiting and restores it
 * afterwards. The routines can overlap, and the velocity written last holds.
 */
#include "enemies/VueloDron.hpp"

#include "enemies/EnemigoComun.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace lb {

void VueloDron::Load(Fields& f) {
    f.Read("velodidad_X", velodidad_X);
    f.Read("velodidad_Y", velodidad_Y);
    f.Read("particulaDron", particulaDron);
    f.Read("startSonido", startSonido);
    f.Read("collisionSonido", collisionSonido);
    f.Read("danio", danio);
    f.Read("numVidas", numVidas);
}

void VueloDron::Awake() {
    Engine::Current().notifications().AddObserver(*this, "ResetearVidas", [this](const Notification&) {
        ResetearVidas();
    });
    numVidasActual = numVidas;
    maskSuelo = enemigo::MascaraSuelo();
}

void VueloDron::Start() {
    // Looked up once. If no object has the tag, legs and retreats still take their time but leave
    // the velocity alone.
    per = gameObject().scene().FindWithTag("Player");
    maskPer = enemigo::MascaraPersonaje();
    rigid2D = GetComponent<Rigidbody2D>();
    audioSour = GetComponent<AudioSource>();
}

void VueloDron::Update() {
    const Vector3 p = transform().position();
    enRadio = Physics2D::OverlapCircle(p, compRadio, maskPer) != nullptr;
    posX = p.x;
    posY = p.y;
    CrearRayo();
    // The rays are handled separately, so a character touching both is attacked twice in one
    // frame.
    Contacto(rayoDer);
    Contacto(rayoIzq);
}

// At (10, 5) the right line falls from (10, 6) to (12, 5) and the left one from (8, 5.5) to (10,
// 3.2), so the left reaches lower.
void VueloDron::CrearRayo() {
    // The lines' ends are not kept: nothing reads them after the casts.
    rayoDer = Physics2D::Linecast(Vector2{posX, posY + 1}, Vector2{posX + 2, posY}, maskSuelo);
    rayoIzq = Physics2D::Linecast(Vector2{posX - 2, posY + 0.5f}, Vector2{posX, posY - 1.8f}, maskSuelo);
}

void VueloDron::Contacto(const RaycastHit2D& rayo) {
    // Must come before the collider is used, since a ray that hit nothing has none.
    if (!enemigo::TocaPersonaje(rayo)) return;
    const Transform& t = rayo.collider->transform();
    gameObject().scene().Instantiate(particulaDron, t.position(), t.rotation());
    if (AudioSource* a = audioSour.get()) a->PlayOneShot(collisionSonido);
    StartRoutine(AlejarseCO());
    Atacar();
}

void VueloDron::FixedUpdate() {
    // A leg needs a swerve already running. From rest, the first step in range starts a swerve,
    // the next a leg that overrides its velocity, and with one-second legs another follows before
    // the swerve slot frees at 2 s.
    if (final_CO && enRadio && !alejandose && !final_2_CO) {
        if (AudioSource* a = audioSour.get(); a && !a->isPlaying()) StartRoutine(ActivarSonido());
        StartRoutine(HacercarseCO());
    }
    if (enRadio) {
        // A free swerve slot wins first; a retreat blocks legs but not swerves.
        if (final_2_CO) StartRoutine(DesvioAleatorioCO());
        return;
    }
    // Out of range every step: each handle is checked once.
    if (Rigidbody2D* rb = rigid2D.get()) rb->SetVelocity({0, 0});
    DesactivarSonido();
}

Routine VueloDron::HacercarseCO() {
    final_CO = false;
    if (rigid2D && per) {
        const Vector3 target = per->transform().position();
        const Vector3 d = transform().position();
        Vector2 v = rigid2D->velocity();
        // The sign alone depends on the target, not the distance: with speed 3, a drone at x 10
        // and a target at x 4 give -3, and equal x gives 0. The direction is chosen once and not
        // corrected during the leg.
        v.x = d.x > target.x ? -velodidad_X : d.x < target.x ? velodidad_X : 0;
        rigid2D->SetVelocity(v);
        v = rigid2D->velocity();
        v.y = d.y < target.y ? velodidad_Y : d.y > target.y ? -velodidad_Y : 0;
        rigid2D->SetVelocity(v);
    }
    co_await WaitSeconds(segundos);
    final_CO = true;
}

Routine VueloDron::AlejarseCO() {
    alejandose = true;
    if (rigid2D && per) {
        const Vector3 target = per->transform().position();
        const Vector3 d = transform().position();
        Vector2 v = rigid2D->velocity();
        // The signs are the reverse of the approach, so the same drone gets +3. Where a coordinate
        // equals the target's, that axis keeps its present velocity instead of stopping.
        if (d.x > target.x) v.x = velodidad_X;
        else if (d.x < target.x) v.x = -velodidad_X;
        if (d.y < target.y) v.y = -velodidad_Y;
        else if (d.y > target.y) v.y = velodidad_Y;
        rigid2D->SetVelocity(v);
    }
    // Not serialised: each retreat ends 3 s after its own start, even if a later one runs.
    co_await WaitSeconds(duracionRetirada);
    alejandose = false;
}

Routine VueloDron::DesvioAleatorioCO() {
    final_2_CO = false;
    // Each axis is drawn on its own, so a diagonal swerve can reach about 7.07, the root of 25 +
    // 25.
    const float a = Random::Range(-velocidadDesvio, velocidadDesvio);
    const float b = Random::Range(-velocidadDesvio, velocidadDesvio);
    if (rigid2D) rigid2D->SetVelocity({a, b});
    co_await WaitSeconds(duracionDesvio);
    final_2_CO = true;
}

Routine VueloDron::ActivarSonido() {
    if (audioSour) audioSour->PlayOneShot(startSonido);
    co_await WaitSeconds(1);
    // The character may have left range during this second. The source then starts all the same,
    // and the next physics step out of range stops it through DesactivarSonido.
    if (audioSour) audioSour->Play();
}

void VueloDron::DesactivarSonido() {
    if (AudioSource* a = audioSour.get(); a && a->isPlaying()) a->Stop();
}

void VueloDron::OnTriggerEnter2D(Collider2D& other) {
    if (muerto_) return;
    if (other.CompareTag("Disparo")) {
        --numVidasActual;
        // Out of range this retreat gains no distance worth counting on, because FixedUpdate sets
        // the velocity back to zero at each step.
        StartRoutine(AlejarseCO());
    }
    if (numVidasActual <= 0) {
        // Closes the contact handler at once, so the particles and points come a single time.
        muerto_ = true;
        Scene& scene = gameObject().scene();
        scene.Instantiate(particulaDron, transform().position(), transform().rotation());
        enemigo::IncrementarPuntos(*this, puntosInc);
        scene.Destroy(gameObject());
    }
}

void VueloDron::Atacar() { enemigo::Atacar(*this, danio); }

// Refills the lives when the notification observed in Awake arrives; flight flags and running
// routines go on unchanged.
void VueloDron::ResetearVidas() { numVidasActual = numVidas; }

} // namespace lb
