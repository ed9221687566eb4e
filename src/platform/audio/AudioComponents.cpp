/*
 * Makes AudioSource creatable by component name, through one registration in the shared
 * ComponentRegistry.
 */
#include "platform/audio/AudioComponents.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/audio/AudioSource.hpp"

namespace lb {

void RegisterAudioComponents() { ComponentRegistry::Instance().Add<AudioSource>("AudioSource"); }

} // namespace lb
