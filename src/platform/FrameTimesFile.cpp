/*
 * Writes a run's frame timings as text rows through one stdio handle. Open starts a fresh file,
 * Add appends a row and Close reports the outcome: a row that fails only sets a flag, so the
 * caller learns of it at Close.
 */
#include "platform/FrameTimesFile.hpp"

#include <cerrno>
#include <cstring>

namespace lb {

FrameTimesFile::~FrameTimesFile() {
    std::string ignored;
    Close(ignored);
}

bool FrameTimesFile::Open(const std::string& path, const std::string& header, std::string& error) {
    std::string ignored;
    Close(ignored);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    failed_ = false;
    if (!header.empty()) std::fprintf(file_, "# %s\n", header.c_str());
    std::fputs("# frame ms_since_previous_present update_ms draw_ms\n", file_);
    return true;
}

void FrameTimesFile::Add(std::uint64_t frame, double sincePreviousMs, double updateMs, double drawMs) {
    if (!file_) return;
    if (std::fprintf(file_, "%llu %.3f %.3f %.3f\n", static_cast<unsigned long long>(frame), sincePreviousMs,
                     updateMs, drawMs) < 0)
        failed_ = true;
}

bool FrameTimesFile::Close(std::string& error) {
    if (!file_) return true;
    // fclose stands first so that it runs even after a failed row. It also flushes the buffer, so
    // a write error may show only here.
    const bool ok = std::fclose(file_) == 0 && !failed_;
    file_ = nullptr;
    if (!ok) error = "cannot write " + path_;
    return ok;
}

} // namespace lb
