/*
 * Reads and writes whole files through POSIX descriptors, with failures thrown as runtime errors
 * carrying the path and the system's reason. A write resolves symlinks first, fills a hidden
 * temporary file beside the final target, then renames it into place. The cleanup function
 * recognises leftovers by the name pattern that the temporary files are given, so the two must
 * change together. Reading goes through the regular-file check before any byte is taken.
 */
#include "engine/base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int err) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(err));
}

// Stays in the target's folder because a rename cannot cross file systems. For "prefs.json" the
// name looks like ".prefs.json.tmp4711".
std::filesystem::path TemporarySibling(const std::filesystem::path& path) {
    // The file cache writes from its own thread.
    thread_local std::mt19937_64 rng{std::random_device{}()};
    return path.parent_path() /
           ("." + path.filename().string() + ".tmp" + std::to_string(rng() % 1'000'000'000));
}

// Where the bytes of `path` live: a symlink (a chain of them too) is followed to its final
// target, so a rename replaces the target and leaves the user's link in place. A dangling link
// names the file to be made.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
    constexpr int kMaxLinks = 40;  // as the kernel allows before ELOOP
    std::filesystem::path current = path;
    // A chain of 40 links still resolves, since the last pass only finds that the 40th target is
    // no link; a loop of links ends in ELOOP below.
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec))) {
            return current;
        }
        const auto target = std::filesystem::read_symlink(current, ec);
        if (ec) Fail("cannot follow", path, ec.value());
        // A relative link counts from the folder holding the link: /a/link to "../b/f" gives
        // /a/../b/f.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    Fail("cannot follow", path, ELOOP);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view data, bool sync,
                         std::filesystem::perms mode) {
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) Fail("cannot create the folder of", path, ec.value());
    }
    const auto target = FinalTarget(path);
    const auto temp = TemporarySibling(target);
    // No mode given means 0644, and the process umask still takes bits away from either choice.
    const mode_t fileMode = mode == std::filesystem::perms::none ? 0644 : static_cast<mode_t>(mode);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, fileMode);
    if (fd < 0) Fail("cannot write", path, errno);
    size_t done = 0;
    while (done < data.size()) {
        // A write may take fewer bytes than asked, so each pass continues from what is already
        // done; an interrupted call is simply repeated.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close and unlink may overwrite errno.
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            Fail("cannot write", path, err);
        }
        done += static_cast<size_t>(n);
    }
    // The descriptor is closed whether or not the sync failed: a full disk must not leak it.
    const int syncErr = sync && ::fsync(fd) != 0 ? errno : 0;
    // Close can report a write error that earlier calls did not, so it has to succeed before the
    // old file is replaced.
    const int closeErr = ::close(fd) != 0 ? errno : 0;
    if (syncErr != 0 || closeErr != 0) {
        ::unlink(temp.c_str());
        Fail("cannot write", path, syncErr != 0 ? syncErr : closeErr);
    }
    // The rename comes last: until it succeeds the old file stands untouched, and anyone opening
    // the path gets either the old or the new content.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail("cannot replace", path, err);
    }
}

size_t RemoveLeftTemporaries(const std::filesystem::path& dir) {
    std::error_code ec;
    size_t removed = 0;
    // A folder that cannot be opened yields no entries, so the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        const size_t tmp = name.rfind(".tmp");
        // Needs a leading dot and digits after the last ".tmp": ".prefs.json.tmp4711" goes,
        // "a.tmp12" and ".notes.tmp" stay.
        if (name.front() != '.' || tmp == std::string::npos || tmp + 4 == name.size()) continue;
        if (name.find_first_not_of("0123456789", tmp + 4) != std::string::npos) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

int OpenRegularFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail("cannot read", path, errno);
    // The type is asked of the open descriptor, not the path, so the file checked is the one that
    // will be read.
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        const int err = errno;
        ::close(fd);
        Fail("cannot read", path, err);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (S_ISDIR(info.st_mode)) Fail("cannot read", path, EISDIR);
        throw std::runtime_error("cannot read " + path.string() + ": not a regular file");
    }
    // Non-blocking was only for the open; reads of a regular file go on as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Clears the group and other bits for the whole process: 0644 becomes 0600 and 0777 becomes 0700.
// Files that already exist keep their mode, so call it before creating any.
void KeepNewFilesPrivate() { ::umask(077); }

std::string ReadFileBytes(const std::filesystem::path& path) {
    const int fd = OpenRegularFile(path);
    struct stat info{};
    std::string bytes;
    // The size is only a hint to save reallocations; the loop reads until end of file, so a file
    // that grew meanwhile is still read on.
    if (::fstat(fd, &info) == 0) bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            Fail("cannot read", path, err);
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace engine
