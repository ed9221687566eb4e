/*
 * Runs the registration functions of the engine and game subsystems one after another, once per
 * process. The run calls it before it installs the content loader and loads the first scene,
 * because scene files name component types that must be known by then.
 */
#include "app/RegisterAllComponents.hpp"
#include "character/RegisterCharacterComponents.hpp"
#include "enemies/RegisterEnemyComponents.hpp"
#include "level/RegisterLevelComponents.hpp"
#include "services/RegisterServicesComponents.hpp"
#include "platform/anim/AnimComponents.hpp"
#include "platform/audio/AudioComponents.hpp"
#include "persistence/RegisterPersistenceComponents.hpp"
#include "platform/physics/RegisterPhysicsComponents.hpp"
#include "platform/render/RegisterRenderComponents.hpp"
#include "platform/ui/RegisterUiComponents.hpp"
#include "localisation/RegisterLocalisationComponents.hpp"
#include "level_objects/RegisterLevelObjectComponents.hpp"
#include "screens/RegisterScreenComponents.hpp"
#include "menus/RegisterMenuComponents.hpp"

namespace lb {

// Each subsystem adds one line here for its own registration function.
void RegisterAllComponents() {
    // Lives as long as the process, so a second game run in the same process, as tests do, returns
    // at once.
    static bool done = false;
    if (done) return;
    // Set before the calls, so a nested call would return instead of registering again.
    done = true;
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterPersistenceComponents();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterLevelComponents();
    RegisterCharacterComponents();
    RegisterEnemyComponents();
    RegisterServicesComponents();
    RegisterLocalisationComponents();
    RegisterLevelObjectComponents();
    RegisterScreenComponents();
    RegisterMenuComponents();
}

} // namespace lb
