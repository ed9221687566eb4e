#pragma once
// A sound emitter on a scene object. Playback follows scaled game time: a non-looping clip
// is playing for exactly its length after it starts, a delayed play starts after its
// delay, and everything stands still while the time scale is 0 or the source is paused.
// This logical state is the same with or without an audio device; the AudioSystem makes
// the real mixer channels follow it.
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/EngineOwner.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lb {

class AudioSource : public Behaviour {
public:
    AudioClipRef clip;
    bool loop = false;
    float volume = 1.0f; // 0..1
    bool playOnAwake = true;
    bool mute = false;   // keeps playing, silently
    // The main clip is music: it follows the music volume, its one-shots the effects volume.
    bool music = false;

    AudioSource();
    ~AudioSource() override;

    std::string_view TypeName() const override { return "AudioSource"; }

    using ReusableAs = AudioSource; // destroyed copies are reset and reused
    void Load(Fields& f) override;
    // Starts `clip` when the component becomes enabled, if playOnAwake.
    void OnEnable() override;
    // A disabled or destroyed source falls silent.
    void OnDisable() override;
    void LeaveSystemsForReuse() override;
    void RejoinSystemsOnReuse() override;

    // Starts `clip` from the beginning (restarting it if it was playing).
    void Play();
    // Starts `clip` from the beginning after `seconds` of game time.
    void PlayDelayed(float seconds);
    // Silences the clip, its pending delayed start and every one-shot.
    void Stop();
    // Holds the clip and one-shots where they are; UnPause resumes them, Play restarts.
    void Pause();
    void UnPause();
    // Plays `other` once over whatever is playing, without stopping it; volume is this
    // source's volume times `volumeScale`. A null clip is ignored.
    void PlayOneShot(AudioClipRef other, float volumeScale = 1.0f);

    // True while the clip or any one-shot is sounding (including while paused by the
    // time scale, not while paused by Pause()).
    bool isPlaying() const;
    // Seconds into the current clip (0 when stopped or not yet started).
    float time() const;
    bool isPaused() const { return paused_; }

    // ---- For the AudioSystem ----
    // One sounding clip: the main clip (oneShot false) or a one-shot. `id` changes on
    // every start, so the system can tell a restart from a continuation.
    struct Voice {
        std::uint64_t id = 0;
        AudioClipRef clip;
        float volume = 1;   // this voice's own volume (before mute and the listener)
        bool loop = false;
        double start = 0;   // game time of the clip's position 0
        float position = 0; // seconds into the clip while paused
        bool music = false; // follows the music volume rather than the effects volume
    };
    // Voices that are sounding now (started, not finished), in start order.
    std::vector<const Voice*> SoundingVoices() const;
    // The same into `out` (cleared first), so a frame's pass reuses one list.
    void SoundingVoices(std::vector<const Voice*>& out) const;
    // Every source in the process, of any engine: check OfRunningEngine() before use.
    static const std::vector<AudioSource*>& All();
    bool OfRunningEngine() const { return owner_.OfRunningEngine(); }

private:
    double Now() const;
    float PositionOf(const Voice& v) const;
    bool Finished(const Voice& v) const;
    void Prune() const;

    bool hasMain_ = false;
    Voice main_;
    mutable std::vector<Voice> oneShots_;
    bool paused_ = false;
    EngineOwner owner_;
};

// Global volume over every source (the pause menu sets it to 0), and the player's music
// and effects volumes (the options screen), each 0..1 and multiplied together.
class AudioListener {
public:
    static void SetVolume(float v);
    static float volume();
    static void SetMusicVolume(float v);
    static float musicVolume();
    static void SetEffectsVolume(float v);
    static float effectsVolume();
};

} // namespace lb
