/*
 * Opens a panel over the held game when its picture comes into view and closes it when the picture
 * leaves. ShowCanvas takes the hold and swaps the canvases, OnBecameInvisible reverses both, and
 * abierto pairs them so that one opening gets one release. While the hero is in the air or dead,
 * delayed attempts call ShowCanvas again.
 */
#include "screens/MenuItemCompleted.hpp"

#include "level/EstadistJuego.hpp"
#include "level/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"

namespace lb {

void MenuItemCompleted::Awake() {
    Scene& scene = gameObject().scene();
    levelManager = LevelManager::Find();
    if (GameObject* g = scene.Find("CanvasInfo")) {
        canvasInfo = g->GetComponent<Canvas>();
        estadist = g->GetComponent<EstadistJuego>();
    }
    if (GameObject* g = scene.Find("CanvasControl")) canvasControl = g->GetComponent<Canvas>();
    canvas = GetComponent<Canvas>();
    if (Transform* t = transform().Find("TxtNumPuntos")) txtNumPuntos = t->gameObject().GetComponent<Text>();
    if (Transform* t = transform().Find("TxtItemsRec")) txtItemsRec = t->gameObject().GetComponent<Text>();
    animator = GetComponent<Animator>();
    audioSource = GetComponent<AudioSource>();
    // Held off until ShowCanvas opens the panel, so the animation cannot run out beforehand.
    if (animator) animator->SetEnabled(false);
}

void MenuItemCompleted::OnBecameVisible() { ShowCanvas(); }

void MenuItemCompleted::ShowCanvas() {
    // The statistics bring the picture back while the panel fills its texts: it is open.
    if (abierto) return;
    if (!levelManager || levelManager->nivelFinalizado) return;
    if (levelManager->EnSuelo() && levelManager->vivo) {
        dateTimeToSend = Engine::Current().time().time();
        // Must be set before ActualizarTxtPuntos, whose call into the statistics can lead back
        // here through OnBecameVisible.
        abierto = true;
        if (canvas) canvas->SetEnabled(true);
        if (canvasInfo) canvasInfo->SetEnabled(false);
        if (canvasControl) canvasControl->SetEnabled(false);
        if (animator) animator->SetEnabled(true);
        if (audioSource) audioSource->Play();
        levelManager->RetenerJuego();
        if (canvas) canvas->sortingOrder = 4;
        const Vector3 p = transform().position();
        transform().SetPosition({p.x, p.y, -10});
        ActualizarTxtPuntos();
    } else if (tryToShow > 0) {
        StartRoutine(TryShowIfOnFlour());
    }
}

// ShowCanvas sees tryToShow before this attempt is subtracted and may start the next routine
// itself. From 3, failing attempts come about 1, 2, 3 and 4 seconds on; the last finds 0 and
// starts no more.
Routine MenuItemCompleted::TryShowIfOnFlour() {
    co_await WaitSeconds(1);
    ShowCanvas();
    --tryToShow;
}

void MenuItemCompleted::ActualizarTxtPuntos() {
    if (!estadist) return;
    // 3 items give the minimum of 10, 8 items give 16.
    const int bonus = Bonus(estadist->items);
    // Once per level: the panel opens only once, but its picture may be brought back.
    if (!premiado) {
        premiado = true;
        Engine::Current().notifications().Post(this, "IncrementarPuntos", bonus);
    }
    if (txtNumPuntos) txtNumPuntos->text = "+" + std::to_string(bonus);
    if (txtItemsRec) txtItemsRec->text = std::to_string(estadist->items) + " / " + std::to_string(estadist->NumItems());
    estadist->ActualizarItemsNiv(estadist->items, estadist->NumItems());
}

void MenuItemCompleted::OnBecameInvisible() {
    // A picture that leaves while the panel is closed must not release a hold that was never
    // taken.
    if (!abierto) return;
    abierto = false;
    if (canvas) canvas->SetEnabled(false);
    if (canvasInfo) canvasInfo->SetEnabled(true);
    if (canvasControl) canvasControl->SetEnabled(true);
    if (levelManager) levelManager->SoltarJuego();
    // Opened at 42.0 and closed at 47.5, the panel reports 5.5 seconds of idle time.
    if (estadist) estadist->SumarTiempoInactivo(Engine::Current().time().time() - dateTimeToSend);
}

} // namespace lb
