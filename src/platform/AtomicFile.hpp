#pragma once
// Writes a whole file so that a crash or a full disk mid-way leaves the previous file
// intact: the bytes go to a temporary file in the same directory, which is flushed,
// synced and renamed over the target.
#include <cstddef>
#include <string>

namespace lb {

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

// Test hook: when set, the write stops after the temporary file is complete and before the
// rename, as a crash at that moment would.
void SetAtomicWriteCrashBeforeRename(bool crash);

} // namespace lb
