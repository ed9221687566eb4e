#pragma once
// Whole-file reads for settings, content and scripts.
#include <optional>
#include <string>

namespace lb {

// The file's bytes; nothing when it cannot be opened or read.
std::optional<std::string> ReadTextFile(const std::string& path);

} // namespace lb
