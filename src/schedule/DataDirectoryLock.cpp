/*
 * Guards a data folder with an flock on a file inside it, held from construction until the
 * destructor closes the descriptor. The holder writes its process id into the file so that a
 * second instance can name it in its error; the lock, not the file's presence or content, decides
 * who owns the folder.
 */
#include "src/schedule/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace KeltoProject::Controllers {
namespace {

std::string ReadHolder(int fd) {
    char buf[32] = {};
    // A failed or empty read yields an empty id, which the message then leaves out.
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string pid(buf, n > 0 ? static_cast<size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
}

}  // namespace

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / FileName;
    // No O_TRUNC, since the file may hold the current owner's id; O_CLOEXEC keeps programs started
    // by exec from inheriting the descriptor and with it the lock.
    _fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) {
        throw std::runtime_error("cannot open the lock file " + file.string() + ": " +
                                 std::strerror(errno));
    }
    if (flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because the read and close below may overwrite errno.
        const int error = errno;
        const std::string holder = ReadHolder(_fd);
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here.
        close(_fd);
        _fd = -1;
        if (error == EWOULDBLOCK) {
            throw DataDirectoryInUseError(
                "the data folder " + folder.string() + " is in use by another running Kelto" +
                (holder.empty() ? std::string() : " (process " + holder + ")") +
                "; close it first or start with another --data-dir");
        }
        throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(error));
    }
    // Who holds it, for the message a second instance prints.
    const std::string pid = std::to_string(getpid()) + "\n";
    // Without truncation, writing 99 and a newline over a longer 12345 would leave 45 behind it.
    if (ftruncate(_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(_fd, pid.data(), pid.size(), 0);
    }
}

DataDirectoryLock::~DataDirectoryLock() {
    if (_fd >= 0) close(_fd);
}

}  // namespace KeltoProject::Controllers
