/*
 * Fills the bar through a chain of one-step coroutines: Update starts one whenever vaciadoBateria
 * is true, and the coroutine sets the flag again after its step.
 */
#include "level_objects/BateriaFin.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Bar.hpp"

namespace lb {

void BateriaFin::Load(Fields& f) { f.Read("tiempoBateria", tiempoBateria); }

void BateriaFin::Start() { barraBateriaFin = gameObject().GetComponentInChildren<Bar>(true); }

void BateriaFin::Update() {
    if (vaciadoBateria && barraBateriaFin) StartRoutine(LlenarBarraBateriaCo());
}

Routine BateriaFin::LlenarBarraBateriaCo() {
    // Cleared before the wait, so Update starts no second step meanwhile.
    vaciadoBateria = false;
    co_await WaitSeconds(tiempoBateria);
    // The bar clamps itself: once full, further steps leave it full.
    if (barraBateriaFin) barraBateriaFin->SetSize(barraBateriaFin->Size() + pasoLlenado);
    vaciadoBateria = true;
}

} // namespace lb
