/*
 * Emits copies of one prefab on a timer, from an endless routine that Start launches through its
 * registered name.
 */
#include "enemies/Origen_virus.hpp"

#include "platform/Fields.hpp"
#include "platform/Scene.hpp"

namespace lb {

void Origen_virus::Load(Fields& f) { f.Read("bola_Virus", bola_Virus); }

void Origen_virus::Start() {
    RegisterMethod("GenerarBolaVirus", [this] { StartRoutine(GenerarBolaVirus()); });
    CallMethod("GenerarBolaVirus");
}

Routine Origen_virus::GenerarBolaVirus() {
    for (;;) {
        // The wait comes first, so no ball appears at the moment of Start.
        co_await WaitSeconds(retrasoGenerar);
        gameObject().scene().Instantiate(bola_Virus, transform().position(), transform().rotation());
    }
}

} // namespace lb
