/*
 * Fills the line's two end references from the component's stored fields.
 */
#include "character/DibujarLinea.hpp"

#include "platform/Fields.hpp"

namespace lb {

void DibujarLinea::Load(Fields& f) {
    f.Read("origen", origen);
    f.Read("destino", destino);
}

} // namespace lb
