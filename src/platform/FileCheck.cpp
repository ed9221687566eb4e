/*
 * Turns stat, access and a trial file creation into short reasons, returning at the first obstacle
 * found. Type and size come from stat, which follows symbolic links, so a link is judged by its
 * target. The two writability checks finish by making and removing a scratch file in the folder,
 * and no state is kept between calls.
 */
#include "platform/FileCheck.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lb {

namespace {

namespace fs = std::filesystem;

// Expects a mode that already failed S_ISREG: the last return takes whatever no earlier test
// matched.
std::string KindOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "is a directory";
    if (S_ISFIFO(st.st_mode)) return "is a pipe, not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
    if (S_ISSOCK(st.st_mode)) return "is a socket, not a file";
    return "is not a regular file";
}

// A bare name has an empty parent, so "run.json" gives "." while "out/run.json" gives "out".
std::string Folder(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

} // namespace

std::string FileCheck::WhyNotReadable(const std::string& path) {
    if (path.empty()) return "no file name given";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::string("does not exist") : std::string(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return KindOf(st);
    // Exactly 64 MB still passes; the shift by 20 turns the byte limit into the 64 shown.
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxReadBytes)
        return "is larger than " + std::to_string(kMaxReadBytes >> 20) + " MB";
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return {};
}

std::string FileCheck::WhyNotRegularIfPresent(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return KindOf(st);
}

std::string FileCheck::WhyNotWritableDir(const std::string& dir) {
    if (dir.empty()) return "no directory given";
    std::error_code ec;
    // Resolves ".." and links first, so "/tmp/.." is recognised as the root too.
    const fs::path canonical = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (!ec && canonical == canonical.root_path()) return "is the file-system root";
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return errno == ENOENT ? "does not exist" : std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "is not a directory";
    // access() says yes to root almost everywhere (/proc, /sys); only a real file tells.
    std::string probe = dir + "/.lastbar-probe-XXXXXX";
    // mkstemp writes the unique name over the X's in place, and unlink needs that final name.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return "cannot be written (" + std::string(std::strerror(errno)) + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

std::string FileCheck::WhyNotWritable(const std::string& path) {
    if (path.empty()) return "no file name given";
    if (std::string kind = WhyNotRegularIfPresent(path); !kind.empty()) return kind;
    const std::string folder = Folder(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "its folder " + folder + " does not exist";
    std::string probe = folder + "/.lastbar-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return "its folder cannot be written (" + std::string(std::strerror(errno)) + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    // The probe only proves that new files can be created; an existing file must also grant write
    // access itself.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return std::strerror(errno);
    return {};
}

} // namespace lb
