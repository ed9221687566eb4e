#pragma once
// Sound through SDL2_mixer. Every clip, music included, is decoded once into a chunk and
// played on its own channel, so music, ambience and effects mix freely.
#include "platform/audio/Mixer.hpp"

#include <map>
#include <memory>
#include <string>

namespace lb {

class SdlMixer final : public Mixer {
public:
    // Opens the audio device; null (with `error` set) when none opens.
    static std::unique_ptr<SdlMixer> Open(std::string& error);
    ~SdlMixer() override;

    bool audible() const override { return true; }
    void Start(std::uint64_t voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(std::uint64_t voice) override;
    void SetVolume(std::uint64_t voice, float volume) override;
    void Pause(std::uint64_t voice) override;
    void Resume(std::uint64_t voice) override;

    // Voices with a channel right now (tests).
    int activeVoices() const;

private:
    SdlMixer() = default;
    int ChannelOf(std::uint64_t voice) const;

    std::map<std::string, std::shared_ptr<void>> chunks_; // by file path; null: failed to load
    std::map<std::uint64_t, int> channels_;               // voice -> channel
    bool ownsSdlAudio_ = false;
};

} // namespace lb
