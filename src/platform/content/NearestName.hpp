#pragma once
// The known name closest to a misspelt one, for error messages ("did you mean ...").
#include <string>
#include <string_view>
#include <vector>

namespace lb {

// The candidate with the fewest single-character edits from `word` (letter case ignored;
// ties go to the earlier candidate); empty when there are no candidates.
std::string NearestName(std::string_view word, const std::vector<std::string>& candidates);

// ` (nearest known field: "x")`, or nothing when there is no candidate.
std::string NearestFieldHint(std::string_view word, const std::vector<std::string>& candidates);

} // namespace lb
