#pragma once
// Makes the mixer follow the AudioSources once per frame, after LateUpdate: starts a
// voice when its clip begins sounding, stops it when the clip ends or its source stops,
// is disabled or destroyed, pauses everything while the time scale is 0 or the source is
// paused, and applies source volume, mute and the listener volume.
#include "platform/EngineSystem.hpp"

#include <cstdint>
#include "platform/audio/AudioSource.hpp"

#include <vector>
#include <memory>

namespace lb {

class Engine;
class Mixer;

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<Mixer> mixer);
    ~AudioSystem() override;

    // Follows the sources, unless the mixer is the silent one (headless runs): its voices
    // make no sound, and the sources keep their own timing.
    void AfterLateUpdate() override;
    void OnSceneUnloading(Scene&) override;

    Mixer& mixer() { return *mixer_; }
    // Brings the mixer in line with the sources now (AfterLateUpdate does this each frame).
    void Sync();

private:
    struct Live {
        std::uint64_t voice = 0;
        float volume = -1;
        bool paused = false;
        bool seen = false;
    };
    std::unique_ptr<Mixer> mixer_;
    bool silent_ = false; // the silent mixer: following the sources changes nothing
    // The voices the mixer plays, by id (ascending): a list that keeps its room, so a
    // sound that starts costs no allocation.
    std::vector<Live> live_;
    std::vector<const AudioSource::Voice*> voices_; // one source's at a time, reused
};

// Adds the AudioSystem to the engine: the SDL2_mixer device unless headless or the audio
// driver is "dummy" or no device opens, in which case the silent mixer (same timing, no
// sound). Returns whether sound really comes out; false is not an error. Installing twice
// keeps the first system.
bool InstallAudio(Engine& engine, bool headless);

} // namespace lb
