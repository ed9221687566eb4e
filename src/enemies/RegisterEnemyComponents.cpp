#include "enemies/RegisterEnemyComponents.hpp"

#include "enemies/Codigo_Binario.hpp"
#include "enemies/Destructor.hpp"
#include "enemies/DisparoEnemigo.hpp"
#include "enemies/Hackers.hpp"
#include "enemies/Rayo.hpp"
#include "enemies/Rayo_neon.hpp"
#include "enemies/TiempoDeVida.hpp"
#include "enemies/luzherir.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterEnemyComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<Codigo_Binario>("Codigo_Binario");
    r.Add<Destructor>("Destructor");
    r.Add<DisparoEnemigo>("DisparoEnemigo");
    r.Add<Hackers>("Hackers");
    r.Add<Rayo>("Rayo");
    r.Add<Rayo_neon>("Rayo_neon");
    r.Add<TiempoDeVida>("TiempoDeVida");
    r.Add<luzherir>("luzherir");
}

} // namespace lb
