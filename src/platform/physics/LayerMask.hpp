#pragma once
// Layer names and masks for queries. A mask has bit i set for layer i; masks are plain ints
// so -1 (every bit) means every layer.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

struct LayerMask {
    static constexpr int kEverything = -1;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for unnamed layers and indices out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers. An unknown name adds nothing and is logged, so a typo
    // does not go unnoticed as a cast that silently never hits.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
};

} // namespace lb
