#pragma once
// The pacing record of a run: one line per presented frame,
//   FRAME MS_SINCE_PREVIOUS_PRESENT UPDATE_MS DRAW_MS
// after comment lines ("# ...") that say what drew the frames. Lines are buffered and
// written as the run goes, so a run that is killed still leaves most of its record.
#include <cstdint>
#include <cstdio>
#include <string>

namespace lb {

class FrameTimesFile {
public:
    FrameTimesFile() = default;
    ~FrameTimesFile();
    FrameTimesFile(const FrameTimesFile&) = delete;
    FrameTimesFile& operator=(const FrameTimesFile&) = delete;

    // False with the reason when the file cannot be created.
    bool Open(const std::string& path, const std::string& header, std::string& error);
    void Add(std::uint64_t frame, double sincePreviousMs, double updateMs, double drawMs);
    // False with the reason when a write failed.
    bool Close(std::string& error);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

} // namespace lb
