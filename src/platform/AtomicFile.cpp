/*
 * Fills a temporary beside the target and renames it over the target, so the old content stays in
 * place until the new is complete. An interrupted write can leave its temporary behind; a separate
 * sweep finds such leftovers by name shape and age. Both sides depend on the same suffix, .tmp
 * plus six characters.
 */
#include "platform/AtomicFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lb {
namespace {
bool g_crashBeforeRename = false;

std::string DirOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
} // namespace

int RemoveStaleTemporaries(const std::string& dir) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Depth 0 is an entry of `dir` itself, so files up to two subfolders down are considered.
        if (it.depth() > 2) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string name = it->path().filename().string();
        const auto tmp = name.rfind(".tmp");
        // "Ana.dat.tmpA1b2C3" has .tmp at 7 and length 17 = 7 + 4 + 6; a name starting with .tmp
        // is kept.
        if (tmp == std::string::npos || tmp == 0 || name.size() != tmp + 4 + 6) continue;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || fileEc) continue;
        const auto written = fs::last_write_time(it->path(), fileEc);
        if (fileEc || now - written < std::chrono::seconds(10)) continue;
        if (fs::remove(it->path(), fileEc)) ++removed;
    }
    return removed;
}

void SetAtomicWriteCrashBeforeRename(bool crash) { g_crashBeforeRename = crash; }

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error) {
    // mkstemp replaces the X's in place, so tmp then holds the real name.
    std::string tmp = path + ".tmpXXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    // write may accept only part of the bytes, so the loop resumes after what was taken.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The bytes must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete content.
    if (::fsync(fd) != 0) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    // The temporary stays on disk here, unlike on the error paths.
    if (g_crashBeforeRename) {
        error = path + ": interrupted before rename (test)";
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dfd = ::open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    // The target is already replaced, so a failure from here on does not turn the result into
    // false.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace lb
