#include "platform/ComponentRegistry.hpp"

namespace lb {

// Each subsystem adds one line here for its own registration function.
void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
}

} // namespace lb
