#pragma once
// Writes a whole file so that a crash or a full disk mid-way leaves the previous file
// intact: the bytes go to a temporary file in the same directory, which is flushed,
// synced and renamed over the target.
#include <cstddef>
#include <string>

namespace lb {

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

// Removes the temporary files that writes interrupted by a crash or kill -9 left in `dir`
// and its subfolders ("Ana.dat.tmpA1b2C3"): only names of that shape, and only files older
// than a few seconds, so a save in progress in another copy of the game is left alone.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::string& dir);

// Test hook: when set, the write stops after the temporary file is complete and before the
// rename, as a crash at that moment would.
void SetAtomicWriteCrashBeforeRename(bool crash);

} // namespace lb
