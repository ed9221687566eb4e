/*
 * Switches a ray's sprite, colliders and sound on and off from a timer that runs only near the
 * character. Start gathers the parts and the sprite sheet; Update then handles the switch-off, the
 * restart and the animation in that order, with apagado telling the later steps which phase holds.
 * The animation counts updates rather than seconds, so its pace follows the frame rate while the
 * on and off times do not.
 */
#include "enemies/Rayo_neon.hpp"

#include "enemies/EnemigoComun.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Time.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/Resources.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace lb {

void Rayo_neon::Load(Fields& f) {
    f.Read("Time_on", Time_on);
    f.Read("Time_off", Time_off);
}

void Rayo_neon::Start() {
    audioSour = GetComponent<AudioSource>();
    maskPer = enemigo::MascaraPersonaje();
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(true))
        list_coll2D.emplace_back(c);
    spRenderer = gameObject().GetComponentInChildren<SpriteRenderer>();
    spLaserHoja = Resources::LoadAllSprites(kHoja);
}

void Rayo_neon::Update() {
    // Far from the character the ray freezes: timer, frame, colliders and sound stay.
    if (!Physics2D::OverlapCircle(transform().position(), compRadio, maskPer)) return;
    timer += Time::DeltaTime();
    // With Time_on 2 and Time_off 5 the ray goes off at 2 s and returns at 5 s, when the timer
    // restarts from 0. The apagado test makes the switch-off happen once per cycle.
    if (timer >= Time_on && Time_on != 0 && !apagado) {
        Desabilitar();
        apagado = true;
        if (audioSour && audioSour->isPlaying()) audioSour->Stop();
        Colisiones(false);
    }
    // Checked after the switch-off: with Time_off <= Time_on the ray never stays off.
    if (timer >= Time_off) {
        // The count keeps rising while the ray is off. Back at 0, it makes the switch below put
        // sprite 0 in place of the blank in this same update.
        contador = 0;
        apagado = false;
        timer = 0;
        if (audioSour && !audioSour->isPlaying()) audioSour->Play();
        Colisiones(true);
    }
    if (!apagado) {
        // Counts without a case keep the sprite already shown: sprite 1 set at 7 stays through 8
        // and 9.
        switch (contador) {
        case 0: Cambiar(0); break;
        case 7: Cambiar(1); break;
        case 10: Cambiar(2); break;
        case 15: Cambiar(3); break;
        case 20: Cambiar(4); break;
        case 28: Cambiar(5); break;
        case 30: Cambiar(6); break;
        case 32: Cambiar(7); break;
        case 35: Cambiar(8); break;
        case 40: Cambiar(9); break;
        case 42:
            Cambiar(10);
            contador = 0;
            break;
        default: break;
        }
    }
    ++contador;
}

void Rayo_neon::Cambiar(int num) {
    // A sheet with fewer than 11 sprites leaves the previous one showing for the missing numbers.
    if (spRenderer && num >= 0 && num < static_cast<int>(spLaserHoja.size()))
        spRenderer->sprite = spLaserHoja[static_cast<size_t>(num)];
}

void Rayo_neon::Desabilitar() {
    if (spRenderer) spRenderer->sprite = nullptr;
}

void Rayo_neon::Colisiones(bool enabled) {
    for (const Ref<Collider2D>& c : list_coll2D)
        if (c) c->SetEnabled(enabled);
}

} // namespace lb
