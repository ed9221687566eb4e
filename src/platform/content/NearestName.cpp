/*
 * Measures the edit distance from a word to each candidate in turn and puts the nearest one into a
 * hint for error messages.
 */
#include "platform/content/NearestName.hpp"

#include <algorithm>
#include <cctype>

namespace lb {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein distance with two rows; names are short.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // prev holds the distances from the first i - 1 characters of a to each prefix of b; cur is
    // filled for i.
    std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        prev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = prev[j - 1] + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            // The cheapest of dropping a character, adding one, or changing one: "postion" to
            // "position" costs 1.
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, change});
        }
        prev.swap(cur);
    }
    return prev[b.size()];
}

} // namespace

std::string NearestName(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string* best = nullptr;
    std::size_t bestDistance = 0;
    for (const std::string& c : candidates) {
        const std::size_t d = EditDistance(word, c);
        // There is no distance limit, so with candidates present one is always named.
        if (!best || d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    }
    return best ? *best : std::string();
}

std::string NearestFieldHint(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string nearest = NearestName(word, candidates);
    return nearest.empty() ? std::string() : " (nearest known field: \"" + nearest + "\")";
}

} // namespace lb
