#include "platform/audio/AudioSource.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"

#include <algorithm>
#include <cmath>

namespace lb {
namespace {
std::vector<AudioSource*> g_sources;
std::uint64_t g_nextVoice = 1;
float g_listenerVolume = 1.0f;
float g_musicVolume = 1.0f;
float g_effectsVolume = 1.0f;

float Clamp01(float v) { return std::isnan(v) ? 0.0f : mathf::Clamp01(v); }

// A run starts at full volume: one that ended paused (silenced) does not silence the next;
// the player's own volumes are applied again by the run's start.
[[maybe_unused]] const bool kVolumenPorRun = (Engine::OnNewRun([] {
                                                  g_listenerVolume = 1.0f;
                                                  g_musicVolume = 1.0f;
                                                  g_effectsVolume = 1.0f;
                                              }),
                                              true);
} // namespace

AudioSource::AudioSource() {
    g_sources.push_back(this);
    // Room for the one-shots a source plays at once (a pick-up's sound, a hit and a
    // shot), made when the scene is built rather than on the first sound in play.
    oneShots_.reserve(3);
}

AudioSource::~AudioSource() { std::erase(g_sources, this); }

void AudioSource::LeaveSystemsForReuse() { std::erase(g_sources, this); }

void AudioSource::RejoinSystemsOnReuse() { g_sources.push_back(this); }

const std::vector<AudioSource*>& AudioSource::All() { return g_sources; }

void AudioSource::Load(Fields& f) {
    f.Read("clip", clip);
    f.Read("loop", loop);
    f.Read("volume", volume);
    f.Read("playOnAwake", playOnAwake);
    f.Read("mute", mute);
    f.Read("music", music);
    volume = Clamp01(volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

double AudioSource::Now() const { return Engine::HasCurrent() ? Engine::Current().time().time() : 0.0; }

float AudioSource::PositionOf(const Voice& v) const {
    return paused_ ? v.position : static_cast<float>(Now() - v.start);
}

bool AudioSource::Finished(const Voice& v) const {
    if (!v.clip) return true;
    return !v.loop && PositionOf(v) >= v.clip->length;
}

void AudioSource::Prune() const {
    std::erase_if(oneShots_, [this](const Voice& v) { return Finished(v); });
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
    if (!clip) {
        hasMain_ = false;
        return;
    }
    if (!(seconds > 0)) seconds = 0; // NaN and negatives start now
    UnPause(); // Play on a paused source restarts the clip and lets the one-shots go on
    hasMain_ = true;
    main_ = Voice{g_nextVoice++, clip, 1.0f, loop, Now() + seconds, -seconds, music};
}

void AudioSource::Stop() {
    hasMain_ = false;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    if (hasMain_) main_.position = PositionOf(main_);
    for (auto& v : oneShots_) v.position = PositionOf(v);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    const double now = Now();
    if (hasMain_) main_.start = now - main_.position;
    for (auto& v : oneShots_) v.start = now - v.position;
}

void AudioSource::PlayOneShot(AudioClipRef other, float volumeScale) {
    if (!other) return;
    Prune();
    // A one-shot started while paused waits with the rest of the source.
    oneShots_.push_back(Voice{g_nextVoice++, std::move(other), Clamp01(volumeScale), false, Now(), 0});
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (hasMain_ && !Finished(main_) && PositionOf(main_) >= 0) return true;
    Prune();
    for (const auto& v : oneShots_)
        if (PositionOf(v) >= 0) return true;
    return false;
}

float AudioSource::time() const {
    if (!hasMain_ || Finished(main_)) return 0;
    const float p = PositionOf(main_);
    if (p < 0) return 0;
    const float len = main_.clip->length;
    return (main_.loop && len > 0) ? std::fmod(p, len) : p;
}

std::vector<const AudioSource::Voice*> AudioSource::SoundingVoices() const {
    std::vector<const Voice*> out;
    SoundingVoices(out);
    return out;
}

void AudioSource::SoundingVoices(std::vector<const Voice*>& out) const {
    out.clear();
    if (hasMain_ && !Finished(main_) && PositionOf(main_) >= 0) out.push_back(&main_);
    Prune();
    for (const auto& v : oneShots_)
        if (PositionOf(v) >= 0) out.push_back(&v);
}

void AudioListener::SetVolume(float v) { g_listenerVolume = Clamp01(v); }
float AudioListener::volume() { return g_listenerVolume; }
void AudioListener::SetMusicVolume(float v) { g_musicVolume = Clamp01(v); }
float AudioListener::musicVolume() { return g_musicVolume; }
void AudioListener::SetEffectsVolume(float v) { g_effectsVolume = Clamp01(v); }
float AudioListener::effectsVolume() { return g_effectsVolume; }

} // namespace lb
