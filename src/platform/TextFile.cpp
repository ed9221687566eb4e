/*
 * Reads a whole file into a string, or gives a reason for refusing.
 */
#include "platform/TextFile.hpp"

#include "platform/FileCheck.hpp"

#include <fstream>
#include <sstream>

namespace lb {

std::optional<std::string> ReadTextFile(const std::string& path, std::string* why) {
    // Must come before the open, because opening a FIFO can block.
    if (std::string reason = FileCheck::WhyNotReadable(path); !reason.empty()) {
        if (why) *why = std::move(reason);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not on in, so it yields an empty string.
    if (in.bad()) {
        if (why) *why = "cannot be read";
        return std::nullopt;
    }
    return std::move(ss).str();
}

} // namespace lb
