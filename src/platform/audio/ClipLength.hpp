#pragma once
// Clip lengths read from the file headers, so headless runs (no audio device, no decoder)
// know how long every sound lasts: WAV (RIFF "fmt " and "data" chunks) and Ogg
// (Vorbis or Opus: last page's granule position over the sample rate).
#include <string>

namespace lb {

// Seconds of audio in the file; 0 when it is missing, unreadable or not a known format.
float MeasureClipLength(const std::string& path);
// The same over bytes already in memory.
float MeasureClipLength(const unsigned char* data, std::size_t size);

} // namespace lb
