#include "level_objects/CheckPoint.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Physics2D.hpp"

namespace lb {

namespace {

bool Toca(const RaycastHit2D& hit, const char* tag) { return hit.collider && hit.collider->CompareTag(tag); }

// The hero's head sits right above its body, so a line coming down from above would always
// meet the head first. The head never counts, and it must not hide the body either: the
// cast goes on below it. Ground still hides the hero.
RaycastHit2D LineaSinCabeza(Vector2 from, Vector2 to, int mask) {
    RaycastHit2D hit = Physics2D::Linecast(from, to, mask);
    // Each hit's tag is read once; four casts past heads at most.
    for (int guard = 0; Toca(hit, "Cabeza"); ++guard) {
        if (guard == 4) return {};
        const float below = hit.collider->bounds().min.y - 0.001f;
        if (below <= to.y) return {};
        hit = Physics2D::Linecast(Vector2{from.x, below}, to, mask);
    }
    return hit;
}

} // namespace

void CheckPoint::Start() {
    antena = transform().Find("Antena");
    audioSour = GetComponent<AudioSource>();
    // The checkpoint never moves: its position is read once.
    const Vector3 p = transform().position();
    posX = p.x;
    posY = p.y;
    // ...and so are its lines' ends.
    vectOrigHoriz = {posX - 1, posY + 11, 0};
    vectDestHoriz = {posX + 1, posY + 11, 0};
    vectOrigVert = {posX, posY + 10, 0};
    vectDestVert = {posX, posY - 10, 0};
    capaSuelo_ = LayerMask::GetMask({"CapaSuelo"});
}

void CheckPoint::Update() {
    rayoHoriz = Physics2D::Linecast(vectOrigHoriz, vectDestHoriz, capaSuelo_);
    rayoVerti = LineaSinCabeza(vectOrigVert.xy(), vectDestVert.xy(), capaSuelo_);

    // The flags first: while a line is spent, what it met does not matter.
    if (finEspera && Toca(rayoHoriz, "Player")) {
        finEspera = false;
        StartRoutine(EsperarSegundos(esperaGiro));
        if (AudioSource* a = audioSour.get()) a->Play();
        StartRoutine(GirarAntena(180));
        return; // activation waits for a later frame
    }
    if (!girado && Toca(rayoVerti, "Player")) {
        girado = true;
        if (AudioSource* a = audioSour.get()) a->Play();
        Engine::Current().notifications().Post(this, "ActualizarCheckPoint", &transform());
        StartRoutine(GirarAntena(230));
    }
}

Routine CheckPoint::GirarAntena(int vueltas) {
    // Each step waits at least a frame, so the spin's speed follows the frame rate.
    for (int i = 0; i < vueltas; ++i) {
        co_await WaitSeconds(retrasoGirar);
        if (antena) antena->Rotate({0, 0, gradosPaso});
    }
}

Routine CheckPoint::EsperarSegundos(float segundos) {
    co_await WaitSeconds(segundos);
    finEspera = true;
}

} // namespace lb
