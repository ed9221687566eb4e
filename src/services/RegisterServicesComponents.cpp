/*
 * Enters the two service components in the shared registry, each under the type name by which
 * scene content asks for it.
 */
#include "services/RegisterServicesComponents.hpp"

#include "services/GoogleMobileAdsController.hpp"
#include "services/PlayGamesController.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterServicesComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<GoogleMobileAdsController>("GoogleMobileAdsController");
    r.Add<PlayGamesController>("PlayGamesController");
}

} // namespace lb
