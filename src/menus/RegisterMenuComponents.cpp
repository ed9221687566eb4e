#include "menus/RegisterMenuComponents.hpp"

#include "menus/TitleScreen.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterMenuComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<TitleScreen>("TitleScreen");
}

} // namespace lb
