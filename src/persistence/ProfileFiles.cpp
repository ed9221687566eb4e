/*
 * Turns player names into files of one directory and passes their bytes to and from the profile
 * reader and writer. Loading, saving and deleting all check the name before building a path from
 * it, and listing applies the same check, so a listed name is one the others accept. Only the
 * directory path is kept between calls, so each call works on the directory as it is at that
 * moment.
 */
#include "persistence/ProfileFiles.hpp"

#include "persistence/NrbfReader.hpp"
#include "persistence/NrbfWriter.hpp"
#include "persistence/Utf8.hpp"
#include "platform/AtomicFile.hpp"

// Must come before the include: it makes the plain pcre2_ names mean the 8-bit library, which
// matches UTF-8 bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace lb {
namespace {

struct CodeDeleter {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
};
struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// Owns one descriptor and closes it on every return path. Copying is deleted because two owners
// would close the same number twice. A failed open may be stored: -1 is never closed.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool EndsWith(std::string_view s, std::string_view tail) {
    // The size test comes first because a shorter string would wrap the subtraction, and substr
    // would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Regular files, and links to regular files, count as files; directories and the rest do not.
bool IsRegularFile(int dirFd, const dirent& e) {
    if (e.d_type == DT_REG) return true;
    // Some file systems report no type at all, so unknown entries are looked up like links. The
    // lookup follows links, so a dangling link or one to a directory gives false.
    if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return false;
    struct stat st {};
    return fstatat(dirFd, e.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// Does not check the name; callers run NameProblem first.
std::string ProfileFiles::PathFor(std::string_view name) const {
    std::string path = dir_;
    path += '/';
    path += name;
    path += kExtension;
    return path;
}

std::string ProfileFiles::NameProblem(std::string_view name) {
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return "the name holds a path separator";
    if (name.find("..") != std::string_view::npos) return "the name holds \"..\"";
    // A NUL would end the path early once it is passed on as a C string, dropping the rest of the
    // name and the extension.
    if (name.find('\0') != std::string_view::npos) return "the name holds a NUL character";
    // A name that is not UTF-8 could be saved but never read back as a profile.
    if (!utf8::IsValid(name)) return "the name is not valid UTF-8";
    if (utf8::HasControlCharacter(name)) return "the name holds a control character";
    return {};
}

bool ProfileFiles::ListNames(int minChars, int maxChars, const std::string& pattern,
                             std::vector<std::string>& out) const {
    out.clear();
    int code = 0;
    PCRE2_SIZE offset = 0;
    // The UTF option makes the pattern work on characters instead of bytes, and UCP makes classes
    // such as \w and \d follow Unicode, so \w matches "ñ".
    std::unique_ptr<pcre2_code, CodeDeleter> re(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                                              pattern.size(), PCRE2_UTF | PCRE2_UCP, &code,
                                                              &offset, nullptr));
    if (!re) return false;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(pcre2_match_data_create_from_pattern(re.get(), nullptr));
    if (!match) return false;

    std::unique_ptr<DIR, DirCloser> dir(opendir(dir_.c_str()));
    if (!dir) return false;
    // readdir order is the listing order; the names are deliberately not sorted.
    while (const dirent* e = readdir(dir.get())) {
        const std::string_view file = e->d_name;
        if (!EndsWith(file, kExtension) || !IsRegularFile(dirfd(dir.get()), *e)) continue;
        const std::string_view name = file.substr(0, file.size() - kExtension.size());
        // Invalid UTF-8 has no length in characters, and a name the other operations
        // would refuse is no use in a list of players.
        if (!NameProblem(name).empty()) continue;
        // Signed, so that a negative minChars compares as a negative number and not as a huge
        // unsigned one.
        const auto chars = static_cast<long long>(utf8::CodePointCount(name));
        if (chars < minChars || chars > maxChars) continue;
        // The search is not anchored: "an" accepts "Juana" unless the pattern has its own ^ and $.
        // No match and matching errors are both negative, and both skip the name.
        const int rc = pcre2_match(re.get(), reinterpret_cast<PCRE2_SPTR>(name.data()), name.size(), 0, 0,
                                   match.get(), nullptr);
        if (rc >= 0) out.emplace_back(name);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> ProfileFiles::ReadSmallFile(const std::string& path) {
    // Non-blocking so that a FIFO in the directory cannot hang the game; it is refused below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) return std::nullopt;
    // The reported size is only a starting point; the loop below finds the real end.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // The size may change under us; never read more than the cap.
    for (;;) {
        // A full buffer grows by one byte to probe for the end. A 10-byte file fills 10, grows to
        // 11, reads 0 and is cut back to 10. At the cap the probe makes 65537 bytes, and if that
        // byte is filled too, the file is refused.
        if (got == bytes.size()) {
            if (bytes.size() > kMaxFileBytes) return std::nullopt;
            bytes.resize(bytes.size() + 1);
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::optional<ProfileRecord> ProfileFiles::Load(std::string_view name) const {
    if (!NameProblem(name).empty()) return std::nullopt;
    const auto bytes = ReadSmallFile(PathFor(name));
    if (!bytes) return std::nullopt;
    return NrbfReader::ReadProfile(*bytes);
}

ProfileFileResult ProfileFiles::Save(const ProfileRecord& profile) const {
    if (std::string problem = NameProblem(profile.name); !problem.empty())
        return ProfileFileResult::Failure("cannot save the profile: " + problem);
    // The stream is complete in memory before any file is touched.
    const std::vector<std::uint8_t> bytes = NrbfWriter::WriteProfile(profile);
    std::string error;
    if (!WriteFileAtomically(PathFor(profile.name), bytes.data(), bytes.size(), error))
        return ProfileFileResult::Failure(error);
    return {};
}

ProfileFileResult ProfileFiles::Remove(std::string_view name) const {
    if (std::string problem = NameProblem(name); !problem.empty())
        return ProfileFileResult::Failure("cannot delete the profile: " + problem);
    const std::string path = PathFor(name);
    // A file that is already gone counts as success, so deleting twice is harmless.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return ProfileFileResult::Failure(path + ": " + std::strerror(errno));
    return {};
}

} // namespace lb
