#pragma once
// Layer names for content files ("CapaSuelo" -> its number), from the physics settings.
#include <string>

namespace lb {

// The layer's number 0..31, or -1 when no layer has that name.
int LayerByName(const std::string& name);

} // namespace lb
