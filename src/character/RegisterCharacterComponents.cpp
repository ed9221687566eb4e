/*
 * Enters the ten character behaviours in the shared component registry, each class paired with a
 * text key spelled exactly like it.
 */
#include "character/RegisterCharacterComponents.hpp"

#include "character/Personaje.hpp"
#include "character/BotonesControl.hpp"
#include "character/ControlesTactiles.hpp"
#include "character/Btns_Der_izq.hpp"
#include "character/AnimacionBtnSalto.hpp"
#include "character/SeguimientoPer.hpp"
#include "character/EfectoParallax.hpp"
#include "character/DibujarLinea.hpp"
#include "character/Disparo.hpp"
#include "character/MuertePlayer.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterCharacterComponents() {
    // Keep the reference: a plain auto would ask for a copy, and entries added to a copy would
    // never reach the shared registry.
    auto& r = ComponentRegistry::Instance();
    r.Add<Personaje>("Personaje");
    r.Add<ControlesTactiles>("ControlesTactiles");
    r.Add<BotonesControl>("BotonesControl");
    r.Add<Btns_Der_izq>("Btns_Der_izq");
    r.Add<AnimacionBtnSalto>("AnimacionBtnSalto");
    r.Add<SeguimientoPer>("SeguimientoPer");
    r.Add<EfectoParallax>("EfectoParallax");
    r.Add<DibujarLinea>("DibujarLinea");
    r.Add<Disparo>("Disparo");
    r.Add<MuertePlayer>("MuertePlayer");
}

} // namespace lb
