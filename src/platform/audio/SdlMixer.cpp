/*
 * Maps voice ids to SDL_mixer channels and keeps each decoded file by path, so replaying a clip
 * needs no second decode. Instances come from Open, which undoes its own steps on failure; the
 * destructor closes in reverse. A clip that ends on its own keeps its channel entry until it is
 * stopped or another voice takes that channel.
 */
#include "platform/audio/SdlMixer.hpp"

#include "platform/Log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>

namespace lb {
namespace {
// Enough channels for the music, an ambience and a screenful of effects at once.
constexpr int kChannels = 32;

// Scales 0..1 to SDL_mixer's 0..128 and rounds: 0.5 becomes 64, and 1.5 is clamped to 128.
int MixVolume(float v) { return static_cast<int>(std::lround(mathf::Clamp01(v) * MIX_MAX_VOLUME)); }
} // namespace

std::unique_ptr<SdlMixer> SdlMixer::Open(std::string& error) {
    // Remembers whether audio was already running, so that only a subsystem started here is shut
    // down again.
    const bool hadAudio = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!hadAudio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        if (!hadAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlMixer> m(new SdlMixer());
    m->ownsSdlAudio_ = !hadAudio;
    return m;
}

SdlMixer::~SdlMixer() {
    // Channel -1 means all of them; nothing may still be playing a chunk when it is freed.
    Mix_HaltChannel(-1);
    chunks_.clear(); // frees every chunk while the device is still open
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixer::ChannelOf(std::uint64_t voice) const {
    auto it = channels_.find(voice);
    return it == channels_.end() ? -1 : it->second;
}

void SdlMixer::Start(std::uint64_t voice, const AudioClip& clip, float volume, bool loop) {
    // Starting an id that already has a channel halts that one first, so one voice never holds
    // two.
    Stop(voice);
    auto it = chunks_.find(clip.path);
    if (it == chunks_.end()) {
        Mix_Chunk* c = Mix_LoadWAV(clip.path.c_str());
        if (!c) Log::Line("Cannot load sound " + clip.path + ": " + Mix_GetError());
        std::shared_ptr<void> owned;
        if (c) owned = std::shared_ptr<void>(c, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
        // A failed load is stored as null too, so a bad file is read and logged once, not on every
        // play.
        it = chunks_.emplace(clip.path, std::move(owned)).first;
    }
    if (!it->second) return;
    // The first -1 asks for any free channel; the last argument counts repeats, with -1 for
    // endless and 0 for a single play.
    const int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(it->second.get()), loop ? -1 : 0);
    if (channel < 0) return; // every channel busy: this sound is dropped
    // A channel freed by a clip that ended on its own may have gone to this voice.
    for (auto v = channels_.begin(); v != channels_.end();)
        v = v->second == channel ? channels_.erase(v) : std::next(v);
    channels_[voice] = channel;
    // Volume belongs to the channel and outlives the sound, so the previous voice's level must be
    // replaced.
    Mix_Volume(channel, MixVolume(volume));
}

void SdlMixer::Stop(std::uint64_t voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    // Even if this clip already ended, the channel cannot be playing a newer voice of this mixer,
    // because Start erases older entries for a channel it reuses.
    Mix_HaltChannel(ch);
    channels_.erase(voice);
}

void SdlMixer::SetVolume(std::uint64_t voice, float volume) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void SdlMixer::Pause(std::uint64_t voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlMixer::Resume(std::uint64_t voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

int SdlMixer::activeVoices() const { return static_cast<int>(channels_.size()); }

} // namespace lb
