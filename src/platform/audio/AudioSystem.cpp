/*
 * Compares the voices that enabled sources report as sounding with the list of voices the mixer
 * was last told to play, and sends the mixer only the differences. That list stays sorted by voice
 * id, so each lookup is a binary search. Installing picks the device or the silent mixer once, and
 * with the silent one the per-frame pass is skipped.
 */
#include "platform/audio/AudioSystem.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/audio/SdlMixer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lb {

AudioSystem::AudioSystem(std::unique_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {
    // A null mixer is replaced here, so the rest of the class dereferences mixer_ without
    // checking.
    if (!mixer_) mixer_ = std::make_unique<SilentMixer>();
    silent_ = dynamic_cast<SilentMixer*>(mixer_.get()) != nullptr;
}

AudioSystem::~AudioSystem() {
    for (const Live& l : live_) mixer_->Stop(l.voice);
}

void AudioSystem::AfterLateUpdate() {
    if (!silent_) Sync();
}

void AudioSystem::OnSceneUnloading(Scene&) {
    // Nothing of the old scene may sound into the new one, not even for one frame.
    for (const Live& l : live_) mixer_->Stop(l.voice);
    // With the list emptied, the next Sync treats whatever still sounds as new and starts it.
    live_.clear();
}

void AudioSystem::Sync() {
    const bool frozen = Engine::HasCurrent() && Engine::Current().time().effectiveTimeScale() == 0;
    const float listener = AudioListener::volume();
    for (Live& l : live_) l.seen = false;

    for (AudioSource* src : AudioSource::All()) {
        if (!src->OfRunningEngine() || !src->isActiveAndEnabled()) continue;
        const bool paused = frozen || src->isPaused();
        const float base = src->mute ? 0.0f : src->volume * listener;
        src->SoundingVoices(voices_);
        for (const AudioSource::Voice* v : voices_) {
            // A source at 0.5 with the listener at 0.8, playing a one-shot scaled 0.5 under full
            // effects volume, gives 0.5 * 0.8 * 0.5 * 1 = 0.2.
            const float volume =
                base * v->volume * (v->music ? AudioListener::musicVolume() : AudioListener::effectsVolume());
            // Sources are not visited in id order, so a new voice may belong mid-list: with 3 and
            // 7 live, 5 goes between them. The insert below at this position keeps the order the
            // search depends on.
            auto it = std::lower_bound(live_.begin(), live_.end(), v->id,
                                       [](const Live& l, std::uint64_t id) { return l.voice < id; });
            if (it == live_.end() || it->voice != v->id) {
                if (paused) continue; // starts when play goes on
                mixer_->Start(v->id, *v->clip, volume, v->loop);
                it = live_.insert(it, Live{v->id, volume, false, false});
            }
            Live& l = *it;
            l.seen = true;
            if (l.volume != volume) mixer_->SetVolume(v->id, volume), l.volume = volume;
            if (l.paused != paused) {
                paused ? mixer_->Pause(v->id) : mixer_->Resume(v->id);
                l.paused = paused;
            }
        }
    }
    // A voice left unseen has finished, been stopped or restarted under a new id, or lost its
    // source. The mixer is told first, since the erase discards the ids.
    for (const Live& l : live_)
        if (!l.seen) mixer_->Stop(l.voice);
    std::erase_if(live_, [](const Live& l) { return !l.seen; });
}

bool InstallAudio(Engine& engine, bool headless) {
    if (auto* existing = engine.FindSystem<AudioSystem>()) return existing->mixer().audible();
    std::unique_ptr<Mixer> mixer;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!headless && !(driver && std::strcmp(driver, "dummy") == 0)) {
        std::string error;
        mixer = SdlMixer::Open(error);
        if (!mixer) Log::Line("Sound off: " + error);
    }
    if (!mixer) mixer = std::make_unique<SilentMixer>();
    // Read before the move below, which leaves this pointer null.
    const bool audible = mixer->audible();
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(mixer)));
    return audible;
}

} // namespace lb
