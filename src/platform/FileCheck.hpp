#pragma once
// Checks made before a file given from outside (a flag, a content path) is opened, so a
// directory, a FIFO, a device or a missing folder is refused with a reason instead of
// hanging a read, allocating without bound or failing only after the whole run.
#include <cstdint>
#include <string>

namespace lb {

class FileCheck {
public:
    // Far beyond any content, replay or settings file.
    static constexpr std::uintmax_t kMaxReadBytes = 64u << 20;

    // Why the path cannot be read as a whole regular file ("is a directory", "does not
    // exist", ...); empty when it can. Never opens the file, so a FIFO cannot block it.
    static std::string WhyNotReadable(const std::string& path);
    // Why a regular file cannot be created or replaced at the path: an empty name, an
    // existing directory, device or FIFO, a missing or unwritable folder (tried by creating
    // and removing a scratch file there). Empty when it can.
    static std::string WhyNotWritable(const std::string& path);
    // Why files cannot be created in the directory (missing, not a directory, read-only,
    // the file-system root); empty when they can.
    static std::string WhyNotWritableDir(const std::string& dir);
    // A path that exists but is not a regular file ("is a directory", ...): empty when the
    // path is missing or a regular file. For files the game creates when they are absent.
    static std::string WhyNotRegularIfPresent(const std::string& path);
};

} // namespace lb
