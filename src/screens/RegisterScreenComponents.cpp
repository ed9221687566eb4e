/*
 * Enters the pause, message, game-over and end-of-level components in the shared component
 * registry, each under a string equal to its class name.
 */
#include "screens/RegisterScreenComponents.hpp"

#include "platform/ComponentRegistry.hpp"
#include "screens/CerrarCanvasDesl.hpp"
#include "screens/IndicadorObjetivo.hpp"
#include "screens/Mensajes.hpp"
#include "screens/MenuGameOver.hpp"
#include "screens/MenuItemCompleted.hpp"
#include "screens/MenuPausa.hpp"
#include "screens/Pausa.hpp"
#include "screens/MenuFinNivel.hpp"

namespace lb {

// Pausa and MenuPausa return these same strings from TypeName(), so a rename has to touch both
// places.
void RegisterScreenComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<MenuFinNivel>("MenuFinNivel");
    r.Add<Mensajes>("Mensajes");
    r.Add<MenuGameOver>("MenuGameOver");
    r.Add<MenuItemCompleted>("MenuItemCompleted");
    r.Add<CerrarCanvasDesl>("CerrarCanvasDesl");
    r.Add<Pausa>("Pausa");
    r.Add<MenuPausa>("MenuPausa");
    r.Add<IndicadorObjetivo>("IndicadorObjetivo");
}

} // namespace lb
