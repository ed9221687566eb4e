#include "character/MuertePlayer.hpp"

#include "level/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <string>

namespace lb {

void MuertePlayer::Load(Fields& f) {
    f.Read("danio", danio);
    f.Read("audioClip", audioClip);
    f.Read("volumen", volumen);
    f.Read("fuerzaDanioX", fuerzaDanioX);
    f.Read("fuerzaDanioY", fuerzaDanioY);
}

void MuertePlayer::Start() {
    Scene& scene = gameObject().scene();
    if (GameObject* lm = scene.Find("LevelManager")) levelManager = lm->GetComponent<LevelManager>();
    // A hazard thrown or spawned while the hero is dead, hidden or done never hurts.
    if (levelManager && !levelManager->vivo) {
        scene.Destroy(gameObject());
        return;
    }
    danio /= 100.0f;
    audioParent = gameObject().GetComponentInParent<AudioSource>();
    positionX = transform().position().x;
    if (GameObject* per = scene.Find("PersonajeBrizno")) {
        animator = per->GetComponentInChildren<Animator>();
        rg2dPer = per->GetComponent<Rigidbody2D>();
    }
    started_ = true;
}

void MuertePlayer::OnCollisionEnter2D(Collision2D& collision) {
    if (collision.collider) Tocar(*collision.collider);
}

void MuertePlayer::OnTriggerEnter2D(Collider2D& other) { Tocar(other); }

void MuertePlayer::Tocar(const Collider2D& other) {
    if (!started_ || !levelManager) return;
    if (!other.CompareTag("Player") && !other.CompareTag("Cabeza")) return;
    if (!levelManager->vivo || levelManager->reviviendo) return;
    StartRoutine(PincharseCO());
}

Routine MuertePlayer::PincharseCO() {
    if (audioParent) audioParent->PlayOneShot(audioClip, volumen);
    // Every contact costs its damage; only the animation is not restarted while it runs.
    Engine::Current().notifications().Post(this, "VaciarBarraVida", danio);

    const std::string& name = gameObject().name;
    auto has = [&name](const char* s) { return name.find(s) != std::string::npos; };
    const char* param = nullptr;
    float hold = 0;
    if (has("Pincho") || has("Cristales") || has("Cactus") || has("Rayo_Electrico") || has("DisparoEnemigo") ||
        has("Disquete")) {
        param = "pinchandose";
        hold = segundos;
    } else if (has("Altavoz")) {
        param = "golpeandose";
        hold = 0.25f;
    }
    if (!param || !animator) co_return;
    if (animator->GetBool(param)) {
        DesplazarPer();
        co_return;
    }
    animator->SetBool(param, true);
    holding_ = param;
    DesplazarPer();
    co_await WaitSeconds(hold);
    if (animator) animator->SetBool(param, false);
    holding_ = nullptr;
}

void MuertePlayer::OnDisable() {
    // Its routine stops with it; without this the hero would stay in the hurt pose.
    if (holding_ && animator) animator->SetBool(holding_, false);
    holding_ = nullptr;
}

void MuertePlayer::DesplazarPer() {
    if (!rg2dPer) return;
    rg2dPer->SetVelocity({0, 0});
    // Away from where the hazard started: a flying shot pushes from where it was made.
    const bool hazardRight = rg2dPer->transform().position().x <= positionX;
    rg2dPer->AddForce({hazardRight ? -fuerzaDanioX : fuerzaDanioX, fuerzaDanioY});
}

} // namespace lb
