#pragma once
// Whole-file reads for settings, content and scripts.
#include <optional>
#include <string>

namespace lb {

// The file's bytes; nothing when it cannot be opened or read, with the reason in `why`
// ("is a directory", "does not exist", ...). Only regular files of a sane size are read:
// a directory, a FIFO or a device is refused without being opened.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* why = nullptr);

} // namespace lb
