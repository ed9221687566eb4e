#include "services/RegisterServicesComponents.hpp"

#include "services/GoogleMobileAdsController.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterServicesComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<GoogleMobileAdsController>("GoogleMobileAdsController");
}

} // namespace lb
