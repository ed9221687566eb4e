#pragma once
// The project's sorting layers, back to front. A renderer on a later layer is drawn over
// every renderer on an earlier one, whatever their sorting orders. The list comes from
// assets/render.json ({"sortingLayers": ["Fondo", "Default", ...]}); without it there is
// only "Default". A renderer naming a layer that is not listed is drawn on "Default" (and
// the name is logged once).
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class SortingLayers {
public:
    static void Set(std::vector<std::string> backToFront);
    // Reads the list from a settings file; false with a one-line reason (the list is then
    // left as it was).
    static bool LoadFrom(const std::string& file, std::string& error);
    static const std::vector<std::string>& names();
    // Position of the layer, back to front; "" is "Default".
    static int IndexOf(std::string_view name);
};

} // namespace lb
