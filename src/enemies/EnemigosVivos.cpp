/*
 * Counts the objects of a scene that carry at least one of four enemy components, in a single pass
 * that changes nothing.
 */
#include "enemies/EnemigosVivos.hpp"

#include "enemies/Enemigo.hpp"
#include "enemies/Hackers.hpp"
#include "enemies/VirusT4.hpp"
#include "enemies/VueloDron.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

namespace lb {

int EnemigosVivos(const Scene& scene) {
    int n = 0;
    for (const auto& o : scene.objects()) {
        if (o->DestroyRequested()) continue; // defeated this frame
        // The tests are joined by "or", so an object with two of these components still counts
        // once.
        if (o->GetComponent<Hackers>() || o->GetComponent<VirusT4>() || o->GetComponent<VueloDron>() ||
            o->GetComponent<Enemigo>())
            ++n;
    }
    return n;
}

} // namespace lb
