/*
 * Gives a light a new random intensity on every physics step, within limits read from content.
 */
#include "enemies/Rayo.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Light.hpp"

namespace lb {

void Rayo::Load(Fields& f) {
    f.Read("min", min);
    f.Read("max", max);
}

void Rayo::Start() { luz = GetComponent<Light>(); }

void Rayo::FixedUpdate() {
    luzint = Random::Range(min, max);
    // Without a light the number is still drawn and kept.
    if (luz) luz->intensity = luzint;
}

} // namespace lb
