/*
 * Counts an object's seconds down and destroys it when none are left.
 */
#include "enemies/TiempoDeVida.hpp"

#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/Time.hpp"

namespace lb {

void TiempoDeVida::Load(Fields& f) { f.Read("tiempoVida", tiempoVida); }

void TiempoDeVida::Update() {
    tiempoVida -= Time::DeltaTime(); // scaled: zero while paused
    // A lifetime left at 0 ends on the first Update.
    if (tiempoVida <= 0) gameObject().scene().Destroy(gameObject());
}

} // namespace lb
