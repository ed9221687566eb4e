/*
 * Registers the menu behaviours with the component registry, each class under a string name of its
 * own.
 */
#include "menus/RegisterMenuComponents.hpp"

#include "menus/DropDownLevels.hpp"
#include "menus/DropDownPlayers.hpp"
#include "menus/MenuContinPart.hpp"
#include "menus/MenuDebug.hpp"
#include "menus/MenuOpciones.hpp"
#include "menus/MenuPrincipal.hpp"
#include "menus/TecladoPantalla.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterMenuComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<MenuPrincipal>("MenuPrincipal");
    r.Add<MenuContinPart>("MenuContinPart");
    r.Add<DropDownPlayers>("DropDownPlayers");
    r.Add<DropDownLevels>("DropDownLevels");
    r.Add<MenuDebug>("MenuDebug");
    r.Add<MenuOpciones>("MenuOpciones");
    // This string equals the one TecladoPantalla::TypeName() returns; keep the two alike.
    r.Add<TecladoPantalla>("TecladoPantalla");
}

} // namespace lb
