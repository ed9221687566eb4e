// Temporary null presentation until the real backends land; replaced by render/.
#include "platform/Presentation.hpp"

namespace lb {
bool InstallPresentation(Engine&, const PresentationOptions& options, std::string& error) {
    if (!options.headless) {
        error = "no window backend yet: run with --headless";
        return false;
    }
    return true;
}
bool PumpEvents(Engine&) { return true; }
bool ShutdownPresentation(Engine&, std::string&) { return true; }
} // namespace lb
