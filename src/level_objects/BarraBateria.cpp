#include "level_objects/BarraBateria.hpp"

#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Bar.hpp"

namespace lb {

void BarraBateria::Start() {
    barraBateria = GetComponent<Bar>();
    audioSour = GetComponent<AudioSource>();
    if (audioSour) audioClip = audioSour->clip;
}

void BarraBateria::Update() {
    if (!barraBateria || sonando) return;
    const float size = barraBateria->Size();
    if (size > nivelMin && size < nivelAviso) StartRoutine(AgotandoseCO());
}

Routine BarraBateria::AgotandoseCO() {
    sonando = true;
    co_await WaitSeconds(audioClip ? audioClip->length : 0.0f);
    // A pending cycle always ends with its sound, even if the bar rose meanwhile.
    if (audioSour) audioSour->PlayOneShot(audioClip);
    sonando = false;
}

} // namespace lb
