#include "enemies/Destructor.hpp"

#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"

namespace lb {

void Destructor::OnTriggerEnter2D(Collider2D& other) {
    // Only the body: the head collider ("Cabeza") and everything else fall through.
    if (other.CompareTag("Player")) Engine::Current().notifications().Post(this, "ReaparecerPlayer");
}

} // namespace lb
