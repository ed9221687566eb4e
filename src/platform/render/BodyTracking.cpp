/*
 * Walks the behaviours of the persistent scene and, when there is one, the active scene, and
 * appends the transform of each live, simulated, non-static Rigidbody2D; entries already in the
 * vector stay there.
 */
#include "platform/render/BodyTracking.hpp"

#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace lb {

void CollectSimulatedBodies(std::vector<Transform*>& out) {
    SceneManager& scenes = Engine::Current().scenes();
    for (Scene* s : {&scenes.persistentScene(), scenes.hasActiveScene() ? &scenes.activeScene() : nullptr}) {
        if (!s) continue;
        for (Behaviour* b : s->behaviours()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(b);
            if (rb && rb->isActiveAndEnabled() && rb->simulated() && rb->bodyType() != RigidbodyType2D::Static)
                out.push_back(&rb->transform());
        }
    }
}

} // namespace lb
