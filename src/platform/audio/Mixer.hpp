#pragma once
// The sound output behind the AudioSystem: one voice per sounding clip, named by the
// AudioSource voice id. Playback timing is not the mixer's business (AudioSource keeps
// it in game time); the mixer only makes sound or, for the silent one, none.
#include "platform/Assets.hpp"

#include <cstdint>

namespace lb {

class Mixer {
public:
    virtual ~Mixer() = default;
    // Whether sound really comes out of a device.
    virtual bool audible() const = 0;
    // Starts a voice from the clip's beginning at `volume` (0..1, everything applied).
    virtual void Start(std::uint64_t voice, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(std::uint64_t voice) = 0;
    virtual void SetVolume(std::uint64_t voice, float volume) = 0;
    virtual void Pause(std::uint64_t voice) = 0;
    virtual void Resume(std::uint64_t voice) = 0;
};

// Makes no sound: headless runs, CI, machines without a device.
class SilentMixer final : public Mixer {
public:
    bool audible() const override { return false; }
    void Start(std::uint64_t, const AudioClip&, float, bool) override {}
    void Stop(std::uint64_t) override {}
    void SetVolume(std::uint64_t, float) override {}
    void Pause(std::uint64_t) override {}
    void Resume(std::uint64_t) override {}
};

} // namespace lb
