/*
 * Enters the enemy behaviour types in the shared component registry, each under a text name. A
 * single call does it all, and it has to come before anything looks these components up by name.
 */
#include "enemies/RegisterEnemyComponents.hpp"

#include "enemies/Codigo_Binario.hpp"
#include "enemies/Destructor.hpp"
#include "enemies/DisparoEnemigo.hpp"
#include "enemies/Enemigo.hpp"
#include "enemies/Generador.hpp"
#include "enemies/Hackers.hpp"
#include "enemies/Lanzar_Objeto.hpp"
#include "enemies/Origen_virus.hpp"
#include "enemies/Rayo.hpp"
#include "enemies/Rayo_neon.hpp"
#include "enemies/TiempoDeVida.hpp"
#include "enemies/VirusT4.hpp"
#include "enemies/VueloDron.hpp"
#include "enemies/luzherir.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterEnemyComponents() {
    auto& r = ComponentRegistry::Instance();
    // For types such as Hackers or Rayo the text equals what TypeName() returns; keep the two in
    // step when renaming.
    r.Add<Codigo_Binario>("Codigo_Binario");
    r.Add<Destructor>("Destructor");
    r.Add<DisparoEnemigo>("DisparoEnemigo");
    r.Add<Enemigo>("Enemigo");
    // Has no behaviour of its own, but content that names it needs the entry.
    r.Add<Generador>("Generador");
    r.Add<Hackers>("Hackers");
    r.Add<Lanzar_Objeto>("Lanzar_Objeto");
    r.Add<Origen_virus>("Origen_virus");
    r.Add<Rayo>("Rayo");
    r.Add<Rayo_neon>("Rayo_neon");
    r.Add<TiempoDeVida>("TiempoDeVida");
    r.Add<VirusT4>("VirusT4");
    r.Add<VueloDron>("VueloDron");
    r.Add<luzherir>("luzherir");
}

} // namespace lb
