/*
 * Runs every subsystem's component registration, once per program run however often it is called.
 */
#include "platform/ComponentRegistry.hpp"
#include "platform/anim/AnimComponents.hpp"
#include "platform/audio/AudioComponents.hpp"
#include "persistence/RegisterPersistenceComponents.hpp"
#include "platform/render/RegisterRenderComponents.hpp"
#include "platform/ui/RegisterUiComponents.hpp"
#include "localisation/RegisterLocalisationComponents.hpp"

namespace lb {

// Each subsystem adds one line here for its own registration function.
void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    // Set before the registrations run, so a call made from inside one of them returns at once
    // instead of starting over.
    done = true;
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterPersistenceComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterLocalisationComponents();
}

} // namespace lb
