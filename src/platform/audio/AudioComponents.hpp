#pragma once
namespace lb {
// Registers "AudioSource".
void RegisterAudioComponents();
} // namespace lb
