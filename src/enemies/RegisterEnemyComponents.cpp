#include "enemies/RegisterEnemyComponents.hpp"

#include "enemies/Destructor.hpp"
#include "enemies/TiempoDeVida.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterEnemyComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<Destructor>("Destructor");
    r.Add<TiempoDeVida>("TiempoDeVida");
}

} // namespace lb
